/*
 * Tests the grid text format: how SplitGridLine and JoinGridLine split and quote one line, how
 * SaveGridFile writes a TextGrid as GBK with CRLF line ends, and how LoadGridFile reshapes a grid
 * from a file's lines. The failure tests check that a load which throws FileError leaves the grid
 * unchanged, and that a save which throws leaves the earlier file's bytes and no extra files. Each
 * fixture test works in the TempDir through its Path, Bytes, WriteBytes and dir_ members.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "support/temp_dir.h"

using namespace setout;
namespace fs = std::filesystem;

namespace {

using test::TempDir;

using GridFile = TempDir;

// Returns a whole row so that a test compares a loaded row against an expected row in one
// assertion.
std::vector<std::string> Cells(const TextGrid& g, int row) { return g.row(row); }

}  // namespace

// A blank outside quotes separates fields just as a comma does, so "a b" gives two fields. An
// empty line gives no fields, while ",," gives three empty ones.
TEST(SplitGridLine, FieldRules) {
    using V = std::vector<std::string>;
    struct Case {
        const char* line;
        V fields;
    } cases[] = {
        {"a b,,c", {"a", "b", "", "c"}},
        {"1示例直线,0,81.018", {"1示例直线", "0", "81.018"}},
        {"a,", {"a", ""}},
        {"a, ,b", {"a", "", "b"}},  // the blank after a comma is skipped
        {"  a  ,  b  ", {"a", "b"}},
        {"\"x, \"\"y\"\"\",z", {"x, \"y\"", "z"}},
        {"\"ab\"cd", {"ab", "cd"}},  // text after a closing quote starts a field
        {"\"open", {"open"}},        // an unclosed quote runs to the end
        {",,", {"", "", ""}},
        {"", {}},
    };
    // The input line is streamed with a failure so that the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(SplitGridLine(c.line), c.fields) << c.line;
}

TEST(JoinGridLine, QuotesOnlyWhereNeeded) {
    // Fields holding a blank, a tab, a comma or a quote are quoted, with inner quotes doubled; an
    // empty field stays bare. Quoting "a b" keeps SplitGridLine from cutting it in two.
    EXPECT_EQ(JoinGridLine({"1示例直线", "0", "", "a b", "x,\"y\"", " ", "\t"}),
              "1示例直线,0,,\"a b\",\"x,\"\"y\"\"\",\" \",\"\t\"");
}

TEST_F(GridFile, SampleSavesAsGbkWithCrLfAndLoadsBack) {
    TextGrid sample = SampleAlignment();
    SaveGridFile(sample, Path("平曲线参数.txt"));
    std::string text = GbkToUtf8(Bytes(Path("平曲线参数.txt")));
    // Cuts the text just after its second CRLF, which leaves the header row and the first data
    // row. The header cells start with blanks, so each of them is quoted.
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "\"   曲线说明\",\"   起点桩号\",\"   终点桩号\",\"       起点X\",\"       起点Y\",\"   切线角(度)\","
              "\"     转向\",\"  起点半径\",\"  终点半径\"\r\n"
              "1示例直线,0,81.018,404424.426,597987.49,59.029611,无,0,0\r\n");
    // The last row also ends in CRLF.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_NE(Bytes(Path("平曲线参数.txt")).find("\xca\xbe\xc0\xfd"), std::string::npos);  // "示例" in GBK

    // The grid starts with 9 columns and 2 rows, yet after loading it equals the sample, so the
    // file sets the row count.
    TextGrid loaded(9, 2);
    LoadGridFile(loaded, Path("平曲线参数.txt"));
    EXPECT_EQ(loaded, sample);
}

TEST_F(GridFile, EmptyRowsComeBackAsSingleSpaces) {
    TextGrid profile = SampleProfile();
    SaveGridFile(profile, Path("p.ini"));
    std::string text = GbkToUtf8(Bytes(Path("p.ini")));
    EXPECT_NE(text.find("\r\n竖曲线要素1,5,-4,2000,3030,427.68\r\n"), std::string::npos);
    // The last 23 characters are three empty six-column rows, each written as five commas: 2 + 3 ×
    // (5 + 2) = 23.
    EXPECT_EQ(text.substr(text.size() - 23), "\r\n,,,,,\r\n,,,,,\r\n,,,,,\r\n");
    TextGrid loaded(6, 1);
    LoadGridFile(loaded, Path("p.ini"));
    // Seven lines in the file give seven rows, including the empty rows at the end.
    ASSERT_EQ(loaded.rowCount(), 7);
    EXPECT_EQ(Cells(loaded, 1), Cells(profile, 1));
    // An empty field read between two commas comes back as a single blank, not as an empty string.
    EXPECT_EQ(Cells(loaded, 4), std::vector<std::string>(6, " "));
}

TEST_F(GridFile, LoadShapesTheGridByLines) {
    // Mixed line ends, more fields than columns, fewer fields than columns.
    WriteBytes(Path("t.csv"), Utf8ToGbk("h1,h2,h3\ra b,,c\r\n1,2,3,4,5,6,7,8,9,10,11\n"));
    // 9 columns and 6 rows, with a stale cell in row 1, to show that loading clears old cells and
    // sets the row count.
    TextGrid g(9, 6);
    g.setCell(5, 1, "old");
    LoadGridFile(g, Path("t.csv"));
    // A lone CR, CRLF and LF each end one line, so three lines give three rows.
    ASSERT_EQ(g.rowCount(), 3);
    // An empty field between commas becomes " ". Columns the line never reaches become "".
    EXPECT_EQ(Cells(g, 1), (std::vector<std::string>{"a", "b", " ", "c", "", "", "", "", ""}));
    // Fields past the grid's 9 columns are dropped.
    EXPECT_EQ(Cells(g, 2), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(GridFile, AnEmptyFileLeavesOneEmptyRow) {
    WriteBytes(Path("e.txt"), "");
    TextGrid g = SampleAlignment();
    LoadGridFile(g, Path("e.txt"));
    EXPECT_EQ(g.rowCount(), 1);
    // The grid keeps its 9 columns and gets one row of empty strings.
    EXPECT_EQ(Cells(g, 0), std::vector<std::string>(9));
}

TEST_F(GridFile, SpecialCellsRoundTrip) {
    TextGrid g(3, 2);
    g.setRow(0, {"甲", "乙", "丙"});
    // A comma, quotes, a blank inside a cell and a lone tab all have to survive the quoting.
    g.setRow(1, {"逗号,和\"引号\"", "a b", "\t"});
    SaveGridFile(g, Path("s.csv"));
    TextGrid back(3, 1);
    LoadGridFile(back, Path("s.csv"));
    EXPECT_EQ(back, g);
}

TEST_F(GridFile, FailedLoadLeavesTheGridAlone) {
    TextGrid g = SampleAlignment();
    EXPECT_THROW(LoadGridFile(g, Path("missing.txt")), FileError);
    WriteBytes(Path("bad.txt"), "\x81\x20\xff\xff");  // not GBK
    EXPECT_THROW(LoadGridFile(g, Path("bad.txt")), FileError);
    // Neither failed load changed the grid.
    EXPECT_EQ(g, SampleAlignment());
}

TEST_F(GridFile, FailedSaveKeepsTheOldFile) {
    const std::string path = Path("keep.txt");
    SaveGridFile(SampleAlignment(), path);
    const std::string before = Bytes(path);

    TextGrid unencodable(2, 2);
    unencodable.setCell(0, 1, "😀");  // no GBK form
    EXPECT_THROW(SaveGridFile(unencodable, path), FileError);
    // The emoji has no GBK form, so the save fails and the earlier file keeps its bytes.
    EXPECT_EQ(Bytes(path), before);

    if (::geteuid() != 0) {  // root writes into read-only folders anyway
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(SaveGridFile(TextGrid(9, 2), path), FileError);
        fs::permissions(dir_, fs::perms::owner_all);
        EXPECT_EQ(Bytes(path), before);
    }
    // A missing folder also raises FileError rather than creating it.
    EXPECT_THROW(SaveGridFile(TextGrid(9, 2), Path("no-such-folder/x.txt")), FileError);
    // No temporary files are left behind.
    int files = 0;
    // Only keep.txt is left, so none of the three failed saves left another file in the folder.
    for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(GridFile, WriteFailureHalfwayKeepsTheOldFile) {
    // A file-size limit makes the write fail part of the way through, as a
    // full disk would.
    const std::string path = Path("big.txt");
    SaveGridFile(SampleAlignment(), path);
    const std::string before = Bytes(path);
    // 2000 rows of long text are far larger than the 4096-byte limit set below.
    TextGrid big(9, 2000);
    for (int r = 0; r < big.rowCount(); ++r) big.setRow(r, {"一行很长的说明文字", "12345.678"});

    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, writing past the size limit makes the write fail with an error instead
    // of ending the test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(SaveGridFile(big, path), FileError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the handler are put back before the checks, so no later code runs under the
    // small limit.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(Bytes(path), before);
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    // The half-written data left no file behind.
    EXPECT_EQ(files, 1);
}
