/*
 * Turns alignment results into the texts of batch spreadsheet rows: how many stations a list
 * holds, the headings and cell texts of a coordinate row, and the moved start of row 1 of an
 * element table.
 */
#include "core/reports/batch_rows.h"

#include <cmath>

#include "core/errors.h"

namespace setout {

long long StationCount(double first, double last, double step) {
    if (step == 0) throw ArithmeticError("浮点数除以零");
    // First 100, last 150, step 20 gives floor(3.5) = 3 stations: 100, 120 and 140. A negative
    // step counts downward the same way.
    double count = std::floor((last - first) / step + 1);
    // Beyond 2^53 the count is no longer a whole number of stations.
    if (!std::isfinite(count) || std::fabs(count) > 9007199254740992.0) throw ArithmeticError("里程个数无效");
    return static_cast<long long>(count);
}

std::array<std::string, 10> BatchHeadings(const std::string& leftText, const std::string& rightText) {
    return {"里程",
            leftText + "m左边桩X坐标",
            leftText + "m左边桩Y坐标",
            rightText + "m右边桩X坐标",
            rightText + "m右边桩Y坐标",
            "线切角(度)",
            "线切角(度分秒)",
            "里程",
            "高程",
            "简化里程示例"};
}

std::string DmsSymbolText(const DmsAngle& dms) {
    return NumberText(dms.degrees) + "°" + NumberText(dms.minutes) + "′" + NumberText(dms.seconds) + "″";
}

std::array<std::string, 9> BatchRowTexts(const StationPoint& p, const SideStakePair& s, double elevation) {
    std::string station = NumberText(p.station);
    return {station,
            MillimetreText(s.leftX),
            MillimetreText(s.leftY),
            MillimetreText(s.rightX),
            MillimetreText(s.rightY),
            NumberText(p.azimuth),
            DmsSymbolText(DegreesToDms(p.azimuth)),
            station,
            NumberText(elevation)};
}

namespace {

// A radius of 0 is taken as curvature 0, the same as an infinite radius.
double Curvature(double radius) { return radius == 0 ? 0 : 1 / radius; }

// The radius, as a cell text, of row `first`'s curve at `station`: the
// curvature runs linearly from the start radius to the end radius.
std::string RadiusAt(const Tinput& first, double station) {
    double length = first.endStation - first.startStation;
    double k1 = Curvature(first.startRadius), k2 = Curvature(first.endRadius);
    // Start radius 0 and end radius 500 over 100 m: 25 m in, k is 0.0005 and the text is 2000.
    double k = k1 + (k2 - k1) * (station - first.startStation) / length;
    return k == 0 ? "0" : NumberText(1 / k);
}

}  // namespace

std::optional<WholeStationStart> FindWholeStationStart(const TextGrid& alignment) {
    // Rounds row 1's start station up, so 8505.991 becomes 8506 and a start already on a whole
    // metre stays.
    const double a = std::ceil(ParseNumber(alignment.cell(1, 1)));
    std::optional<StationPoint> p = PointAtStation(alignment, a);
    if (!p) return std::nullopt;
    WholeStationStart start{a, NumberText(a), NumberText(p->x), NumberText(p->y), NumberText(p->azimuth), {}};
    Tinput first = ReadElementRow(alignment, 1);
    bool transition = first.startRadius != first.endRadius;
    // Only a transition row that holds the new station past its start gets a new radius, so
    // RadiusAt divides only by a positive row length.
    if (transition && first.startStation < a && a <= first.endStation) start.startRadius = RadiusAt(first, a);
    return start;
}

}  // namespace setout
