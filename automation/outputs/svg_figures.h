// What the pictures drawn as SVG share: texts made safe for the XML, numbers
// with fixed decimals, and the step between axis ticks.
#pragma once

#include <sstream>
#include <string>

namespace setout {

// The text with &, <, > and " written as XML entities.
std::string XmlEscaped(const std::string& text);

// printf's "%.<decimals>f".
std::string Fixed(double value, int decimals);

// A step of 1, 2 or 5 × 10^k giving about `count` ticks over the span (1
// for a span that is not positive).
double TickStep(double span, int count);

// A picture being written: the XML header and a white ground first, then
// what the picture draws, in pixels from the top left.
class SvgDocument {
public:
    SvgDocument(double width, double height);
    void Line(double x1, double y1, double x2, double y2, const std::string& stroke, const std::string& extra = "");
    void Text(double x, double y, const std::string& text, double size, const std::string& anchor = "start",
              const std::string& extra = "");
    // The whole document; nothing is drawn after it.
    std::string Finish();

protected:
    std::ostringstream out_;
};

}  // namespace setout
