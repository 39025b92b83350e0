// The plan of a road: arcs of both turns run the way the road runs, and a
// table that cannot be drawn is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <numbers>

#include "automation/cad/plan_drawing.h"
#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_writer.h"
#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/station_equations.h"
#include "core/errors.h"
#include "core/formats/samples.h"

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

// The sample road with a long chain K0+150=K0+140 and a short chain
// K0+240=K0+255, drawn, written and read back: ticks and labels at whole
// design stations, main points named as designed, each equation marked
// where it lies.
TEST(PlanDrawing, StationEquationsAreDrawnAsDesigned) {
    TextGrid table = EmptyEquationTable(2);
    table.setRow(1, {"K0+150", "K0+140"});
    table.setRow(2, {"K0+240", "K0+255"});
    const StationEquations equations(table);
    Drawing drawn;
    AddPlan(drawn, SampleAlignment(), {20, 100, &equations});
    Drawing d = ParseDxf(FormatDxf(drawn));
    std::map<std::string, std::vector<const Entity*>> byLayer;  // "layer KIND"
    std::map<std::string, const Entity*> texts;
    for (const Entity& e : d.entities) {
        const std::string layer = d.layers[static_cast<size_t>(e.layer)].name;
        byLayer[layer + (e.kind == EntityKind::Text   ? " TEXT"
                         : e.kind == EntityKind::Line ? " LINE"
                                                      : " other")]
            .push_back(&e);
        if (e.kind == EntityKind::Text) texts[e.text] = &e;
    }
    // Ticks at design 0…140, 160…220 and 260…360; none at the equations.
    EXPECT_EQ(byLayer["桩号 LINE"].size(), 8u + 4u + 6u);
    EXPECT_EQ(byLayer["断链 LINE"].size(), 2u);
    EXPECT_EQ(byLayer["断链 TEXT"].size(), 4u);
    // Each text near the point of its measure on the road (the tenth of a
    // millimetre: the walk along an element and the file's digits).
    struct Case {
        const char* text;
        double measure;
        double distance;  // from the line, m
    } cases[] = {
        {"K0+100", 100, 2},
        {"K0+200", 210, 2},
        {"K0+300", 295, 2},
        {"K0+150=K0+140", 150, 3.5},
        {"K0+240=K0+255", 250, 3.5},
        {"K0+193.755 缓和", 203.755, 2},
        {"K0+264.140 缓和", 259.14, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(texts.count(c.text));
        const StationPoint p = *PointAtStation(SampleAlignment(), c.measure);
        const Vec3 at = PlanPoint(p.x, p.y);
        EXPECT_NEAR(std::hypot(texts[c.text]->p0.x - at.x, texts[c.text]->p0.y - at.y), c.distance, 1e-4);
    }
    for (const char* kind : {"长链10m", "短链15m"}) EXPECT_TRUE(texts.count(kind)) << kind;
    // The equation's cross tick is centred on its point.
    const StationPoint p = *PointAtStation(SampleAlignment(), 150);
    const Entity& cross = *byLayer["断链 LINE"][0];
    EXPECT_NEAR((cross.p0.x + cross.p1.x) / 2, PlanPoint(p.x, p.y).x, 1e-4);
    EXPECT_NEAR((cross.p0.y + cross.p1.y) / 2, PlanPoint(p.x, p.y).y, 1e-4);
    // No measure is written as a station: the sample's own labels are gone.
    for (const char* measure : {"K0+203.755 缓和", "K0+259.140 缓和"}) EXPECT_FALSE(texts.count(measure)) << measure;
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

// A row that turns more than a whole turn (a length or radius mistyped by
// powers of ten) is refused by its row before anything is integrated: a
// transition of 404 km down to R 200 turns 200 times, and walking it took
// seconds before the integration gave up. Just under a whole turn draws.
// (The integration is never reached: the refusal names the row.)
TEST(PlanDrawing, RefusesARowTurningMoreThanAWholeTurn) {
    struct Case {
        const char* what;
        std::vector<std::string> row;
        const char* refusal;  // nullptr: drawn
    } cases[] = {
        {"transition of 404 km", {"缓和", "100", "404613", "0", "0", "45", "左", "800", "200"}, "转角72427.8°"},
        {"arc a little over a turn", {"圆", "100", "730", "0", "0", "45", "右", "100", "100"}, "转角361°"},
        {"arc a little under a turn", {"圆", "100", "725", "0", "0", "45", "右", "100", "100"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextGrid table = OneElement({"直线", "0", "100", "0", "0", "45", "无", "0", "0"});
        for (int col = 0; col < kElementColumns; ++col) table.setCell(col, 2, c.row[col]);
        Drawing d;
        if (!c.refusal) {
            EXPECT_NO_THROW(AddPlan(d, table));
            continue;
        }
        try {
            AddPlan(d, table);
            ADD_FAILURE() << "drawn";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("第2行线元") + c.refusal + "超过一整圈，长度或半径有误");
        }
        EXPECT_TRUE(d.entities.empty());
    }
}

// Plans larger than a drawing can hold are refused with their count before
// anything is added: a tick spacing of 1e-9 m, a straight of 1e9 m with the
// default ticks, a transition curve of 2e7 m.
TEST(PlanDrawing, RefusesPlansTooLargeToDraw) {
    struct Case {
        const char* what;
        TextGrid table;
        PlanOptions options;
        const char* count;
    } cases[] = {
        {"tiny ticks", OneElement({"直线", "0", "100", "0", "0", "45", "无", "0", "0"}), {1e-9, 100}, "100000000001个"},
        {"long straight", OneElement({"直线", "0", "1e9", "0", "0", "45", "无", "0", "0"}), {}, "50000001个"},
        {"long transition",
         OneElement({"缓和", "0", "2e7", "0", "0", "45", "左", "0", "1e7"}),
         {1e15, 1e15},
         "2000001个"},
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

// Each vertex and tick of a transition was computed from the element's
// start, at a cost growing with the distance along it: a transition of
// 10 km took seconds, one of 100 km hours. Walked from vertex to vertex,
// the polyline still lies on the curve and the ticks cross it square.
TEST(PlanDrawing, ALongTransitionIsDrawnInTimeOnItsCurve) {
    const TextGrid table = OneElement({"缓和", "0", "10000", "1000", "2000", "30", "左", "0", "1600"});
    const Tinput e = ReadElementRow(table, 1);
    Drawing d;
    const std::clock_t start = std::clock();
    AddPlan(d, table, {1, 100});
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 2.0) << "seconds of processor time";

    const Entity& line = OnlyCentreLine(d);
    const size_t steps = line.vertices.size() - 1;
    for (size_t i : {size_t{0}, steps / 3, steps - 1, steps}) {
        const StationPoint p = PointOnElement(e, 10000.0 * static_cast<double>(i) / static_cast<double>(steps));
        const Vec3 at = PlanPoint(p.x, p.y);
        EXPECT_NEAR(line.vertices[i].p.x, at.x, 0.001) << i;
        EXPECT_NEAR(line.vertices[i].p.y, at.y, 0.001) << i;
    }
    const int ticks = d.layerIndex(kStationLayer);
    for (double station : {1.0, 5000.0, 9999.0}) {
        const StationPoint p = PointOnElement(e, station);
        const Vec3 at = PlanPoint(p.x, p.y);
        auto tick = std::find_if(d.entities.begin(), d.entities.end(), [&](const Entity& t) {
            return t.layer == ticks && t.kind == EntityKind::Line &&
                   std::hypot((t.p0.x + t.p1.x) / 2 - at.x, (t.p0.y + t.p1.y) / 2 - at.y) < 0.001;
        });
        ASSERT_NE(tick, d.entities.end()) << station;
        const double a = p.azimuth * std::numbers::pi / 180;
        const Vec3 along = PlanPoint(std::cos(a), std::sin(a));
        EXPECT_NEAR(along.x * (tick->p1.x - tick->p0.x) + along.y * (tick->p1.y - tick->p0.y), 0, 1e-6) << station;
    }
}
