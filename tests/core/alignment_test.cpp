/*
 * Checks the alignment's element table and the geometry built on it. It covers how rows are
 * counted and parsed, the point and azimuth at a station on the sample road, the closed forms of
 * straights and arcs, and transitions against an independent Simpson integration. It also covers
 * the integrator's stopping rule and refusals, and how side stakes are set on a skewed cross line.
 * Sample stations carry coordinates to the millimetre and azimuths to 5e-8 degree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/alignment/alignment.h"
#include "core/errors.h"
#include "core/formats/samples.h"

using namespace setout;

namespace {

// One millimetre in metres, the tolerance for consecutive rows meeting.
constexpr double kMm = 0.001;
constexpr double kPi = std::numbers::pi;

// Builds a kElementColumns-wide grid with the header at row 0 and the given element at row 1.
TextGrid OneRow(const std::vector<std::string>& row) {
    TextGrid g(kElementColumns, 2);
    g.setRow(1, row);
    return g;
}

// Independent reference: composite Simpson on the tangent direction with a
// fine fixed step.
std::pair<double, double> Reference(double a0, double L, double Le, double r1, double r2) {
    // Curvature changes linearly from 1/r1 to 1/r2 over Le, so the heading is a0 + t/r1 + k·t²/2.
    // An infinite radius adds no curvature.
    const double k = (1 / r2 - 1 / r1) / Le;
    const int n = 20000;
    const double h = L / n;
    long double sx = 0, sy = 0;
    // n = 20000 is even, as Simpson's weights 1, 4, 2, …, 2, 4, 1 require. The sums are kept in
    // long double over the 20001 terms.
    for (int i = 0; i <= n; ++i) {
        double t = i * h;
        double th = a0 * kPi / 180 + t / r1 + k * t * t / 2;
        int w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        sx += w * std::cos(th);
        sy += w * std::sin(th);
    }
    return {static_cast<double>(sx * h / 3), static_cast<double>(sy * h / 3)};
}

}  // namespace

// Cell access is (column, row). Column 2 is the end station, and counting stops at the first row
// where it is blank or only spaces.
TEST(ElementRows, CountStopsAtFirstBlankEndStation) {
    TextGrid g = SampleAlignment();
    EXPECT_EQ(CountElementRows(g), 5);
    g.setCell(2, 3, "");
    EXPECT_EQ(CountElementRows(g), 2);
    g.setCell(2, 3, " ");
    EXPECT_EQ(CountElementRows(g), 2);
    // ClearTable empties the element rows but keeps all six grid rows and the header text.
    ClearTable(g);
    EXPECT_EQ(CountElementRows(g), 0);
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.cell(0, 0), "   曲线说明");
}

TEST(ElementRows, ReadParsesAndReportsTheBadCell) {
    Tinput t = ReadElementRow(SampleAlignment(), 5);
    EXPECT_EQ(t.description, "5示例缓和1");
    EXPECT_EQ(t.turn, "左");
    EXPECT_DOUBLE_EQ(t.startAzimuth, 86.5749444);
    EXPECT_DOUBLE_EQ(t.endRadius, 200);
    TextGrid g = SampleAlignment();
    // Column 7 of row 2 is its start radius; "R260" is not a number.
    g.setCell(7, 2, "R260");
    EXPECT_THROW(ReadElementRow(g, 2), ConversionError);
}

// Coordinates are compared as three-decimal text after Round3, so a case passes only on the same
// millimetre.
TEST(PointAtStation, SampleStations) {
    struct Case {
        double station;
        const char* x;
        const char* y;
        double azimuth;
    } cases[] = {
        {0, "404424.426", "597987.49", 59.029611},
        {81.018, "404466.117", "598056.957", 59.029611},  // boundary: the later row, at its start
        {120, "404485.53", "598090.754", 62.3213086},
        {203.755, "404512.326", "598169.73", 80.472444},
        {357.14, "404535.282", "598320.827", 69.0281119},
    };
    TextGrid g = SampleAlignment();
    for (const auto& c : cases) {
        auto p = PointAtStation(g, c.station);
        ASSERT_TRUE(p) << c.station;
        EXPECT_EQ(NumberText(Round3(p->x)), c.x) << c.station;
        EXPECT_EQ(NumberText(Round3(p->y)), c.y) << c.station;
        EXPECT_NEAR(p->azimuth, c.azimuth, 5e-8) << c.station;
        EXPECT_EQ(p->station, c.station);
    }
    // 62.3213086° is 62° plus 0.3213086 × 60 = 19.2785' plus 0.2785 × 60 = 16.7".
    EXPECT_EQ(DmsText(DegreesToDms(PointAtStation(g, 120)->azimuth)), "62度19分16.7秒");
    // Both 400, past the end at 357.14, and a station just below 0 give an empty result.
    EXPECT_FALSE(PointAtStation(g, 400));
    EXPECT_FALSE(PointAtStation(g, -0.001));
}

// Each row's own end is compared with the next row's start: positions within 2 mm, azimuths within
// 2e-4 degree.
TEST(PointAtStation, SampleRowsMeetTheNextRowsStart) {
    TextGrid g = SampleAlignment();
    for (int r = 1; r < 5; ++r) {
        Tinput cur = ReadElementRow(g, r), next = ReadElementRow(g, r + 1);
        StationPoint end = PointOnElement(cur, cur.endStation);
        EXPECT_NEAR(end.x, next.startX, 2 * kMm) << r;
        EXPECT_NEAR(end.y, next.startY, 2 * kMm) << r;
        // The sample's row 3 ends 1.4 mm and 0.00015 degree off row 4's start.
        EXPECT_NEAR(end.azimuth, next.startAzimuth, 2e-4) << r;
    }
    // Row 1 to its end: X meets, Y lies one millimetre above row 2's start.
    Tinput row1 = ReadElementRow(g, 1);
    // PointOnElement is used here because PointAtStation at 81.018 would take row 2.
    StationPoint p = PointOnElement(row1, row1.endStation);
    EXPECT_EQ(NumberText(Round3(p.x)), "404466.117");
    EXPECT_EQ(NumberText(Round3(p.y)), "598056.958");
}

TEST(PointAtStation, BadCellInAnyCountedRowRaises) {
    TextGrid g = SampleAlignment();
    // Column 3 (start X) of row 5 is bad. Station 10 lies in row 1, yet the search still raises,
    // so every counted row is read.
    g.setCell(3, 5, "x");
    EXPECT_THROW(FindElement(g, 10), ConversionError);
    EXPECT_THROW(PointAtStation(g, 10), ConversionError);
}

// The two rows overlap from 50 to 100. At 60 the later row wins: y = 1000 + 10 × sin 90° = 1010.
TEST(PointAtStation, OverlappingRowsTakeTheLast) {
    TextGrid g(kElementColumns, 3);
    g.setRow(1, {"a", "0", "100", "0", "0", "0", "无", "0", "0"});
    g.setRow(2, {"b", "50", "150", "1000", "1000", "90", "无", "0", "0"});
    EXPECT_EQ(FindElement(g, 60), 2);
    EXPECT_NEAR(PointAtStation(g, 60)->y, 1010, 1e-9);
    EXPECT_EQ(FindElement(g, 20), 1);
}

// Azimuth 0 runs along +x and 90 along +y. An arc of R 100 over 100 m turns one radian, 57.2958°,
// added on the right and subtracted on the left.
TEST(PointOnElement, GeometryOfEachKind) {
    struct Case {
        const char* name;
        std::vector<std::string> row;
        double station, x, y, azimuth;
    } cases[] = {
        // A straight at 30 degrees, far out in a large coordinate zone.
        {"straight",
         {"s", "1000", "1200", "3345678.123", "38512345.678", "30", "无", "0", "0"},
         1100,
         3345678.123 + 100 * std::cos(kPi / 6),
         38512345.678 + 100 * std::sin(kPi / 6),
         30},
        {"straight turn text is ignored",
         {"s", "0", "100", "0", "0", "30", "右", "0", "0"},
         50,
         50 * std::cos(kPi / 6),
         50 * std::sin(kPi / 6),
         30},
        // Right arc R 100 from azimuth 0: centre at (0, 100).
        {"right arc",
         {"c", "0", "200", "0", "0", "0", "右", "100", "100"},
         100,
         100 * std::sin(1.0),
         100 - 100 * std::cos(1.0),
         57.29577951308232},
        // Left arc R 100 from azimuth 90 reaches 90 - 57.2957795... after 100 m.
        {"left arc",
         {"c", "0", "200", "0", "0", "90", "左", "100", "100"},
         100,
         100 - 100 * std::cos(1.0),
         100 * std::sin(1.0),
         90 - 57.29577951308232},
        // A radius typed negative turns the other way; "左" negates it again.
        {"negative radius left",
         {"c", "0", "200", "0", "0", "90", "左", "-100", "-100"},
         100,
         -(100 - 100 * std::cos(1.0)),
         100 * std::sin(1.0),
         90 + 57.29577951308232},
    };
    for (const auto& c : cases) {
        StationPoint p = PointOnElement(ReadElementRow(OneRow(c.row), 1), c.station);
        EXPECT_NEAR(p.x, c.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.y, 1e-5) << c.name;
        EXPECT_NEAR(p.azimuth, c.azimuth, 1e-9) << c.name;
    }
}

TEST(PointOnElement, TransitionsAgreeWithAFineReference) {
    struct Case {
        const char* name;
        const char* turn;
        double r1, r2, length, at, azimuth;
    } cases[] = {
        {"full clothoid right", "右", 0, 260, 150, 150, 10},
        {"full clothoid left", "左", 0, 450, 150, 80, 350},
        {"clothoid out of an arc", "右", 300, 0, 120, 120, 200},
        {"partial left 800 to 200", "左", 800, 200, 98, 98, 86.5749444},
        {"partial right 2000 to 450", "右", 2000, 450, 150, 75, 123.4},
    };
    for (const auto& c : cases) {
        // Each transition starts at 1000 far out in a large zone and ends at 1000 + length.
        std::vector<std::string> row = {"t",           "1000",           NumberText(1000 + c.length),
                                        "3345678.123", "38512345.678",   NumberText(c.azimuth),
                                        c.turn,        NumberText(c.r1), NumberText(c.r2)};
        StationPoint p = PointOnElement(ReadElementRow(OneRow(row), 1), 1000 + c.at);
        double sign = std::string(c.turn) == "左" ? -1 : 1;
        // A radius of 0 means infinite, and "左" makes both radii negative, the same signs the
        // reference expects.
        double r1 = sign * (c.r1 ? c.r1 : INFINITE_RADIUS), r2 = sign * (c.r2 ? c.r2 : INFINITE_RADIUS);
        auto [dx, dy] = Reference(c.azimuth, c.at, c.length, r1, r2);
        EXPECT_NEAR(p.x - 3345678.123, dx, 1e-4) << c.name;
        EXPECT_NEAR(p.y - 38512345.678, dy, 1e-4) << c.name;
        // Closed-form azimuth. For "full clothoid left" at 80: k = -1/(450 × 150), and the turn is
        // 80²/2 × k = -0.0474 rad = -2.716°, so the azimuth is 347.284.
        double k = (1 / r2 - 1 / r1) / c.length;
        double a = c.azimuth + (c.at / r1 + k * c.at * c.at / 2) * 180 / kPi;
        // Wrapped once into [0, 360], as the code under test wraps.
        a = a < 0 ? a + 360 : (a > 360 ? a - 360 : a);
        EXPECT_NEAR(p.azimuth, a, 1e-9) << c.name;
    }
}

TEST(IntegrateElement, StoppingRuleAndFailures) {
    // A straight settles at four sub-intervals, a zero distance at once.
    EXPECT_EQ(IntegrateElement(30, 100, 200, INFINITE_RADIUS, INFINITE_RADIUS).halvings, 2);
    ElementOffset zero = IntegrateElement(30, 0, 200, 100, 100);
    EXPECT_EQ(zero.halvings, 1);
    EXPECT_EQ(zero.dx, 0);
    // Azimuths wrap once into [0, 360]; exactly 360 stays.
    EXPECT_NEAR(IntegrateElement(350, 100 * kPi / 9, 1000, 100, 100).azimuth, 10, 1e-9);
    EXPECT_NEAR(IntegrateElement(10, 100 * kPi / 9, 1000, -100, -100).azimuth, 350, 1e-9);
    EXPECT_EQ(IntegrateElement(360, 0, 1000, 100, 100).azimuth, 360);
    // With a zero third argument the integration is refused with ArithmeticError.
    EXPECT_THROW(IntegrateElement(0, 0, 0, 100, 100), ArithmeticError);
    // A spiral from R 50 typed 3.56e12 m long turns through 3.6e10 rad: it
    // cannot settle, and is refused without summing 2^27 midpoints.
    EXPECT_THROW(IntegrateElement(0, 3.56e12, 3.56e12, 50, INFINITE_RADIUS), ArithmeticError);
}

// At skew 90 the left stake lies at azimuth + 270° and the right at + 90°. At skew 0 they lie
// along the tangent.
TEST(SideStakes, PlacesStakesOnTheCrossLine) {
    StationPoint p{1000, 2000, 120, 62.3213086};
    struct Case {
        double skew, left, right;
        double lx, ly, rx, ry;
    } cases[] = {
        {90, 0, 0, 1000, 2000, 1000, 2000},
        {90, 10, 0, 1000 + 10 * std::cos((62.3213086 + 270) * kPi / 180),
         2000 + 10 * std::sin((62.3213086 + 270) * kPi / 180), 1000, 2000},
        // Angle 0: right stake ahead on the tangent, left stake behind.
        {0, 5, 5, 1000 - 5 * std::cos(62.3213086 * kPi / 180), 2000 - 5 * std::sin(62.3213086 * kPi / 180),
         1000 + 5 * std::cos(62.3213086 * kPi / 180), 2000 + 5 * std::sin(62.3213086 * kPi / 180)},
        // A negative distance puts the stake on the other side.
        {90, -3, 3, 1000 + 3 * std::cos((62.3213086 + 90) * kPi / 180),
         2000 + 3 * std::sin((62.3213086 + 90) * kPi / 180), 1000 + 3 * std::cos((62.3213086 + 90) * kPi / 180),
         2000 + 3 * std::sin((62.3213086 + 90) * kPi / 180)},
    };
    for (const auto& c : cases) {
        SideStakePair s = SideStakes(p, c.skew, c.left, c.right);
        EXPECT_NEAR(s.leftX, c.lx, 1e-9);
        EXPECT_NEAR(s.leftY, c.ly, 1e-9);
        EXPECT_NEAR(s.rightX, c.rx, 1e-9);
        EXPECT_NEAR(s.rightY, c.ry, 1e-9);
    }
}
