// The corners of a culvert, pier or similar structure that crosses the road
// at any angle, and the small parameter file that keeps its inputs and
// results together.
#pragma once

#include <array>
#include <string>

#include "core/tools/survey_types.h"

namespace setout {

struct StructureInput {
    double ox = 0, oy = 0;     // where the structure's axis crosses the centre line
    double azimuth = 0;        // α: the road's tangent azimuth at O, degrees
    double crossingAngle = 0;  // β: clockwise from the forward tangent to the right half of the axis
    double d1 = 0, d2 = 0;     // left of the tangent along the forward and the rear wall
    double d3 = 0, d4 = 0;     // right of the tangent along the forward and the rear wall
    double halfWidth = 0;      // h = d/2, square to the axis
};

// Corners 1 to 4 (left forward, left rear, right forward, right rear), each
// coordinate rounded to 0.0001, ties to even. Raises SurveyError
// (CrossingAlongTangent) when β is a multiple of 180 degrees.
std::array<PlanePoint, 4> StructureCorners(const StructureInput& in);

// A corner as the result field shows it: "x,y" in number text.
std::string CornerText(const PlanePoint& p);

inline constexpr int kStructureInputCount = 9;
inline constexpr int kStructureCornerCount = 4;

// The texts of the nine input fields (Ox, Oy, α, β, d1, d2, d3, d4, h), as
// typed, and of the four result fields (corners 1 to 4).
using StructureInputTexts = std::array<std::string, kStructureInputCount>;
using StructureResultTexts = std::array<std::string, kStructureCornerCount>;

// Parses the nine input texts in order; raises ConversionError on the first
// that is not a number.
StructureInput ParseStructureInput(const StructureInputTexts& texts);

// The file: 13 labelled lines, "label=," and the field's text, each line
// ended by CR LF; UTF-8 in memory. The text is unchanged, but an input that
// holds a blank, a control character, a quote or a comma is quoted as the
// table files quote a cell, so that it reads back as typed.
std::string FormatStructureFile(const StructureInputTexts& inputs, const StructureResultTexts& results);

// The nine input texts from the second field of each of the first nine
// lines, split as the table files split their lines. The result lines are
// not read. Raises FileError, and gives nothing, when a line is missing or
// has no second field.
StructureInputTexts ParseStructureFile(const std::string& text);

// GBK on disk; saving replaces the file whole or leaves the old one as it
// was. Both raise FileError.
void SaveStructureFile(const std::string& path, const StructureInputTexts& inputs, const StructureResultTexts& results);
StructureInputTexts LoadStructureFile(const std::string& path);

}  // namespace setout
