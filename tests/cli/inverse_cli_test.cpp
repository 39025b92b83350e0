/*
 * Runs the inverse, section and tunnel commands through RunCli and checks their JSON: numbers,
 * display texts, key order, error messages and exit statuses. Without table options the commands
 * use their built-in sample tables. TableFiles writes replacement tables into a per-test WorkDir
 * and passes their paths with --alignment, --profile or --section. BehindTheSampleStart builds a
 * point just before the sample alignment begins, used for the not-found answers of both inverse
 * and tunnel.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "run_cli.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// A folder of table files for one test, removed at the end.
class TableFiles {
public:
    // Saves the grid and returns the quoted path for the command line.
    std::string Save(const setout::TextGrid& grid, const std::string& name) {
        setout::SaveGridFile(grid, dir_.path(name));
        return dir_(name);
    }

private:
    WorkDir dir_{"inverse"};
};

// Six decimals keep the computed coordinates exact enough for the command line. An example is
// 404424.426 − 10·cos(a).
std::string Fixed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// 10 m behind the sample alignment's start, along its first tangent.
std::string BehindTheSampleStart() {
    // 59.029611 degrees in radians. cos ≈ 0.5146 and sin ≈ 0.8574, so the point lies about 5.15
    // and 8.57 back from (404424.426, 597987.49).
    double a = 59.029611 * std::numbers::pi / 180;
    return "--x " + Fixed(404424.426 - 10 * std::cos(a)) + " --y " + Fixed(597987.49 - 10 * std::sin(a));
}

}  // namespace

TEST(CliInverse, SamplePointOfTheWindow) {
    CliRun r = RunCli("inverse --x 404491.729 --y 598087.503");
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    EXPECT_EQ(j["found"], true);
    EXPECT_NEAR(j["station"].get<double>(), 120, 0.001);
    EXPECT_EQ(j["side"], "left");
    EXPECT_NEAR(j["offset"].get<double>(), 7, 0.001);
    EXPECT_NEAR(j["x"].get<double>(), 404485.53, 0.001);
    EXPECT_NEAR(j["y"].get<double>(), 598090.754, 0.001);
    EXPECT_NEAR(j["elevation"].get<double>(), 282.18, 0.001);
    // The texts drop trailing zeros, as in "120" and "282.18", while the numeric fields are not
    // rounded.
    EXPECT_EQ(j["text"], (json{{"station", "120"},
                               {"offset", "左边距=7"},
                               {"x", "404485.53"},
                               {"y", "598090.754"},
                               {"elevation", "282.18"}}));
    // Keys in the documented order, reals unrounded.
    EXPECT_EQ(r.out.find("{\"found\":true,\"station\":"), 0u) << r.out;
    // Every key must appear, and then two pairs are checked for order. side must precede offset,
    // and elevation must precede text.
    for (const char* key : {"\"station\"", "\"side\"", "\"offset\"", "\"x\"", "\"y\"", "\"elevation\"", "\"text\""})
        EXPECT_NE(r.out.find(key), std::string::npos);
    EXPECT_LT(r.out.find("\"side\""), r.out.find("\"offset\""));
    EXPECT_LT(r.out.find("\"elevation\""), r.out.find("\"text\""));
    EXPECT_NE(j["station"].get<double>(), 120.0);  // the running-sum station as found
}

TEST(CliInverse, NotFoundEmptyTableAndBadNumbers) {
    CliRun off = RunCli("inverse " + BehindTheSampleStart());
    EXPECT_EQ(off.status, 0);
    // The whole first output line is compared, so a miss carries only found and text.
    EXPECT_EQ(off.out.substr(0, off.out.find('\n')), "{\"found\":false,\"text\":\"点不在线路范围内\"}");

    TableFiles files;
    setout::TextGrid empty = setout::SampleAlignment();
    setout::ClearTable(empty);
    CliRun e = RunCli("inverse --x 1 --y 2 --alignment " + files.Save(empty, "空.txt"));
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.json(), (json{{"error", "线路要素表数据缺失，请补充完整"}}));
    // The numbers are read before the table is looked at.
    CliRun both = RunCli("inverse --x abc --y 2 --alignment " + files.Save(empty, "空2.txt"));
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.json(), (json{{"error", "'abc' 不是有效的数值"}}));

    // One non-ASCII digit makes the number invalid, and the message quotes the argument exactly as
    // given.
    CliRun badY = RunCli("inverse --x 404491.729 --y 5980八7.503");
    EXPECT_EQ(badY.status, 1);
    EXPECT_EQ(badY.json(), (json{{"error", "'5980八7.503' 不是有效的数值"}}));

    // A bad cell of the table: the conversion error's own text.
    setout::TextGrid bad = setout::SampleAlignment();
    // setCell takes column then row, so column 8 of data row 3 gets the letter o where a zero
    // would be.
    bad.setCell(8, 3, "26o");
    CliRun cell = RunCli("inverse --x 404491.729 --y 598087.503 --alignment " + files.Save(bad, "坏.txt"));
    EXPECT_EQ(cell.status, 1);
    EXPECT_EQ(cell.json(), (json{{"error", "'26o' 不是有效的数值"}}));

    // With --y missing, the command must fail.
    EXPECT_NE(RunCli("inverse --x 1").status, 0);
}

TEST(CliInverse, TablesFromFiles) {
    TableFiles files;
    // One straight north from the origin, on a flat profile at 100.
    setout::TextGrid road(9, 2);
    road.setRow(0, setout::SampleAlignment().row(0));
    // Columns 1 and 2 here are 0 and 100, and a point at x = 101 later falls outside this 100 m
    // straight.
    road.setRow(1, {"直线", "0", "100", "0", "0", "0", "无", "0", "0"});
    setout::TextGrid flat(6, 2);
    flat.setRow(1, {"平", "0", "0", "0", "0", "100"});
    std::string tables = " --alignment " + files.Save(road, "路.txt") + " --profile " + files.Save(flat, "平.ini");
    // Going along +x, y = −2.5 is reported as left and y = 2.5 as right. The flat profile gives
    // the elevation 100.
    json left = RunCli("inverse --x 40 --y -2.5" + tables).json();
    EXPECT_EQ(left["side"], "left");
    EXPECT_EQ(left["text"]["offset"], "左边距=2.5");
    EXPECT_EQ(left["text"]["station"], "40");
    EXPECT_EQ(left["text"]["elevation"], "100");
    json right = RunCli("inverse --x 40 --y 2.5" + tables).json();
    EXPECT_EQ(right["side"], "right");
    EXPECT_EQ(right["text"]["offset"], "右边距=2.5");
    EXPECT_EQ(RunCli("inverse --x 101 --y 1" + tables).json(), (json{{"found", false}, {"text", "点不在线路范围内"}}));
}

// xn is za − z0 = 286.753 − 282.180 = 4.573. yn is the horizontal distance √(6.199² + 3.252²) ≈
// 7.0, positive for --side right and negative for left.
TEST(CliSection, InitialValuesOfTheManualWindow) {
    const std::string args =
        "section --x0 404485.530 --y0 598090.754 --z0 282.180 --xa 404479.331 --ya 598094.006 --za 286.753";
    CliRun r = RunCli(args + " --side right");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json(), (json{{"xn", 4.573}, {"yn", 7.0}}));
    EXPECT_EQ(r.out.find("{\"xn\":"), 0u);
    EXPECT_EQ(RunCli(args + " --side left").json(), (json{{"xn", 4.573}, {"yn", -7.0}}));

    // An empty --z0 is a data error with status 1, while a bad or missing --side fails at argument
    // level.
    CliRun bad = RunCli(
        "section --x0 404485.530 --y0 598090.754 --z0 '' --xa 404479.331 --ya 598094.006 --za "
        "286.753 --side right");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.json(), (json{{"error", "数据输入错误"}}));
    EXPECT_NE(RunCli(args + " --side middle").status, 0);
    EXPECT_NE(RunCli(args).status, 0);
}

TEST(CliTunnel, SamplePointOfTheWindow) {
    CliRun r = RunCli("tunnel --x 404481.28 --y 598092.984 --z 289.575");
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    // The section station is not a round value, so it is read from the output and put back into
    // the expected JSON. The raw-order check stops just before it.
    double s2 = j["section"]["station"].get<double>();
    EXPECT_NEAR(s2, 15.507, 0.0005);
    // The base point is the inverse sample's point at station 120, and the measured point lies 4.8
    // to its right.
    EXPECT_EQ(j, (json{{"result", "欠挖=0.546"},
                       {"kind", "欠挖"},
                       {"amount", 0.546},
                       {"position", "右边距=4.8"},
                       {"station", "120"},
                       {"chainage", "K0+120.000"},
                       {"side", "right"},
                       {"base", {{"x", 404485.53}, {"y", 598090.754}, {"z", 282.18}}},
                       {"section", {{"xn", 7.395}, {"yn", 4.8}, {"station", s2}, {"chainage", "K0+015.507"}}}}));
    const std::string order =
        "{\"result\":\"欠挖=0.546\",\"kind\":\"欠挖\",\"amount\":0.546,\"position\":\"右边距=4.8\","
        "\"station\":\"120\",\"chainage\":\"K0+120.000\",\"side\":\"right\",\"base\":{\"x\":404485.53,"
        "\"y\":598090.754,\"z\":282.18},\"section\":{\"xn\":7.395,\"yn\":4.8,\"station\":";
    EXPECT_EQ(r.out.find(order), 0u) << r.out;
}

// Off the road, the same not-found text fills result, position and station, kind is empty and
// amount is null.
TEST(CliTunnel, OffTheRoadOrTheOutline) {
    CliRun road = RunCli("tunnel " + BehindTheSampleStart() + " --z 280");
    ASSERT_EQ(road.status, 0) << road.out;
    json j = road.json();
    EXPECT_EQ(j["result"], "点不在线路范围内");
    EXPECT_EQ(j["position"], "点不在线路范围内");
    EXPECT_EQ(j["station"], "点不在线路范围内");
    EXPECT_EQ(j["kind"], "");
    EXPECT_TRUE(j["amount"].is_null());

    // Far below the base point at station 120: no normal of the outline.
    json below = RunCli("tunnel --x 404485.53 --y 598090.754 --z 274").json();
    EXPECT_EQ(below["result"], "点不在线路范围内");
    EXPECT_EQ(below["position"], "点不在线路范围内");
    EXPECT_EQ(below["station"], "点不在线路范围内");
    EXPECT_EQ(below["kind"], "");
    // The base point is still reported even when the outline gives no answer.
    EXPECT_EQ(below["base"]["z"], 282.18);
}

TEST(CliTunnel, SectionFileAndFailures) {
    TableFiles files;
    // The sample section from a file gives the sample answer.
    CliRun same = RunCli("tunnel --x 404481.28 --y 598092.984 --z 289.575 --section " +
                         files.Save(setout::SampleSection(), "隧道断面平曲线.log"));
    EXPECT_EQ(same.json()["result"], "欠挖=0.546");

    setout::TextGrid empty = setout::SampleSection();
    setout::ClearTable(empty);
    CliRun e = RunCli("tunnel --x 404481.28 --y 598092.984 --z 289.575 --section " + files.Save(empty, "空.log"));
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.json(), (json{{"error", "线路要素表数据缺失，请补充完整"}}));

    // A bad coordinate gives tunnel's own message, 输入数据错误, unlike inverse, which quotes the bad
    // value.
    CliRun badZ = RunCli("tunnel --x 404481.28 --y 598092.984 --z 2八9");
    EXPECT_EQ(badZ.status, 1);
    EXPECT_EQ(badZ.json(), (json{{"error", "输入数据错误"}}));
    CliRun badX = RunCli("tunnel --x x --y 598092.984 --z 289.575");
    EXPECT_EQ(badX.status, 1);
    EXPECT_EQ(badX.json(), (json{{"error", "输入数据错误"}}));

    CliRun missing =
        RunCli("tunnel --x 1 --y 2 --z 3 --section '" + (fs::temp_directory_path() / "无此文件.log").string() + "'");
    EXPECT_EQ(missing.status, 2);
}
