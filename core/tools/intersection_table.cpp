#include "core/tools/intersection_table.h"

#include <cmath>
#include <optional>

#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/plane_geometry.h"
#include "core/errors.h"
#include "core/formats/made_tables.h"

namespace setout {

namespace {

// Lengths below this are no element on the ground (and an element of zero
// length cannot be evaluated).
constexpr double kNegligible = 1e-6;

const char* const kHeader[kIntersectionColumns] = {"交点号",          "X",   "Y", "半径R", "前缓和曲线长Ls1",
                                                   "后缓和曲线长Ls2", "桩号"};

struct Jd {
    int row = 0;  // in the table, header row 0
    std::string label;
    double x = 0, y = 0;
    double radius = 0, spiralIn = 0, spiralOut = 0;
};

// The end of a clothoid of length `length` that starts straight and ends at
// `radius`, in the frame of its start tangent (x along it, y towards the
// turn), by the Fresnel series.
PlaneVector ClothoidEnd(double length, double radius) {
    if (length <= 0) return {};
    double tau = length / (2 * radius);
    double x = 0, y = 0, term = 1;  // term = tau^k / k!
    for (int k = 0; k < 40; ++k) {
        double part = term / (2 * k + 1);
        if (k % 4 == 0) x += part;
        if (k % 4 == 1) y += part;
        if (k % 4 == 2) x -= part;
        if (k % 4 == 3) y -= part;
        term *= tau / (k + 1);
    }
    return {length * x, length * y};
}

// Shift p of the circle and the distance q of its tangent point from the
// spiral's start along the straight, for a spiral of length ls before an arc
// of the given radius.
struct SpiralShift {
    double p = 0, q = 0, angle = 0;  // angle in radians
};
SpiralShift Shift(double ls, double radius) {
    if (ls <= 0) return {};
    PlaneVector end = ClothoidEnd(ls, radius);
    double beta = ls / (2 * radius);
    return {end.y - radius * (1 - std::cos(beta)), end.x - radius * std::sin(beta), beta};
}

double CellNumber(const TextGrid& t, int col, int row, const std::string& label, bool blankIsZero) {
    const std::string& text = t.cell(col, row);
    if (blankIsZero && IsBlankCell(text)) return 0;
    try {
        return col == kJdStation ? ParseStation(text) : ParseNumber(text);
    } catch (const ConversionError&) {
        throw DataError(label + "：" + kHeader[col] + "“" + text + "”不是有效的数值");
    }
}

std::string LabelOf(const TextGrid& t, int row) {
    std::string name = t.cell(kJdName, row);
    if (!IsBlankCell(name)) return name;
    return "第" + std::to_string(row) + "行";
}

// One curve's geometry at its JD.
struct Curve {
    double azIn = 0, azOut = 0, side = 1;  // side +1 turns right
    double alpha = 0;                      // turn in radians
    double arcLength = 0, tangentIn = 0, tangentOut = 0;
    SpiralShift in, out;
};

Curve CurveAt(const Jd& prev, const Jd& jd, const Jd& next) {
    Curve c;
    if (jd.radius <= 0) throw DataError(jd.label + "：半径R必须大于0");
    if (jd.spiralIn < 0 || jd.spiralOut < 0) throw DataError(jd.label + "：缓和曲线长不能为负");
    c.azIn = AzimuthOf(jd.x - prev.x, jd.y - prev.y);
    c.azOut = AzimuthOf(next.x - jd.x, next.y - jd.y);
    double turn = TurnAngle(c.azIn, c.azOut);
    if (std::fabs(turn) < 1e-9)
        throw DataError(jd.label + "：转角为0，不能设置半径为" + NumberText(jd.radius) + "的曲线");
    if (std::fabs(turn) >= 180) throw DataError(jd.label + "：路线在此折返（转角180度），无法设置曲线");
    c.side = turn > 0 ? 1 : -1;
    c.alpha = std::fabs(turn) * kDegree;
    double r = jd.radius;
    c.in = Shift(jd.spiralIn, r);
    c.out = Shift(jd.spiralOut, r);
    c.arcLength = r * (c.alpha - c.in.angle - c.out.angle);
    if (c.arcLength < -kNegligible)
        throw DataError(jd.label + "：半径R=" + NumberText(r) + "太小，两段缓和曲线的转角之和超过了交点转角");
    if (c.arcLength < kNegligible) c.arcLength = 0;
    double s = std::sin(c.alpha), co = std::cos(c.alpha);
    c.tangentIn = ((r + c.out.p) - (r + c.in.p) * co) / s + c.in.q;
    c.tangentOut = ((r + c.in.p) - (r + c.out.p) * co) / s + c.out.q;
    return c;
}

PlaneVector Along(double x, double y, double azimuth, double distance) {
    PlaneVector d = Direction(azimuth);
    return {x + distance * d.x, y + distance * d.y};
}

bool IsBlankRow(const TextGrid& t, int row) {
    for (int c = 0; c < kIntersectionColumns; ++c)
        if (!IsBlankCell(t.cell(c, row))) return false;
    return true;
}

// The rows that hold data; a blank row between them is told in `warnings`.
std::vector<Jd> ReadPoints(const TextGrid& table, std::vector<std::string>& warnings) {
    int n = CountIntersectionRows(table);
    std::vector<int> rows;
    for (int row = 1; row <= n; ++row) {
        if (!IsBlankRow(table, row)) {
            rows.push_back(row);
            continue;
        }
        warnings.push_back("第" + std::to_string(row) + "行为空行，已跳过");
    }
    if (rows.size() < 2) throw DataError("交点表至少需要起点和终点两行");
    std::vector<Jd> points;
    for (int row : rows) {
        Jd p;
        p.row = row;
        p.label = LabelOf(table, row);
        p.x = CellNumber(table, kJdX, row, p.label, false);
        p.y = CellNumber(table, kJdY, row, p.label, false);
        if (row != rows.front() && row != rows.back()) {
            p.radius = CellNumber(table, kJdRadius, row, p.label, false);
            p.spiralIn = CellNumber(table, kJdSpiralIn, row, p.label, true);
            p.spiralOut = CellNumber(table, kJdSpiralOut, row, p.label, true);
        }
        if (!points.empty() && p.x == points.back().x && p.y == points.back().y)
            throw DataError(p.label + "：与" + points.back().label + "坐标相同");
        points.push_back(p);
    }
    return points;
}

// Appends the elements of one leg or curve and keeps the running station.
class ElementWriter {
public:
    explicit ElementWriter(double station) : station_(station) {}
    double station() const { return station_; }
    // Returns the length added: 0 for an element too short to be one.
    double Add(const std::string& what, PlaneVector start, double azimuth, double length, const char* turn, double r1,
               double r2) {
        if (length < kNegligible) return 0;
        elements_.push_back(
            {what, station_, station_ + length, start.x, start.y, NormalizedAzimuth(azimuth), turn, r1, r2});
        station_ += length;
        return length;
    }
    const std::vector<Tinput>& elements() const { return elements_; }

private:
    double station_;
    std::vector<Tinput> elements_;
};

}  // namespace

TextGrid EmptyIntersectionTable(int dataRows) {
    TextGrid t(kIntersectionColumns, dataRows + 1);
    for (int c = 0; c < kIntersectionColumns; ++c) t.setCell(c, 0, kHeader[c]);
    return t;
}

int CountIntersectionRows(const TextGrid& table) {
    int n = table.rowCount() - 1;
    while (n > 0 && IsBlankRow(table, n)) --n;
    return n;
}

IntersectionConversion ConvertIntersectionTable(const TextGrid& table) {
    IntersectionConversion out;
    std::vector<Jd> pts = ReadPoints(table, out.warnings);
    size_t last = pts.size() - 1;
    std::vector<Curve> curves(pts.size());
    for (size_t i = 1; i < last; ++i) curves[i] = CurveAt(pts[i - 1], pts[i], pts[i + 1]);

    // Every leg must hold the tangents of the curves at both its ends.
    for (size_t k = 1; k <= last; ++k) {
        double legLength = std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
        double used = (k - 1 > 0 ? curves[k - 1].tangentOut : 0) + (k < last ? curves[k].tangentIn : 0);
        if (used <= legLength + kNegligible) continue;
        std::string used3 = MillimetreText(used) + "m", leg3 = MillimetreText(legLength) + "m";
        if (k - 1 > 0 && k < last)
            throw DataError(pts[k - 1].label + "与" + pts[k].label + "的曲线重叠：切线长之和" + used3 +
                            "超过两交点间距" + leg3);
        bool atStart = k < last;
        throw DataError((atStart ? pts[k] : pts[k - 1]).label + "的曲线超出" + (atStart ? "起点" : "终点") +
                        "：切线长" + used3 + "超过到" + (atStart ? pts[k - 1] : pts[k]).label + "的距离" + leg3);
    }

    out.intersections = table;
    double startStation = CellNumber(table, kJdStation, pts[0].row, pts[0].label, true);
    ElementWriter w(startStation);
    PlaneVector legStart{pts[0].x, pts[0].y};
    double legOffset = 0;  // the tangent length already used at the leg's start
    for (size_t k = 1; k <= last; ++k) {
        const Jd& jd = pts[k];
        double az = AzimuthOf(jd.x - pts[k - 1].x, jd.y - pts[k - 1].y);
        double legLength = std::hypot(jd.x - pts[k - 1].x, jd.y - pts[k - 1].y);
        double straight = legLength - legOffset - (k < last ? curves[k].tangentIn : 0);
        w.Add("直线", legStart, az, straight, kTurnNone, 0, 0);
        if (k == last) break;

        const Curve& c = curves[k];
        const char* turn = c.side > 0 ? kTurnRight : kTurnLeft;
        double r = jd.radius;
        PlaneVector zh = Along(jd.x, jd.y, c.azIn, -c.tangentIn);
        PlaneVector hz = Along(jd.x, jd.y, c.azOut, c.tangentOut);
        PlaneVector endIn = ClothoidEnd(jd.spiralIn, r), endOut = ClothoidEnd(jd.spiralOut, r);
        PlaneVector hy = Along(zh.x, zh.y, c.azIn, endIn.x);
        hy = Along(hy.x, hy.y, c.azIn + 90 * c.side, endIn.y);
        PlaneVector yh = Along(hz.x, hz.y, c.azOut, -endOut.x);
        yh = Along(yh.x, yh.y, c.azOut + 90 * c.side, endOut.y);
        double hyAz = c.azIn + c.side * c.in.angle / kDegree;
        double yhAz = c.azOut - c.side * c.out.angle / kDegree;

        // The main points' stations follow the elements written, so that a
        // spiral or arc too short to be one leaves them in order.
        double zhStation = w.station();
        double hyStation = zhStation + w.Add(jd.label + "缓和曲线1", zh, c.azIn, jd.spiralIn, turn, 0, r);
        double arcWritten = w.Add(jd.label + "圆曲线", hy, hyAz, c.arcLength, turn, r, r);
        double yhStation = hyStation + arcWritten;
        w.Add(jd.label + "缓和曲线2", yh, yhAz, jd.spiralOut, turn, r, 0);

        // The main points: both ends, the spiral-arc joints, the arc's middle
        // (HY itself for an arc of length 0).
        double halfTurn = c.arcLength / 2 / r;  // radians
        PlaneVector qz = Along(hy.x, hy.y, hyAz + c.side * halfTurn / 2 / kDegree, 2 * r * std::sin(halfTurn / 2));
        bool in = jd.spiralIn > 0, outSpiral = jd.spiralOut > 0;
        auto add = [&](const char* name, double station, PlaneVector p) {
            out.mainPoints.push_back({jd.label, name, station, p.x, p.y});
        };
        add(in ? "ZH" : "ZY", zhStation, zh);
        if (in) add("HY", hyStation, hy);
        add("QZ", hyStation + arcWritten / 2, qz);
        if (outSpiral) add("YH", yhStation, yh);
        add(outSpiral ? "HZ" : "YZ", w.station(), hz);

        out.intersections.setCell(kJdStation, jd.row, NumberText(RoundDecimals(zhStation + c.tangentIn, 6)));
        legStart = hz;
        legOffset = c.tangentOut;
    }
    out.intersections.setCell(kJdStation, pts[last].row, NumberText(RoundDecimals(w.station(), 6)));
    out.elements = ElementTableOf(w.elements());
    return out;
}

}  // namespace setout
