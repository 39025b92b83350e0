// Reports over point files: the reader, the indexed inverse search held to
// the every-row search, and each report's rows held to the single-point
// answers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

#include "../../bench/generated_alignment.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/point_file.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_search.h"
#include "core/messages.h"
#include "core/reports/field_report.h"
#include "element_rows.h"

using namespace setout;
using setout::test::Beside;
using setout::test::Table;

namespace {

// Compares two inverse answers field by field with exact equality, so any rounding difference
// fails. ASSERT_EQ on `found` returns from this helper at the first mismatch. When neither point
// was found, the remaining fields hold no answer and are left uncompared.
void ExpectSame(const InverseResult& a, const InverseResult& b) {
    ASSERT_EQ(a.found, b.found);
    if (!a.found) return;
    EXPECT_EQ(a.station, b.station);
    EXPECT_EQ(a.side, b.side);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.centreX, b.centreX);
    EXPECT_EQ(a.centreY, b.centreY);
    EXPECT_EQ(a.elevation, b.elevation);
}

// Builds a measured point whose text fields are NumberText of its coordinates, with an empty Z
// text when there is no Z. The reports and the single-point checks can then be fed the same
// strings. The line number is 0 because the point comes from no file.
MeasuredPoint Point(const std::string& name, double x, double y, std::optional<double> z = std::nullopt) {
    MeasuredPoint p{name, x, y, z, 0, NumberText(x), NumberText(y), z ? NumberText(*z) : ""};
    return p;
}

}  // namespace

// Lines are counted from 1, and the header, blank and comment lines count too. Of the ten lines,
// only P1, P2, P3 and P7 become points.
TEST(PointFile, LinesOfEveryShape) {
    const std::string text =
        "点名,X,Y,Z\r\n"                     // 1 header
        "P1,404491.729,598087.503\r\n"       // 2 no Z
        "\r\n"                               // 3 blank
        "# 备注\r\n"                         // 4 comment
        "P2  404490.1\t598080.2  281.5\r\n"  // 5 blanks and a tab
        "P3, 1 , 2 , 3 ,\r\n"                // 6 blanks around commas, a trailing comma
        "P4,abc,2\r\n"                       // 7 bad X
        "P5,1\r\n"                           // 8 too few
        "P6,1,2,z\r\n"                       // 9 bad Z
        "P7,1,2,,\r\n";                      // 10 empty Z
    PointFile f = ParsePointText(text);
    ASSERT_EQ(f.points.size(), 4u);
    EXPECT_EQ(f.points[0].name, "P1");
    EXPECT_EQ(f.points[0].line, 2);
    EXPECT_FALSE(f.points[0].z);
    EXPECT_EQ(f.points[0].xText, "404491.729");
    EXPECT_EQ(f.points[1].name, "P2");
    EXPECT_EQ(f.points[1].y, 598080.2);
    EXPECT_EQ(f.points[1].z, 281.5);
    EXPECT_EQ(f.points[2].line, 6);
    EXPECT_EQ(f.points[2].z, 3.0);
    EXPECT_EQ(f.points[3].name, "P7");
    EXPECT_FALSE(f.points[3].z);
    // Only three bad lines are expected, so blank lines, comment lines and the first-line header
    // are skipped silently rather than reported.
    ASSERT_EQ(f.badLines.size(), 3u);
    EXPECT_EQ(f.badLines[0].line, 7);
    EXPECT_EQ(f.badLines[0].reason, kPointNotNumber);
    EXPECT_EQ(f.badLines[1].line, 8);
    EXPECT_EQ(f.badLines[1].reason, kPointTooFewFields);
    EXPECT_EQ(f.badLines[2].line, 9);
    // Only the first point line may be a header: later ones are bad lines.
    PointFile noHeader = ParsePointText("P1,1,2\nname,X,Y\n");
    // "name,X,Y" on the second line is not taken as a header, because a point line has already
    // been read.
    ASSERT_EQ(noHeader.badLines.size(), 1u);
    EXPECT_EQ(noHeader.badLines[0].line, 2);
}

// At must give exactly what ElevationAtStation gives at each listed station. A grade cell such as
// "5%" makes At return nothing.
TEST(ParsedProfile, ElevationsAndFailures) {
    ParsedProfile p(SampleProfile());
    for (double s : {0.0, 2980.0, 3030.0, 3500.0, 3830.0, 4830.0, 6000.0})
        EXPECT_EQ(*p.At(s), ElevationAtStation(SampleProfile(), s, nullptr)) << s;
    TextGrid bad = SampleProfile();
    bad.setCell(1, 2, "5%");
    EXPECT_FALSE(ParsedProfile(bad).At(3030));
    // An elevation that overflows fails where it overflows only.
    TextGrid huge = SampleProfile();
    // The first elevation becomes 1e300 and the fifth -1.7e308.
    huge.setCell(1, 1, "1e300");
    huge.setCell(5, 1, "-1.7e308");
    ParsedProfile overflow(huge);
    // A station on the last grade still gets an elevation.
    EXPECT_TRUE(overflow.At(5000));  // on the last grade
    int failures = 0;
    // Far before the profile, Elevation returns 0 and calls the failure callback exactly once.
    // ElevationAtStation with a null callback returns the same 0.
    EXPECT_EQ(overflow.Elevation(-9e9, [&](const std::string&) { ++failures; }), 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ElevationAtStation(huge, -9e9, nullptr), 0);
}

// Every case is held to detail::InverseStationAllRows, the search over every row, so the indexed
// search must neither lose nor change any answer.
TEST(InverseSearch, SameAsTheEveryRowSearch) {
    // Random points up to 40 m either side of several tables, and far
    // points: the indexed search answers bit for bit as the search of
    // every row does.
    struct Case {
        const char* name;
        TextGrid table;
        int points;
    } cases[] = {
        {"sample", SampleAlignment(), 300},
        {"overlap",
         Table({{"北", "0", "100", "0", "0", "0", "无", "0", "0"},
                {"直线", "50", "150", "0", "10", "0", "无", "0", "0"},
                {"右圆", "100", "257.07963267949", "100", "0", "0", "右", "100", "100"}}),
         200},
        {"unordered",
         Table({{"缓和", "200", "300", "100", "0", "0", "右", "0", "150"},
                {"北", "0", "100", "0", "0", "0", "无", "0", "0"},
                {"缓和", "100", "200", "-50", "30", "170", "左", "400", "90"}}),
         200},
        {"road 100 km", bench::GenerateAlignment(), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextGrid& g = c.table;
        InverseSearch search(g, SampleProfile());
        // Starting at ±1e300 lets the first row set both bounds. lo becomes the smallest start
        // station and hi the largest end station over all rows, whatever order the rows are in.
        double lo = 1e300, hi = -1e300;
        for (int r = 1; r <= CountElementRows(g); ++r) {
            Tinput t = ReadElementRow(g, r);
            lo = std::min(lo, t.startStation), hi = std::max(hi, t.endStation);
        }
        bench::FixedRandom rnd(7);
        for (int i = 0; i < c.points; ++i) {
            // Stations are drawn up to 10 m past either end of the table, so that some points lie
            // before or after the whole alignment.
            double s = rnd.Between(lo - 10, hi + 10);
            // Every tenth point, where i % 10 == 9, is pushed up to 3 km off the line; the others
            // stay within 40 m.
            double offset = i % 10 == 9 ? rnd.Between(-3000, 3000) : rnd.Between(-40, 40);
            // Clamping keeps the query within the table. Where the station falls in a gap between
            // rows, no point comes back and the draw is skipped.
            std::optional<StationPoint> p = PointAtStation(g, std::clamp(s, lo, hi));
            if (!p) continue;
            double a = (p->azimuth + 90) * std::numbers::pi / 180;
            // Inside the range s - clamp(s) is 0. Past an end it is the overshoot, added to x
            // only. For example, with hi = 300 and s = 306, x moves 6 m beyond the end point.
            double x = p->x + offset * std::cos(a) + (s - std::clamp(s, lo, hi));
            double y = p->y + offset * std::sin(a);
            SCOPED_TRACE("station " + std::to_string(s) + " offset " + std::to_string(offset));
            ExpectSame(search.Find(x, y, nullptr), detail::InverseStationAllRows(g, SampleProfile(), x, y, nullptr));
        }
    }
}

TEST(InverseSearch, TransitionsAsTheEveryRowSearch) {
    // Points at and near the start and end of every transition row, a
    // millimetre or metres off the line: the first passes held, the fine
    // passes modelled, the stretch near a row's start cut up. Tight curves
    // and coordinates in the millions (the models' tolerance grows with
    // them) included.
    struct Case {
        const char* name;
        TextGrid table;
    } cases[] = {
        {"sample", SampleAlignment()},
        {"tight, far from the origin", test::Chained(3512345.678, 612345.678, 33.3,
                                                     {{"直线", 20, "无", 0, 0},
                                                      {"缓和", 40, "右", 0, 30},
                                                      {"圆", 25, "右", 30, 30},
                                                      {"缓和", 35, "右", 30, 0},
                                                      {"缓和", 60, "左", 0, 120},
                                                      {"缓和", 18.5, "左", 120, 60}})},
    };
    // Anchor indexes the `at` array: Start is 0, Middle is 1 and End is 2.
    enum Anchor { Start, Middle, End };
    // For the transition from 20 to 60 in the tight case, {Start, 0.3} gives station 20.3,
    // {Middle, 0.0123} gives 40.0123 and {End, -1e-4} gives 59.9999.
    const std::pair<Anchor, double> stations[] = {{Start, 0},   {Start, 0.0004},  {Start, 0.3}, {Start, 1},
                                                  {Start, 1.7}, {Middle, 0.0123}, {End, -0.5},  {End, -1e-4}};
    // The offsets are on the line, 2 mm to the right, 3.7 m to the left and 19 m to the right.
    const double offsets[] = {0, 0.002, -3.7, 19};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextGrid& g = c.table;
        InverseSearch search(g, SampleProfile());
        for (int r = 1; r <= CountElementRows(g); ++r) {
            const Tinput e = ReadElementRow(g, r);
            // Only transition rows are probed; straights and arcs in the table are still searched
            // by both methods.
            if (ShapeOf(e) != ElementShape::Transition) continue;
            for (const auto& [anchor, delta] : stations) {
                const double at[] = {e.startStation, (e.startStation + e.endStation) / 2, e.endStation};
                const double station = at[anchor] + delta;
                for (double offset : offsets) {
                    // Beside places the point at right angles to the azimuth at that station, so
                    // each point has a known station and offset.
                    const auto [x, y] = test::Beside(g, station, offset);
                    SCOPED_TRACE("row " + std::to_string(r) + " station " + std::to_string(station) + " offset " +
                                 std::to_string(offset));
                    ExpectSame(search.Find(x, y, nullptr),
                               detail::InverseStationAllRows(g, SampleProfile(), x, y, nullptr));
                }
            }
        }
    }
}

// Table failures come from the InverseSearch constructor, before any point is asked: a cleared
// table throws EmptyTableError, and a cell that is no number throws ConversionError.
TEST(InverseSearch, TableFailuresComeAtOnce) {
    TextGrid empty = SampleAlignment();
    ClearTable(empty);
    EXPECT_THROW(InverseSearch(empty, SampleProfile()), EmptyTableError);
    TextGrid bad = SampleAlignment();
    bad.setCell(7, 4, "2六0");
    EXPECT_THROW(InverseSearch(bad, SampleProfile()), ConversionError);
}

TEST(StationOffsetReport, EachPointAsTheSingleInverse) {
    const TextGrid road = SampleAlignment(), profile = SampleProfile();
    // Station 81.018 lies exactly on a row boundary, so the point there tests which row answers.
    // Beside's negative offset puts it 4 m to the left.
    auto [bx, by] = Beside(road, 81.018, -4);  // exactly on a row boundary
    auto [ax, ay] = Beside(road, 120, 7);
    std::vector<MeasuredPoint> points = {
        Point("window", 404491.729, 598087.503, 290),
        Point("boundary", bx, by),
        Point("right", ax, ay, 250),
        Point("far", 0, 0, 1),
        Point("behind", 404400, 598000),
    };
    // The report returns one row per point, in the order the points were given.
    std::vector<StationOffsetRow> rows = StationOffsetReport(road, profile, points);
    ASSERT_EQ(rows.size(), points.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(points[i].name);
        ExpectSame(rows[i].result, InverseStation(road, profile, points[i].x, points[i].y, nullptr));
        if (rows[i].result.found && points[i].z) {
            // dz is the measured Z minus the design elevation, so a positive dz lies above the
            // design.
            EXPECT_EQ(*rows[i].dz, *points[i].z - rows[i].result.elevation);
        }
    }
    EXPECT_NEAR(rows[1].result.station, 81.018, 1e-3);
    EXPECT_FALSE(rows[1].dz);  // no Z
    ASSERT_TRUE(rows[0].dz);
    EXPECT_GT(*rows[0].dz, 0);  // above the design
    EXPECT_LT(*rows[2].dz, 0);
    EXPECT_FALSE(rows[3].result.found);

    StationOffsetSummary s = SummarizeStationOffsets(rows);
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.found + s.notFound, 5);
    // "behind" may or may not be found. "far" is never found, so notFound is 1 or 2.
    EXPECT_EQ(s.notFound, rows[4].result.found ? 1 : 2);
    EXPECT_NEAR(*s.minOffset, -7, 1e-3);  // the window's point, 7 m left
    EXPECT_NEAR(*s.maxOffset, 7, 1e-3);
    // Only rows 0 and 2 have both a Z and a found station. Row 1 has no Z, row 3 is not found and
    // row 4 has no Z, so only those two rows give a dz.
    EXPECT_EQ(*s.maxAbsDz, std::max(std::fabs(*rows[0].dz), std::fabs(*rows[2].dz)));
}

// A grade the profile cannot read still lets the point be found, but it leaves both the design
// elevation and dz empty.
TEST(StationOffsetReport, ProfileFailureLeavesNoElevation) {
    TextGrid bad = SampleProfile();
    bad.setCell(1, 1, "5%");
    std::vector<StationOffsetRow> rows =
        StationOffsetReport(SampleAlignment(), bad, {Point("P", 404491.729, 598087.503, 290)});
    ASSERT_TRUE(rows[0].result.found);
    EXPECT_FALSE(rows[0].designElevation);
    EXPECT_FALSE(rows[0].dz);
}

// Six elevations at three positions give T1 to T18. Next come an off-road point and a point
// without Z.
TEST(TunnelReport, EachPointAsOneClickOfTheCheck) {
    const TextGrid road = SampleAlignment(), profile = SampleProfile(), section = SampleSection();
    std::vector<MeasuredPoint> points;
    int k = 0;
    for (double z : {274.0, 283.0, 286.5, 288.0, 289.575, 291.0})
        for (auto [x, y] : {std::pair{404481.28, 598092.984}, {404485.0, 598088.0}, {404478.0, 598096.5}})
            points.push_back(Point("T" + std::to_string(++k), x, y, z));
    points.push_back(Point("off road", 404400, 598000, 280));
    points.push_back(Point("no Z", 404481.28, 598092.984));
    std::vector<TunnelReportRow> rows = TunnelReport(road, profile, section, points);
    // One point gets no report row. The off-road point still gets one, as the next test shows, so
    // the point without Z is the one dropped.
    ASSERT_EQ(rows.size(), points.size() - 1);
    for (const TunnelReportRow& r : rows) {
        SCOPED_TRACE(r.point.name);
        // The single check is fed the point's own text fields, the same strings the report reads.
        TunnelCheck one =
            OneKeyTunnelCheck(road, profile, section, r.point.xText, r.point.yText, r.point.zText, nullptr);
        EXPECT_EQ(r.check.result, one.result);
        EXPECT_EQ(r.check.position, one.position);
        EXPECT_EQ(r.check.station, one.station);
        EXPECT_EQ(r.check.amount, one.amount);
        EXPECT_EQ(r.check.xnText, one.xnText);
        EXPECT_EQ(r.check.ynText, one.ynText);
    }
    // Index 12 is T13: elevation index 12 / 3 = 4, which is 289.575, at the first position,
    // 404481.28, 598092.984.
    EXPECT_EQ(rows[12].check.result, "欠挖=0.546");  // the window's sample point

    const double tolerance = 0.1;
    TunnelSummary s = SummarizeTunnel(rows, tolerance);
    // The summary is recomputed here by hand. Any kind other than over- or under-break counts as
    // not found.
    int over = 0, under = 0, beyond = 0, missing = 0;
    double overMax = 0, underSum = 0;
    for (const TunnelReportRow& r : rows) {
        if (r.check.kind == msg::kOverBreak) ++over, overMax = std::max(overMax, *r.check.amount);
        else if (r.check.kind == msg::kUnderBreak) ++under, underSum += *r.check.amount;
        else ++missing;
        // beyondTolerance counts any row whose amount exceeds the tolerance, whether over or
        // under.
        if (r.check.amount && *r.check.amount > tolerance) ++beyond;
    }
    EXPECT_EQ(s.count, static_cast<int>(rows.size()));
    EXPECT_EQ(s.over.count, over);
    EXPECT_EQ(s.over.max, overMax);
    EXPECT_EQ(s.under.count, under);
    EXPECT_DOUBLE_EQ(s.under.mean, underSum / under);
    EXPECT_EQ(s.beyondTolerance, beyond);
    EXPECT_EQ(s.notFound, missing);
    EXPECT_GT(over, 0);
    EXPECT_GT(under, 0);
    EXPECT_GT(missing, 0);

    // Every row beyond the tolerance must come before every row within it; the order inside each
    // group is not checked.
    std::vector<TunnelReportRow> ordered = BeyondToleranceFirst(rows, tolerance);
    for (int i = 0; i < beyond; ++i) EXPECT_TRUE(ordered[static_cast<size_t>(i)].beyond(tolerance));
    for (size_t i = static_cast<size_t>(beyond); i < ordered.size(); ++i) EXPECT_FALSE(ordered[i].beyond(tolerance));
}

// The section table is read only when a point reaches the alignment. An empty section table
// therefore leaves an off-road report intact but makes an on-road point throw EmptyTableError.
TEST(TunnelReport, SectionTableReadOnlyWhenReached) {
    TextGrid empty = SampleSection();
    ClearTable(empty);
    // No point reaches the section: the report stands, as each check would.
    std::vector<TunnelReportRow> off =
        TunnelReport(SampleAlignment(), SampleProfile(), empty, {Point("off", 404400, 598000, 280)});
    EXPECT_EQ(off[0].check.result, msg::kPointOffAlignment);
    EXPECT_THROW(TunnelReport(SampleAlignment(), SampleProfile(), empty, {Point("on", 404481.28, 598092.984, 289.575)}),
                 EmptyTableError);
}
