/*
 * Builds SVG text one element at a time. Each drawing call appends one element to the stream
 * `out_`, with coordinates printed at two decimals through Fixed and drawn text passed through
 * XmlEscaped. Finish closes the root element and returns everything written so far.
 */
#include "automation/outputs/svg_figures.h"

#include <cmath>
#include <cstdio>

namespace setout {

// Only these four characters are replaced, so the text fits in element content or a double-quoted
// attribute; a single quote passes through unchanged.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Rounds span/count up to the nearest 1, 2 or 5 times a power of ten. For span 730 and count 5,
// raw is 146 and p is 100; 1×100 is too small and 2×100 covers it, so the step is 200.
double TickStep(double span, int count) {
    // Written as a negation so that a NaN span also gets the step 1.
    if (!(span > 0)) return 1;
    double raw = span / count;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= raw) return m * p;
    // Reached when raw exceeds 5p: span 730 with count 1 gives raw 730 and p 100, and 500 falls
    // short, so the step is 1000.
    return 10 * p;
}

SvgDocument::SvgDocument(double width, double height) {
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
         << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\">\n"
         << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

void SvgDocument::Line(double x1, double y1, double x2, double y2, const std::string& stroke,
                       const std::string& extra) {
    // `extra` is pasted right after the closing quote of stroke, so it must begin with a space to
    // stay a separate attribute.
    out_ << "<line x1=\"" << Fixed(x1, 2) << "\" y1=\"" << Fixed(y1, 2) << "\" x2=\"" << Fixed(x2, 2) << "\" y2=\""
         << Fixed(y2, 2) << "\" stroke=\"" << stroke << "\"" << extra << "/>\n";
}

void SvgDocument::Text(double x, double y, const std::string& text, double size, const std::string& anchor,
                       const std::string& extra) {
    out_ << "<text x=\"" << Fixed(x, 2) << "\" y=\"" << Fixed(y, 2) << "\" font-size=\"" << size << "\" text-anchor=\""
         << anchor << "\"" << extra << ">" << XmlEscaped(text) << "</text>\n";
}

std::string SvgDocument::Finish() {
    out_ << "</svg>\n";
    return out_.str();
}

}  // namespace setout
