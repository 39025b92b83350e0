/*
 * Gives the design elevation at a station from a vertical-curve table. Each row, counted from row
 * 1 up to the first blank station cell, holds an intersection station and elevation, grades in
 * percent and a radius. Evaluate cuts the station axis into alternating grade lines and curves and
 * evaluates the piece that holds the station.
 */
#include "profile.h"

#include <cmath>
#include <vector>

#include "errors.h"
#include "messages.h"
#include "numbers.h"

namespace setout {

namespace {

constexpr double kAxisEnd = 9999999999.0;

struct ProfileSegment {
    double from = 0;
    double to = 0;
    int kind = 0;  // 1 grade into a curve, 2 curve, 3 grade after the last curve
    int row = 0;
};

double Evaluate(const TextGrid& grid, double x) {
    const int n = CountProfileRows(grid);
    // Slot 0 only gives the first grade line its start; slots 2i-1 and 2i hold row i's incoming
    // grade and its curve.
    std::vector<ProfileSegment> segments(static_cast<size_t>(2 * n + 2));
    segments[0].to = -kAxisEnd;
    for (int i = 1; i <= n; ++i) {
        auto [start, end] = CurveExtent(grid, i);
        segments[static_cast<size_t>(2 * i - 1)] = {segments[static_cast<size_t>(2 * i - 2)].to, start, 1, i};
        segments[static_cast<size_t>(2 * i)] = {start, end, 2, i};
    }
    segments[static_cast<size_t>(2 * n + 1)] = {segments[static_cast<size_t>(2 * n)].to, kAxisEnd, 3, n};

    const ProfileSegment* chosen = nullptr;
    // Later slots win on shared ends, so a station exactly at a curve's start counts as on the
    // curve; a station in no slot gives 0.
    for (size_t e = 1; e < segments.size(); ++e)
        if (segments[e].from <= x && x <= segments[e].to) chosen = &segments[e];
    if (!chosen) return 0;

    Tnewinput r = ReadProfileRow(grid, chosen->row);
    switch (chosen->kind) {
        case 1: return GradeLineElevation(r.station, r.elevation, r.i1, x);
        case 2: return CurveElevation(grid, chosen->row, x);
        default: return GradeLineElevation(r.station, r.elevation, r.i2, x);
    }
}

}  // namespace

int CountProfileRows(const TextGrid& grid) {
    int count = 0;
    for (int row = 1; row < grid.rowCount() && !IsBlankCell(grid.cell(4, row)); ++row) ++count;
    return count;
}

Tnewinput ReadProfileRow(const TextGrid& grid, int row) {
    Tnewinput t;
    t.description = grid.cell(0, row);
    t.i1 = ParseNumber(grid.cell(1, row)) * 0.01;
    t.i2 = ParseNumber(grid.cell(2, row)) * 0.01;
    t.R = ParseNumber(grid.cell(3, row));
    t.station = ParseNumber(grid.cell(4, row));
    t.elevation = ParseNumber(grid.cell(5, row));
    return t;
}

std::pair<double, double> CurveExtent(const TextGrid& grid, int row) {
    Tnewinput r = ReadProfileRow(grid, row);
    // Half the curve length: grades 2% and -1% with R 10000 give t 150, so intersection station
    // 1000 spans 850 to 1150.
    double t = std::fabs((r.i1 - r.i2) * r.R) / 2;
    return {r.station - t, r.station + t};
}

double GradeLineElevation(double station0, double elevation0, double grade, double x) {
    return elevation0 + (x - station0) * grade;
}

double CurveElevation(const TextGrid& grid, int row, double x) {
    Tnewinput r = ReadProfileRow(grid, row);
    if (r.R == 0) throw ArithmeticError("浮点数除以零");
    double omega = r.i1 - r.i2;
    double t = std::fabs(omega * r.R) / 2;
    // A falling grade change lowers the curve below its tangents. With i1 0.02, i2 -0.01, R 10000
    // at station 1000, elevation 50: station 900 lies at 48 on the tangent, minus 50²/20000 =
    // 0.125, giving 47.875.
    double sign = omega > 0 ? -1 : 1;
    double start = r.station - t, end = r.station + t;
    if (x <= r.station)
        return GradeLineElevation(r.station, r.elevation, r.i1, x) + sign * (x - start) * (x - start) / (2 * r.R);
    return GradeLineElevation(r.station, r.elevation, r.i2, x) + sign * (end - x) * (end - x) / (2 * r.R);
}

double ElevationAtStation(const TextGrid& grid, double x, const FailureSink& onFailure) {
    try {
        double v = Evaluate(grid, x);
        if (!std::isfinite(v)) throw ArithmeticError("高程不是有效数值");
        return v;
    } catch (const std::exception&) {
        // The thrown text is not passed on; the sink gets one fixed message, and without a sink
        // the failure shows only as 0.
        if (onFailure) onFailure(msg::kInputDataError);
        return 0;
    }
}

}  // namespace setout
