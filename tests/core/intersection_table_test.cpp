/*
 * Tests ConvertIntersectionTable, which turns a table of intersection points (BP, JD rows, EP)
 * into element rows, named main points and a copy of the table with each JD's station filled in.
 * JdTable builds the input from plain rows, and Elements reads the element rows back so that tests
 * can compare geometry. The tests cover continuity along the line, radii and spiral lengths, main
 * point order and position, rebuilding the sample alignment from its tangents, error messages that
 * name the bad row while leaving the input unchanged, skipped blank rows, and curves whose arcs or
 * spirals are almost zero long.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/plane_geometry.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/tools/intersection_table.h"

using namespace setout;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The table is sized for the given rows, and they go into rows 1 onward; row 0 is left as
// EmptyIntersectionTable made it.
TextGrid JdTable(const Rows& rows) {
    TextGrid t = EmptyIntersectionTable(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) t.setRow(static_cast<int>(r) + 1, rows[r]);
    return t;
}

// Right turn with asymmetric spirals, left turn without spirals, right turn
// with an entry spiral only.
const Rows kRoad = {{"BP", "0", "0", "", "", "", "K1+000"},
                    {"JD1", "500", "0", "300", "60", "80", ""},
                    {"JD2", "800", "400", "500", "", "0", "999"},
                    {"JD3", "1300", "400", "400", "50", "", ""},
                    {"EP", "1600", "700", "", "", "", ""}};

// Reads every element row from 1 through CountElementRows, in order.
std::vector<Tinput> Elements(const TextGrid& g) {
    std::vector<Tinput> rows;
    for (int r = 1; r <= CountElementRows(g); ++r) rows.push_back(ReadElementRow(g, r));
    return rows;
}

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace

TEST(IntersectionTable, ElementsAreContinuousAndFollowTheDesign) {
    TextGrid input = JdTable(kRoad);
    IntersectionConversion c = ConvertIntersectionTable(input);
    std::vector<Tinput> rows = Elements(c.elements);
    // JD1 has both spirals (3 parts), JD2 neither (1 part), and JD3 an entry spiral only (2
    // parts).
    ASSERT_EQ(rows.size(), 10u);  // 4 straights, 3 + 1 + 2 curve parts
    // The BP's "K1+000" gives a first station of 1000.
    EXPECT_EQ(rows.front().startStation, 1000);
    // At each joint, the end of one row must meet the next row's start within 1 mm, with the same
    // azimuth, and its end station must equal the next start station exactly.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        StationPoint end = PointOnElement(rows[i], rows[i].endStation);
        const Tinput& next = rows[i + 1];
        EXPECT_NEAR(Distance(end.x, end.y, next.startX, next.startY), 0, 0.001) << "after row " << i + 1;
        EXPECT_NEAR(TurnAngle(end.azimuth, next.startAzimuth), 0, 1e-6) << "after row " << i + 1;
        EXPECT_DOUBLE_EQ(rows[i].endStation, next.startStation);
    }
    StationPoint last = PointOnElement(rows.back(), rows.back().endStation);
    // The last element ends at the EP's coordinates.
    EXPECT_NEAR(Distance(last.x, last.y, 1600, 700), 0, 0.001);

    // Straights lie on the legs between the points; curve parts have the
    // typed radii and spiral lengths and turn the right way.
    struct Expect {
        const char* turn;
        double r1, r2, length;  // length < 0: not checked
    } expect[] = {{"无", 0, 0, -1},     {"右", 0, 300, 60},   {"右", 300, 300, -1}, {"右", 300, 0, 80},
                  {"无", 0, 0, -1},     {"左", 500, 500, -1}, {"无", 0, 0, -1},     {"右", 0, 400, 50},
                  {"右", 400, 400, -1}, {"无", 0, 0, -1}};
    // For example, JD1 becomes a 60 m spiral from 0 to 300, an arc of 300 and an 80 m spiral from
    // 300 to 0. JD2, with Ls1 "" and Ls2 "0", becomes a single 500 arc.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(rows[i].turn, expect[i].turn) << i;
        EXPECT_DOUBLE_EQ(rows[i].startRadius, expect[i].r1) << i;
        EXPECT_DOUBLE_EQ(rows[i].endRadius, expect[i].r2) << i;
        if (expect[i].length > 0) EXPECT_NEAR(rows[i].endStation - rows[i].startStation, expect[i].length, 1e-6) << i;
    }
    const double pts[][2] = {{0, 0}, {500, 0}, {800, 400}, {1300, 400}, {1600, 700}};
    int leg = 0;
    // Straights are rows with turn "无". The k-th straight must follow the leg from point k to
    // point k+1.
    for (const Tinput& e : rows) {
        if (e.turn != "无") continue;
        ASSERT_LT(leg, 4);
        const double* a = pts[leg];
        const double* b = pts[leg + 1];
        double az = AzimuthOf(b[0] - a[0], b[1] - a[1]);
        EXPECT_NEAR(TurnAngle(az, e.startAzimuth), 0, 1e-8) << "leg " << leg;
        // n is the unit normal of the leg, so the dot product with n is a point's distance off the
        // leg's line; both ends must lie on it.
        PlaneVector n = Direction(az + 90);
        StationPoint end = PointOnElement(e, e.endStation);
        EXPECT_NEAR((e.startX - a[0]) * n.x + (e.startY - a[1]) * n.y, 0, 1e-6) << "leg " << leg;
        EXPECT_NEAR((end.x - a[0]) * n.x + (end.y - a[1]) * n.y, 0, 1e-6) << "leg " << leg;
        ++leg;
    }
    // Exactly four straights are found, one for each leg.
    EXPECT_EQ(leg, 4);
}

TEST(IntersectionTable, MainPointsAndJdStations) {
    IntersectionConversion c = ConvertIntersectionTable(JdTable(kRoad));
    std::vector<std::string> names;
    for (const MainPoint& p : c.mainPoints) {
        names.push_back(p.jd + p.name);
        // Each main point's station, looked up in the elements, must give its stored coordinates
        // within 1 mm.
        auto at = PointAtStation(c.elements, p.station);
        ASSERT_TRUE(at) << p.jd << p.name;
        EXPECT_NEAR(Distance(at->x, at->y, p.x, p.y), 0, 0.001) << p.jd << p.name;
    }
    // Spirals on both sides give ZH HY QZ YH HZ. A plain arc gives ZY QZ YZ, and an entry spiral
    // alone gives ZH HY QZ YZ.
    EXPECT_EQ(names, (std::vector<std::string>{"JD1ZH", "JD1HY", "JD1QZ", "JD1YH", "JD1HZ", "JD2ZY", "JD2QZ", "JD2YZ",
                                               "JD3ZH", "JD3HY", "JD3QZ", "JD3YZ"}));
    // A JD's station is its curve's start station plus the tangent length
    // from there to the JD; the 桩号 typed in the input is replaced.
    const double jd[][2] = {{500, 0}, {800, 400}, {1300, 400}};
    for (int k = 0; k < 3; ++k) {
        // Indexes 0, 5 and 8 are each JD's first main point: JD1 has five points and JD2 three.
        const MainPoint& start = c.mainPoints[k == 0 ? 0 : k == 1 ? 5 : 8];
        double station = std::stod(c.intersections.cell(kJdStation, k + 2));
        EXPECT_NEAR(station - start.station, Distance(start.x, start.y, jd[k][0], jd[k][1]), 1e-5) << k;
    }
    // The BP keeps the station typed for it.
    EXPECT_EQ(c.intersections.cell(kJdStation, 1), "K1+000");
    // The EP's station (row 5) is the end station of the last element.
    EXPECT_NEAR(std::stod(c.intersections.cell(kJdStation, 5)), Elements(c.elements).back().endStation, 1e-6);
}

TEST(IntersectionTable, SampleTangentsGiveTheSampleBack) {
    // The sample's first four rows are a straight and one curve with
    // spirals of 50.866 and 55.385 around a radius of 260.
    TextGrid sample = SampleAlignment();
    std::vector<Tinput> want = Elements(sample);
    // hz is the end of the fourth row, where the curve meets the exit straight.
    StationPoint hz = PointOnElement(want[3], want[3].endStation);
    PlaneVector u = Direction(want[0].startAzimuth), v = Direction(hz.azimuth);
    // Solves start + t·u = hz + s·v for t by taking the 2D cross product of both sides with v,
    // which gives the JD where the entry and exit tangents meet.
    double t = ((hz.x - want[0].startX) * v.y - (hz.y - want[0].startY) * v.x) / (u.x * v.y - u.y * v.x);
    double jdX = want[0].startX + t * u.x, jdY = want[0].startY + t * u.y;
    char endX[32], endY[32], jx[32], jy[32];
    // The EP is placed 100 m past hz along the exit tangent, so the last straight is 100 m long.
    // Nine decimals keep the coordinates well below the 2 mm tolerance.
    std::snprintf(endX, sizeof endX, "%.9f", hz.x + 100 * v.x);
    std::snprintf(endY, sizeof endY, "%.9f", hz.y + 100 * v.y);
    std::snprintf(jx, sizeof jx, "%.9f", jdX);
    std::snprintf(jy, sizeof jy, "%.9f", jdY);
    TextGrid table = JdTable({{"BP", "404424.426", "597987.49", "", "", "", ""},
                              {"JD1", jx, jy, "260", "50.866", "55.385", ""},
                              {"EP", endX, endY, "", "", "", ""}});
    std::vector<Tinput> got = Elements(ConvertIntersectionTable(table).elements);
    // Straight, spiral, arc, spiral, straight; the first four are compared with the sample.
    ASSERT_EQ(got.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].startStation, want[i].startStation, 0.002) << i;
        EXPECT_NEAR(got[i].endStation, want[i].endStation, 0.002) << i;
        EXPECT_NEAR(got[i].startX, want[i].startX, 0.002) << i;
        EXPECT_NEAR(got[i].startY, want[i].startY, 0.002) << i;
        // The sample's azimuths are typed to 1e-6 degrees and its arc's start
        // lies 5e-5 degrees off its spiral; that is 0.06 mm over the arc.
        EXPECT_NEAR(got[i].startAzimuth, want[i].startAzimuth, 1e-4) << i;
        EXPECT_EQ(got[i].turn, want[i].turn) << i;
        // Radii are compared exactly because they come straight from the typed "260".
        EXPECT_EQ(got[i].startRadius, want[i].startRadius) << i;
        EXPECT_EQ(got[i].endRadius, want[i].endRadius) << i;
    }
}

TEST(IntersectionTable, ErrorsNameTheIntersectionPointAndChangeNothing) {
    struct Case {
        const char* what;
        Rows rows;
        // names is a piece of text that the DataError message must contain.
        const char* names;
    } cases[] = {
        {"curves overlap",
         {{"BP", "0", "0"},
          {"JD1", "500", "0", "300", "60", "60"},
          {"JD2", "520", "300", "300", "60", "60"},
          {"EP", "1000", "300"}},
         "JD1与JD2的曲线重叠"},
        {"tangent past the start",
         {{"BP", "0", "0"}, {"JD1", "50", "0", "300", "", ""}, {"EP", "50", "300"}},
         "JD1的曲线超出起点"},
        {"tangent past the end",
         {{"BP", "0", "0"}, {"JD1", "500", "0", "300", "", ""}, {"EP", "500", "30"}},
         "JD1的曲线超出终点"},
        {"turn of 0 with a radius",
         {{"BP", "0", "0"}, {"JD1", "500", "0", "300", "", ""}, {"EP", "900", "0"}},
         "JD1：转角为0"},
        {"radius too small for its spirals",
         {{"BP", "0", "0"}, {"JD1", "500", "0", "100", "150", "150"}, {"EP", "900", "100"}},
         "JD1：半径R=100太小"},
        {"no radius",
         {{"BP", "0", "0"}, {"JD7", "500", "0", "", "", ""}, {"EP", "900", "100"}},
         "JD7：半径R“”不是有效的数值"},
        {"radius 0", {{"BP", "0", "0"}, {"JD7", "500", "0", "0", "", ""}, {"EP", "900", "100"}}, "JD7：半径R必须大于0"},
        {"bad cell",
         {{"BP", "0", "0"}, {"JD1", "500", "0", "300", "6O", ""}, {"EP", "900", "100"}},
         "JD1：前缓和曲线长Ls1“6O”"},
        {"unnamed row", {{"", "0", "0"}, {"", "5OO", "0", "300"}, {"EP", "900", "100"}}, "第2行：X“5OO”"},
        {"X missing in a named row", {{"BP", "0", "0"}, {"JD1", "", "0", "300"}, {"EP", "900", "100"}}, "JD1：X“”"},
        {"coincident points", {{"BP", "0", "0"}, {"JD1", "0", "0", "300"}, {"EP", "900", "100"}}, "JD1：与BP坐标相同"},
        {"one row only", {{"BP", "0", "0"}}, "至少需要起点和终点"},
        {"bad start station", {{"BP", "0", "0", "", "", "", "K1+"}, {"EP", "900", "100"}}, "BP：桩号“K1+”"},
    };
    for (const auto& c : cases) {
        TextGrid table = JdTable(c.rows);
        // The copy lets the test check that a failed conversion did not touch its input.
        TextGrid before = table;
        try {
            ConvertIntersectionTable(table);
            // Reached only if no DataError was thrown.
            ADD_FAILURE() << c.what;
        } catch (const DataError& e) {
            // Cells mistyped with a letter O in place of a zero must be quoted back in the
            // message. A row with no name is named by its row number.
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << c.what << ": " << e.what();
        }
        // The table must stay unchanged whether or not the conversion threw.
        EXPECT_EQ(table, before) << c.what;
    }
}

TEST(IntersectionTable, BlankRowsInsideTheTableAreSkippedWithAWarning) {
    Rows rows = kRoad;
    // Once both inserts are done, the empty row sits at table row 3, the row of blanks at row 6,
    // and an empty row follows the EP at row 8.
    rows.insert(rows.begin() + 4, {"", " ", "", "", "", "", ""});
    rows.insert(rows.begin() + 2, std::vector<std::string>{});
    rows.push_back({});
    TextGrid input = JdTable(rows);
    // The trailing empty row is not counted, which gives 5 real rows plus 2 blank ones.
    EXPECT_EQ(CountIntersectionRows(input), 7);
    IntersectionConversion c = ConvertIntersectionTable(input);
    IntersectionConversion plain = ConvertIntersectionTable(JdTable(kRoad));
    EXPECT_EQ(c.elements, plain.elements);
    EXPECT_EQ(c.mainPoints.size(), plain.mainPoints.size());
    // Only the blank rows inside the table get a warning. Their numbers are table rows.
    EXPECT_EQ(c.warnings, (std::vector<std::string>{"第3行为空行，已跳过", "第6行为空行，已跳过"}));
    EXPECT_TRUE(plain.warnings.empty());
    // The stations filled in stay on their own rows.
    EXPECT_EQ(c.intersections.cell(kJdStation, 4), plain.intersections.cell(kJdStation, 3));
    EXPECT_EQ(c.intersections.cell(kJdStation, 7), plain.intersections.cell(kJdStation, 5));
    EXPECT_EQ(c.intersections.cell(kJdStation, 3), "");
}

TEST(IntersectionTable, TinyArcsAndSpiralsKeepTheMainPointsInOrderOnTheLine) {
    struct Case {
        double radius, spiralIn, spiralOut, arc;
    } cases[] = {
        {300, 60, 60, 0},        {300, 60, 80, 0},  {300, 60, 80, 1e-7}, {300, 60, 80, 5e-7},
        {300, 1e-7, 1e-7, 5e-7}, {300, 1e-7, 0, 0}, {300, 0, 0, 1e-7},   {300, 2e-6, 3e-6, 2e-6},
    };
    // A turn of 1e-8 radians leaves the tangent lengths good to some 1e-6 m,
    // so points are compared to 1e-5 m.
    for (const Case& k : cases) {
        // BP - JD - EP with the turn that leaves an arc of the wanted length.
        double turn = (k.arc + (k.spiralIn + k.spiralOut) / 2) / k.radius / kDegree;
        // The EP lies 1000 m from the JD along Direction(turn).
        PlaneVector d = Direction(turn);
        char endX[40], endY[40], r[40], ls1[40], ls2[40];
        // Twelve decimals keep a turn of about 1e-8 rad from being lost in the text cells.
        std::snprintf(endX, sizeof endX, "%.12f", 1000 + 1000 * d.x);
        std::snprintf(endY, sizeof endY, "%.12f", 1000 * d.y);
        std::snprintf(r, sizeof r, "%g", k.radius);
        std::snprintf(ls1, sizeof ls1, "%g", k.spiralIn);
        std::snprintf(ls2, sizeof ls2, "%g", k.spiralOut);
        const std::string what = std::string("Ls1=") + ls1 + " Ls2=" + ls2 + " arc=" + std::to_string(k.arc);
        IntersectionConversion c = ConvertIntersectionTable(
            JdTable({{"BP", "0", "0"}, {"JD1", "1000", "0", r, ls1, ls2}, {"EP", endX, endY}}));
        // At least a start, a QZ and an end are needed for the checks below.
        ASSERT_GE(c.mainPoints.size(), 3u) << what;
        const MainPoint* qz = nullptr;
        for (size_t i = 0; i < c.mainPoints.size(); ++i) {
            const MainPoint& p = c.mainPoints[i];
            // Even with near-zero parts, stations never go backwards.
            if (i > 0) EXPECT_GE(p.station, c.mainPoints[i - 1].station) << what << " " << p.name;
            auto at = PointAtStation(c.elements, p.station);
            ASSERT_TRUE(at) << what << " " << p.name;
            EXPECT_NEAR(Distance(at->x, at->y, p.x, p.y), 0, 1e-5) << what << " " << p.name;
            // A pointer into mainPoints is taken so that its neighbours can be reached below.
            if (p.name == "QZ") qz = &p;
        }
        ASSERT_TRUE(qz) << what;
        // QZ is in the arc's middle: as far from the arc's two ends.
        const MainPoint& before = *(qz - 1);
        const MainPoint& after = *(qz + 1);
        EXPECT_NEAR(Distance(before.x, before.y, qz->x, qz->y), Distance(after.x, after.y, qz->x, qz->y), 1e-5) << what;
    }
}
