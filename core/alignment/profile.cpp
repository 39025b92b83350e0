/*
 * Reads the vertical-curve table and gives the design elevation at any station. Each row holds a
 * grade in and a grade out in percent, a radius, and the station and elevation of the intersection
 * point; its curve spans |i1 − i2| × R / 2 either side of that station. ParsedProfile reads the
 * rows once and cuts the axis into grade and curve segments, and At evaluates the segment that
 * holds a station. ElevationAtStation builds a new ParsedProfile on every call, and
 * OverlappingCurvesWarning checks the same extents between neighbouring rows.
 */
#include "core/alignment/profile.h"

#include <cmath>
#include <vector>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/messages.h"

namespace setout {

namespace {

// Outer bound of the segment axis. A station beyond ±kAxisEnd, or NaN, falls in no segment, and At
// answers 0 for it instead of reporting a failure.
constexpr double kAxisEnd = 9999999999.0;

}  // namespace

int CountProfileRows(const TextGrid& grid) {
    int count = 0;
    for (int row = 1; row < grid.rowCount() && !IsBlankCell(grid.cell(4, row)); ++row) ++count;
    return count;
}

Tnewinput ReadProfileRow(const TextGrid& grid, int row) {
    Tnewinput t;
    t.description = grid.cell(0, row);
    // Grades are typed in percent, so 2 becomes 0.02.
    t.i1 = ParseNumber(grid.cell(1, row)) * 0.01;
    t.i2 = ParseNumber(grid.cell(2, row)) * 0.01;
    t.R = ParseNumber(grid.cell(3, row));
    t.station = ParseNumber(grid.cell(4, row));
    t.elevation = ParseNumber(grid.cell(5, row));
    return t;
}

std::pair<double, double> CurveExtent(const TextGrid& grid, int row) {
    Tnewinput r = ReadProfileRow(grid, row);
    // This is half the curve length. For example, i1 = 0.02, i2 = −0.01 and R = 10000 give 150, so
    // a curve at station 1000 runs from 850 to 1150.
    double t = std::fabs((r.i1 - r.i2) * r.R) / 2;
    return {r.station - t, r.station + t};
}

double GradeLineElevation(double station0, double elevation0, double grade, double x) {
    return elevation0 + (x - station0) * grade;
}

double CurveElevation(const TextGrid& grid, int row, double x) { return CurveElevation(ReadProfileRow(grid, row), x); }

double CurveElevation(const Tnewinput& r, double x) {
    if (r.R == 0) throw ArithmeticError("浮点数除以零");
    double omega = r.i1 - r.i2;
    double t = std::fabs(omega * r.R) / 2;
    // A falling change of grade (i1 > i2) puts the parabola below both grade lines, and a rising
    // one puts it above. With the numbers above, the offset at the station is 150² / 20000 =
    // 1.125, subtracted, and at either end of the curve it is 0.
    double sign = omega > 0 ? -1 : 1;
    double start = r.station - t, end = r.station + t;
    if (x <= r.station)
        return GradeLineElevation(r.station, r.elevation, r.i1, x) + sign * (x - start) * (x - start) / (2 * r.R);
    return GradeLineElevation(r.station, r.elevation, r.i2, x) + sign * (end - x) * (end - x) / (2 * r.R);
}

namespace {

// A station as chainage, or as a plain number where it is too large for one.
std::string StationText(double station) {
    try {
        return ChainageText(station);
    } catch (const ArithmeticError&) {
        return NumberText(station);
    }
}

}  // namespace

std::optional<std::string> OverlappingCurvesWarning(const std::vector<Tnewinput>& rows) {
    // Curves that meet within a micrometre draw no visible jump.
    constexpr double kTolerance = 1e-6;
    auto extent = [](const Tnewinput& r) {
        double t = std::fabs((r.i1 - r.i2) * r.R) / 2;
        return std::pair{r.station - t, r.station + t};
    };
    auto name = [&](size_t k) {
        std::string row = "第" + std::to_string(k + 1) + "行";
        return IsBlankCell(rows[k].description) ? row : row + "（" + rows[k].description + "）";
    };
    std::optional<std::string> first;
    int more = 0;
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const double end = extent(rows[k]).second, nextStart = extent(rows[k + 1]).first;
        // The test is negated so that a NaN extent counts as no overlap.
        if (!(end > nextStart + kTolerance)) continue;
        if (first) {
            ++more;
            continue;
        }
        first = "竖曲线重叠：" + name(k) + "的曲线终点" + StationText(end) + "超过" + name(k + 1) + "的曲线起点" +
                StationText(nextStart) + "，设计线在此处不连续";
    }
    if (first && more > 0) *first += "（另有" + std::to_string(more) + "处重叠）";
    return first;
}

double ElevationAtStation(const TextGrid& grid, double x, const FailureSink& onFailure) {
    return ParsedProfile(grid).Elevation(x, onFailure);
}

ParsedProfile::ParsedProfile(const TextGrid& grid) {
    try {
        const int n = CountProfileRows(grid);
        for (int i = 1; i <= n; ++i) rows_.push_back(ReadProfileRow(grid, i));
    } catch (const std::exception&) {
        rows_.clear();
        return;
    }
    // The axis cut into a grade into each curve, the curve itself, and the
    // grade after the last one.
    const int n = static_cast<int>(rows_.size());
    // Segment 0 only supplies −kAxisEnd as the start of segment 1, and At never picks it. Row i
    // owns segments 2i − 1 and 2i. With no rows, the single segment 1 carries row 0. Where two
    // curves overlap, the grade segment between them has from > to and holds no station.
    segments_.resize(static_cast<size_t>(2 * n + 2));
    segments_[0].to = -kAxisEnd;
    for (int i = 1; i <= n; ++i) {
        const Tnewinput& r = rows_[static_cast<size_t>(i - 1)];
        double t = std::fabs((r.i1 - r.i2) * r.R) / 2;
        double start = r.station - t, end = r.station + t;
        segments_[static_cast<size_t>(2 * i - 1)] = {segments_[static_cast<size_t>(2 * i - 2)].to, start, 1, i};
        segments_[static_cast<size_t>(2 * i)] = {start, end, 2, i};
    }
    segments_[static_cast<size_t>(2 * n + 1)] = {segments_[static_cast<size_t>(2 * n)].to, kAxisEnd, 3, n};
    valid_ = true;
}

std::optional<double> ParsedProfile::At(double x) const {
    if (!valid_) return std::nullopt;
    // The last segment holding x (neighbours share their end stations).
    const Segment* chosen = nullptr;
    // Because the scan keeps the last match, a shared end station, or a station inside an overlap,
    // goes to the later segment.
    for (size_t e = 1; e < segments_.size(); ++e)
        if (segments_[e].from <= x && x <= segments_[e].to) chosen = &segments_[e];
    if (!chosen) return 0.0;
    if (chosen->row == 0) return std::nullopt;  // no row at all: nothing to read
    const Tnewinput& r = rows_[static_cast<size_t>(chosen->row - 1)];
    double v;
    try {
        switch (chosen->kind) {
        case 1: v = GradeLineElevation(r.station, r.elevation, r.i1, x); break;
        case 2: v = CurveElevation(r, x); break;
        default: v = GradeLineElevation(r.station, r.elevation, r.i2, x); break;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

double ParsedProfile::Elevation(double x, const FailureSink& onFailure) const {
    std::optional<double> v = At(x);
    if (v) return *v;
    if (onFailure) onFailure(msg::kInputDataError);
    return 0;
}

}  // namespace setout
