/*
 * Runs the command-line tool on the sample road through RunCli and checks its JSON answers: a
 * point with offsets, station text in chainage form, failures, and tables loaded from files. Each
 * test builds one argument string, then reads the exit status and parsed JSON from the CliRun it
 * gets back, comparing single fields or whole objects. Bad input values give status 1, and the
 * whole answer is then an object holding only "error". A file that can't be read gives status 2.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "run_cli.h"

using nlohmann::json;

// With no offsets given, the left and right points coincide with the centre, so both sides' text
// fields carry the same coordinates.
TEST(CliPoint, SampleStation120) {
    CliRun r = RunCli("point --station 120");
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    EXPECT_EQ(j["text"], (json{{"left_x", "404485.53"},
                               {"left_y", "598090.754"},
                               {"right_x", "404485.53"},
                               {"right_y", "598090.754"},
                               {"elevation", "282.18"}}));
    EXPECT_EQ(j["azimuth_dms"], "62度19分16.7秒");
    // The text form rounds (x to two decimals, 404485.5303869829 becomes "404485.53"), while the
    // numeric fields keep full precision and are compared with a tolerance.
    EXPECT_NEAR(j["x"].get<double>(), 404485.5303869829, 1e-9);
    EXPECT_NEAR(j["azimuth"].get<double>(), 62.3213086, 1e-7);
    EXPECT_EQ(j["station"], 120.0);
    EXPECT_TRUE(j["left"].is_object() && j["right"].is_object());
    // Keys in the documented order.
    EXPECT_EQ(r.out.find("{\"station\":"), 0u);
}

TEST(CliPoint, NegativeDistancesInBothForms) {
    json a = RunCli("point --station 120 --left -2.5").json();
    // The first run omits --right and --angle; the second gives them as 0 and 90. Equal answers
    // show that omitting them gives the same result. "-2.5" is also accepted both as a separate
    // token and joined with "=".
    json b = RunCli("point --station 120 --left=-2.5 --right 0 --angle 90").json();
    EXPECT_EQ(a, b);
    // -2.5 to the left is 2.5 to the right.
    json c = RunCli("point --station 120 --right 2.5").json();
    EXPECT_EQ(a["left"], c["right"]);
}

TEST(CliPoint, Failures) {
    struct Case {
        const char* args;
        int status;
        const char* error;
    } cases[] = {
        {"point --station 400", 1, "所求里程不在Qelvane范围内"},
        {"point --station 120 --left abc", 1, "数据输入错误或者不完整"},
        {"point --station K0+", 1, "数据输入错误或者不完整"},
        {"point --station K1+2+3", 1, "数据输入错误或者不完整"},
        {"elevation --station K+5", 1, "输入数据错误"},
        {"elevation --station 3o00", 1, "输入数据错误"},
    };
    for (const auto& c : cases) {
        CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // The whole answer must equal a one-key object, so any extra field in an error answer
        // fails the case.
        EXPECT_EQ(r.json(), (json{{"error", c.error}})) << c.args;
    }
    // Only a nonzero status is required here; the exact code and message are left open.
    EXPECT_NE(RunCli("point").status, 0);
    EXPECT_NE(RunCli("nonsense").status, 0);
}

TEST(CliChainage, StationsTakeAndShowChainageText) {
    // Chainage text gives exactly what the plain number gives.
    json plain = RunCli("point --station 120 --left 5").json();
    // K0+120.000 reads as 0 km plus 120 m. The whole JSON, chainage included, must match the plain
    // 120.
    json chainage = RunCli("point --station K0+120.000 --left 5").json();
    EXPECT_EQ(plain, chainage);
    EXPECT_EQ(plain["chainage"], "K0+120.000");
    // Metres are padded to three digits (81.018 becomes K0+081.018), and chainage directly follows
    // station in the output text.
    EXPECT_EQ(RunCli("point --station 81.018").out.find("{\"station\":81.018,\"chainage\":\"K0+081.018\","), 0u);
    // Letters before the K are accepted and dropped from the answer: AK3+030 is station 3030,
    // shown as K3+030.000.
    json e = RunCli("elevation --station AK3+030").json();
    EXPECT_EQ(e["station"], 3030.0);
    EXPECT_EQ(e["chainage"], "K3+030.000");
    EXPECT_NEAR(e["elevation"].get<double>(), 425.655, 1e-9);
    json i = RunCli("inverse --x 404491.729 --y 598087.503").json();
    EXPECT_EQ(i["chainage"], "K0+120.000");
}

TEST(CliFiles, TablesFromFiles) {
    namespace fs = std::filesystem;
    // A per-process folder keeps concurrent runs from writing over each other's tables.
    fs::path dir = fs::temp_directory_path() / ("setout-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    setout::TextGrid alignment = setout::SampleAlignment();
    alignment.setCell(3, 2, "40446六");  // row 2's start X is no number
    setout::SaveGridFile(alignment, (dir / "线路.txt").string());
    setout::TextGrid profile = setout::SampleProfile();
    profile.setCell(1, 1, "5%");
    setout::SaveGridFile(profile, (dir / "竖曲线.ini").string());

    CliRun bad = RunCli("point --station 10 --alignment '" + (dir / "线路.txt").string() + "'");
    // A bad cell in a loaded table gives the same status and message as bad typed input.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.json()["error"], "数据输入错误或者不完整");

    CliRun faulty = RunCli("elevation --station 3000 --profile '" + (dir / "竖曲线.ini").string() + "'");
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.json()["error"], "输入数据错误");
    // The point command goes on with elevation 0, as the window does.
    CliRun zero = RunCli("point --station 120 --profile '" + (dir / "竖曲线.ini").string() + "'");
    EXPECT_EQ(zero.status, 0);
    EXPECT_EQ(zero.json()["text"]["elevation"], "0");

    CliRun missing = RunCli("point --station 120 --alignment '" + (dir / "none.txt").string() + "'");
    // A missing table file is status 2, and the error names the file.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.json()["error"].get<std::string>().find("none.txt"), std::string::npos);
    fs::remove_all(dir);
}
