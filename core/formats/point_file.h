// Files of measured points as data collectors export them: one point a line,
// name, X, Y and optionally Z, separated by commas or blanks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setout {

struct MeasuredPoint {
    std::string name;
    double x = 0;
    double y = 0;
    std::optional<double> z;
    int line = 0;  // 1-based line of the file
    // The coordinates as written, for the checks that take typed texts.
    std::string xText, yText, zText;
};

// A line that holds no point: its number and why.
struct BadPointLine {
    int line = 0;
    std::string text;    // the line as read
    std::string reason;  // "坐标不是数值" or "缺少坐标"
};

struct PointFile {
    std::vector<MeasuredPoint> points;
    std::vector<BadPointLine> badLines;
};

inline constexpr const char* kPointNotNumber = "坐标不是数值";
inline constexpr const char* kPointTooFewFields = "缺少坐标";
inline constexpr const char* kPointMissingZ = "缺少高程";

// Reads a decoded file text. Blank lines and lines starting with # are
// skipped, and so is a first point line whose X and Y are not numbers (a
// header). Fields are split at commas, tabs and blanks (a run of blanks is
// one separator; around a comma blanks are ignored). Every other line that
// does not give a name and numeric X and Y (and Z when there is a fourth
// field) is a bad line; the rest are still read.
PointFile ParsePointText(const std::string& text);

// The same reading, each point and each bad line handed on in file order as
// it is read and nothing kept: a report of a large file holds no list of its
// points.
void ForEachPointLine(std::string_view text, const std::function<void(const MeasuredPoint&)>& point,
                      const std::function<void(const BadPointLine&)>& bad);

// At least the number of points the text can hold: its lines that are
// neither blank nor remarks. Counts without reading a field.
long PointLineBound(std::string_view text);

// ReadTextFile then ParsePointText. Raises FileError.
PointFile ReadPointFile(const std::string& path);

}  // namespace setout
