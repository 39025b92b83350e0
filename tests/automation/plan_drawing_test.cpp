// The plan of a road: arcs of both turns run the way the road runs, and a
// table that cannot be drawn is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/alignment/alignment.h"
#include "automation/cad/plan_drawing.h"
#include "core/errors.h"

using namespace setout;
using namespace setout::drawing;

namespace {

// One element in row 1 of a table.
TextGrid OneElement(const std::vector<std::string>& cells) {
    TextGrid grid(kElementColumns, 3);
    for (int c = 0; c < kElementColumns; ++c) grid.setCell(c, 1, cells[c]);
    return grid;
}

const Entity& OnlyCentreLine(Drawing& d) {
    const int layer = d.layerIndex(kCentreLineLayer);
    const Entity* found = nullptr;
    for (const Entity& e : d.entities)
        if (e.layer == layer) {
            EXPECT_EQ(found, nullptr);
            found = &e;
        }
    return *found;
}

}  // namespace

TEST(PlanDrawing, ArcsRunAsTheRoadTurns) {
    struct Case {
        const char* turn;
        const char* azimuth;
    } cases[] = {{"右", "59.03"}, {"左", "59.03"}, {"右", "300"}, {"左", "181.5"}};
    for (const Case& c : cases) {
        const TextGrid table = OneElement({"圆", "100", "400", "1000", "2000", c.azimuth, c.turn, "150", "150"});
        Drawing d;
        AddPlan(d, table);
        const Entity& arc = OnlyCentreLine(d);
        ASSERT_EQ(arc.kind, EntityKind::Arc) << c.turn;
        EXPECT_NEAR(arc.size, 150, 1e-9);
        // The drawn arc from its start angle counter-clockwise to its end
        // passes through the road's start, middle and end.
        const Tinput e = ReadElementRow(table, 1);
        for (double station : {100.0, 250.0, 400.0}) {
            const StationPoint p = PointOnElement(e, station);
            const Vec3 at = PlanPoint(p.x, p.y);
            EXPECT_NEAR(std::hypot(at.x - arc.p0.x, at.y - arc.p0.y), 150, 0.001) << c.turn << station;
            double angle = std::atan2(at.y - arc.p0.y, at.x - arc.p0.x) * 180 / std::numbers::pi;
            double span = std::fmod(arc.end - arc.start + 720, 360);
            double from = std::fmod(angle - arc.start + 720, 360);
            EXPECT_LE(from, span + 1e-6) << c.turn << " " << c.azimuth << " " << station;
        }
    }
}

TEST(PlanDrawing, RefusesWhatCannotBeDrawn) {
    const TextGrid empty(kElementColumns, 3);
    const TextGrid straight = OneElement({"直线", "0", "100", "0", "0", "45", "无", "0", "0"});
    const TextGrid bad = OneElement({"直线", "0", "100", "x", "0", "45", "无", "0", "0"});
    Drawing d;
    EXPECT_THROW(AddPlan(d, empty), DataError);
    EXPECT_THROW(AddPlan(d, straight, {0, 100}), DataError);
    EXPECT_THROW(AddPlan(d, straight, {20, -1}), DataError);
    EXPECT_THROW(AddPlan(d, bad), ConversionError);
    // A straight from station 0 to 100 at 45°: ticks at 0, 20, …, 100.
    PlanSummary s = AddPlan(d, straight);
    EXPECT_EQ(s.entities, 1 + 2 + 6 + 2);
    EXPECT_DOUBLE_EQ(s.length, 100);
}

// Plans larger than a drawing can hold are refused with their count before
// anything is added: a tick spacing of 1e-9 m, a straight of 1e9 m with the
// default ticks, a transition curve of 1e15 m.
TEST(PlanDrawing, RefusesPlansTooLargeToDraw) {
    struct Case {
        const char* what;
        TextGrid table;
        PlanOptions options;
        const char* count;
    } cases[] = {
        {"tiny ticks", OneElement({"直线", "0", "100", "0", "0", "45", "无", "0", "0"}), {1e-9, 100}, "100000000001个"},
        {"long straight", OneElement({"直线", "0", "1e9", "0", "0", "45", "无", "0", "0"}), {}, "50000001个"},
        {"long transition", OneElement({"缓和", "0", "1e15", "0", "0", "45", "左", "0", "100"}), {1e15, 1e15}, "个"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        try {
            AddPlan(d, c.table, c.options);
            ADD_FAILURE() << "drawn";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.count), std::string::npos) << e.what();
        }
        EXPECT_TRUE(d.entities.empty());
    }
}
