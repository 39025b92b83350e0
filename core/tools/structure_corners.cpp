#include "core/tools/structure_corners.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"

namespace setout {

namespace {

// Labels of the 13 lines: the nine inputs, then corners 1 to 4. The comma
// inside "(x，y)" is the full-width one; the one before the value is ASCII.
constexpr const char* kLabels[kStructureInputCount + kStructureCornerCount] = {
    "Ox=,",
    "Oy=,",
    "O点切线方位角(度)=,",
    "O点切线与涵轴右夹角(度)=,",
    "O点切线左侧d1长=,",
    "O点切线左侧d2长=,",
    "O点切线右侧d3长=,",
    "O点切线右侧d4长=,",
    "涵身正截面半涵宽d/2=,",
    "1点坐标结果(x，y)=,",
    "2点坐标结果(x，y)=,",
    "3点坐标结果(x，y)=,",
    "4点坐标结果(x，y)=,",
};

// A crossing angle whose sine is below this is taken as running along the
// tangent; the walls would meet the tangent line kilometres away.
constexpr double kMinCrossingSine = 1e-9;

double RoundCorner(double v) { return std::nearbyint(v / 0.0001) * 0.0001; }

PlanePoint Along(double x, double y, double distance, double direction) {
    return {RoundCorner(x + distance * std::cos(direction)), RoundCorner(y + distance * std::sin(direction))};
}

}  // namespace

std::array<PlanePoint, 4> StructureCorners(const StructureInput& in) {
    const double pi = std::numbers::pi;
    double a = in.azimuth * pi / 180;
    double b = in.crossingAngle * pi / 180;
    double sine = std::sin(b);
    if (!(std::fabs(sine) >= kMinCrossingSine)) throw SurveyError(SurveyFault::CrossingAlongTangent);
    double s = in.halfWidth / sine;
    // Where the forward wall (A) and the rear wall (B) meet the tangent line.
    double ax = in.ox + s * std::cos(a), ay = in.oy + s * std::sin(a);
    double bx = in.ox + s * std::cos(a + pi), by = in.oy + s * std::sin(a + pi);
    double right = a + b, left = a + b + pi;
    return {Along(ax, ay, in.d1, left), Along(bx, by, in.d2, left), Along(ax, ay, in.d3, right),
            Along(bx, by, in.d4, right)};
}

std::string CornerText(const PlanePoint& p) { return NumberText(p.x) + "," + NumberText(p.y); }

StructureInput ParseStructureInput(const StructureInputTexts& t) {
    StructureInput in;
    double* targets[kStructureInputCount] = {&in.ox, &in.oy, &in.azimuth, &in.crossingAngle, &in.d1,
                                             &in.d2, &in.d3, &in.d4,      &in.halfWidth};
    for (int i = 0; i < kStructureInputCount; ++i) *targets[i] = ParseNumber(t[static_cast<size_t>(i)]);
    return in;
}

std::string FormatStructureFile(const StructureInputTexts& inputs, const StructureResultTexts& results) {
    std::string text;
    for (int i = 0; i < kStructureInputCount + kStructureCornerCount; ++i) {
        const std::string& value = i < kStructureInputCount ? inputs[static_cast<size_t>(i)]
                                                            : results[static_cast<size_t>(i - kStructureInputCount)];
        // An input is quoted only when it must be (a blank, a comma, a
        // quote): a field of blanks written bare would read back as a missing
        // value. The results ("x,y") are not read back and stay bare.
        text += kLabels[i] + (i < kStructureInputCount ? JoinGridLine({value}) : value) + "\r\n";
    }
    return text;
}

StructureInputTexts ParseStructureFile(const std::string& text) {
    std::vector<std::string> lines = SplitLines(text);
    StructureInputTexts values;
    for (int i = 0; i < kStructureInputCount; ++i) {
        std::vector<std::string> fields;
        if (static_cast<size_t>(i) < lines.size()) fields = SplitGridLine(lines[static_cast<size_t>(i)]);
        if (fields.size() < 2) throw FileError("结构物参数文件第" + std::to_string(i + 1) + "行缺少参数值");
        values[static_cast<size_t>(i)] = fields[1];
    }
    return values;
}

void SaveStructureFile(const std::string& path, const StructureInputTexts& inputs,
                       const StructureResultTexts& results) {
    WriteFileAtomically(path, Utf8ToGbk(FormatStructureFile(inputs, results)));
}

StructureInputTexts LoadStructureFile(const std::string& path) { return ParseStructureFile(ReadTextFile(path)); }

}  // namespace setout
