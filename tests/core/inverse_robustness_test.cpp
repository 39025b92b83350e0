// The inverse station on tables a careless hand typed: huge stations,
// mistyped lengths, negative and enormous radii; and a search the user stops.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_station.h"
#include "element_rows.h"

using namespace setout;

namespace {

constexpr double kPi = std::numbers::pi;
using test::Row;
using test::Table;

InverseResult Inverse(const TextGrid& table, double x, double y, const InverseHooks& hooks = {}) {
    return InverseStation(table, SampleProfile(), x, y, nullptr, hooks);
}

using test::Beside;

// The transition search written out plainly: three passes of running sums,
// every point by PointAtStation.
double PlainTransitionSearch(const TextGrid& g, int row, double x, double y) {
    const Tinput e = ReadElementRow(g, row);
    auto dist = [&](double t) {
        StationPoint p = *PointAtStation(g, t);
        return PointDistance(p.x, p.y, x, y);
    };
    auto scan = [&](double t, double end, double step, double& best, double& min) {
        for (bool last = false; !last;) {
            t = t + step;
            if (t > end) t = end, last = true;
            double d = dist(t);
            if (d < min) best = t, min = d;
        }
    };
    double best = e.startStation, min = PointDistance(e.startX, e.startY, x, y);
    scan(e.startStation, e.endStation, 1.0, best, min);
    const double passes[2][2] = {{1.0, 0.1}, {0.1, 0.001}};  // half-width, step
    for (const auto& [half, step] : passes) {
        double lo = std::max(best - half, e.startStation), hi = std::min(best + half, e.endStation);
        best = lo, min = dist(lo);
        scan(lo, hi, step, best, min);
    }
    return best;
}

}  // namespace

TEST(InverseRobustness, CentreLinePointsOfEveryArcAreFound) {
    // Arcs of radius 1e8 starting due east (where an arccosine azimuth loses
    // its precision) and arcs and transitions with negative radii, which
    // curve the other way in the point computation and in the search alike.
    const std::vector<Row> rows = {
        {"大半径", "0", "300", "1000", "2000", "90", "右", "1e8", "1e8"},
        {"大半径", "0", "300", "1000", "2000", "90", "左", "1e8", "1e8"},
        {"大半径", "0", "300", "1000", "2000", "270", "右", "1e8", "1e8"},
        {"负半径", "0", "120", "1000", "2000", "0", "右", "-100", "-100"},
        {"负半径", "0", "120", "1000", "2000", "30", "左", "-100", "-100"},
        {"负半径", "0", "120", "1000", "2000", "200", "无", "-250", "-250"},
        {"负缓和", "0", "80", "1000", "2000", "45", "右", "-300", "-150"},
        {"负缓和", "0", "80", "1000", "2000", "45", "左", "0", "-200"},
    };
    for (const Row& row : rows) {
        TextGrid g = Table({row});
        const double length = std::stod(row[2]);
        for (double station : {0.25 * length, 0.5 * length, 0.9 * length}) {
            for (double offset : {0.0, -3.0, 3.0}) {
                SCOPED_TRACE(row[0] + " " + row[5] + " " + row[6] + " " + row[7] + " at " + std::to_string(station) +
                             " offset " + std::to_string(offset));
                auto [x, y] = Beside(g, station, offset);
                InverseResult r = Inverse(g, x, y);
                ASSERT_TRUE(r.found);
                EXPECT_NEAR(r.station, station, 0.001);
                EXPECT_NEAR(r.offset, std::fabs(offset), 0.001);
                if (offset != 0) {
                    EXPECT_EQ(r.side, offset < 0 ? Side::Left : Side::Right);
                }
            }
        }
    }
}

TEST(InverseRobustness, StationsTooLargeForMillimetreStepsAreRefused) {
    // At 2^44 m and beyond, t + 0.001 is t: the scans must not loop in place.
    const std::vector<Row> rows = {
        {"缓和", "1e14", "1.00000000001e14", "0", "0", "0", "右", "0", "300"},
        {"缓和", "17592186044416", "17592186044516", "0", "0", "0", "右", "0", "300"},
        {"圆", "1e14", "1.00000000001e14", "0", "0", "0", "右", "300", "300"},
        {"直线", "0", "1e300", "0", "0", "0", "无", "0", "0"},
    };
    for (const Row& row : rows) {
        TextGrid g = Table({{"直线", "0", "100", "-100", "0", "0", "无", "0", "0"}, row});
        try {
            Inverse(g, 50, 1);
            ADD_FAILURE() << row[1] << " not refused";
        } catch (const ArithmeticError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(kStationTooLargeMessage) + "（第2行）");
        }
    }
    EXPECT_THROW(SearchTransition(Table({rows[0]}), 1, 0, 0), ArithmeticError);
    EXPECT_THROW(SearchArc(Table({rows[2]}), 1, 0, 0), ArithmeticError);
    // A row far longer than any int keeps the progress maximum in range.
    EXPECT_EQ(InverseProgressMaximum(Table({{"缓和", "0", "1e12", "0", "0", "0", "右", "0", "300"}})),
              std::numeric_limits<int>::max());
}

TEST(InverseRobustness, MistypedTransitionEndIsSearchedInLinearTime) {
    // 259.14 typed as 259140: a transition of almost 260 km that spirals
    // round hundreds of times. Scanned a metre at a time from its start it
    // took hours; stepping along it takes well under a second.
    TextGrid g = SampleAlignment();
    g.setCell(2, 4, "259140");
    auto start = std::chrono::steady_clock::now();
    InverseResult fast = Inverse(g, 404491.729, 598087.503);
    InverseResult all = detail::InverseStationAllRows(g, SampleProfile(), 404491.729, 598087.503, nullptr);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0);
    // The spiral passes nearer to the point than the real road does.
    ASSERT_TRUE(fast.found);
    EXPECT_LT(fast.offset, 7);
    EXPECT_EQ(fast.station, all.station);
    EXPECT_EQ(fast.offset, all.offset);
}

TEST(InverseRobustness, SteppedScanAgreesWithPointAtStationExactly) {
    // Every pass steps along the row instead of computing each point from
    // the row's start; the stations it finds are still bit for bit those of
    // the plain scan, also where two scanned points lie almost equally near
    // (a point near the centre of curvature), and for points spread over
    // both rows.
    TextGrid g = Table({{"缓和", "81.018", "331.884", "404466.117", "598056.957", "59.029611", "右", "0", "260"},
                        {"缓和", "500", "580", "1000", "2000", "30", "左", "300", "150"}});
    struct Case {
        int row;
        double station, offset;
    } cases[] = {
        {1, 90.5, 7},  {1, 120, -7},  {1, 250.3, 30},   {1, 330, -2},
        {1, 200, 200}, {2, 500.4, 3}, {2, 541.137, -8}, {2, 579.9, 140},
    };
    for (const Case& c : cases) {
        auto [x, y] = Beside(g, c.station, c.offset);
        SCOPED_TRACE(c.station);
        EXPECT_EQ(SearchTransition(g, c.row, x, y).station, PlainTransitionSearch(g, c.row, x, y));
    }
    unsigned seed = 2024;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int i = 0; i < 60; ++i) {
        const int row = 1 + i % 2;
        Tinput e = ReadElementRow(g, row);
        double station = e.startStation + (e.endStation - e.startStation) * next();
        auto [x, y] = Beside(g, station, -25 + 50 * next());
        SCOPED_TRACE(station);
        EXPECT_EQ(SearchTransition(g, row, x, y).station, PlainTransitionSearch(g, row, x, y));
    }
}

TEST(InverseRobustness, CancelStopsTheSearch) {
    TextGrid g = SampleAlignment();
    int yields = 0;
    InverseHooks hooks{nullptr, [&] { ++yields; }, [&] { return yields >= 10; }};
    EXPECT_THROW(Inverse(g, 404491.729, 598087.503, hooks), Cancelled);
    EXPECT_EQ(yields, 10);
    // Asked but never set, the hook changes nothing.
    InverseHooks never{nullptr, nullptr, [] { return false; }};
    EXPECT_EQ(Inverse(g, 404491.729, 598087.503, never).station, Inverse(g, 404491.729, 598087.503).station);
    try {
        Inverse(g, 404491.729, 598087.503, hooks);
    } catch (const Cancelled& e) {
        EXPECT_STREQ(e.what(), "已取消");
    }
}
