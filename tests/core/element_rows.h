// Small line-element tables for the tests, written row by row.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/formats/text_grid.h"

namespace setout::test {

using Row = std::vector<std::string>;

// A table of the given rows below an empty header.
inline TextGrid Table(const std::vector<Row>& rows) {
    TextGrid g(kElementColumns, static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r) g.setRow(static_cast<int>(r) + 1, rows[r]);
    return g;
}

// The point `offset` to the right (negative: left) of the centre line at a
// station of the table.
inline std::pair<double, double> Beside(const TextGrid& table, double station, double offset) {
    StationPoint p = *PointAtStation(table, station);
    double a = (p.azimuth + 90) * std::numbers::pi / 180;
    return {p.x + offset * std::cos(a), p.y + offset * std::sin(a)};
}

}  // namespace setout::test
