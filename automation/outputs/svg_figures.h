// What the pictures drawn as SVG share: texts made safe for the XML, numbers
// with fixed decimals, and the step between axis ticks.
#pragma once

#include <string>

namespace setout {

// The text with &, <, > and " written as XML entities.
std::string XmlEscaped(const std::string& text);

// printf's "%.<decimals>f".
std::string Fixed(double value, int decimals);

// A step of 1, 2 or 5 × 10^k giving about `count` ticks over the span (1
// for a span that is not positive).
double TickStep(double span, int count);

}  // namespace setout
