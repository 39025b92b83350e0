// plan and draw: the road's plan as a DXF, measured with ezdxf against the
// points the program computes; the drawing assistant's job from a workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_cli.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The result of testing::TempDir() is joined straight to the name, so it is used with its trailing
// separator.
std::string Temp(const std::string& name) { return testing::TempDir() + name; }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Used only to skip the geometry check that needs ezdxf, instead of failing it.
bool HasEzdxf() { return RunShell("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").status == 0; }

// What plan_check.py makes of a drawing, measured against `points`.
json Check(const std::string& dxf, const json& points) {
    // The points reach plan_check.py as one JSON array of [x, y] pairs on stdin.
    // SETOUT_CLI_SCRIPTS is joined by string-literal concatenation, so it must expand to a string
    // literal.
    std::string input = Temp("plan_points.json");
    std::ofstream(input) << points.dump();
    return RunShell("/usr/bin/python3 '" SETOUT_CLI_SCRIPTS "/plan_check.py' " + Quoted(dxf) + " < " + Quoted(input))
        .json();
}

}  // namespace

TEST(CliPlan, SampleRoadLiesOnTheComputedPoints) {
    const std::string dxf = Temp("plan.dxf");
    CliRun r = RunCli("plan --out " + Quoted(dxf));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    // Position 0 means the JSON object opens with the "file" key, so key order is checked, not
    // just the content.
    EXPECT_EQ(r.out.find("{\"file\":"), 0u);
    EXPECT_EQ(j["file"], dxf);
    // 357.14 is also the last station in the list below, the end of the road.
    EXPECT_NEAR(j["length"].get<double>(), 357.14, 1e-9);
    // 5 elements (line, 3 polylines, arc) with a mark and a label each,
    // ticks at 0, 20, …, 340 and labels at 0, 100, 200, 300.
    EXPECT_EQ(j["entities"], 5 + 10 + 18 + 4);
    // Comes after the CLI's own checks, so those still run where ezdxf is missing.
    if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";

    // Stations every 3.7 m, the element ends and the transition curves'
    // tightest parts.
    json points = json::array();
    std::vector<double> stations = {0, 81.018, 131.884, 203.755, 259.14, 357.14, 131.5, 204.1, 356.9};
    // Adds 1.3, 5.0, …, 356.5: 97 stations on top of the 9 listed.
    for (double s = 1.3; s < 357; s += 3.7) stations.push_back(s);
    for (double s : stations) {
        // Each point is asked of the single "point" command, so the drawing is measured against
        // the program's own answer; std::to_string gives six decimals, e.g. "81.018000".
        json p = RunCli("point --station " + std::to_string(s)).json();
        points.push_back({p["x"], p["y"]});
    }
    json c = Check(dxf, points);
    // The script's worst figure over all 106 points must stay under 0.001.
    EXPECT_LT(c["worst"].get<double>(), 0.001) << c.dump();
    EXPECT_EQ(c["layers"]["中线"], 1);
    EXPECT_EQ(c["layers"]["桩号"], 3);
    EXPECT_EQ(c["layers"]["主点"], 5);
    // The per-type counts add up to 37 (1+3+1+5+5+18+4), the same as the entities total the CLI
    // reported above.
    EXPECT_EQ(c["counts"], (json{{"中线 LINE", 1},
                                 {"中线 LWPOLYLINE", 3},
                                 {"中线 ARC", 1},
                                 {"主点 CIRCLE", 5},
                                 {"主点 TEXT", 5},
                                 {"桩号 LINE", 18},
                                 {"桩号 TEXT", 4}}));
    std::vector<std::string> texts = c["texts"];
    for (const char* want : {"K0+000.000 直线", "K0+081.018 缓和", "K0+131.884 圆", "K0+100", "K0+300"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
}

TEST(CliPlan, SpacingsAndErrors) {
    const std::string dxf = Temp("plan_spacing.dxf");
    CliRun r = RunCli("plan --tick 50 --label 200 --out " + Quoted(dxf));
    ASSERT_EQ(r.status, 0) << r.out;
    // 5 + 10 + 8 + 2 = 25.
    EXPECT_EQ(r.json()["entities"], 5 + 10 + 8 + 2);  // ticks 0 … 350, labels 0 and 200

    // A bad spacing value is status 1, an unreadable table status 2, and both answer with an
    // "error" key.
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"--tick 0", 1},
        {"--label -100", 1},
        {"--alignment " + Quoted(Temp("no_such_table.csv")), 2},
    };
    for (const Case& c : cases) {
        CliRun bad = RunCli("plan " + c.args + " --out " + Quoted(Temp("plan_bad.dxf")));
        EXPECT_EQ(bad.status, c.status) << c.args;
        EXPECT_TRUE(bad.json().contains("error")) << bad.out;
    }
}

TEST(CliPlan, LibreCadRendersIt) {
    if (RunShell("command -v librecad").out.empty()) GTEST_SKIP() << "librecad is not installed";
    const std::string dxf = Temp("plan_render.dxf"), pdf = Temp("plan_render.pdf");
    ASSERT_EQ(RunCli("plan --out " + Quoted(dxf)).status, 0);
    // QT_QPA_PLATFORM=offscreen lets Qt run without a display, and timeout 120 ends a render that
    // hangs.
    CliRun render = RunShell("cd " + Quoted(testing::TempDir()) +
                             " && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -o " + Quoted(pdf) + " " +
                             Quoted(dxf) + " 2>&1");
    EXPECT_EQ(render.status, 0) << render.out;
    ASSERT_TRUE(fs::exists(pdf)) << render.out;
    // More than 1000 bytes rules out an empty or near-empty PDF.
    EXPECT_GT(fs::file_size(pdf), 1000u) << render.out;
}

namespace {

// A sheet of stake-out points as our .csv outputs hold them (UTF-8 here),
// the remarks in column D.
std::string PointsSheet() {
    // Row 1 is the header and rows 2–5 the points. Row 5 has X and Y of 0 and no remark.
    const std::string path = Temp("draw_points.csv");
    std::ofstream(path) << "桩号,X,Y,备注\nK0+100,150.5,260,ZH\nK0+120,110,230,K0+120\nK0+140,120.25,300,HY\n"
                           "K0+160,0,0,\n";
    return path;
}

// Reads the drawing back with the CLI's own dxf-info command, so this check needs no Python.
json Info(const std::string& dxf) { return RunCli("dxf-info --file " + Quoted(dxf)).json(); }

}  // namespace

TEST(CliDraw, LinesAndRemarksWithTheOriginShift) {
    const std::string dxf = Temp("draw.dxf");
    CliRun r = RunCli("draw --sheet " + Quoted(PointsSheet()) +
                      " --row 2 --col 2 --count 3 --origin-x 100 --origin-y 200 --remarks-row 2 --remarks-col 4"
                      " --text-height 3 --out " +
                      Quoted(dxf));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("{\"file\":"), 0u);
    // Three points give count − 1 = 2 lines and one remark text each.
    EXPECT_EQ(r.json(), (json{{"file", dxf}, {"lines", 2}, {"texts", 3}}));
    json info = Info(dxf);
    EXPECT_EQ(info["counts"], (json{{"LINE", 2}, {"TEXT", 3}}));
    EXPECT_EQ(info["texts"], (json{"ZH", "K0+120", "HY"}));
    // (150.5, 260), (110, 230), (120.25, 300) less the origin.
    EXPECT_EQ(info["extents"]["min"], (json{10.0, 30.0}));
    // The largest values are 150.5 − 100 = 50.5 and 300 − 200 = 100; the smallest are 110 − 100 =
    // 10 and 230 − 200 = 30.
    EXPECT_EQ(info["extents"]["max"], (json{50.5, 100.0}));
}

// The automatic search from row 2, column 2 finds three points (rows 2–4), so --count 5 exceeds
// it. From row 4 it finds one point, and --count 1 leaves no line to draw.
TEST(CliDraw, CountsAndTheirFailures) {
    struct Case {
        std::string args;
        int status;
        int lines;
        std::string error;
    } cases[] = {
        {"--row 2 --col 2 --auto", 0, 2, ""},  // the zero in row 5 ends the run
        {"--row 2 --col 2 --count 2", 0, 1, ""},
        {"--row 2 --col 2 --count 5", 1, 0, "输入坐标数大于自动搜索坐标数，\r\n程序自动退出计算"},
        {"--row 4 --col 2 --auto", 1, 0, "输入坐标数大于自动搜索坐标数，\r\n程序自动退出计算"},  // one point
        {"--row 2 --col 2 --count 1", 1, 0, "Excel中的数据可能过少"},
        // Station texts are no numbers: the search stops at once.
        {"--row 2 --col 1 --count 2", 1, 0, "输入坐标数大于自动搜索坐标数，\r\n程序自动退出计算"},
        {"--row 2 --col 2", 1, 0, "--count 或 --auto 必须给出一个"},
    };
    for (const Case& c : cases) {
        CliRun r = RunCli("draw --sheet " + Quoted(PointsSheet()) + " " + c.args + " --out " + Quoted(Temp("d.dxf")));
        ASSERT_EQ(r.status, c.status) << c.args << r.out;
        if (c.status == 0) EXPECT_EQ(r.json()["lines"], c.lines) << c.args;
        else EXPECT_EQ(r.json()["error"], c.error) << c.args;
    }
    CliRun missing =
        RunCli("draw --sheet " + Quoted(Temp("none.xlsx")) + " --row 2 --col 2 --auto --out " + Quoted(Temp("d.dxf")));
    // A sheet that does not exist is a file fault (status 2), unlike the count errors above
    // (status 1).
    EXPECT_EQ(missing.status, 2) << missing.out;
}
