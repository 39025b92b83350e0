// Reading workbooks back: files written by LibreOffice and openpyxl (made by
// sheets/make_sheets.py), our own outputs, and files that are no workbook.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "automation/outputs/alignment_output.h"
#include "automation/spreadsheet/recording_workbook.h"
#include "automation/spreadsheet/sheet_source.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/formats/samples.h"
#include "core/reports/batch_rows.h"
#include "support/temp_dir.h"

using namespace setout;

namespace {

// Builds a fixture path by joining the folder that the build supplies as SETOUT_SHEETS_DIR with
// the file name using a plain slash; it does not check that the file exists.
std::string Fixture(const std::string& name) { return std::string(SETOUT_SHEETS_DIR) + "/" + name; }

// One cell as the reader should give it: its text, and its number or
// nothing when reading it as a number must fail.
struct Expected {
    CellAddress cell;
    const char* text;
    // Set when ReadCellValue must return exactly this double; left empty when ReadCellValue must
    // throw SpreadsheetError for the cell.
    std::optional<double> number;
};

// Checks each listed cell twice: its text through ReadCellText, then either its number through
// ReadCellValue or that reading a number throws. SCOPED_TRACE puts the cell's A1 name on any
// failure, so a wrong cell in a long list can be found.
void ExpectCells(const Sheet& sheet, std::initializer_list<Expected> cells) {
    for (const Expected& e : cells) {
        SCOPED_TRACE(CellName(e.cell));
        EXPECT_EQ(sheet.ReadCellText(e.cell.row, e.cell.col), e.text);
        if (e.number) EXPECT_EQ(sheet.ReadCellValue(e.cell.row, e.cell.col), *e.number);
        else EXPECT_THROW(sheet.ReadCellValue(e.cell.row, e.cell.col), SpreadsheetError);
    }
}

}  // namespace

// Each name must parse to its address and the address must print back to the same name. For
// example, "AA10" gives row 10, column 27, because A to Z count 1 to 26 and AA follows Z.
// XFD1048576 is the last cell a sheet has, so it is the largest name that must parse. CellAddress
// is written as {row, column}.
TEST(CellNames, NamesAndAddressesGoBothWays) {
    struct Case {
        const char* name;
        CellAddress cell;
    } cases[] = {
        {"A1", {1, 1}}, {"Z9", {9, 26}}, {"AA10", {10, 27}}, {"AZ3", {3, 52}}, {"XFD1048576", {1048576, 16384}}};
    for (const Case& c : cases) {
        CellAddress parsed;
        EXPECT_TRUE(ParseCellName(c.name, parsed)) << c.name;
        EXPECT_EQ(parsed, c.cell) << c.name;
        EXPECT_EQ(CellName(c.cell), c.name);
    }
    // Absolute markers are accepted on input; $C$5 gives row 5, column 3.
    CellAddress absolute;
    EXPECT_TRUE(ParseCellName("$C$5", absolute));
    EXPECT_EQ(absolute, (CellAddress{5, 3}));
    // Rejected in turn: empty, letters only, digits only, row zero, digits first, a column past
    // XFD, a row past 1048576, lower case, a range, and a trailing blank.
    for (const char* bad : {"", "A", "5", "A0", "1A", "XFE1", "A1048577", "a1", "A1:B2", "C5 "}) {
        // Preset to {7, 7} so the check below proves that a failed parse leaves the output
        // untouched.
        CellAddress cell{7, 7};
        EXPECT_FALSE(ParseCellName(bad, cell)) << bad;
        EXPECT_EQ(cell, (CellAddress{7, 7})) << bad;
    }
}

// The two fixtures hold the same cells but differ in their saved active cell, so each case carries
// its own expected active cell.
TEST(XlsxReader, ReadsTheActiveSheetOfAnOpenpyxlWorkbook) {
    // prefixed.xlsx: the same workbook with the main namespace prefixed,
    // row 3 without cell names and a view split into panes.
    struct Case {
        const char* file;
        CellAddress active;
    } cases[] = {{"openpyxl.xlsx", {5, 3}}, {"prefixed.xlsx", {4, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Sheet sheet = ReadXlsxSheet(Fixture(c.file));
        EXPECT_EQ(sheet.name, "坐标");
        EXPECT_EQ(sheet.ActiveCellPosition(), c.active);
        // Only plain numeric cells read as numbers. Booleans, formulas saved without a result and
        // all texts read as text and refuse ReadCellValue, while empty cells read as "" and 0.
        // Cell (9, 7) lies past the used rows and still reads as empty, not as an error.
        ExpectCells(sheet, {
                               {{1, 1}, "点号", {}},
                               {{2, 2}, "3000.125", 3000.125},
                               {{3, 3}, "-0.6", -0.6},
                               {{2, 4}, "K1+200 左", {}},
                               {{3, 4}, "TRUE", {}},           // a boolean is no coordinate
                               {{4, 4}, "=B2+C2", {}},         // a formula saved without its result
                               {{3, 5}, "行内文本", {}},       // inline rich-text runs
                               {{2, 6}, "甲\r乙_x0041_", {}},  // escaped characters
                               {{5, 4}, "", 0},                // an empty inline string
                               {{9, 7}, "", 0},
                           });
        // Five rows even though row 9 was read above: reading past the used range neither fails
        // nor adds rows.
        EXPECT_EQ(sheet.rowCount(), 5);
    }
}

// Writes 20000 rows with our own writer and reads them back, so every row of a long sheet part
// must come through.
TEST(XlsxReader, ReadsEveryCellOfASheetLargerThanOnePiece) {
    test::TempFolder dir("large-sheet");
    const std::string path = (dir / "large.xlsx").string();
    auto book = OpenXlsxWorkbook(path);
    const int rows = 20000;
    for (int row = 1; row <= rows; ++row) {
        // Text such as "17.5" is typed into a number by the writer; .5 is exact in binary, so the
        // value read back can be compared with row + 0.5 using ==.
        book->WriteCell(row, 1, std::to_string(row) + ".5");
        book->WriteCell(row, 2, "桩" + std::to_string(row));
    }
    // Cells are written to disk at Close, so the file is read only after it.
    book->Close();
    Sheet sheet = ReadXlsxSheet(path);
    // ASSERT rather than EXPECT, so a wrong row stops the loop instead of reporting up to 20000
    // failures.
    ASSERT_EQ(sheet.rowCount(), rows);
    for (int row = 1; row <= rows; ++row) {
        ASSERT_EQ(sheet.ReadCellValue(row, 1), row + 0.5) << row;
        ASSERT_EQ(sheet.ReadCellText(row, 2), "桩" + std::to_string(row)) << row;
    }
}

TEST(XlsxReader, ReadsLibreOfficeFormulaResultsAndSharedStrings) {
    // A formula in this file carries its saved result, so D2 and D3 read as that result, both as
    // text and as a number, and D4's text result is still no number.
    Sheet sheet = ReadXlsxSheet(Fixture("libreoffice.xlsx"));
    EXPECT_EQ(sheet.ActiveCellPosition(), (CellAddress{3, 3}));
    ExpectCells(sheet, {
                           {{1, 1}, "点号", {}},
                           {{1, 4}, "和", {}},
                           {{2, 2}, "100.5", 100.5},
                           {{2, 4}, "300.75", 300.75},  // =B2+C2
                           {{3, 4}, "410.5", 410.5},
                           {{4, 4}, "P3-0.25", {}},  // a formula with a text result
                           {{4, 1}, "P3 右", {}},    // rich-text runs, the phonetic guide left out
                       });
}

TEST(XlsxReader, ReadsTheActiveCellThatOpenpyxlSetInALibreOfficeWorkbook) {
    // The active cell comes from the view that openpyxl set. D2, a formula saved without its
    // result, reads as its formula text.
    Sheet sheet = ReadXlsxSheet(Fixture("libreoffice_openpyxl.xlsx"));
    EXPECT_EQ(sheet.ActiveCellPosition(), (CellAddress{4, 2}));
    ExpectCells(sheet, {{{3, 2}, "150.5", 150.5}, {{2, 4}, "=B2+C2", {}}, {{4, 1}, "P3", {}}});
}

TEST(CsvReader, ReadsGbkAndUtf8WithOrWithoutByteOrderMark) {
    // The three files hold the same table in different encodings; each must read the same, the
    // sheet taking its name from the file stem, with A1 active.
    for (const char* name : {"gbk.csv", "utf8.csv", "utf8_bom.csv"}) {
        SCOPED_TRACE(name);
        Sheet sheet = ReadCsvSheet(Fixture(name));
        EXPECT_EQ(sheet.name, std::filesystem::path(name).stem());
        EXPECT_EQ(sheet.ActiveCellPosition(), (CellAddress{1, 1}));
        // (2, 4) checks that a quoted comma stays in its field; (3, 4) checks that doubled quotes
        // inside a quoted field read as single quotes.
        ExpectCells(sheet, {
                               {{1, 1}, "点号", {}},
                               {{2, 2}, "100.5", 100.5},
                               {{2, 4}, "K1+200 左,桥", {}},
                               {{3, 2}, "0.25", 0.25},
                               {{3, 3}, "-0.6", -0.6},
                               {{3, 4}, "说\"明\"", {}},
                           });
        EXPECT_EQ(sheet.rowCount(), 3);
    }
}

TEST(CsvReader, QuotedFieldsHoldLineBreaksAndBlanksStayInTheirField) {
    test::TempFolder dir("csv-reader");
    // Binary mode keeps "\r\n" as written. The first line has a quoted field holding a line break,
    // a field with a blank, an empty field and a formula text; then a blank line; then "3" with no
    // final newline.
    std::ofstream(dir / "a.csv", std::ios::binary) << "\"a\r\nb\",K1 200,,=A1\n\n3";
    Sheet sheet = ReadCsvSheet(dir / "a.csv");
    // From a .csv "=A1" stays text, the blank line becomes row 2 with an empty A2, and the
    // unterminated last line still gives row 3.
    ExpectCells(sheet, {{{1, 1}, "a\r\nb", {}},
                        {{1, 2}, "K1 200", {}},
                        {{1, 3}, "", 0},
                        {{1, 4}, "=A1", {}},
                        {{2, 1}, "", 0},
                        {{3, 1}, "3", 3}});
}

// Every cell reads back as the list wrote it; J2 of an .xlsx reads as what
// its formula shows (the result saved with it), of a .csv as the formula.
TEST(WorkbookReader, OurOwnBatchWorkbooksReadBackAsWritten) {
    test::TempFolder dir("own-workbooks");
    // Builds an alignment from the sample with only two rows, the second replaced by a straight
    // from the given station, so the batch's first station and thus the text of J2 can be chosen.
    auto startingAt = [](const char* station) {
        TextGrid g = SampleAlignment();
        g.setRowCount(2);
        g.setRow(1, {"直线", station, "8600", "3345678.123", "38512345.678", "30", "无", "0", "0"});
        return g;
    };
    struct Case {
        const char* name;
        TextGrid alignment;
        std::string j2;
    } cases[] = {
        {"batch.xlsx", SampleAlignment(), "K0+0"},
        {"batch.csv", SampleAlignment(), kStationFormula},
        {"far.xlsx", startingAt("8505.991"), "K8+505.991"},  // not 505.990999999999
        {"before.xlsx", startingAt("-12.5"), "K-1+987.5"},   // whole kilometres round down
    };
    // Each case runs the same batch twice: into a RecordingSpreadsheet, whose cells become the
    // expectation, and into a real file, which is then read back and compared cell by cell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSpreadsheet recorded;
        ASSERT_TRUE(RunBatchOutput(c.alignment, SampleProfile(), {}, recorded.sheet).completed);
        const RecordedWorkbook& book = recorded.book();
        std::string path = (dir / c.name).string();
        // The opener picks the format from the path's extension; the second run's result is not
        // checked, since the read-back below covers it.
        Spreadsheet file([&] { return OpenWorkbookFile(path); });
        RunBatchOutput(c.alignment, SampleProfile(), {}, file);
        file.Close();
        Sheet sheet = ReadWorkbookFile(path);
        EXPECT_EQ(sheet.rowCount(), book.lastRow());
        for (const auto& [cell, text] : book.cells) {
            const auto [row, col] = cell;
            // J2 is row 2, column 10. Example: a start of -12.5 shows as K-1+987.5, since whole
            // kilometres round down: -1 × 1000 + 987.5 = -12.5.
            const std::string want = row == 2 && col == 10 ? c.j2 : text;
            ASSERT_EQ(sheet.ReadCellText(row, col), want) << CellName({row, col});
        }
    }
}

// Every bad file must throw SpreadsheetError whose message holds both the reason in the table and
// the file's path.
TEST(WorkbookReader, AFileThatIsNoWorkbookGivesAChineseErrorNamingIt) {
    test::TempFolder dir("not-workbooks");
    std::ofstream(dir / "latin1.csv", std::ios::binary) << "\xff\xfe\x80,1\n";
    // A .txt file is refused by its extension even though its content would read as CSV.
    std::ofstream(dir / "notes.txt") << "1,2\n";
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {Fixture("truncated.xlsx"), "不是 .xlsx 工作簿"},
        {Fixture("plain_text.xlsx"), "不是 .xlsx 工作簿"},
        {Fixture("foreign.xlsx"), "缺少 xl/workbook.xml"},
        {Fixture("corrupt.xlsx"), "已损坏：xl/worksheets/sheet2.xml"},
        {(dir / "missing.xlsx").string(), "文件不存在"},
        {(dir / "missing.csv").string(), "无法打开表格文件"},
        {(dir / "latin1.csv").string(), "既不是GBK也不是UTF-8"},
        {(dir / "notes.txt").string(), "不是 .xlsx 或 .csv 文件"},
    };
    for (const Case& c : cases) {
        try {
            ReadWorkbookFile(c.path);
            // Reached only when reading returned normally; an exception of another type would
            // leave the test uncaught.
            ADD_FAILURE() << c.path << " was read";
        } catch (const SpreadsheetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

TEST(XlsxReader, ANonFiniteValueIsTextAndNoNumber) {
    // Texts naming non-finite values, and 1e400, which overflows a double, stay text and refuse
    // ReadCellValue; only the finite -2.5 reads as a number.
    Sheet sheet = ReadXlsxSheet(Fixture("non_finite.xlsx"));
    ExpectCells(sheet, {
                           {{1, 1}, "nan", {}},
                           {{1, 2}, "inf", {}},
                           {{1, 3}, "-inf", {}},
                           {{1, 4}, "NaN", {}},
                           {{1, 5}, "1e400", {}},
                           {{1, 6}, "-2.5", -2.5},
                           {{1, 7}, "乙", {}},
                       });
}

TEST(XlsxReader, ASharedStringIndexNamingNoStringIsADamagedFile) {
    // Each fixture's B1 holds a shared-string index that is not a whole number within the string
    // table; every one must fail with the same message naming the part and the cell.
    for (const char* name : {"nan", "fraction", "past_end", "negative", "infinite"}) {
        std::string path = Fixture(std::string("shared_index_") + name + ".xlsx");
        try {
            ReadXlsxSheet(path);
            ADD_FAILURE() << path << " was read";
        } catch (const SpreadsheetError& e) {
            EXPECT_NE(std::string(e.what()).find("已损坏：xl/worksheets/sheet1.xml 中单元格B1的共享字符串编号无效"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(XlsxReader, TagsInCommentsDoctypeAndCdataAreNoRows) {
    // Markup that looks like a row inside a comment, DOCTYPE or CDATA must not start a row; the
    // CDATA text of B1 reads as plain cell text.
    Sheet sheet = ReadXlsxSheet(Fixture("markup_before_rows.xlsx"));
    ExpectCells(sheet, {
                           {{1, 1}, "7.5", 7.5},
                           {{1, 2}, "<row r=\"8\">", {}},
                       });
    EXPECT_EQ(sheet.rowCount(), 1);
}

TEST(OpenedWorkbook, HoldsOneWorkbookAndReadsItAgainWhenItChanges) {
    test::TempFolder dir("opened-workbook");
    const std::string path = (dir / "points.csv").string();
    std::ofstream(path) << "1,2\n3,4\n";
    OpenedWorkbook opened;
    // Before any Open there is no sheet to attach, so it throws.
    EXPECT_THROW(opened.AttachActiveSheet(), SpreadsheetError);
    opened.Open(path);
    opened.SelectCell({2, 2});
    // The file is unchanged since Open, so nothing is reloaded.
    EXPECT_FALSE(opened.ReloadIfChanged());

    // Rewrites the file with a new value in B2 and a third column, which the reload must pick up.
    std::ofstream(path) << "1,2\n3,40.5,x\n";
    EXPECT_TRUE(opened.ReloadIfChanged());
    EXPECT_EQ(opened.AttachActiveSheet().ReadCellValue(2, 2), 40.5);
    // The active cell of a .csv is always A1, which did not change in the file, so the cell
    // selected in the window survives the reload.
    EXPECT_EQ(opened.AttachActiveSheet().ActiveCellPosition(), (CellAddress{2, 2}));

    EXPECT_THROW(opened.Open((dir / "missing.csv").string()), SpreadsheetError);
    // A failed Open leaves the workbook that was open before in place.
    EXPECT_EQ(opened.path(), path);  // the one before stays open
    opened.Close();
    try {
        opened.AttachActiveSheet();
        ADD_FAILURE();
    } catch (const SpreadsheetError& e) {
        // After Close, attaching fails with exactly the not-open message.
        EXPECT_STREQ(e.what(), msg::kSpreadsheetNotOpen);
    }
}

// The spreadsheet program saves the workbook over the open one: a cell the
// user selected there and saved wins over the one selected in the sheet
// window; a save that leaves the file's active cell as it was keeps the
// window's.
TEST(OpenedWorkbook, ASavedActiveCellWinsOnlyWhenItChangedInTheFile) {
    test::TempFolder dir("reloaded-active-cell");
    const std::filesystem::path path = dir / "points.xlsx";
    // Copies a fixture over the open file and sets its modification time two seconds past the
    // previous save, so each save is newer than the last even when the copies land within one tick
    // of the file clock.
    auto saveAs = [&, when = std::filesystem::file_time_type::clock::now()](const char* fixture) mutable {
        std::filesystem::copy_file(Fixture(fixture), path, std::filesystem::copy_options::overwrite_existing);
        when += std::chrono::seconds(2);
        std::filesystem::last_write_time(path, when);
    };
    saveAs("openpyxl.xlsx");  // active C5
    OpenedWorkbook opened;
    opened.Open(path.string());
    struct Case {
        const char* saved;
        CellAddress selected, after;
    } cases[] = {
        {"openpyxl.xlsx", {2, 2}, {2, 2}},  // saved again, its cell still C5
        {"prefixed.xlsx", {2, 2}, {4, 4}},  // the user picked D4 and saved
        {"prefixed.xlsx", {3, 2}, {3, 2}},  // D4 again: the window's B3 stays
        {"openpyxl.xlsx", {3, 2}, {5, 3}},  // back to C5
    };
    // Trace: openpyxl again keeps C5 unchanged, so the selected B2 stays; prefixed moves the
    // file's cell to D4, which wins; prefixed again leaves D4 as it was, so the selected B3 stays;
    // openpyxl moves it back to C5, which wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        opened.SelectCell(c.selected);
        saveAs(c.saved);
        ASSERT_TRUE(opened.ReloadIfChanged());
        EXPECT_EQ(opened.sheet()->ActiveCellPosition(), c.after);
    }
}
