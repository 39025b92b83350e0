/*
 * Checks ElevationAtStation on the sample profile table: exact elevations on grades and inside
 * vertical curves, 0 with no message past the table's reach, and 0 with exactly one
 * input-data-error message for a faulty table. It also covers which rows are read, CurveExtent,
 * and OverlappingCurvesWarning on parsed rows. Messages are collected through a Failures sink, so
 * a test can tell "no message" apart from "one message".
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/alignment/profile.h"
#include "core/formats/samples.h"
#include "core/messages.h"

using namespace setout;

namespace {

// Collects what ElevationAtStation reports.
struct Failures {
    // Messages in the order they were reported; an empty vector means the call reported nothing.
    std::vector<std::string> texts;
    FailureSink sink() {
        // The lambda captures this, so the Failures object must outlive every call that is given
        // this sink.
        return [this](const std::string& t) { texts.push_back(t); };
    }
};

}  // namespace

TEST(ElevationAtStation, SampleTable) {
    struct Case {
        double station, elevation;
    } cases[] = {
        {2000, 376.18},           {2940, 423.18}, {3000, 425.28},   {3030, 425.655}, {3100, 424.78},
        {3120, 424.08},           {3500, 408.88}, {3830, 396.7825}, {3900, 397.78},  {4830, 424.545625},
        {4900, 423.903958333333}, {5000, 421.43}, {6000, 396.43},
    };
    TextGrid g = SampleProfile();
    Failures f;
    // The station is streamed after each check so that a failure names the case at fault.
    for (const auto& c : cases) EXPECT_NEAR(ElevationAtStation(g, c.station, f.sink()), c.elevation, 1e-9) << c.station;
    EXPECT_TRUE(f.texts.empty());
    EXPECT_EQ(ElevationAtStation(g, 1e11, f.sink()), 0);  // beyond the axis: 0, no message
    EXPECT_TRUE(f.texts.empty());
}

TEST(ElevationAtStation, CurveExtents) {
    TextGrid g = SampleProfile();
    // Compared exactly rather than within a tolerance, so curve 1's ends must come out as whole
    // stations.
    EXPECT_EQ(CurveExtent(g, 1), std::make_pair(2940.0, 3120.0));
    EXPECT_NEAR(CurveExtent(g, 2).first, 3767, 1e-9);
    EXPECT_NEAR(CurveExtent(g, 3).second, 4912.5, 1e-9);
}

TEST(ElevationAtStation, FaultyTablesReportAndGiveZero) {
    struct Case {
        const char* name;
        int col, row;
        const char* text;
    } cases[] = {
        {"percent sign in a grade", 1, 2, "5%"},
        {"empty table", 4, 1, ""},
        {"letter in an unused column of a counted row", 5, 3, "x"},
    };
    for (const auto& c : cases) {
        TextGrid g = SampleProfile();
        g.setCell(c.col, c.row, c.text);
        // The "empty table" case edits a cell and then clears the whole table, so the call sees no
        // rows at all.
        if (std::string(c.name) == "empty table") ClearTable(g);
        Failures f;
        EXPECT_EQ(ElevationAtStation(g, 3000, f.sink()), 0) << c.name;
        // Comparing whole vectors also checks the count: each faulty table gives exactly one
        // kInputDataError.
        EXPECT_EQ(f.texts, std::vector<std::string>{msg::kInputDataError}) << c.name;
    }
}

TEST(ElevationAtStation, RowRules) {
    Failures f;
    // Rows after the first blank station cell are ignored.
    TextGrid g = SampleProfile();
    // A station cell holding only a blank counts as blank and ends the table. Row 4's bad cells
    // are then never read.
    g.setCell(4, 2, " ");
    g.setRow(4, {"x", "bad", "bad", "bad", "5000", "bad"});
    // Falling 4% from 427.68 over 470 m gives 427.68 - 18.8 = 408.88. This equals the full table's
    // value at 3500.
    EXPECT_NEAR(ElevationAtStation(g, 3500, f.sink()), 427.68 - 470 * 0.04, 1e-9);

    // Radius 0: a sharp break at the grade-change point.
    g = SampleProfile();
    // Radius cell of row 1 set to "0".
    g.setCell(3, 1, "0");
    EXPECT_NEAR(ElevationAtStation(g, 3030, f.sink()), 427.68, 1e-9);

    // Overlapping curves: the later row's curve wins in the overlap.
    g = SampleProfile();
    g.setRow(2, {"c2", "-4", "3", "1800", "3150", "422.88"});  // curve 2 from 3087 to 3213
    // Emptying row 3 ends the table after row 2, so only the two overlapping curves remain.
    g.setRow(3, {});
    // At 3100 both row 1's curve (2940 to 3120) and row 2's curve cover the station; the result
    // must match row 2's curve alone.
    EXPECT_NEAR(ElevationAtStation(g, 3100, f.sink()), CurveElevation(g, 2, 3100), 1e-12);
    EXPECT_TRUE(f.texts.empty());

    // An edit takes effect at the next call.
    g = SampleProfile();
    double before = ElevationAtStation(g, 2000, f.sink());
    // Raising row 1's elevation by 10 must shift station 2000 by exactly 10, so no earlier result
    // may be reused.
    g.setCell(5, 1, "437.68");
    EXPECT_NEAR(ElevationAtStation(g, 2000, f.sink()), before + 10, 1e-9);
}

// Neighbouring curves that overlap are named with the stations at fault;
// curves that meet end to start (up to rounding) are not.
TEST(OverlappingCurvesWarning, NamesTheFirstPairAndCountsTheRest) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;  // station (and description) of rows 2 and 3 changed
        std::optional<std::string> warning;
    } cases[] = {
        {"sample", {}, std::nullopt},
        {"meeting end to start", {{"竖曲线要素2", "-4", "3", "1800", "3183", "422.88"}}, std::nullopt},
        {"overlap",
         {{"竖曲线要素2", "-4", "3", "1800", "3150", "422.88"}},
         "竖曲线重叠：第1行（竖曲线要素1）的曲线终点K3+120.000超过第2行（竖曲线要素2）的曲线起点K3+087.000，"
         "设计线在此处不连续"},
        {"two overlaps, blank descriptions",
         {{" ", "-4", "3", "1800", "3150", "422.88"}, {" ", "3", "-2.5", "3000", "3250", "425.68"}},
         "竖曲线重叠：第1行（竖曲线要素1）的曲线终点K3+120.000超过第2行的曲线起点K3+087."
         "000，设计线在此处不连续（另有1处重叠）"},
    };
    for (const auto& c : cases) {
        TextGrid g = SampleProfile();
        for (size_t k = 0; k < c.rows.size(); ++k) g.setRow(static_cast<int>(k) + 2, c.rows[k]);
        // nullopt stands for "no warning"; otherwise the whole warning text must match.
        EXPECT_EQ(OverlappingCurvesWarning(ParsedProfile(g).rows()), c.warning) << c.what;
    }
}
