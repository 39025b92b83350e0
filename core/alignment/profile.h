// The vertical profile: the vertical-curve table and the design elevation
// at a station.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/text_grid.h"

namespace setout {

inline constexpr int kProfileColumns = 6;

// One row of the vertical-curve table; grades as fractions (5 % is 0.05).
struct Tnewinput {
    std::string description;
    double i1 = 0;
    double i2 = 0;
    double R = 0;
    double station = 0;
    double elevation = 0;
};

// Rows in use: from row 1 up to the first whose station cell is blank.
int CountProfileRows(const TextGrid& grid);
// Raises ConversionError when a cell of columns 1 to 5 is not a number.
Tnewinput ReadProfileRow(const TextGrid& grid, int row);
// Start and end station of the row's vertical curve.
std::pair<double, double> CurveExtent(const TextGrid& grid, int row);
double GradeLineElevation(double station0, double elevation0, double grade, double x);
// Raises ArithmeticError for a curve of radius 0.
double CurveElevation(const TextGrid& grid, int row, double x);
double CurveElevation(const Tnewinput& row, double x);

// Where the vertical curves of two neighbouring rows overlap (the first
// ends after the next one starts), the design line jumps: the later curve
// takes over in the overlap. Names the first such pair of rows by row number
// and description with the stations at fault, and the number of further
// pairs; nothing when no curves overlap.
std::optional<std::string> OverlappingCurvesWarning(const std::vector<Tnewinput>& rows);

// Receives the failure text of ElevationAtStation; a window shows it, the
// command line prints it.
using FailureSink = std::function<void(const std::string&)>;

// The design elevation at a station, unrounded. Never throws: any failure is
// handed to the sink as "输入数据错误" and the result is 0.
double ElevationAtStation(const TextGrid& grid, double x, const FailureSink& onFailure);

// The vertical-curve table read once, for runs that ask for many
// elevations: the same answers as ElevationAtStation, bit for bit.
class ParsedProfile {
public:
    // Never throws: a table with a bad cell gives no elevation anywhere.
    explicit ParsedProfile(const TextGrid& grid);

    // Nothing where ElevationAtStation reports a failure.
    std::optional<double> At(double x) const;
    // ElevationAtStation's answer: a failure goes to the sink and gives 0.
    double Elevation(double x, const FailureSink& onFailure) const;

    // The rows as read; empty when a cell was bad.
    const std::vector<Tnewinput>& rows() const { return rows_; }
    bool valid() const { return valid_; }

private:
    struct Segment {
        double from = 0;
        double to = 0;
        int kind = 0;  // 1 grade into a curve, 2 curve, 3 grade after the last curve
        int row = 0;
    };
    bool valid_ = false;
    std::vector<Tnewinput> rows_;
    std::vector<Segment> segments_;
};

}  // namespace setout
