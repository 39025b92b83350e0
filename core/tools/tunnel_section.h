// The tunnel over/under-break check as computations: the
// conversion of a measured point into the section frame, and the one-key
// check that runs the inverse station on the road alignment and then on the
// section outline.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/alignment/profile.h"
#include "core/formats/text_grid.h"
#include "core/inverse/inverse_station.h"

namespace setout {

// Section coordinates of a measured point: Xn up, Yn across (negative on the
// left), each brought to the nearest thousandth with an exact half going to
// the even digit. Raises ArithmeticError ("输入数据错误") when the inputs are
// too large for a finite result.
struct SectionPoint {
    double xn = 0;
    double yn = 0;
};

SectionPoint SectionCoordinates(double x0, double y0, double z0, double xa, double ya, double za, Side side);

// The side an inverse-station offset text names by its first character:
// "左…" left, "右…" right, anything else (the failure text, "未计算") none.
std::optional<Side> SideFromOffsetText(const std::string& offsetText);

// An offset text of the outline search read as the one-key window reads it:
// "左边距=A" is under-break A, "右边距=A" over-break A; any other text gives
// an empty kind and an empty amount.
struct BreakReading {
    std::string kind;    // "欠挖", "超挖" or ""
    std::string amount;  // the text after "="
};

BreakReading ReadBreak(const std::string& offsetText);

// What one check shows, and the values that passed between its steps.
struct TunnelCheck {
    std::string result;    // Edit4: kind + "=" + amount, or the failure text
    std::string position;  // Edit5: side and offset from the road centre line
    std::string station;   // Edit6: station of the measured point
    std::string kind;      // "欠挖", "超挖" or ""
    std::string amountText;
    std::optional<double> amount;  // the number after "=", when there is one

    // First search, on the road alignment: the base point and the side.
    InverseResult road;
    InverseResultTexts roadTexts;
    bool baseFound = false;                  // when false, the check stopped after the first search
    double baseX = 0, baseY = 0, baseZ = 0;  // the displayed texts parsed back
    Side side = Side::Right;

    // The conversion and the second search, on the section outline.
    std::string xnText, ynText;
    double xn = 0, yn = 0;
    InverseResult outline;  // its elevation comes from the profile at the outline station
    InverseResultTexts outlineTexts;
};

// The one-key check of a measured point given as the texts of Xa, Ya, Za.
// Values pass between the steps as displayed texts: the base point and the
// search results through Round3 and number text, Xn and Yn through their
// thousandth rounding and number text.
//
// When the road search finds no base point, the check stops and the three
// texts read "点不在线路范围内"; so they do when the outline search finds
// nothing. Raises ConversionError for an Xa, Ya or Za that is no number (Za
// is read only once a base point is found) or a bad table cell,
// EmptyTableError when the road table or the section table has no row, and
// ArithmeticError when a zero-length row is evaluated.
TunnelCheck OneKeyTunnelCheck(const TextGrid& road, const TextGrid& profile, const TextGrid& section,
                              const std::string& xa, const std::string& ya, const std::string& za,
                              const FailureSink& elevationFailure, const InverseHooks& hooks = {});

// The same check with the two searches given: `roadSearch` on the road
// alignment, `sectionSearch` on the section outline (asked only once a base
// point is found), each answering as InverseStation with the profile.
using InverseOf = std::function<InverseResult(double x, double y)>;
TunnelCheck OneKeyTunnelCheck(const InverseOf& roadSearch, const InverseOf& sectionSearch, const std::string& xa,
                              const std::string& ya, const std::string& za);

}  // namespace setout
