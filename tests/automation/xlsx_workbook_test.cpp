// The .xlsx workbook packs its rows on a thread of its own while the cells
// come: the file must not depend on the timing, cells written late must
// land in their rows, and what goes wrong on that thread must reach the
// caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "automation/outputs/alignment_output.h"
#include "automation/spreadsheet/myExcel.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/formats/samples.h"
#include "support/temp_dir.h"
#include "workbook_support.h"

using namespace setout;
using test::ReadBytes;
using test::XlsxPart;
namespace fs = std::filesystem;

namespace {

constexpr char kSheet[] = "xl/worksheets/sheet1.xml";

// The batch list of the sample road every 5 cm: 7001 rows, many pieces,
// and J2 written after all of them. Every `pauseEvery` stations the caller
// waits a moment, so that the packer catches up at other places each time.
RunOutcome WriteBatch(const fs::path& file, bool onThread, int pauseEvery, const RunHooks& base = {}) {
    Spreadsheet sheet([&] { return OpenXlsxWorkbook(file.string(), false, onThread); });
    RunHooks hooks = base;
    int station = 0;
    hooks.letEventsRun = [&] {
        if (pauseEvery && ++station % pauseEvery == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    return RunBatchOutput(SampleAlignment(), SampleProfile(), {"5", "5", "90", "0.05"}, sheet, hooks);
}

struct Write {
    int row, col;
    std::string text;
    const char* result = nullptr;  // a formula's
};

void WriteAll(const fs::path& file, const std::vector<Write>& writes) {
    Spreadsheet sheet([&] { return OpenXlsxWorkbook(file.string()); });
    sheet.AttachSpreadsheet();
    for (const Write& w : writes) {
        if (w.result) sheet.WriteFormula(w.row, w.col, w.text, w.result);
        else sheet.WriteCell(w.row, w.col, w.text);
    }
    sheet.Close();
}

}  // namespace

TEST(XlsxWorkbook, TheSameListGivesTheSameBytesWhateverTheTiming) {
    test::TempFolder dir("xlsx-timing");
    struct Case {
        bool onThread;
        int pauseEvery;
    } cases[] = {{false, 0}, {true, 0}, {true, 97}, {true, 1000}, {true, 0}};
    std::string first;
    for (const Case& c : cases) {
        const fs::path file = dir / "list.xlsx";
        ASSERT_TRUE(WriteBatch(file, c.onThread, c.pauseEvery).completed);
        const std::string bytes = ReadBytes(file);
        if (first.empty()) {
            first = bytes;
            const std::string xml = XlsxPart(file, kSheet);
            EXPECT_NE(xml.find(R"(<c r="J2" t="str"><f>)"), std::string::npos);
            EXPECT_NE(xml.find(R"(<row r="7002">)"), std::string::npos);
        }
        EXPECT_TRUE(bytes == first) << "thread " << c.onThread << ", a pause every " << c.pauseEvery;
    }
}

// Cells of rows already passed, in the first or a later piece, before the
// first row or in a row that had nothing, replacing a cell or writing
// nothing: the sheet is the one written in row order.
TEST(XlsxWorkbook, LateCellsLandAsIfWrittenInRowOrder) {
    std::vector<Write> writes = {{5, 1, "a5"}};
    // 400 KB of rows: the sheet's rows go in more than one piece.
    for (int row = 6; row <= 400; ++row)
        writes.push_back({row, 1, std::string(1000, static_cast<char>('a' + row % 26))});
    const std::vector<Write> late = {
        {3, 2, "before the first row"},
        {2, 10, "=A2*2", "0"},
        {300, 1, "replaces the long text"},
        {300, 3, "1.50"},
        {300, 1, ""},
        {150, 2, "early"},
        {401, 1, "last"},
        {150, 2, "replaced"},
        {401, 2, "same row"},
        {7, 4, "<&>"},
    };
    writes.insert(writes.end(), late.begin(), late.end());
    std::vector<Write> inOrder = writes;
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const Write& a, const Write& b) { return a.row < b.row; });

    test::TempFolder dir("xlsx-late");
    WriteAll(dir / "late.xlsx", writes);
    WriteAll(dir / "in-order.xlsx", inOrder);
    const std::string xml = XlsxPart(dir / "late.xlsx", kSheet);
    ASSERT_FALSE(xml.empty());
    EXPECT_TRUE(xml == XlsxPart(dir / "in-order.xlsx", kSheet));
    for (
        const char* element : {
            R"(<row r="2"><c r="J2" t="str"><f>A2*2</f><v>0</v></c></row>)",
            R"(<row r="3"><c r="B3" t="inlineStr"><is><t>before the first row</t></is></c></row><row r="5">)",
            R"(<row r="300"><c r="A300" t="inlineStr"><is><t>replaces the long text</t></is></c><c r="C300"><v>1.5</v></c></row>)",
            R"(<c r="B150" t="inlineStr"><is><t>replaced</t></is></c></row>)",
            R"(<c r="D7" t="inlineStr"><is><t>&lt;&amp;&gt;</t></is></c></row>)",
        })
        EXPECT_NE(xml.find(element), std::string::npos) << element;
}

// A temporary file that fills up on the packing thread: the caller hears of
// it at a later cell, at most once, and the workbook is not kept.
TEST(XlsxWorkbook, AFailureWhilePackingReachesTheCaller) {
    for (bool onThread : {false, true}) {
        test::TempFolder dir("xlsx-failure");
        const fs::path file = dir / "list.xlsx";
        std::ofstream(file) << "old";
        std::vector<std::string> messages;
        Spreadsheet sheet([&] { return OpenXlsxWorkbook(file.string(), false, onThread); },
                          {[&](const std::string& m) { messages.push_back(m); }, {}});
        sheet.AttachSpreadsheet();
        {
            test::FileSizeLimit limit(64 * 1024);
            // Letters that do not repeat: their pieces do not shrink below the limit.
            uint32_t seed = 12345;
            for (int row = 1; row <= 300; ++row) sheet.WriteCell(row, 1, test::IncompressibleText(seed, 2000));
            try {
                sheet.Close();
                ADD_FAILURE() << "the write went through";
            } catch (const SpreadsheetError& e) {
                // The packer's own failure, not one of packing the file.
                const std::string what = e.what();
                EXPECT_NE(what.find(file.string()), std::string::npos) << what;
                EXPECT_NE(what.find("临时文件"), std::string::npos) << what;
            }
        }
        // On this thread the failure comes back at the next cell; from the
        // packing thread at the latest when closing.
        if (!onThread) {
            EXPECT_EQ(messages.size(), 1u);
        }
        EXPECT_LE(messages.size(), 1u);
        if (!messages.empty()) {
            EXPECT_EQ(sheet.writeFailure().rfind("第", 0), 0u) << sheet.writeFailure();
            EXPECT_NE(sheet.writeFailure().find("临时文件"), std::string::npos) << sheet.writeFailure();
        }
        EXPECT_TRUE(ReadBytes(file) == "old") << onThread;
        EXPECT_EQ(dir.Files(), std::vector<std::string>{"list.xlsx"});
    }
}

// A list stopped while the packer still has rows to pack leaves no file.
TEST(XlsxWorkbook, AStoppedListLeavesNoFile) {
    test::TempFolder dir("xlsx-stopped");
    RunHooks hooks;
    int asked = 0;
    hooks.cancelled = [&asked] { return ++asked == 3000; };
    const RunOutcome outcome = WriteBatch(dir / "list.xlsx", true, 0, hooks);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.rows, 2999);
    EXPECT_TRUE(dir.Files().empty());
}
