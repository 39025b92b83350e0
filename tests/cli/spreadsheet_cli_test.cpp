// setout-cli batch and elevations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "run_cli.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Wraps a "cli-sheet" WorkDir so that dir / "name" gives the plain, unquoted path. The callers add
// the single quotes themselves, so file names must not contain a quote.
class OutDir {
public:
    std::string operator/(const std::string& name) const { return dir_.path(name); }

private:
    WorkDir dir_{"sheet"};
};

// Reads the file through setout::ReadTextFile and splits it into lines. It drops the CR of each
// CRLF line end so that lines compare equal to plain literals.
std::vector<std::string> Lines(const std::string& gbkFile) {
    std::vector<std::string> lines;
    std::stringstream text(setout::ReadTextFile(gbkFile));
    std::string line;
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Returns the raw bytes of a file, so a file can be compared before and after a refused run.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(CliBatch, WritesTheListToTheNamedFile) {
    OutDir dir;
    // At a spacing of 10 the stations run 0, 10, …, 350, which is 36 rows, since the sample
    // alignment ends at 357.14. With the heading that makes 37 lines.
    CliRun r = RunCli("batch --spacing 10 --left 5 --out '" + dir / "批量.csv" + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json(), (json{{"rows", 36}, {"out", dir / "批量.csv"}}));
    // The "rows" key must come first in the printed JSON, not merely be present in it.
    EXPECT_EQ(r.out.find("{\"rows\":"), 0u);
    std::vector<std::string> lines = Lines(dir / "批量.csv");
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0],
              "里程,5m左边桩X坐标,5m左边桩Y坐标,0m右边桩X坐标,0m右边桩Y坐标,线切角(度),线切角(度分秒),里程,高程,"
              "简化里程示例");
    // The last cell of each row is a spreadsheet formula that builds chainage text from column A.
    // It is written CSV-style, so each inner quote is doubled.
    EXPECT_EQ(lines[1].substr(lines[1].rfind(",\"=") + 1),
              R"x("=""K""&TEXT(INT(A2/1000),""@"")&""+""&TEXT(A2-INT(A2/1000)*1000,""@"")")x");
    EXPECT_EQ(lines[36].substr(0, 4), "350,");

    // The .xlsx output is a zip archive, so the file's first two bytes are "PK".
    CliRun whole = RunCli("batch --whole --spacing 3 --out '" + dir / "整桩.xlsx" + "'");
    ASSERT_EQ(whole.status, 0) << whole.out;
    EXPECT_EQ(whole.json()["rows"], 358);
    std::ifstream xlsx(dir / "整桩.xlsx", std::ios::binary);
    char magic[2] = {};
    xlsx.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");
}

TEST(CliBatch, Failures) {
    OutDir dir;
    // Keeps only two element rows: "a" runs from 0.2 to 0.7 and "b" from 5 to 50. A --whole list
    // over this table is expected to be refused.
    setout::TextGrid shortStart = setout::SampleAlignment();
    shortStart.setRowCount(3);
    shortStart.setRow(1, {"a", "0.2", "0.7", "1000", "2000", "90", "无", "0", "0"});
    shortStart.setRow(2, {"b", "5", "50", "1000", "2005", "90", "无", "0", "0"});
    setout::SaveGridFile(shortStart, dir / "short.txt");
    const std::string args[] = {
        "batch --spacing 0 --out '" + dir / "zero.csv" + "'",
        "batch --spacing -10 --out '" + dir / "negative.csv" + "'",
        "batch --spacing -10 --out '" + dir / "negative.xlsx" + "'",
        "batch --spacing ten --out '" + dir / "text.csv" + "'",
        "batch --out '" + dir / "nospacing.csv" + "'",
        "batch --spacing 10 --out '" + dir / "list.txt" + "'",
        "batch --whole --alignment '" + dir / "short.txt" + "' --out '" + dir / "whole.csv" + "'",
    };
    // Every bad run gives status 1 and exactly the same one-key error JSON.
    for (const auto& a : args) {
        CliRun r = RunCli(a);
        EXPECT_EQ(r.status, 1) << a;
        EXPECT_EQ(r.json(), (json{{"error", "数据输入错误"}})) << a;
    }
    // No run wrote a station, so none left a file.
    for (const char* name : {"zero.csv", "negative.csv", "negative.xlsx", "whole.csv"})
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    // Without --out only a non-zero status is checked; no JSON is parsed.
    EXPECT_NE(RunCli("batch --spacing 10").status, 0);  // --out is required

    // A good list from before stays exactly as it was.
    ASSERT_EQ(RunCli("batch --spacing 10 --out '" + dir / "good.xlsx" + "'").status, 0);
    // A refused run over an existing good list must leave every byte of that list as it was.
    const std::string before = Bytes(dir / "good.xlsx");
    EXPECT_EQ(RunCli("batch --spacing -10 --out '" + dir / "good.xlsx" + "'").status, 1);
    EXPECT_TRUE(Bytes(dir / "good.xlsx") == before);
}

TEST(CliBatch, AnOutputOverOneOfItsInputsIsRefused) {
    OutDir dir;
    setout::SaveGridFile(setout::SampleAlignment(), dir / "table.txt");
    setout::SaveGridFile(setout::SampleProfile(), dir / "profile.csv");
    // The link points at the alignment table, so writing "link.csv" would overwrite an input. This
    // shows that matching the path text alone would not be enough.
    fs::create_symlink(dir / "table.txt", dir / "link.csv");
    const std::string table = Bytes(dir / "table.txt");
    const std::string profile = Bytes(dir / "profile.csv");
    const std::string inputs = " --alignment '" + dir / "table.txt" + "' --profile '" + dir / "profile.csv" + "'";
    for (const std::string& out :
         {dir / "profile.csv", dir / "link.csv",
          dir / "../" + fs::path(dir / "").parent_path().filename().string() + "/./profile.csv"}) {
        CliRun r = RunCli("batch --spacing 10" + inputs + " --out '" + out + "'");
        EXPECT_EQ(r.status, 1) << out;
        EXPECT_NE(r.json()["error"].get<std::string>().find("输出文件不能是输入文件"), std::string::npos) << r.out;
    }
    // The elevations command likewise refuses an output that is its own profile.
    CliRun e = RunCli("elevations --start 3000 --end 3030 --step 10 --profile '" + dir / "profile.csv" + "' --out '" +
                      dir / "profile.csv" + "'");
    EXPECT_EQ(e.status, 1);
    // Neither input has changed after the refused runs.
    EXPECT_TRUE(Bytes(dir / "table.txt") == table);
    EXPECT_TRUE(Bytes(dir / "profile.csv") == profile);
}

TEST(CliBatch, ACellThatCannotBeWrittenFailsAfterTheRest) {
    // A left distance of many leading zeros is the number 5, and its heading
    // is longer than a cell holds.
    OutDir dir;
    // 33000 zeros followed by 5 parse as the number 5. The column heading is built from the text
    // as typed, so it is far too long for one cell.
    const std::string left = std::string(33000, '0') + "5";
    CliRun r = RunCli("batch --spacing 10 --left " + left + " --out '" + dir / "long.csv" + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.json()["error"], "错误--写入Excel数据出错：第1行第2列：单元格文本过长");
    // The other cells are still written: status is 1, yet rows reports all 36, and the error names
    // the first bad cell (row 1, column 2).
    EXPECT_EQ(r.json()["rows"], 36);
    std::vector<std::string> lines = Lines(dir / "long.csv");
    ASSERT_EQ(lines.size(), 37u);
    // The 8 bytes are the two-character heading "里程" (six UTF-8 bytes) followed by two commas, so
    // B1 and C1 are empty.
    EXPECT_EQ(lines[0].substr(0, 8), "里程,,");  // B1 and C1 dropped
}

TEST(CliElevations, ListAndFailures) {
    OutDir dir;
    // A negative step lists stations downward: 3030, 3020, 3010 and 3000, which is 4 rows.
    CliRun r = RunCli("elevations --start 3030 --end 3000 --step -10 --out '" + dir / "e.csv" + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json(), (json{{"rows", 4}, {"out", dir / "e.csv"}}));
    EXPECT_EQ(Lines(dir / "e.csv"),
              (std::vector<std::string>{"里程,高程", "3030,425.655", "3020,425.58", "3010,425.455", "3000,425.28"}));

    // Chainage text in the station fields lists the same stations.
    CliRun k = RunCli("elevations --start K3+030 --end YK3+000 --step -10 --out '" + dir / "k.csv" + "'");
    // The YK prefix is read the same as K.
    ASSERT_EQ(k.status, 0) << k.out;
    EXPECT_EQ(Lines(dir / "k.csv"), Lines(dir / "e.csv"));

    // Refused here: a chainage with no metres, a zero step, a step pointing away from the end, and
    // a start that is not a number.
    for (std::string args : {"--start K3+ --end 3030 --step 10", "--start 3000 --end 3030 --step 0",
                             "--start 3030 --end 3000 --step 10", "--start x --end 3030 --step 10"}) {
        CliRun bad = RunCli("elevations " + args + " --out '" + dir / "bad.xlsx" + "'");
        EXPECT_EQ(bad.status, 1) << args;
        EXPECT_EQ(bad.json(), (json{{"error", "输入数据错误"}})) << args;
    }
}
