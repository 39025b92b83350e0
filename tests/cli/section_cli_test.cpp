// surface, sections, slope-stake and report with a cross-section: the
// answers against the section computed here, the list read back by
// openpyxl, and the refusals with their status.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/alignment/alignment.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/sections/cross_section.h"
#include "run_cli.h"

using nlohmann::json;
using namespace setout;

namespace {

class SectionCommands : public testing::Test {
protected:
    WorkDir dir{"sections"};
    TextGrid alignment = SampleAlignment();
    TextGrid profile = SampleProfile();
    CrossSection section{alignment, profile,
                         ReadSectionDesign(SampleTemplate(), SampleSuperelevation(), SampleWidening(), SampleSlopes())};

    // Builds the --x --y --h arguments for the plane point at (station, signed offset) with height
    // h, to six decimals. The slope-stake answers are then checked to 1e-5 against a shot that
    // lies on a known cross line.
    std::string Shot(double station, double offset, double h) {
        auto [x, y] = section.PlanePoint(station, offset);
        char buf[160];
        std::snprintf(buf, sizeof buf, "--x %.6f --y %.6f --h %.6f", x, y, h);
        return buf;
    }
};

}  // namespace

TEST_F(SectionCommands, SurfaceAnswersAsTheSection) {
    // The station is given as chainage text. The answer gives it back both as the number 150.0 and
    // as the formatted chainage "K0+150.000".
    CliRun r = RunCli("surface --station K0+150 --offset -7");
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    const SurfacePoint p = section.Surface(150, -7);
    auto [x, y] = section.PlanePoint(150, -7);
    EXPECT_EQ(j, (json{{"station", 150.0},
                       {"chainage", "K0+150.000"},
                       {"offset", -7.0},
                       {"x", x},
                       {"y", y},
                       {"elevation", p.elevation},
                       {"centre_elevation", p.centreElevation},
                       {"segment", "土路肩"}}));
    // At station 150 the left earth shoulder (offset -7) stands 0.22 m above the centre line,
    // because the curve's superelevation lifts the left side.
    EXPECT_NEAR(p.elevation - p.centreElevation, 0.22, 1e-9);

    // Bad values give status 1 and a JSON "error". A table file that cannot be read gives status
    // 2, and only that status is checked (error is nullptr).
    struct Refusal {
        const char* args;
        int status;
        const char* error;
    } refusals[] = {
        {"surface --station 150 --offset 7.61", 1, "偏距超出路幅"},
        {"surface --station 150 --offset abc", 1, "输入数据错误"},
        {"surface --station 150 --offset 1 --template /nonexistent.txt", 2, nullptr},
    };
    for (const Refusal& f : refusals) {
        CliRun bad = RunCli(f.args);
        EXPECT_EQ(bad.status, f.status) << f.args;
        if (f.error) {
            EXPECT_EQ(bad.json()["error"], f.error) << f.args;
        }
    }
}

TEST_F(SectionCommands, SlopeStakeAnswersAsTheSection) {
    // The left edge height at station 50 is the reference for the shot heights below.
    const double edgeZ = section.Surface(50, -7).elevation;
    CliRun r = RunCli("slope-stake " + Shot(50, -15, edgeZ - 10));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    EXPECT_EQ(j["side"], "left");
    EXPECT_EQ(j["kind"], "fill");
    EXPECT_EQ(j["chainage"], "K0+050.000");
    EXPECT_NEAR(j["offset"].get<double>(), -15, 1e-5);
    EXPECT_EQ(j["edge_offset"], -7.0);
    // Ten metres below the edge: the first 1:1.5 step falls 8 m over 12 m, reaching 19 from the
    // centre. The 2 m berm at -2 % reaches 21 and falls another 0.04. The remaining 1.96 m is
    // taken at 1:1.75, so the catch point is 21 + 1.96 × 1.75 = 24.43 from the centre.
    EXPECT_NEAR(j["catch_offset"].get<double>(), -(21 + 1.96 * 1.75), 1e-5);
    // The move is measured from the shot outward to the catch point: 24.43 - 15 = 9.43.
    EXPECT_NEAR(j["move"].get<double>(), 21 + 1.96 * 1.75 - 15, 1e-5);
    for (const char* key : {"station", "edge_elevation"}) EXPECT_TRUE(j[key].is_number()) << key;

    // At station 50 both edges sit at the same height (-0.155 on either side), so 2 m above the
    // left edge height is above the right edge too, which needs a cut slope.
    EXPECT_EQ(RunCli("slope-stake " + Shot(50, 15, edgeZ + 2)).json()["kind"], "cut");
    // A side without a cut slope, and a shot off the line.
    dir.Write("slopes.txt", Utf8ToGbk("侧别,类型,级,坡率,坡高,平台宽,平台横坡(%)\r\n左,填方,1,1.5,,,\r\n"));
    // The slopes file is written in GBK with CRLF line ends and holds only a left fill step. A
    // shot above the edge on the left therefore has no cut slope to use.
    CliRun noCut = RunCli("slope-stake " + Shot(50, -15, edgeZ + 2) + " --slopes " + dir("slopes.txt"));
    EXPECT_EQ(noCut.status, 1);
    EXPECT_EQ(noCut.json()["error"], "左侧没有挖方边坡");
    // The point (0, 0) lies far from the sample's coordinates, which are near 404000 and 598000.
    EXPECT_EQ(RunCli("slope-stake --x 0 --y 0 --h 1").json()["error"], "点不在线路范围内");
}

TEST_F(SectionCommands, SectionListReadByOpenpyxl) {
    // From 0 to K0+357 at a spacing of 20 there are the stations 0, 20, …, 340 plus the end at
    // 357, which is 18 stations. Each station gets 7 break points, one per row.
    CliRun r = RunCli("sections --start 0 --end K0+357 --spacing 20 --out " + dir("s.xlsx"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json(), (json{{"stations", 18}, {"rows", 18 * 7}, {"file", dir.path("s.xlsx")}}));
    // The skip comes only after the CLI's own answer has been checked, so a machine without
    // openpyxl still tests that part.
    if (RunShell("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null").status != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // Row 2 + 7k + 3 is station 20k's centre line; its elevation is the
    // profile's, to the millimetre.
    CliRun read = RunShell(
        "/usr/bin/python3 -c \"import openpyxl,json,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
        "print(json.dumps([[c.value for c in r] for r in ws.iter_rows()]))\" " +
        dir("s.xlsx"));
    ASSERT_EQ(read.status, 0);
    json rows = json::parse(read.out);
    ASSERT_EQ(rows.size(), 1u + 18 * 7);
    EXPECT_EQ(rows[0], (json{"里程", "桩号", "位置", "偏距", "X", "Y", "设计高程"}));
    // Row 0 is the header. Station 20k starts at row 1 + 7k, and its centre is the fourth point,
    // because points run from the left edge to the right edge. For k = 5 this is station 100.
    const json& centre = rows[1 + 7 * 5 + 3];  // station 100
    EXPECT_EQ(centre[1], "K0+100.000");
    EXPECT_EQ(centre[2], "中线");
    EXPECT_NEAR(centre[6].get<double>(), section.CentreElevation(100), 0.0005);
    // The first point of each block is the left edge, and its position name carries the side.
    EXPECT_EQ(rows[1 + 7 * 5][2], "左土路肩");

    // A zero spacing is refused with status 1, as is a run whose template path names the output
    // file.
    EXPECT_EQ(RunCli("sections --start 0 --end 100 --spacing 0 --out " + dir("z.xlsx")).status, 1);
    EXPECT_EQ(
        RunCli("sections --start 0 --end 100 --spacing 10 --out " + dir("z.xlsx") + " --template " + dir("z.xlsx"))
            .status,
        1);
}

TEST_F(SectionCommands, ReportGainsCutAndFill) {
    // S1 lies 3 cm above the design surface at (150, -5). S2 has the same plane point but no
    // height.
    const double z = section.Surface(150, -5).elevation + 0.03;
    auto [x, y] = section.PlanePoint(150, -5);
    char line[128];
    std::snprintf(line, sizeof line, "S1,%.6f,%.6f,%.6f\nS2,%.6f,%.6f\n", x, y, z, x, y);
    dir.Write("pts.txt", line);
    // The template is saved to a file so that --template has a table to read. The plain run,
    // without it, is the baseline.
    SaveGridFile(SampleTemplate(), dir.path("template.txt"));
    CliRun plain = RunCli("report --points " + dir("pts.txt"));
    CliRun r = RunCli("report --points " + dir("pts.txt") + " --template " + dir("template.txt"));
    ASSERT_EQ(r.status, 0) << r.out;
    const json j = r.json();
    const json& p = j["points"][0];
    EXPECT_NEAR(p["cut_fill"].get<double>(), 0.03, 1e-5);
    // The values are compared exactly, not within a tolerance: cut_fill is the printed z minus the
    // printed design elevation.
    EXPECT_EQ(p["cut_fill"].get<double>(), p["z"].get<double>() - p["design_elevation"].get<double>());
    // Adding the template leaves dz unchanged.
    EXPECT_EQ(p["dz"], plain.json()["points"][0]["dz"]);
    // S2 has no height, so its cut_fill is null, yet its design elevation is still reported.
    EXPECT_TRUE(j["points"][1]["cut_fill"].is_null());
    EXPECT_NEAR(j["points"][1]["design_elevation"].get<double>(), z - 0.03, 1e-5);
    EXPECT_FALSE(plain.json()["points"][0].contains("cut_fill"));
}
