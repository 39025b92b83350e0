#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages.h"
#include "profile.h"
#include "samples.h"

using namespace setout;

namespace {

// Collects what ElevationAtStation reports.
struct Failures {
    std::vector<std::string> texts;
    FailureSink sink() {
        return [this](const std::string& t) { texts.push_back(t); };
    }
};

}  // namespace

TEST(ElevationAtStation, SampleTable) {
    struct Case {
        double station, elevation;
    } cases[] = {
        {2000, 376.18},   {2940, 423.18},   {3000, 425.28},    {3030, 425.655},         {3100, 424.78},
        {3120, 424.08},   {3500, 408.88},   {3830, 396.7825},  {3900, 397.78},          {4830, 424.545625},
        {4900, 423.903958333333}, {5000, 421.43}, {6000, 396.43},
    };
    TextGrid g = SampleProfile();
    Failures f;
    for (const auto& c : cases) EXPECT_NEAR(ElevationAtStation(g, c.station, f.sink()), c.elevation, 1e-9) << c.station;
    EXPECT_TRUE(f.texts.empty());
    EXPECT_EQ(ElevationAtStation(g, 1e11, f.sink()), 0);  // beyond the axis: 0, no message
    EXPECT_TRUE(f.texts.empty());
}

TEST(ElevationAtStation, CurveExtents) {
    TextGrid g = SampleProfile();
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
        if (std::string(c.name) == "empty table") ClearTable(g);
        Failures f;
        EXPECT_EQ(ElevationAtStation(g, 3000, f.sink()), 0) << c.name;
        EXPECT_EQ(f.texts, std::vector<std::string>{msg::kInputDataError}) << c.name;
    }
}

TEST(ElevationAtStation, RowRules) {
    Failures f;
    // Rows after the first blank station cell are ignored.
    TextGrid g = SampleProfile();
    g.setCell(4, 2, " ");
    g.setRow(4, {"x", "bad", "bad", "bad", "5000", "bad"});
    EXPECT_NEAR(ElevationAtStation(g, 3500, f.sink()), 427.68 - 470 * 0.04, 1e-9);

    // Radius 0: a sharp break at the grade-change point.
    g = SampleProfile();
    g.setCell(3, 1, "0");
    EXPECT_NEAR(ElevationAtStation(g, 3030, f.sink()), 427.68, 1e-9);

    // Overlapping curves: the later row's curve wins in the overlap.
    g = SampleProfile();
    g.setRow(2, {"c2", "-4", "3", "1800", "3150", "422.88"});  // curve 2 from 3087 to 3213
    g.setRow(3, {});
    EXPECT_NEAR(ElevationAtStation(g, 3100, f.sink()), CurveElevation(g, 2, 3100), 1e-12);
    EXPECT_TRUE(f.texts.empty());

    // An edit takes effect at the next call.
    g = SampleProfile();
    double before = ElevationAtStation(g, 2000, f.sink());
    g.setCell(5, 1, "437.68");
    EXPECT_NEAR(ElevationAtStation(g, 2000, f.sink()), before + 10, 1e-9);
}
