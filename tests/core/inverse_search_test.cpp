// The indexed search's transition rows at the points where locating the
// best step is hardest, held bit for bit to the search of every row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/alignment/numbers.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_search.h"
#include "element_rows.h"

using namespace setout;

namespace {

// Rows that follow each other from station 1000.
TextGrid Following(double x, double y, double azimuth, const std::vector<test::ChainedElement>& elements) {
    return test::Chained(x, y, azimuth, elements, 1000);
}

void ExpectSame(const InverseResult& fast, const InverseResult& all) {
    ASSERT_EQ(fast.found, all.found);
    if (!fast.found) return;
    EXPECT_EQ(fast.station, all.station);
    EXPECT_EQ(fast.side, all.side);
    EXPECT_EQ(fast.offset, all.offset);
    EXPECT_EQ(fast.centreX, all.centreX);
    EXPECT_EQ(fast.centreY, all.centreY);
}

// The radius of curvature of a transition row at a station.
double RadiusAt(const Tinput& e, double station) {
    const SignedRadii radii = ElementRadii(e);
    const double along = (station - e.startStation) / (e.endStation - e.startStation);
    return 1 / std::fabs(1 / radii.r1 + (1 / radii.r2 - 1 / radii.r1) * along);
}

}  // namespace

TEST(InverseSearchTransitions, HardPointsAsTheEveryRowSearch) {
    // Every point on one search, so that later points use the models the
    // earlier ones fitted. The tables: clothoids of tiny and huge A between
    // arcs (an arc's foot off its ends is taken as not found without its
    // walk), a partial clothoid between two radii, far from the origin.
    struct Case {
        const char* name;
        TextGrid table;
    } cases[] = {
        {"tiny A", Following(3512345.678, 512345.678, 12.5,
                             {{"直线", 8, "无", 0, 0},
                              {"缓和", 2, "右", 0, 5},
                              {"圆", 3, "右", 5, 5},
                              {"缓和", 2.5, "右", 5, 0},
                              {"直线", 6, "无", 0, 0}})},
        {"huge A", Following(3385000.123, 39498000.456, 210.75,
                             {{"直线", 300, "无", 0, 0},
                              {"缓和", 2000, "左", 0, 1000000},
                              {"圆", 400, "左", 1000000, 1000000},
                              {"缓和", 1500, "左", 1000000, 0}})},
        {"between radii", Following(1234.5, -987.25, 300,
                                    {{"圆", 60, "右", 400, 400},
                                     {"缓和", 90, "右", 400, 120},
                                     {"圆", 50, "右", 120, 120},
                                     {"缓和", 130, "左", 0, 250}})},
    };
    enum Anchor { Start, Middle, End };
    // Near a row's ends (where a fine pass is clipped, the models are cut
    // finely, and the next row owns the end station) and in its middle.
    const std::pair<Anchor, double> stations[] = {{Start, 0},     {Start, 3e-4}, {Start, 0.0137},
                                                  {Start, 0.52},  {Start, 1.06}, {Middle, 0.0005},
                                                  {End, -0.0007}, {End, -0.45},  {End, 0}};
    // Across the line, beside it, and around the circle of curvature's
    // centre (its fraction: where every step lies almost equally near).
    const double offsets[] = {0, 0.0013, -0.0021, 7.5, -19.25};
    const double towardsCentre[] = {0.98, 0.9995, 1.0004, 1.3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextGrid& g = c.table;
        InverseSearch search(g, SampleProfile());
        auto expectSame = [&](double station, double offset) {
            const auto [x, y] = test::Beside(g, station, offset);
            SCOPED_TRACE("station " + std::to_string(station) + " offset " + std::to_string(offset));
            ExpectSame(search.Find(x, y, nullptr), detail::InverseStationAllRows(g, SampleProfile(), x, y, nullptr));
        };
        for (int r = 1; r <= CountElementRows(g); ++r) {
            const Tinput e = ReadElementRow(g, r);
            if (ShapeOf(e) != ElementShape::Transition) continue;
            const double at[] = {e.startStation, (e.startStation + e.endStation) / 2, e.endStation};
            const double inner = TurnSign(e);  // the centre lies to the right of a right turn
            for (const auto& [anchor, delta] : stations) {
                const double station = at[anchor] + delta;
                for (double offset : offsets) expectSame(station, offset);
                const double radius = RadiusAt(e, station);
                if (radius < 100)
                    for (double f : towardsCentre) expectSame(station, inner * f * radius);
            }
        }
    }
}

TEST(InverseSearchTransitions, DenseRepeatedPointsAsTheEveryRowSearch) {
    // Many points along the sample alignment's transitions on one search,
    // each asked twice: the second answer comes from the models the first
    // fitted and must not differ from it or from the search of every row.
    const TextGrid g = SampleAlignment();
    InverseSearch search(g, SampleProfile());
    unsigned seed = 4321;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int r = 1; r <= CountElementRows(g); ++r) {
        const Tinput e = ReadElementRow(g, r);
        if (ShapeOf(e) != ElementShape::Transition) continue;
        for (int i = 0; i < 25; ++i) {
            const double station = e.startStation + (e.endStation - e.startStation) * next();
            const auto [x, y] = test::Beside(g, station, -25 + 50 * next());
            SCOPED_TRACE("row " + std::to_string(r) + " station " + std::to_string(station));
            const InverseResult first = search.Find(x, y, nullptr);
            ExpectSame(first, detail::InverseStationAllRows(g, SampleProfile(), x, y, nullptr));
            ExpectSame(search.Find(x, y, nullptr), first);
        }
    }
}

TEST(InverseSearchTransitions, FeetAtLevelChangesAsTheEveryRowSearch) {
    // Where the integration of a transition's points settles one level
    // higher, the points jump by up to the settle tolerance: a foot there
    // has stations either side lying almost equally near but computed at
    // different levels, which the models must tell apart as the exact
    // points do.
    const TextGrid g = Following(3385000.123, 39498000.456, 35,
                                 {{"直线", 50, "无", 0, 0},
                                  {"缓和", 150, "右", 0, 450},
                                  {"圆", 40, "右", 450, 450},
                                  {"缓和", 120, "右", 450, 0}});
    InverseSearch search(g, SampleProfile());
    int changes = 0;
    for (int r = 1; r <= CountElementRows(g); ++r) {
        const Tinput e = ReadElementRow(g, r);
        if (ShapeOf(e) != ElementShape::Transition) continue;
        int before = 0;
        for (double station = e.startStation + 1; station < e.endStation - 1; station += 0.01) {
            LevelSums levels;
            (void)PointOnElement(e, station, &levels);
            if (levels.count != before && before != 0) {
                ++changes;
                for (double delta : {-0.0031, 0.0004, 0.0027})
                    for (double offset : {0.4, -0.4, 21.0, -21.0}) {
                        const auto [x, y] = test::Beside(g, station + delta, offset);
                        SCOPED_TRACE("station " + std::to_string(station + delta) + " offset " +
                                     std::to_string(offset));
                        ExpectSame(search.Find(x, y, nullptr),
                                   detail::InverseStationAllRows(g, SampleProfile(), x, y, nullptr));
                    }
            }
            before = levels.count;
        }
    }
    EXPECT_GT(changes, 4);  // the table has level changes to search at
}
