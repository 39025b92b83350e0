// Small line-element tables for the tests, written row by row.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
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

// A table whose rows follow each other from a start point and azimuth,
// each starting where the one before ends: {kind, length, turn, start
// radius, end radius}, stations from `firstStation`.
using ChainedElement = std::tuple<const char*, double, const char*, double, double>;
inline TextGrid Chained(double x, double y, double azimuth, const std::vector<ChainedElement>& elements,
                        double firstStation = 0) {
    std::vector<Row> rows;
    double station = firstStation;
    for (const auto& [kind, length, turn, r1, r2] : elements) {
        Row row = {kind,          NumberText(station), NumberText(station + length),
                   NumberText(x), NumberText(y),       NumberText(azimuth),
                   turn,          NumberText(r1),      NumberText(r2)};
        rows.push_back(row);
        StationPoint end = PointOnElement(ReadElementRow(Table({row}), 1), station + length);
        x = end.x, y = end.y, azimuth = end.azimuth, station += length;
    }
    return Table(rows);
}

}  // namespace setout::test
