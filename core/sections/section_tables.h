// The four tables of a road's cross-section: the template (路幅), the
// superelevation (超高), the widening (加宽) and the side slopes (边坡), read
// into records. Offsets are signed everywhere: left negative, right
// positive, perpendicular to the centre line; slopes in per cent, positive
// rising away from the centre line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/formats/text_grid.h"

namespace setout {

enum class SectionSide { Left, Right };

// "左" or "右".
const char* SectionSideName(SectionSide side);

// One segment of the template, its side's segments listed from the centre
// line outward.
struct TemplateSegment {
    std::string name;
    double width = 0;
    double slope = 0;            // per cent
    bool superelevated = false;  // its slope follows the superelevation table
    bool widened = false;        // the widening is added to its width
};

// Inside [from, to] the slope of every superelevated segment goes linearly
// from the start value to the end value.
struct SuperelevationRow {
    double from = 0, to = 0;
    double leftStart = 0, leftEnd = 0, rightStart = 0, rightEnd = 0;
};

struct WideningRow {
    double from = 0, to = 0;
    SectionSide side = SectionSide::Left;
    double start = 0, end = 0;
};

enum class SlopeKind { Fill, Cut };

// One step of a side slope, from the roadway's edge outward: 1:ratio over
// `height` (none: the last step, unlimited), then a berm of `bermWidth` at
// `bermSlope` per cent before the next step.
struct SlopeStep {
    double ratio = 0;
    std::optional<double> height;
    double bermWidth = 0;
    double bermSlope = 0;
};

struct SectionDesign {
    std::vector<TemplateSegment> left, right;
    std::vector<SuperelevationRow> superelevation;  // in station order, not overlapping
    std::vector<WideningRow> widening;
    std::vector<SlopeStep> leftFill, leftCut, rightFill, rightCut;  // by step

    const std::vector<TemplateSegment>& segments(SectionSide side) const {
        return side == SectionSide::Left ? left : right;
    }
    const std::vector<SlopeStep>& slope(SectionSide side, SlopeKind kind) const;
};

// The header rows, exactly as the files hold them.
inline constexpr const char* kTemplateHeader = "侧别,名称,宽度,横坡(%),超高,加宽";
inline constexpr const char* kSuperelevationHeader =
    "起点桩号,终点桩号,左侧起点横坡(%),左侧终点横坡(%),右侧起点横坡(%),右侧终点横坡(%)";
inline constexpr const char* kWideningHeader = "起点桩号,终点桩号,侧别,起点加宽,终点加宽";
inline constexpr const char* kSlopeHeader = "侧别,类型,级,坡率,坡高,平台宽,平台横坡(%)";

// Reads the tables; blank rows are skipped. Raises DataError naming the
// table, the row and the cell at fault: a cell that is not what its column
// holds, a negative width, more than one widened segment on a side, a
// station range that ends before it starts, superelevation rows whose
// ranges overlap (and widening rows of one side), slope steps that are not
// numbered 1, 2, 3… or whose height is missing before the last step.
SectionDesign ReadSectionDesign(const TextGrid& templ, const TextGrid& superelevation, const TextGrid& widening,
                                const TextGrid& slopes);

// The samples the windows and the command line start with: a two-lane road
// (3.75 m lanes, 2.5 m hard and 0.75 m earth shoulders, a 2 % crown), a
// superelevated curve with its run-outs, a widening on its inside, and a
// two-step fill slope with a berm and a one-step cut slope on each side.
TextGrid SampleTemplate();
TextGrid SampleSuperelevation();
TextGrid SampleWidening();
TextGrid SampleSlopes();
// A table with its header row and `dataRows` empty rows.
TextGrid EmptySectionTable(const char* header, int dataRows);

}  // namespace setout
