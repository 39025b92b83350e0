// setout-cli landxml-import, landxml-export and jd.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/tools/intersection_table.h"
#include "run_cli.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The one starting row is only a starting size: LoadGridFile fills the grid from the file, and the
// tests below expect rowCount() of 2, 3 or 6 afterwards.
setout::TextGrid Load(const std::string& path, int cols) {
    setout::TextGrid g(cols, 1);
    setout::LoadGridFile(g, path);
    return g;
}

// Two alignments, so an import must be given --name. The first uses US survey feet, where 393.7 ft
// is exactly 120 m and a radius of 656.1666666667 ft is 200 m. Its profile climbs 300→330 over
// 1000 ft (+3%) and then falls to 320 over 1000 ft (−1%), with a 200 ft parabola at the middle
// vertex. The second alignment is a bare line with no Profile.
const char* const kTwoAlignments = R"(<?xml version="1.0"?>
<LandXML version="1.2"><Units><Imperial linearUnit="USSurveyFoot" directionUnit="radians"/></Units><Alignments>
<Alignment name="主线"><CoordGeom>
  <Line name="L1"><Start>0 0</Start><End>393.7 0</End></Line>
  <Curve rot="cw" radius="656.1666666667" length="100"><Start>393.7 0</Start><Center>393.7 656.1666666667</Center></Curve>
</CoordGeom>
<Profile><ProfAlign name="设计"><PVI>0 300</PVI><ParaCurve length="200">1000 330</ParaCurve><PVI>2000 320</PVI></ProfAlign></Profile>
</Alignment>
<Alignment name="匝道A"><CoordGeom><Line><Start>0 0</Start><End>10 10</End></Line></CoordGeom></Alignment>
</Alignments></LandXML>
)";

}  // namespace

TEST(CliLandXml, ImportWritesTablesAsTheWindowsSaveThem) {
    WorkDir dir{"exchange"};
    dir.Write("两条.xml", kTwoAlignments);
    CliRun r = RunCli("landxml-import --file " + dir("两条.xml") + " --name 主线 --out-alignment " + dir("平.csv") +
                      " --out-profile " + dir("竖.ini"));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    // Comparing parsed JSON ignores key order, so this find() == 0 on the raw text fixes both the
    // order of the keys and the first values.
    EXPECT_EQ(r.out.find("{\"alignment\":\"主线\",\"elements\":2,\"pvis\":1,\"warnings\":["), 0u) << r.out;
    // US survey feet and radians become metres and degrees.
    EXPECT_EQ(j["warnings"], json::array());
    // cell() takes column then row, so cell(6, 2) and cell(7, 2) are the curve row's columns 6 and
    // 7. "cw" becomes 右 there, and the radius becomes 200 m.
    setout::TextGrid a = Load(dir.path("平.csv"), 9);
    ASSERT_EQ(a.rowCount(), 3);
    EXPECT_EQ(a.row(0), setout::SampleAlignment().row(0));
    EXPECT_EQ(a.row(1), (std::vector<std::string>{"L1", "0", "120", "0", "0", "0", "无", "0", "0"}));
    EXPECT_EQ(a.cell(6, 2), "右");
    EXPECT_EQ(a.cell(7, 2), "200");
    setout::TextGrid p = Load(dir.path("竖.ini"), 6);
    // Only the vertex with the ParaCurve becomes a data row, matching "pvis":1. The numbers trace
    // as: grades 3 and −1 percent; radius 200/(0.03+0.01) = 5000 ft = 1524.003048 m; station 1000
    // ft = 304.80061 m; elevation 330 ft = 100.584201 m.
    ASSERT_EQ(p.rowCount(), 2);
    EXPECT_EQ(p.row(1), (std::vector<std::string>{"竖曲线要素1", "3", "-1", "1524.003048", "304.80061", "100.584201"}));

    // Without --name, a file holding two alignments fails with status 1. The message lists both
    // names in file order, and the output table is not created.
    CliRun both = RunCli("landxml-import --file " + dir("两条.xml") + " --out-alignment " + dir("x.csv"));
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.json()["error"],
              "无法读取文件“" + dir.path("两条.xml") + "”：文件中有2条路线，请指定名称：“主线”、“匝道A”");
    EXPECT_FALSE(fs::exists(dir.path("x.csv")));

    // The ramp has no Profile, so no vertex is imported and one warning is reported. The run still
    // succeeds.
    CliRun ramp = RunCli("landxml-import --file " + dir("两条.xml") + " --name 匝道A --out-alignment " + dir("x.csv") +
                         " --out-profile " + dir("xp.csv"));
    ASSERT_EQ(ramp.status, 0) << ramp.out;
    EXPECT_EQ(ramp.json()["pvis"], 0);
    EXPECT_EQ(ramp.json()["warnings"].size(), 1u);
}

TEST(CliLandXml, ImportFailures) {
    WorkDir dir{"exchange"};
    dir.Write("坏.xml", "<LandXML><Alignments>");
    dir.Write("好.xml", kTwoAlignments);
    dir.Write("弧度.xml", R"(<LandXML><Alignments><Alignment name="R"><CoordGeom>
        <Line dir="1.5707963268"><Start>0 0</Start><End>0 100</End></Line>
        <Spiral name="S1" rot="cw" radiusStart="INF" radiusEnd="100" length="30" dirStart="1.5707963268"><Start>0 100</Start></Spiral>
        <Line><Start>-1.5 129.97</Start><End>-20 160</End></Line>
        </CoordGeom></Alignment></Alignments></LandXML>)");
    struct Case {
        std::string args;
        int status;
        std::string error;  // the start of the message
    } cases[] = {
        {"--file " + dir("无.xml") + " --out-alignment " + dir("a.csv"), 2, "无法打开文件"},
        {"--file " + dir("坏.xml") + " --out-alignment " + dir("a.csv"), 1,
         "无法读取文件“" + dir.path("坏.xml") + "”：LandXML文件格式错误（第1行第21列）"},
        {"--file " + dir("好.xml") + " --name 主线 --out-alignment " + dir("无此目录/a.csv"), 2, ""},
        // Radians with no Units: the spiral's dirStart, read as degrees, is
        // its only tangent, and its end misses the next Start.
        {"--file " + dir("弧度.xml") + " --out-alignment " + dir("a.csv"), 1,
         "无法读取文件“" + dir.path("弧度.xml") +
             "”：第2个几何元素（Spiral “S1”）的终点与第3个几何元素（Line）的起点相差"},
    };
    // Each case checks the status and that the error begins with the expected text. An empty
    // expected text matches at position 0 for any message, so the unwritable-directory case checks
    // only its status 2.
    for (const auto& c : cases) {
        CliRun r = RunCli("landxml-import " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.json()["error"].get<std::string>().find(c.error), 0u) << r.out;
    }
    EXPECT_NE(RunCli("landxml-import --file " + dir("好.xml")).status, 0);  // --out-alignment is required
}

// A profile that cannot be read writes no vertical-curve table (a table
// already there stays); the alignment is written all the same.
TEST(CliLandXml, RefusedProfileLeavesTheTableFileAlone) {
    WorkDir dir{"exchange"};
    dir.Write("重复.xml", R"(<LandXML><Units><Metric/></Units><Alignments><Alignment name="A"><CoordGeom>
        <Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom>
        <Profile><ProfAlign><PVI>0 100</PVI><PVI>50 101</PVI><PVI>50 102</PVI><PVI>100 100</PVI></ProfAlign></Profile>
        </Alignment></Alignments></LandXML>)");
    // The table file exists before the import, and its bytes are kept so that the last check can
    // prove the refused profile left it untouched.
    setout::SaveGridFile(setout::SampleProfile(), dir.path("竖.ini"));
    const std::string typed = setout::ReadFileBytes(dir.path("竖.ini"));
    CliRun r = RunCli("landxml-import --file " + dir("重复.xml") + " --out-alignment " + dir("平.csv") +
                      " --out-profile " + dir("竖.ini"));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    EXPECT_EQ(j["elements"], 1);
    EXPECT_EQ(j["pvis"], 0);
    // The two PVIs at station 50 with elevations 101 and 102 make the whole profile refused, so
    // pvis is 0. The status stays 0 and the alignment is still written.
    EXPECT_EQ(j["warnings"],
              (json{"纵断面未导入：纵断面第3个元素（PVI）：与前一变坡点里程相同（50）而高程不同（101与102）",
                    "竖曲线表文件未写入：" + dir.path("竖.ini")}));
    EXPECT_TRUE(fs::exists(dir.path("平.csv")));
    EXPECT_EQ(setout::ReadFileBytes(dir.path("竖.ini")), typed);
}

TEST(CliLandXml, ExportThenImportGivesTheTablesBack) {
    WorkDir dir{"exchange"};
    setout::SaveGridFile(setout::SampleAlignment(), dir.path("平曲线参数.txt"));
    setout::SaveGridFile(setout::SampleProfile(), dir.path("竖曲线参数.ini"));
    CliRun r = RunCli("landxml-export --alignment " + dir("平曲线参数.txt") + " --profile " + dir("竖曲线参数.ini") +
                      " --out " + dir("路线.xml"));
    ASSERT_EQ(r.status, 0) << r.out;
    // The sample alignment exports as 5 geometry elements.
    EXPECT_EQ(r.json(), (json{{"file", dir.path("路线.xml")}, {"elements", 5}}));
    // No --name was given to the export, yet the import finds the alignment under the name 平曲线参数,
    // the stem of the exported table file.
    CliRun back = RunCli("landxml-import --file " + dir("路线.xml") + " --name 平曲线参数 --out-alignment " +
                         dir("a.csv") + " --out-profile " + dir("p.csv"));
    ASSERT_EQ(back.status, 0) << back.out;
    EXPECT_EQ(back.json()["elements"], 5);
    EXPECT_EQ(back.json()["pvis"], 3);
    setout::TextGrid a = Load(dir.path("a.csv"), 9);
    // Only row 5 is compared against the sample after the round trip.
    EXPECT_EQ(a.row(5), setout::SampleAlignment().row(5));

    // Column 1 of row 2 gets a non-numeric value. The export fails with status 1, names the table
    // row in its message and writes no XML.
    setout::TextGrid bad = setout::SampleAlignment();
    bad.setCell(1, 2, "八十");
    setout::SaveGridFile(bad, dir.path("坏.txt"));
    CliRun b = RunCli("landxml-export --alignment " + dir("坏.txt") + " --name X --out " + dir("坏.xml"));
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.json()["error"].get<std::string>().find("线元表第2行"), 0u) << b.out;
    EXPECT_FALSE(fs::exists(dir.path("坏.xml")));
    // A missing input table and an output in a missing folder both give status 2.
    EXPECT_EQ(RunCli("landxml-export --alignment " + dir("无.txt") + " --out " + dir("x.xml")).status, 2);
    EXPECT_EQ(RunCli("landxml-export --alignment " + dir("平曲线参数.txt") + " --out " + dir("无/x.xml")).status, 2);
}

TEST(CliJd, ConvertsTheTableAndListsTheMainPoints) {
    WorkDir dir{"exchange"};
    // The three rows are the start point with chainage K1+000, one intersection point JD1 and the
    // end point. The K1+000 start makes the first station 1000, as cell(1, 1) of the written table
    // shows.
    setout::TextGrid jd = setout::EmptyIntersectionTable(3);
    jd.setRow(1, {"BP", "0", "0", "", "", "", "K1+000"});
    jd.setRow(2, {"JD1", "500", "0", "300", "60", "80", ""});
    jd.setRow(3, {"EP", "800", "400", "", "", "", ""});
    setout::SaveGridFile(jd, dir.path("交点.csv"));
    CliRun r = RunCli("jd --file " + dir("交点.csv") + " --out-alignment " + dir("线元.csv"));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    EXPECT_EQ(j["elements"], 5);
    ASSERT_EQ(j["main_points"].size(), 5u);
    json zh = j["main_points"][0];
    EXPECT_EQ(r.out.find("{\"elements\":5,\"main_points\":[{\"jd\":\"JD1\",\"name\":\"ZH\",\"station\":"), 0u) << r.out;
    // ZH lies on the first straight, from (0,0) toward (500,0), where y stays 0. With the stations
    // counted from 1000, x equals station − 1000.
    EXPECT_NEAR(zh["x"].get<double>(), zh["station"].get<double>() - 1000, 1e-9);  // on the first straight
    EXPECT_EQ(zh["y"], 0.0);
    EXPECT_EQ(j["main_points"][4]["name"], "HZ");
    EXPECT_EQ(j["main_points"][2]["chainage"].get<std::string>().substr(0, 3), "K1+");
    setout::TextGrid a = Load(dir.path("线元.csv"), 9);
    // There are six rows: the header plus the 5 elements reported in the JSON.
    EXPECT_EQ(a.rowCount(), 6);
    EXPECT_EQ(a.cell(1, 1), "1000");
    EXPECT_EQ(j["warnings"], json::array());

    // A blank row inside the table is skipped and told, not the table's end.
    setout::TextGrid gap = setout::EmptyIntersectionTable(4);
    for (int row : {1, 2}) gap.setRow(row, jd.row(row));
    gap.setRow(4, jd.row(3));
    setout::SaveGridFile(gap, dir.path("空行.csv"));
    CliRun skipped = RunCli("jd --file " + dir("空行.csv") + " --out-alignment " + dir("空行线元.csv"));
    ASSERT_EQ(skipped.status, 0) << skipped.out;
    EXPECT_EQ(skipped.json()["main_points"], j["main_points"]);
    EXPECT_EQ(skipped.json()["warnings"], json::array({"第3行为空行，已跳过"}));

    // The same intersection point gets 600 and 800 instead of 60 and 80 against the radius 300.
    // The error begins with the point's name, and no alignment file is written.
    jd.setRow(2, {"JD1", "500", "0", "300", "600", "800", ""});
    setout::SaveGridFile(jd, dir.path("坏.csv"));
    CliRun bad = RunCli("jd --file " + dir("坏.csv") + " --out-alignment " + dir("坏线元.csv"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.json()["error"].get<std::string>().find("JD1："), 0u) << bad.out;
    EXPECT_FALSE(fs::exists(dir.path("坏线元.csv")));
    EXPECT_EQ(RunCli("jd --file " + dir("无.csv") + " --out-alignment " + dir("x.csv")).status, 2);
}
