// The spreadsheet operations and the files behind them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "automation/spreadsheet/cell_spool.h"
#include "automation/spreadsheet/myExcel.h"
#include "automation/spreadsheet/recording_workbook.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/formats/gbk.h"
#include "core/messages.h"
#include "support/temp_dir.h"
#include "workbook_support.h"

using namespace setout;
using test::FileSizeLimit;
using test::ReadBytes;
using test::XlsxPart;
namespace fs = std::filesystem;

// A text becomes a number when the whole of it, blanks trimmed, is a number; a leading '=' makes a
// formula; text that only begins like a number stays text. A lone blank is still text, so the cell
// is kept, while "" is empty. number stays 0 for every kind but Number.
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
    // Writing before any workbook is attached fails and is reported.
    rec.sheet.WriteCell(1, 1, "before any workbook");
    EXPECT_EQ(rec.messages, std::vector<std::string>{msg::kWriteCellFailed});
    rec.messages.clear();

    // The recording fails writes to A2 and A3 of the next workbook.
    rec.recording->failingCells = {{2, 1}, {3, 1}};
    rec.sheet.AttachSpreadsheet();
    for (int row = 1; row <= 4; ++row) rec.sheet.WriteCell(row, 1, "x");
    // Row 0 and a column past kMaxSheetColumns are outside the sheet; they fail too, yet the
    // message list still holds just one entry, since only the first failure is reported.
    rec.sheet.WriteCell(0, 1, "outside");
    rec.sheet.WriteCell(1, kMaxSheetColumns + 1, "outside");
    EXPECT_EQ(rec.messages, std::vector<std::string>{msg::kWriteCellFailed});
    EXPECT_EQ(rec.book().cell(1, 1), "x");
    EXPECT_EQ(rec.book().cell(4, 1), "x");
    // Only A1 and A4 were stored: two writes failed and two were outside the sheet.
    EXPECT_EQ(rec.book().writes.size(), 2u);

    // A new workbook reports its own first failure again.
    rec.sheet.AttachSpreadsheet();
    // Attaching again closes the first workbook and starts a second, whose first failure is
    // reported again, giving two messages.
    rec.sheet.WriteCell(2, 1, "x");
    EXPECT_EQ(rec.messages.size(), 2u);
    EXPECT_TRUE(rec.recording->workbooks[0].closed);
}

// A workbook is kept when a row below row 1 was written or MarkComplete was called; otherwise it
// is discarded. The rule must hold both when Close is called and when the Spreadsheet is destroyed
// while an exception unwinds.
TEST(Spreadsheet, KeepsAWorkbookOnlyWithRowsBelowItsHeadingsOrMarkedCompleteWhateverTheWayOut) {
    struct Case {
        const char* name;
        std::vector<int> rows;  // rows written into column 1
        bool complete;          // the command marks its list complete
        bool throws;            // the command fails with the session open
        bool kept;
    } cases[] = {
        {"rows, closed", {1, 2}, false, false, true},
        {"rows, failed", {1, 2}, false, true, true},
        {"headings only, closed", {1}, false, false, false},
        {"headings only, failed", {1}, false, true, false},
        {"headings only, complete", {1}, true, false, true},
        {"headings only, complete, then failed", {1}, true, true, true},
        {"nothing", {}, false, false, false},
    };
    for (const auto& c : cases) {
        auto recording = std::make_shared<Recording>();
        std::string path;
        try {
            Spreadsheet sheet(RecordingOpener(recording, "out.xlsx"));
            sheet.AttachSpreadsheet();
            for (int row : c.rows) sheet.WriteCell(row, 1, "a");
            if (c.complete) sheet.MarkComplete();
            // Throwing skips Close, so the Spreadsheet's destructor decides during unwinding
            // whether the workbook is kept.
            if (c.throws) throw std::runtime_error("the command failed");
            path = sheet.Close();
        } catch (const std::runtime_error&) {}
        ASSERT_EQ(recording->workbooks.size(), 1u) << c.name;
        EXPECT_EQ(recording->last().closed, c.kept) << c.name;
        EXPECT_EQ(recording->last().discarded, !c.kept) << c.name;
        if (!c.throws) {
            // Close gives the file's path when the workbook is kept and "" when it was discarded.
            EXPECT_EQ(path, c.kept ? "out.xlsx" : "") << c.name;
        }
    }

    // A row whose cells all failed is no row.
    auto recording = std::make_shared<Recording>();
    // A2 fails, so the only data row has no cell written: writeFailure names the cell and Close
    // discards the workbook.
    recording->failingCells = {{2, 1}};
    Spreadsheet failing(RecordingOpener(recording, "out.xlsx"));
    failing.AttachSpreadsheet();
    failing.WriteCell(1, 1, "里程");
    failing.WriteCell(2, 1, "0");
    EXPECT_EQ(failing.writeFailure(), "第2行第1列：单元格无法写入");
    EXPECT_EQ(failing.Close(), "");

    // A new workbook starts unmarked.
    Spreadsheet again(RecordingOpener(recording, "out.xlsx"));
    again.AttachSpreadsheet();
    again.MarkComplete();
    // MarkComplete applies only to the workbook it was called on; the second workbook holds only a
    // heading and is discarded.
    again.AttachSpreadsheet();
    again.WriteCell(1, 1, "桩号");
    EXPECT_EQ(again.Close(), "");

    // When the workbook cannot be started, AttachSpreadsheet throws, nothing is attached, and
    // Close has nothing to keep.
    recording->failToStart = true;
    Spreadsheet sheet(RecordingOpener(recording));
    EXPECT_THROW(sheet.AttachSpreadsheet(), SpreadsheetError);
    EXPECT_FALSE(sheet.attached());
    EXPECT_EQ(sheet.Close(), "");
}

// Rows come back in ascending order and the cells of a row in the order they were added. A cell
// for a row below the highest row added so far joins its own row after that row's earlier cells,
// instead of being given back at the end.
TEST(CellSpool, GivesCellsBackInRowOrderWithLateCellsAfterTheirRow) {
    CellSpool spool;
    spool.Add(1, 2, "b1");
    spool.Add(1, 1, "a1");
    spool.Add(2, 6, "f2");
    spool.Add(2, 1, "a2");
    spool.Add(5, 1, "a5");
    spool.Add(2, 10, "j2");  // late: row 2 is passed
    spool.Add(3, 1, "a3");   // late, a row that had nothing
    // Both writes of A1 are given back, the earlier first, so replaying them in order leaves the
    // later text in the cell.
    spool.Add(1, 1, "A1");   // late, replaces a1
    spool.Add(7, 1, "a7");
    std::vector<std::string> order;
    spool.Replay([&](int row, int col, std::string_view text) {
        order.push_back(std::to_string(row) + ":" + std::to_string(col) + "=" + std::string(text));
    });
    EXPECT_EQ(order, (std::vector<std::string>{"1:2=b1", "1:1=a1", "1:1=A1", "2:6=f2", "2:1=a2", "2:10=j2", "3:1=a3",
                                               "5:1=a5", "7:1=a7"}));
}

TEST(CsvWorkbook, SameRowsAndColumnsInGbk) {
    test::TempFolder dir("workbook");
    const fs::path file = dir / "list.csv";
    {
        Spreadsheet sheet([&] { return OpenWorkbookFile(file.string()); });
        sheet.AttachSpreadsheet();
        // The file is written only at Close; until then nothing exists at the path.
        EXPECT_FALSE(fs::exists(file)) << "the file appears only when complete";
        sheet.WriteCell(1, 1, "里程");
        sheet.WriteCell(1, 2, "a,\"b\"");
        sheet.WriteCell(2, 3, "12.5");
        sheet.WriteCell(2, 1, "0");
        sheet.WriteCell(4, 2, "x");
        // Written after row 4 but given back with row 2.
        sheet.WriteCell(2, 4, "=A2&\"m\"");  // after row 4, into row 2
        EXPECT_EQ(sheet.Close(), file.string());
    }
    // GBK bytes, CRLF line ends, fields with a comma or a quote quoted with inner quotes doubled,
    // the untouched row 3 as a bare line end, and no padding: each row ends at its last cell, so
    // row 4 is ",x".
    EXPECT_EQ(GbkToUtf8(ReadBytes(file)), "里程,\"a,\"\"b\"\"\"\r\n0,,12.5,\"=A2&\"\"m\"\"\"\r\n\r\n,x\r\n");
    // The file is written under another name and then put in place, and that other name must not
    // remain.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"list.csv"});  // no temporary left

    // A character without a GBK form fails at its own cell.
    std::vector<std::string> messages;
    // The second argument holds the handlers; the first gathers the messages that would be shown
    // to the user.
    Spreadsheet sheet([&] { return OpenCsvWorkbook((dir / "b.csv").string()); },
                      {[&](const std::string& m) { messages.push_back(m); }, {}});
    sheet.AttachSpreadsheet();
    // The emoji has no GBK form, so this cell fails while B2 is still written: the file holds an
    // empty first row and an empty A2.
    sheet.WriteCell(2, 1, "😀");
    sheet.WriteCell(2, 2, "ok");
    sheet.Close();
    EXPECT_EQ(messages, std::vector<std::string>{msg::kWriteCellFailed});
    EXPECT_EQ(sheet.writeFailure().rfind("第2行第1列：", 0), 0u);
    EXPECT_EQ(ReadBytes(dir / "b.csv"), "\r\n,ok\r\n");
}

TEST(WorkbookFiles, ChosenByExtensionAndRefusedWhereTheyCannotBeWritten) {
    test::TempFolder dir("workbook");
    // .txt is no supported extension; a folder that does not exist is refused when the file is
    // opened, not at Close.
    EXPECT_THROW(OpenWorkbookFile((dir / "list.txt").string()), SpreadsheetError);
    EXPECT_THROW(OpenWorkbookFile((dir / "missing" / "list.xlsx").string()), SpreadsheetError);
    {
        // The extension is matched without regard to case. There is no Close: the destructor keeps
        // the workbook, since row 2 was written, and the file starts with "PK", the zip signature.
        Spreadsheet sheet([&] { return OpenWorkbookFile((dir / "List.XLSX").string()); });
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, "里程");
        sheet.WriteCell(2, 1, "8505.991");
    }
    EXPECT_EQ(ReadBytes(dir / "List.XLSX").substr(0, 2), "PK");
    // No temporary file is left beside it.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"List.XLSX"});
}

// Our own package, read by openpyxl: numbers as the same doubles, texts
// with their blanks and markup characters, a control character escaped, a
// later write of a cell replacing the earlier one, cells of a row written
// out of column order, and a formula with its saved result.
TEST(WorkbookFiles, XlsxReadsInOpenpyxlAsWritten) {
    // openpyxl is used as an independent reader; without it the test is skipped, not failed.
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    test::TempFolder dir("workbook");
    const fs::path file = dir / "cells.xlsx";
    {
        Spreadsheet sheet([&] { return OpenXlsxWorkbook(file.string()); });
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, " 里程 ");
        sheet.WriteCell(1, 2, "a<b&c\"d>");
        sheet.WriteCell(1, 3,
                        "\x01"
                        "ctl");
        sheet.WriteCell(2, 3, "404424.4261234");
        sheet.WriteCell(2, 1, "0.1");
        sheet.WriteCell(2, 2, "1");
        sheet.WriteCell(2, 2, "2");
        // An empty text writes nothing, so B2 keeps "2".
        sheet.WriteCell(2, 2, "");  // an empty text writes nothing
        // The formula is stored with "0.2" as its saved result: openpyxl gives the formula
        // normally and that result when loading with data_only.
        sheet.WriteFormula(2, 4, "=A2*2", "0.2");
        sheet.WriteCell(3, 1, "-5.5e-7");
    }
    // The script fails on a damaged zip or on any cell that differs; C1's control character may
    // come back raw or in its escaped form.
    const std::string script =
        "import sys, zipfile, openpyxl\n"
        "p = sys.argv[1]\n"
        "assert zipfile.ZipFile(p).testzip() is None\n"
        "ws = openpyxl.load_workbook(p).active\n"
        "got = [ws['A1'].value, ws['B1'].value, ws['A2'].value, ws['B2'].value, ws['C2'].value, ws['A3'].value,"
        " ws['D2'].value]\n"
        "want = [' 里程 ', 'a<b&c\"d>', 0.1, 2, 404424.4261234, -5.5e-7, '=A2*2']\n"
        "assert got == want, got\n"
        "assert ws['C1'].value in ('\\x01ctl', '_x0001_ctl'), ws['C1'].value\n"
        "assert openpyxl.load_workbook(p, data_only=True).active['D2'].value == '0.2'\n";
    std::ofstream(dir / "check.py") << script;
    const std::string command = "/usr/bin/python3 '" + (dir / "check.py").string() + "' '" + file.string() + "'";
    // std::system returns 0 only when the script ran through without an assertion.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(DesktopWorkbook, NewNameInTheDocumentsFolderNeverAnExistingFile) {
    test::TempFolder dir("workbook");
    std::tm t{};
    // tm_isdst = -1 lets mktime work out daylight saving, so the time stamp in the name is the
    // local time set here.
    t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 13, t.tm_hour = 10, t.tm_min = 15, t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const std::string docs = (dir / "文档").string();
    // The name is the folder Setout inside docs, the given stem, and the time of `when` as date
    // and time digits. Each call reserves its name, so a second call with the same time gets -2
    // and a third -3.
    std::string first = ReserveDesktopWorkbookPath(docs, "批量坐标", when);
    EXPECT_EQ(first, docs + "/Setout/批量坐标-20261213-101500.xlsx");
    EXPECT_EQ(ReserveDesktopWorkbookPath(docs, "批量坐标", when), docs + "/Setout/批量坐标-20261213-101500-2.xlsx");
    EXPECT_EQ(ReserveDesktopWorkbookPath(docs, "批量坐标", when), docs + "/Setout/批量坐标-20261213-101500-3.xlsx");

    // The opener's workbook replaces its reservation when closed; one with
    // only its headings leaves neither.
    std::string saved;
    {
        // This opener reserves a name itself and its workbook takes that place at Close.
        Spreadsheet sheet(DesktopWorkbookOpener(docs, "批量高程"));
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, "里程");
        sheet.WriteCell(2, 1, "3000");
        saved = sheet.Close();
    }
    EXPECT_EQ(fs::path(saved).parent_path(), fs::path(docs) / "Setout");
    EXPECT_EQ(fs::path(saved).filename().string().rfind("批量高程-", 0), 0u);
    EXPECT_EQ(ReadBytes(saved).substr(0, 2), "PK");
    {
        Spreadsheet sheet(DesktopWorkbookOpener(docs, "竖曲线高程"));
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, "里程");
        // Only a heading was written, so nothing is kept and Close returns "".
        EXPECT_EQ(sheet.Close(), "");
    }
    // Counts files with this stem or hidden names beginning with '.', so a reservation or a
    // temporary left behind would both show up.
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(docs) / "Setout"))
        files += e.path().filename().string().rfind("竖曲线高程", 0) == 0 || e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0);
}

TEST(WorkbookSavedMessage, SaysWhereAndWhyItDidNotOpen) {
    // With no reason the message names only where the workbook was saved; with one it adds why it
    // could not be opened.
    EXPECT_EQ(WorkbookSavedMessage("/home/u/a.xlsx"), "工作簿已保存到：/home/u/a.xlsx");
    EXPECT_EQ(WorkbookSavedMessage("/home/u/a.xlsx", "找不到 xdg-open"),
              "工作簿已保存到：/home/u/a.xlsx，但无法用表格程序打开：找不到 xdg-open");
}

TEST(WorkbookFiles, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    for (const char* name : {"list.csv", "list.xlsx"}) {
        test::TempFolder dir("workbook");
        const fs::path file = dir / name;
        std::ofstream(file) << "old";
        // Letters that do not repeat, more than the limit: held in memory
        // until closing, they pass it when they go to the disk.
        uint32_t seed = 12345;
        Spreadsheet sheet([&] { return OpenWorkbookFile(file.string()); });
        sheet.AttachSpreadsheet();
        // 180 cells of 2000 letters each make about 360000 bytes, above the 200 KiB limit even
        // after deflate, because the letters do not repeat.
        for (int row = 1; row <= 180; ++row) sheet.WriteCell(row, 1, test::IncompressibleText(seed, 2000));
        try {
            // The limit is set only around Close, since cells stay in memory until then; its
            // destructor restores the old limit and the SIGXFSZ handler.
            FileSizeLimit limit(200 * 1024);
            sheet.Close();
            ADD_FAILURE() << name << ": the write went through";
        } catch (const SpreadsheetError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        // The failed save must leave the old content and no temporary beside it.
        EXPECT_TRUE(ReadBytes(file) == "old") << name;
        EXPECT_EQ(dir.Files(), std::vector<std::string>{name});
    }
}

// A few cells fit in memory and on the disk, but the packed workbook,
// written last, does not: the old file stays and the error names it.
TEST(WorkbookFiles, AWorkbookThatCannotBePackedKeepsTheOldFile) {
    test::TempFolder dir("workbook");
    const fs::path file = dir / "list.xlsx";
    std::ofstream(file) << "old";
    Spreadsheet sheet([&] { return OpenWorkbookFile(file.string()); });
    sheet.AttachSpreadsheet();
    sheet.WriteCell(1, 1, "里程");
    sheet.WriteCell(2, 1, "120");
    try {
        // Two short cells fit a 1 KiB limit until the packed workbook is written.
        FileSizeLimit limit(1024);
        sheet.Close();
        ADD_FAILURE() << "the write went through";
    } catch (const SpreadsheetError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(ReadBytes(file) == "old");
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"list.xlsx"});
}

TEST(WorkbookFiles, NamesUpToTheLongestTheFolderTakes) {
    // 250 bytes: the temporary name beside it must not pass 255.
    std::string chinese;
    // 82 characters of three UTF-8 bytes each make 246 bytes, plus ".csv" gives 250.
    for (int i = 0; i < 82; ++i) chinese += "坐";
    // Names of 250, 250 and 255 bytes; 255 is the longest name the folder takes, and each must
    // save under its own name.
    for (const std::string& name :
         {std::string(245, 'a') + ".xlsx", chinese + ".csv", std::string(251, 'b') + ".csv"}) {
        test::TempFolder dir("workbook");
        const fs::path file = dir / name;
        Spreadsheet sheet([&] { return OpenWorkbookFile(file.string()); });
        sheet.AttachSpreadsheet();
        sheet.WriteCell(1, 1, "里程");
        sheet.WriteCell(2, 1, "0");
        EXPECT_EQ(sheet.Close(), file.string()) << name.size();
        EXPECT_EQ(dir.Files(), std::vector<std::string>{name});
    }
}

TEST(XlsxWorkbook, ColumnsWideEnoughForTheirTexts) {
    test::TempFolder dir("workbook");
    const fs::path file = dir / "list.xlsx";
    Spreadsheet sheet([&] { return OpenXlsxWorkbook(file.string()); });
    sheet.AttachSpreadsheet();
    sheet.WriteCell(1, 1, "里程");
    sheet.WriteCell(1, 2, "5m左边桩X坐标");
    sheet.WriteCell(2, 1, "8505.991");
    sheet.WriteCell(2, 2, "3345678.123");
    sheet.WriteCell(3, 2, "38512345.678");
    sheet.WriteCell(2, 3, "=A2*2");  // a formula's text is not what shows
    sheet.WriteCell(2, 4, "1");
    sheet.Close();

    // XlsxPart gives "" when the part cannot be read whole, so the search below would otherwise
    // only fail vaguely.
    const std::string xml = XlsxPart(file, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(xml.empty());
    // Numbers are stored with the digits they were typed with.
    EXPECT_NE(xml.find("<c r=\"B2\"><v>3345678.123</v></c>"), std::string::npos);
    EXPECT_NE(xml.find("<c r=\"D2\"><v>1</v></c>"), std::string::npos);
    // Finds the <col> element of a single column and returns its width, or 0 when the column has
    // no width of its own.
    auto width = [&](int col) {
        const std::string key = "<col min=\"" + std::to_string(col) + "\" max=\"" + std::to_string(col) + "\" width=\"";
        size_t at = xml.find(key);
        return at == std::string::npos ? 0.0 : std::stod(xml.substr(at + key.size()));
    };
    // Twelve characters of a zone coordinate and their margins.
    EXPECT_GE(width(2), 14);
    EXPECT_GE(width(1), 10);
    // C holds only a formula and D one digit, so neither gets a <col> element.
    EXPECT_EQ(width(3), 0);  // default width
    EXPECT_EQ(width(4), 0);
}
