// The intersection-point table (交点法) of a road design turned into the
// line-element table that every computation uses.
//
// Row 1 is the start point, the last row the end point, the rows between
// are intersection points (JD) with the radius of their circular curve and
// the lengths of the transition curves before and after it. Each JD becomes
// straight, entry spiral (Ls1 > 0), arc, exit spiral (Ls2 > 0); the spirals
// may differ in length.
#pragma once

#include <string>
#include <vector>

#include "core/formats/text_grid.h"

namespace setout {

inline constexpr int kIntersectionColumns = 7;
enum IntersectionColumn { kJdName, kJdX, kJdY, kJdRadius, kJdSpiralIn, kJdSpiralOut, kJdStation };

// Header line and empty data rows, as the table's own file is saved.
TextGrid EmptyIntersectionTable(int dataRows);

// Rows in use: from row 1 up to the last that holds any cell; blank rows
// between are skipped by the conversion with a warning.
int CountIntersectionRows(const TextGrid& table);

// A main point of a curve: ZH, HY, QZ, YH, HZ (ZY and YZ where a spiral is
// missing).
struct MainPoint {
    std::string jd;
    std::string name;
    double station = 0;
    double x = 0;
    double y = 0;
};

struct IntersectionConversion {
    TextGrid elements;       // a line-element table with its header
    TextGrid intersections;  // the input with the 桩号 of every JD and of the end filled in
    std::vector<MainPoint> mainPoints;
    std::vector<std::string> warnings;  // blank rows skipped inside the table
};

// Raises DataError naming the JD (or the row) for a cell that is no number,
// coincident points, a curve on a straight line (turn 0), a radius too small
// for its spirals and curves whose tangents overlap. The input is not changed.
IntersectionConversion ConvertIntersectionTable(const TextGrid& table);

}  // namespace setout
