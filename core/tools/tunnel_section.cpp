/*
 * Turns a measured point into over- or under-break through two inverse-station searches joined by
 * a conversion. OneKeyTunnelCheck first asks the road search for the base point under Xa and Ya.
 * SectionCoordinates then measures the point from that base as a height Xn and a signed distance
 * across Yn, the sign taken from the side that SideFromOffsetText reads. The outline search takes
 * Xn and Yn, and ReadBreak turns its offset text into a kind and an amount. Between steps, each
 * value goes through its display text and is parsed back.
 */
#include "core/tools/tunnel_section.h"

#include <algorithm>
#include <cmath>

#include "core/alignment/numbers.h"
#include "core/messages.h"

namespace setout {

namespace {

// compare clamps the length to the text, so a text shorter than the prefix never matches and an
// empty text is never read past its end.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

SectionPoint SectionCoordinates(double x0, double y0, double z0, double xa, double ya, double za, Side side) {
    // Xn is the height difference and Yn the horizontal part of the distance in space: base
    // (0,0,0) and point (3,4,12) give a spatial distance of 13, a horizontal of sqrt(169 - 144) =
    // 5, and (12, 5) on the right or (12, -5) on the left.
    double dz = za - z0;
    double spatial = std::sqrt(dz * dz + (ya - y0) * (ya - y0) + (xa - x0) * (xa - x0));
    // An infinite distance is raised here, before spatial² - dz² could become ∞ - ∞.
    RequireFinite({spatial});
    // Straight above the base point the difference may round below zero.
    double horizontal = std::sqrt(std::max(0.0, spatial * spatial - dz * dz));
    // Only the sign carries the side; the horizontal distance itself is never negative.
    if (side == Side::Left) horizontal = -horizontal;
    SectionPoint p{RoundHalfEven(dz, 3), RoundHalfEven(horizontal, 3)};
    RequireFinite({p.xn, p.yn});
    return p;
}

// Only the leading bytes of the multi-byte character are compared, so any text after it is
// accepted.
std::optional<Side> SideFromOffsetText(const std::string& text) {
    if (StartsWith(text, "左")) return Side::Left;
    if (StartsWith(text, "右")) return Side::Right;
    return std::nullopt;
}

// Anything that matches neither prefix gives an empty kind and amount, and the result then reads
// just "=".
BreakReading ReadBreak(const std::string& text) {
    const std::string left = msg::kLeftOffsetPrefix, right = msg::kRightOffsetPrefix;
    if (StartsWith(text, left)) return {msg::kUnderBreak, text.substr(left.size())};
    if (StartsWith(text, right)) return {msg::kOverBreak, text.substr(right.size())};
    return {};
}

TunnelCheck OneKeyTunnelCheck(const TextGrid& road, const TextGrid& profile, const TextGrid& section,
                              const std::string& xaText, const std::string& yaText, const std::string& zaText,
                              const FailureSink& elevationFailure, const InverseHooks& hooks) {
    // The lambdas capture the tables by reference and live only for this call.
    return OneKeyTunnelCheck(
        [&](double x, double y) { return InverseStation(road, profile, x, y, elevationFailure, hooks); },
        [&](double x, double y) { return InverseStation(section, profile, x, y, elevationFailure, hooks); }, xaText,
        yaText, zaText);
}

TunnelCheck OneKeyTunnelCheck(const InverseOf& roadSearch, const InverseOf& sectionSearch, const std::string& xaText,
                              const std::string& yaText, const std::string& zaText) {
    TunnelCheck c;
    const std::string off = msg::kPointOffAlignment;

    // First search: the inverse-station window on the road alignment, fed
    // with the texts of Xa and Ya.
    double xa = ParseNumber(xaText);
    // Xa and Ya are parsed before any search, so a bad number raises before a table is read.
    double ya = ParseNumber(yaText);
    c.road = roadSearch(xa, ya);
    c.roadTexts = InverseTexts(c.road);
    c.position = c.roadTexts.offset;
    c.station = c.roadTexts.station;
    if (!c.road.found) {
        // baseFound stays false, and all three display texts show the same failure text.
        c.result = c.position = c.station = off;
        return c;
    }

    // The manual window: base point and side as displayed, then the
    // conversion of its boxes.
    c.baseFound = true;
    // The base point is parsed back from its displayed texts, not taken from c.road, so it carries
    // the display rounding.
    c.baseX = ParseNumber(c.roadTexts.x);
    c.baseY = ParseNumber(c.roadTexts.y);
    c.baseZ = ParseNumber(c.roadTexts.elevation);
    // When no side can be read from the offset text, the right side is used, which makes Yn
    // positive.
    c.side = SideFromOffsetText(c.roadTexts.offset).value_or(Side::Right);
    // Za is parsed only here, so a bad Za raises only once a base point has been found.
    double za = ParseNumber(zaText);
    SectionPoint sp = SectionCoordinates(c.baseX, c.baseY, c.baseZ, xa, ya, za, c.side);
    c.xnText = NumberText(sp.xn);
    c.ynText = NumberText(sp.yn);

    // Second search, on the section outline, fed with the Xn and Yn texts.
    c.xn = ParseNumber(c.xnText);
    c.yn = ParseNumber(c.ynText);
    c.outline = sectionSearch(c.xn, c.yn);
    c.outlineTexts = InverseTexts(c.outline);
    if (!c.outline.found) {
        c.result = c.position = c.station = off;
        return c;
    }
    BreakReading b = ReadBreak(c.outlineTexts.offset);
    c.kind = b.kind;
    c.amountText = b.amount;
    // amount stays unset when the reading has no amount text.
    if (!b.amount.empty()) c.amount = ParseNumber(b.amount);
    c.result = b.kind + "=" + b.amount;
    return c;
}

}  // namespace setout
