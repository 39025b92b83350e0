// Pictures of the field reports as SVG text, shared by the windows and the
// command line: the tunnel section with its measured points, and the
// design line of a vertical-curve table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/alignment/station_equations.h"
#include "core/formats/text_grid.h"
#include "core/reports/field_report.h"

namespace setout {

inline constexpr const char* kOverBreakColour = "#d62728";
inline constexpr const char* kUnderBreakColour = "#1f5fd6";
inline constexpr const char* kWithinColour = "#2ca02c";
inline constexpr const char* kOutsideColour = "#888888";

// The outline of the section table (one path per row, Yn across, Xn up)
// and one mark per row of `rows` that reached the section frame, coloured
// by BreakClass: over-break red, under-break blue, within the tolerance
// green, not on the outline grey. `title` goes above the picture. Raises
// ConversionError for a bad cell of the section table.
std::string TunnelSectionSvg(const TextGrid& section, const std::vector<TunnelReportRow>& rows, double tolerance,
                             const std::string& title);

// The design line of the vertical-curve table over its station range: one
// path per grade line and per vertical curve, the grade-change points
// marked with station, elevation and R, grade labels in % written along
// their lines, station and elevation axes with ticks; `mark` is a station
// marked on the line. Every label stays inside the picture, the grades inside
// the axes. A table without rows or with a bad cell gives a picture saying so.
// With `equations` the table's stations and `mark` are measures
// (ProfileTableInMeasures): the station axis and the labels give design
// stations, and each equation is marked by a vertical line with its
// stations ("K1+100.000=K1+080.000") and its kind and amount ("长链20m").
std::string ProfileSvg(const TextGrid& profile, std::optional<double> mark = std::nullopt,
                       const StationEquations* equations = nullptr);

}  // namespace setout
