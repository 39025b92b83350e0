// The spreadsheet operations and the files behind them.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cell_spool.h"
#include "gbk.h"
#include "messages.h"
#include "myExcel.h"
#include "recording_workbook.h"
#include "temp_dir.h"
#include "workbook_files.h"

using namespace setout;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(TypeCell, TextsBecomeWhatTheyWouldAsTyped) {
    struct Case {
        const char* text;
        CellKind kind;
        double number;
    } cases[] = {
        {"404424.426", CellKind::Number, 404424.426},
        {" -2.5e3 ", CellKind::Number, -2500},
        {"0", CellKind::Number, 0},
        {"=A2*2", CellKind::Formula, 0},
        {"59°1′46.6″", CellKind::Text, 0},  // begins like a number
        {"5m左边桩X坐标", CellKind::Text, 0},
        {"K0+120", CellKind::Text, 0},
        {" ", CellKind::Text, 0},  // a loaded empty field stays a cell of its own
        {"", CellKind::Empty, 0},
    };
    for (const auto& c : cases) {
        TypedCell t = TypeCell(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.number, c.number) << c.text;
    }
}

TEST(Spreadsheet, AFailedCellIsReportedOnceAndTheCommandGoesOn) {
    RecordingSpreadsheet rec;
    rec.sheet.WriteCell(1, 1, "before any workbook");
    EXPECT_EQ(rec.messages, std::vector<std::string>{msg::kWriteCellFailed});
    rec.messages.clear();

    rec.recording->failingCells = {{2, 1}, {3, 1}};
    rec.sheet.AttachSpreadsheet();
    for (int row = 1; row <= 4; ++row) rec.sheet.WriteCell(row, 1, "x");
    rec.sheet.WriteCell(0, 1, "outside");
    rec.sheet.WriteCell(1, kMaxSheetColumns + 1, "outside");
    EXPECT_EQ(rec.messages, std::vector<std::string>{msg::kWriteCellFailed});
    EXPECT_EQ(rec.book().cell(1, 1), "x");
    EXPECT_EQ(rec.book().cell(4, 1), "x");
    EXPECT_EQ(rec.book().writes.size(), 2u);

    // A new workbook reports its own first failure again.
    rec.sheet.AttachSpreadsheet();
    rec.sheet.WriteCell(2, 1, "x");
    EXPECT_EQ(rec.messages.size(), 2u);
    EXPECT_TRUE(rec.recording->workbooks[0].closed);
}

TEST(Spreadsheet, TheWorkbookIsClosedIntoItsFileWhateverTheWayOut) {
    auto recording = std::make_shared<Recording>();
    std::vector<std::string> saved;
    try {
        Spreadsheet sheet(RecordingOpener(recording, "out.xlsx"), {{}, [&](const std::string& p) { saved.push_back(p); }, {}});
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, "a");
        throw std::runtime_error("the command failed");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(recording->workbooks.size(), 1u);
    EXPECT_TRUE(recording->last().closed);
    EXPECT_EQ(saved, std::vector<std::string>{"out.xlsx"});

    recording->failToStart = true;
    Spreadsheet sheet(RecordingOpener(recording));
    EXPECT_THROW(sheet.AttachSpreadsheet(), SpreadsheetError);
    EXPECT_FALSE(sheet.attached());
    EXPECT_EQ(sheet.Close(), "");
}

TEST(CellSpool, GivesCellsBackInRowOrderWithLateCellsAfterTheirRow) {
    CellSpool spool;
    spool.Add(1, 2, "b1");
    spool.Add(1, 1, "a1");
    spool.Add(2, 6, "f2");
    spool.Add(2, 1, "a2");
    spool.Add(5, 1, "a5");
    spool.Add(2, 10, "j2");  // late: row 2 is passed
    spool.Add(3, 1, "a3");   // late, a row that had nothing
    spool.Add(1, 1, "A1");   // late, replaces a1
    spool.Add(7, 1, "a7");
    std::vector<std::string> order;
    spool.Replay([&](int row, int col, std::string_view text) {
        order.push_back(std::to_string(row) + ":" + std::to_string(col) + "=" + std::string(text));
    });
    EXPECT_EQ(order, (std::vector<std::string>{"1:2=b1", "1:1=a1", "1:1=A1", "2:6=f2", "2:1=a2", "2:10=j2",
                                               "3:1=a3", "5:1=a5", "7:1=a7"}));
}

TEST(CsvWorkbook, SameRowsAndColumnsInGbk) {
    TempDir dir("workbook");
    const fs::path file = dir / "list.csv";
    {
        Spreadsheet sheet([&] { return OpenWorkbookFile(file.string()); });
        sheet.AttachSpreadsheet();
        EXPECT_FALSE(fs::exists(file)) << "the file appears only when complete";
        sheet.WriteCell(1, 1, "里程");
        sheet.WriteCell(1, 2, "a,\"b\"");
        sheet.WriteCell(2, 3, "12.5");
        sheet.WriteCell(2, 1, "0");
        sheet.WriteCell(4, 2, "x");
        sheet.WriteCell(2, 4, "=A2&\"m\"");  // after row 4, into row 2
        EXPECT_EQ(sheet.Close(), file.string());
    }
    EXPECT_EQ(GbkToUtf8(ReadBytes(file)), "里程,\"a,\"\"b\"\"\"\r\n0,,12.5,\"=A2&\"\"m\"\"\"\r\n\r\n,x\r\n");
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"list.csv"});  // no temporary left

    // A character without a GBK form fails at its own cell.
    std::vector<std::string> messages;
    Spreadsheet sheet([&] { return OpenCsvWorkbook((dir / "b.csv").string()); },
                      {[&](const std::string& m) { messages.push_back(m); }, {}, {}});
    sheet.AttachSpreadsheet();
    sheet.WriteCell(1, 1, "😀");
    sheet.WriteCell(1, 2, "ok");
    sheet.Close();
    EXPECT_EQ(messages, std::vector<std::string>{msg::kWriteCellFailed});
    EXPECT_EQ(ReadBytes(dir / "b.csv"), ",ok\r\n");
}

TEST(WorkbookFiles, ChosenByExtensionAndRefusedWhereTheyCannotBeWritten) {
    TempDir dir("workbook");
    EXPECT_THROW(OpenWorkbookFile((dir / "list.txt").string()), SpreadsheetError);
    EXPECT_THROW(OpenWorkbookFile((dir / "missing" / "list.xlsx").string()), SpreadsheetError);
    {
        Spreadsheet sheet([&] { return OpenWorkbookFile((dir / "List.XLSX").string()); });
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, "里程");
        sheet.WriteCell(2, 1, "8505.991");
    }
    EXPECT_EQ(ReadBytes(dir / "List.XLSX").substr(0, 2), "PK");
    // No temporary file is left beside it.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"List.XLSX"});
}

TEST(WorkbookFiles, XlsxPackingTakesTheFastDeflateLevel) {
    // The packing hook only works when it is the definition the libraries
    // see.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "deflateInit2_"), reinterpret_cast<void*>(&deflateInit2_));
}

TEST(DesktopWorkbook, NewNameInTheDocumentsFolderNeverAnExistingFile) {
    TempDir dir("workbook");
    std::tm t{};
    t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 13, t.tm_hour = 10, t.tm_min = 15, t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const std::string docs = (dir / "文档").string();
    std::string first = ReserveDesktopWorkbookPath(docs, "批量坐标", when);
    EXPECT_EQ(first, docs + "/Setout/批量坐标-20261213-101500.xlsx");
    EXPECT_EQ(ReserveDesktopWorkbookPath(docs, "批量坐标", when), docs + "/Setout/批量坐标-20261213-101500-2.xlsx");
    EXPECT_EQ(ReserveDesktopWorkbookPath(docs, "批量坐标", when), docs + "/Setout/批量坐标-20261213-101500-3.xlsx");

    // The opener's workbook replaces its reservation when closed.
    std::vector<std::string> saved;
    {
        Spreadsheet sheet(DesktopWorkbookOpener(docs, "批量高程"), {{}, [&](const std::string& p) { saved.push_back(p); }, {}});
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, "里程");
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(fs::path(saved[0]).parent_path(), fs::path(docs) / "Setout");
    EXPECT_EQ(fs::path(saved[0]).filename().string().rfind("批量高程-", 0), 0u);
    EXPECT_EQ(ReadBytes(saved[0]).substr(0, 2), "PK");
    EXPECT_EQ(WorkbookSavedMessage(saved[0]), "工作簿已保存到：" + saved[0]);
}
