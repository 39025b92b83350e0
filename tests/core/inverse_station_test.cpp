#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "element_rows.h"

using namespace setout;

namespace {

constexpr double kMm = 0.001;
constexpr double kPi = std::numbers::pi;

using test::Row;
using test::Table;

// A profile that is flat at elevation 100 everywhere.
TextGrid FlatProfile() {
    TextGrid g(6, 3);
    g.setRow(1, {"平", "0", "0", "0", "0", "100"});
    return g;
}

InverseResult Inverse(const TextGrid& table, double x, double y) {
    return InverseStation(table, FlatProfile(), x, y, nullptr);
}

using test::Beside;

void ExpectFound(const InverseResult& r, double station, Side side, double offset, double tol = kMm) {
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.station, station, tol);
    EXPECT_EQ(r.side, side);
    EXPECT_NEAR(r.offset, offset, tol);
}

// One straight north from the origin, 100 m.
const Row kNorth = {"直线", "0", "100", "0", "0", "0", "无", "0", "0"};

// Right arc, radius 100, from the origin heading north: a quarter circle
// around the centre (0, 100).
const std::string kQuarter = "157.07963267949";
const Row kRightArc = {"右圆", "0", kQuarter, "0", "0", "0", "右", "100", "100"};
const Row kLeftArc = {"左圆", "0", kQuarter, "0", "0", "0", "左", "100", "100"};

}  // namespace

TEST(InverseGeometry, DistanceAndAzimuth) {
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(PointAzimuth(0, 0, 1, 0), 0);
    EXPECT_DOUBLE_EQ(PointAzimuth(0, 0, 0, 1), 90);
    EXPECT_DOUBLE_EQ(PointAzimuth(0, 0, -1, 0), 180);
    EXPECT_DOUBLE_EQ(PointAzimuth(0, 0, 0, -1), 270);
    EXPECT_NEAR(PointAzimuth(10, 10, 11, 9), 315, 1e-12);
    EXPECT_NEAR(PointAzimuth(10, 10, 9, 11), 135, 1e-12);
}

TEST(InverseGeometry, ElementShapeFromTheStoredRadii) {
    TextGrid s = SampleAlignment();
    std::vector<std::string> kinds;
    for (int r = 1; r <= 5; ++r) kinds.push_back(ShapeName(ShapeOf(ReadElementRow(s, r))));
    EXPECT_EQ(kinds, (std::vector<std::string>{"直线", "缓和", "圆", "缓和", "缓和"}));
    // Compared exactly as stored: a negative radius equal on both ends is an arc.
    Tinput t;
    t.startRadius = t.endRadius = -50;
    EXPECT_EQ(ShapeOf(t), ElementShape::Arc);
    t.endRadius = 0;
    EXPECT_EQ(ShapeOf(t), ElementShape::Transition);
    // Only the text "左" turns left.
    for (const char* turn : {"右", "无", "", "左转"}) {
        t.turn = turn;
        EXPECT_EQ(TurnSign(t), 1) << turn;
    }
    t.turn = "左";
    EXPECT_EQ(TurnSign(t), -1);
}

TEST(InverseStation, SamplePointOfTheWindow) {
    InverseResult r = InverseStation(SampleAlignment(), SampleProfile(), 404491.729, 598087.503, nullptr);
    ExpectFound(r, 120, Side::Left, 7);
    InverseResultTexts t = InverseTexts(r);
    EXPECT_EQ(t.station, "120");
    EXPECT_EQ(t.offset, "左边距=7");
    EXPECT_EQ(t.x, "404485.53");
    EXPECT_EQ(t.y, "598090.754");
    EXPECT_EQ(t.elevation, "282.18");
}

TEST(InverseStation, ScanPositionsAreRunningSums) {
    // The sample point is found on row 2 (from 81.018) by 39 steps of 1, then
    // 10 steps of 0.1 from one metre back, then 82 steps of 0.001 from 0.1
    // back: the station is that running sum, not 120 itself.
    double t = 81.018;
    for (int i = 0; i < 39; ++i) t = t + 1.0;
    t = t - 1.0;
    for (int i = 0; i < 10; ++i) t = t + 0.1;
    t = t - 0.1;
    for (int i = 0; i < 82; ++i) t = t + 0.001;
    ASSERT_NE(t, 120.0);
    InverseResult r = InverseStation(SampleAlignment(), SampleProfile(), 404491.729, 598087.503, nullptr);
    EXPECT_EQ(r.station, t);
    EXPECT_EQ(SearchTransition(SampleAlignment(), 2, 404491.729, 598087.503).station, t);
}

TEST(InverseStation, EmptyTableStops) {
    TextGrid empty = SampleAlignment();
    ClearTable(empty);
    EXPECT_THROW(Inverse(empty, 0, 0), EmptyTableError);
    try {
        Inverse(empty, 0, 0);
    } catch (const EmptyTableError& e) {
        EXPECT_STREQ(e.what(), msg::kElementTableMissing);
    }
    // The first row's blank end station ends the count.
    TextGrid g = Table({kNorth});
    g.setCell(2, 1, " ");
    EXPECT_THROW(Inverse(g, 50, 1), EmptyTableError);
}

TEST(InverseStation, NotFoundGivesTheFailureTextInEveryBox) {
    InverseResultTexts t = InverseTexts(InverseResult{});
    for (const std::string* s : {&t.station, &t.offset, &t.x, &t.y, &t.elevation}) EXPECT_EQ(*s, "点不在线路范围内");
}

TEST(InverseStation, StraightBothSidesAndOnTheLine) {
    TextGrid g = Table({kNorth});
    ExpectFound(Inverse(g, 30, -5), 30, Side::Left, 5);
    ExpectFound(Inverse(g, 30, 5), 30, Side::Right, 5);
    // Exactly on the computed centre line (d = 0): right.
    StationPoint p = *PointAtStation(g, 30);
    InverseResult on = Inverse(g, p.x, p.y);
    ExpectFound(on, 30, Side::Right, 0);
    EXPECT_EQ(InverseTexts(on).offset, "右边距=0");
    EXPECT_EQ(InverseTexts(on).elevation, "100");
    // 2.5 m either side.
    EXPECT_EQ(InverseTexts(Inverse(g, 40, -2.5)).offset, "左边距=2.5");
    EXPECT_EQ(InverseTexts(Inverse(g, 40, 2.5)).offset, "右边距=2.5");
    // Both ends belong to the row.
    ExpectFound(Inverse(g, 0, 7), 0, Side::Right, 7);
    ExpectFound(Inverse(g, 100, -3), 100, Side::Left, 3);
}

TEST(InverseStation, BeforeTheStartAndBeyondTheEnd) {
    TextGrid g = Table({kNorth});
    EXPECT_FALSE(Inverse(g, -1, 2).found);
    EXPECT_FALSE(Inverse(g, -10, 0).found);
    EXPECT_FALSE(Inverse(g, 100.01, 2).found);
    // The straight search: a point behind the start is rejected (r ≈ 2d).
    EXPECT_FALSE(SearchStraight(g, 1, -1, 2).found);
    EXPECT_TRUE(SearchStraight(g, 1, 0.0004, 2).found);
    EXPECT_FALSE(SearchStraight(g, 1, 100.5, 2).found);

    // The sample alignment: 10 m behind its start and beyond its end, along
    // the tangents there.
    TextGrid s = SampleAlignment();
    double a = 59.029611 * kPi / 180;
    EXPECT_FALSE(Inverse(s, 404424.426 - 10 * std::cos(a), 597987.49 - 10 * std::sin(a)).found);
    StationPoint end = *PointAtStation(s, 357.14);
    double b = end.azimuth * kPi / 180;
    EXPECT_FALSE(Inverse(s, end.x + 10 * std::cos(b), end.y + 10 * std::sin(b)).found);
    // Just inside the end it is found.
    auto [x, y] = Beside(s, 357, -3);
    ExpectFound(Inverse(s, x, y), 357, Side::Left, 3);
}

TEST(InverseStation, RightAndLeftArcs) {
    TextGrid right = Table({kRightArc});
    // Central angle 45°: the arc point is (70.711, 29.289), tangent 45°.
    const double c = std::sqrt(0.5);
    const double s45 = 100 * kPi / 4;
    ExpectFound(Inverse(right, 110 * c, 100 - 110 * c), s45, Side::Left, 10);  // outside
    ExpectFound(Inverse(right, 90 * c, 100 - 90 * c), s45, Side::Right, 10);   // inside
    EXPECT_NEAR(SearchArc(right, 1, 110 * c, 100 - 110 * c).station, s45, kMm);

    TextGrid left = Table({kLeftArc});  // the mirror image, centre (0, -100)
    ExpectFound(Inverse(left, 110 * c, -100 + 110 * c), s45, Side::Right, 10);
    ExpectFound(Inverse(left, 90 * c, -100 + 90 * c), s45, Side::Left, 10);

    // Beyond the quarter circle's end (on the full circle) is off the row.
    EXPECT_FALSE(SearchArc(right, 1, 100 + 110 * c, 100 + 110 * c).found);
    EXPECT_FALSE(Inverse(right, 100 + 110 * c, 100 + 110 * c).found);
    // Behind its start, on the circle's other side.
    EXPECT_FALSE(SearchArc(right, 1, -110 * c, 100 - 110 * c).found);
}

TEST(InverseStation, ArcCentreTakesTheStartStation) {
    TextGrid right = Table({kRightArc});
    Tcandidate c = SearchArc(right, 1, 0, 100);
    EXPECT_TRUE(c.found);
    EXPECT_EQ(c.station, 0);
    // The radius as offset, on the inner side.
    ExpectFound(Inverse(right, 0, 100), 0, Side::Right, 100);
    ExpectFound(Inverse(Table({kLeftArc}), 0, -100), 0, Side::Left, 100);
    // Within a millimetre of the centre counts as the centre.
    EXPECT_EQ(SearchArc(right, 1, 0.0005, 100.0005).station, 0);
    // Another row with a nearer foot wins: a straight passing 10 m from the
    // arc's centre.
    TextGrid g = Table({{"直线", "0", "100", "-50", "90", "0", "无", "0", "0"},
                        {"右圆", "100", "257.07963267949", "0", "0", "0", "右", "100", "100"}});
    EXPECT_EQ(SearchArc(g, 2, 0, 100).station, 100);
    ExpectFound(Inverse(g, 0, 100), 50, Side::Right, 10);
}

TEST(InverseStation, FullAndPartialClothoids) {
    // Full clothoid: straight to radius 200 over 100 m, turning right.
    TextGrid full = Table({{"缓和", "0", "100", "1000", "2000", "30", "右", "0", "200"}});
    // Partial clothoid: radius 300 to 150 over 80 m, turning left.
    TextGrid partial = Table({{"缓和", "500", "580", "1000", "2000", "30", "左", "300", "150"}});
    // Decreasing curvature: radius 150 to infinity, right.
    TextGrid leaving = Table({{"缓和", "0", "120", "0", "0", "300", "右", "150", "0"}});
    struct Case {
        const TextGrid* g;
        double station, offset;
    } cases[] = {
        {&full, 0.5, 4},      {&full, 37.25, -6},       {&full, 63.4, 12.5},     {&full, 99.9, -1.5},
        {&partial, 500.2, 3}, {&partial, 541.137, -8},  {&partial, 579.5, 2.25}, {&leaving, 3.3, -5},
        {&leaving, 60, 20},   {&leaving, 119.2, -0.75},
    };
    for (const Case& c : cases) {
        auto [x, y] = Beside(*c.g, c.station, c.offset);
        SCOPED_TRACE(c.station);
        ExpectFound(Inverse(*c.g, x, y), c.station, c.offset < 0 ? Side::Left : Side::Right, std::fabs(c.offset));
        EXPECT_NEAR(SearchTransition(*c.g, 1, x, y).station, c.station, kMm);
    }
    // Off the ends of a clothoid.
    auto [bx, by] = Beside(full, 0, 0);
    EXPECT_FALSE(Inverse(full, bx - 5, by).found);  // 5 m behind the start (heading 30°, so off the normal)
    StationPoint e = *PointAtStation(full, 100);
    double a = e.azimuth * kPi / 180;
    EXPECT_FALSE(Inverse(full, e.x + 5 * std::cos(a), e.y + 5 * std::sin(a)).found);
}

TEST(InverseStation, ShortTransitionIsScannedByOneClippedStep) {
    TextGrid g = Table({{"缓和", "10", "10.5", "0", "0", "0", "右", "0", "100"}});
    int steps = 0, yields = 0;
    InverseHooks hooks{[&] { ++steps; }, [&] { ++yields; }};
    auto [x, y] = Beside(g, 10.3, 2);
    Tcandidate c = SearchTransition(g, 1, x, y, hooks);
    ASSERT_TRUE(c.found);
    EXPECT_NEAR(c.station, 10.3, kMm);
    EXPECT_EQ(steps, yields);
    // Pass 1: one step, clipped to 10.5. Pass 2 from 10 to 10.5 by 0.1 as
    // a running sum. Pass 3 from about 10.2 to 10.4 by 0.001.
    auto count = [](double t, double end, double step) {
        int k = 0;
        for (;;) {
            ++k;
            t = t + step;
            if (t > end) return k;
        }
    };
    int pass2 = count(10, 10.5, 0.1);
    // Pass 2 finds 10.3 (as a running sum from 10) as the best station.
    double best2 = 10;
    for (int i = 0; i < 3; ++i) best2 = best2 + 0.1;
    int pass3 = count(best2 - 0.1, best2 + 0.1, 0.001);
    EXPECT_EQ(steps, 1 + pass2 + pass3);
}

TEST(InverseStation, ProgressAndYieldHooks) {
    TextGrid s = SampleAlignment();
    EXPECT_EQ(InverseProgressMaximum(s), 5 + (50 + 110) + (55 + 110) + (98 + 110) + 110);
    int steps = 0, yields = 0;
    InverseHooks hooks{[&] { ++steps; }, [&] { ++yields; }};
    InverseResult r = detail::InverseStationAllRows(s, SampleProfile(), 404491.729, 598087.503, nullptr, hooks);
    EXPECT_TRUE(r.found);
    EXPECT_GT(yields, 3 * 200);    // three transition rows, each about (Se − Ss) + 20 + 200 steps
    EXPECT_EQ(steps, yields + 5);  // one more per row
    steps = yields = 0;
    InverseStation(s, SampleProfile(), 404491.729, 598087.503, nullptr, hooks);
    EXPECT_EQ(steps, yields + 5);
    // No hooks at all is fine.
    EXPECT_TRUE(InverseStation(s, SampleProfile(), 404491.729, 598087.503, nullptr).found);
}

TEST(InverseStation, SharedBoundaryStation) {
    // A straight into a right arc at station 100; the point 5 m left of the
    // boundary point (100, 0). Both rows find station 100 at the same
    // distance; the earlier row's result stands.
    TextGrid g = Table({kNorth, {"右圆", "100", "257.07963267949", "100", "0", "0", "右", "100", "100"}});
    EXPECT_EQ(SearchStraight(g, 1, 100, -5).station, 100);
    EXPECT_EQ(SearchArc(g, 2, 100, -5).station, 100);
    ExpectFound(Inverse(g, 100, -5), 100, Side::Left, 5, 1e-9);
    // The sample's boundary between rows 1 and 2 (station 81.018).
    TextGrid s = SampleAlignment();
    auto [x, y] = Beside(s, 81.018, -4);
    ExpectFound(Inverse(s, x, y), 81.018, Side::Left, 4);
}

TEST(InverseStation, EqualDistancesKeepTheEarlierRow) {
    // Two parallel straights 20 m apart; a point halfway between them is
    // 10 m from both feet.
    Row west = {"西", "0", "100", "0", "0", "0", "无", "0", "0"};
    Row east = {"东", "100", "200", "0", "20", "0", "无", "0", "0"};
    ExpectFound(Inverse(Table({west, east}), 50, 10), 50, Side::Right, 10, 1e-9);
    east[1] = "0", east[2] = "100", west[1] = "100", west[2] = "200";
    ExpectFound(Inverse(Table({east, west}), 50, 10), 50, Side::Left, 10, 1e-9);
}

TEST(InverseStation, FirstRowStartIsTheFirstCandidate) {
    // The start point is on the normal there: no row finds a strictly nearer
    // foot, and the normal test at the first row's start station succeeds.
    ExpectFound(Inverse(Table({kNorth}), 0, -7), 0, Side::Left, 7);
    // A point off every normal (behind row 1's start, beside row 2's
    // line but far beyond its end): the normal test at row 1's start fails.
    TextGrid g = Table({kNorth, {"直线", "100", "200", "500", "500", "90", "无", "0", "0"}});
    EXPECT_FALSE(Inverse(g, -3, -3).found);
}

TEST(InverseStation, PointsAreTakenFromTheLastRowHoldingTheStation) {
    // Row 2 overlaps row 1 from station 50 to 100 and lies 10 m east of it.
    TextGrid g = Table({kNorth, {"直线", "50", "150", "0", "10", "0", "无", "0", "0"}});
    // Station 30 is row 1's alone.
    ExpectFound(Inverse(g, 30, 2), 30, Side::Right, 2);
    // At (70, 2) row 1's foot would be station 70, but PointAtStation(70)
    // is on row 2, so row 1 finds nothing; row 2 finds station 120.
    EXPECT_FALSE(SearchStraight(g, 1, 70, 2).found);
    ExpectFound(Inverse(g, 70, 2), 120, Side::Left, 8);
    EXPECT_EQ(Inverse(g, 70, 2).station, detail::InverseStationAllRows(g, FlatProfile(), 70, 2, nullptr).station);
}

TEST(InverseStation, BadCellsAndZeroLengthRows) {
    TextGrid s = SampleAlignment();
    s.setCell(7, 4, "2六0");
    EXPECT_THROW(InverseStation(s, SampleProfile(), 404491.729, 598087.503, nullptr), ConversionError);
    // A zero-length transition that holds its station alone fails the point
    // computation, with or without skipping rows, wherever the point is.
    TextGrid z = Table({kNorth, {"缓和", "100", "100", "100", "0", "0", "右", "0", "100"}});
    EXPECT_THROW(Inverse(z, 30, 2), ArithmeticError);
    EXPECT_THROW(detail::InverseStationAllRows(z, FlatProfile(), 30, 2, nullptr), ArithmeticError);
}

TEST(InverseStation, ElevationFailureGivesZero) {
    TextGrid badProfile = SampleProfile();
    badProfile.setCell(1, 1, "5%");
    std::vector<std::string> messages;
    InverseResult r = InverseStation(SampleAlignment(), badProfile, 404491.729, 598087.503,
                                     [&](const std::string& m) { messages.push_back(m); });
    ExpectFound(r, 120, Side::Left, 7);
    EXPECT_EQ(r.elevation, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"输入数据错误"});
}

TEST(InverseStation, SkippingRowsChangesNothing) {
    // Points around the sample alignment and around irregular tables
    // (overlaps, rows out of order, a gap): the search that skips rows gives
    // exactly what the search of every row gives.
    std::vector<TextGrid> tables = {
        SampleAlignment(),
        Table({kNorth, {"直线", "50", "150", "0", "10", "0", "无", "0", "0"}, kRightArc}),
        Table({{"缓和", "200", "300", "100", "0", "0", "右", "0", "150"},
               kNorth,
               {"缓和", "100", "200", "-50", "30", "170", "左", "400", "90"}}),
        Table({kNorth, {"直线", "150", "250", "150", "0", "0", "无", "0", "0"}}),
    };
    for (size_t k = 0; k < tables.size(); ++k) {
        const TextGrid& g = tables[k];
        const int n = CountElementRows(g);
        double lo = ReadElementRow(g, 1).startStation, hi = lo;
        for (int r = 1; r <= n; ++r) {
            Tinput t = ReadElementRow(g, r);
            lo = std::min(lo, t.startStation);
            hi = std::max(hi, t.endStation);
        }
        unsigned seed = 12345;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 8) & 0xFFFF) / 65536.0;
        };
        for (int i = 0; i < 40; ++i) {
            double s = lo + (hi - lo) * next();
            std::optional<StationPoint> p = PointAtStation(g, s);
            if (!p) continue;
            double o = -30 + 60 * next();
            double a = (p->azimuth + 90) * kPi / 180;
            double x = p->x + o * std::cos(a), y = p->y + o * std::sin(a);
            InverseResult fast = InverseStation(g, FlatProfile(), x, y, nullptr);
            InverseResult all = detail::InverseStationAllRows(g, FlatProfile(), x, y, nullptr);
            SCOPED_TRACE("table " + std::to_string(k) + " station " + std::to_string(s));
            ASSERT_EQ(fast.found, all.found);
            if (!fast.found) continue;
            EXPECT_EQ(fast.station, all.station);
            EXPECT_EQ(fast.side, all.side);
            EXPECT_EQ(fast.offset, all.offset);
            EXPECT_EQ(fast.centreX, all.centreX);
        }
    }
}
