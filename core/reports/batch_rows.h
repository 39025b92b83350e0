// What the batch outputs put into their rows: how many stations a list has,
// the headings and texts of a coordinate row, and the first row of a table
// moved to its first whole metre.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/formats/text_grid.h"

namespace setout {

// floor((last - first) / step + 1): the stations first, first + step, ...
// not beyond last. May be 0 or negative. Raises ArithmeticError when the
// step is 0 or the count is no finite number.
long long StationCount(double first, double last, double step);

// The ten headings of a coordinate list; B to E begin with the texts of the
// left and right stake distances as typed.
std::array<std::string, 10> BatchHeadings(const std::string& leftText, const std::string& rightText);

// Shows the station of A2 in kilometre-plus-metre form (8505.991 as
// K8+505.991); written into J2 of a coordinate list.
inline constexpr const char* kStationFormula = "=\"K\"&TEXT(INT(A2/1000),\"@\")&\"+\"&TEXT(A2-INT(A2/1000)*1000,\"@\")";

// "62°19′16.7″".
std::string DmsSymbolText(const DmsAngle& dms);

// Columns A to I of one coordinate row: station, left X and Y, right X and Y
// (each rounded to the millimetre), azimuth in degrees and as D°M′S″,
// station, elevation.
std::array<std::string, 9> BatchRowTexts(const StationPoint& p, const SideStakePair& stakes, double elevation);

// Row 1 of a line-element table moved forward to its first whole-metre
// station: the new texts of its start station, X, Y and azimuth, and of its
// start radius when row 1 is a transition curve that holds that station (the
// radius of the curve there, so that the shortened row stays on the same
// curve).
struct WholeStationStart {
    double station = 0;
    std::string startStation, startX, startY, startAzimuth;
    std::optional<std::string> startRadius;
};

// Nothing when no row holds the first whole-metre station. Raises
// ConversionError when row 1's start station or a counted row does not parse
// and ArithmeticError when a zero-length row is evaluated.
std::optional<WholeStationStart> FindWholeStationStart(const TextGrid& alignment);

}  // namespace setout
