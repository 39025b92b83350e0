// The main window's batch list, whole-station list and element table,
// written into a recording.
#include <gtest/gtest.h>

#include "automation/outputs/alignment_output.h"
#include "automation/spreadsheet/recording_workbook.h"
#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/alignment/station_equations.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/messages.h"
#include "core/reports/batch_rows.h"
#include "hook_log.h"

using namespace setout;

namespace {

TextGrid Table(const std::vector<std::vector<std::string>>& rows) {
    TextGrid g = SampleAlignment();
    g.setRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r) g.setRow(static_cast<int>(r) + 1, rows[r]);
    return g;
}

// Stations of column A from row 2 down.
std::vector<std::string> Stations(const RecordedWorkbook& book) {
    std::vector<std::string> s;
    for (int row = 2; row <= book.lastRow(); ++row) s.push_back(book.cell(row, 1));
    return s;
}

struct BatchRun {
    RecordingSpreadsheet rec{"批量.xlsx"};
    HookLog log;
    RunOutcome outcome;
};

}  // namespace

TEST(BatchOutput, SampleAtSpacing10) {
    BatchRun run;
    run.outcome = RunBatchOutput(SampleAlignment(), SampleProfile(), {}, run.rec.sheet, run.log.hooks());
    EXPECT_TRUE(run.outcome.completed);
    EXPECT_EQ(run.outcome.message, "坐标计算完成");
    EXPECT_EQ(run.outcome.rows, 36);
    const RecordedWorkbook& book = run.rec.book();
    // Closed into its file before the run returned.
    EXPECT_TRUE(book.closed);
    EXPECT_EQ(run.outcome.saved, "批量.xlsx");

    EXPECT_EQ(book.row(1),
              (std::vector<std::string>{"里程", "0m左边桩X坐标", "0m左边桩Y坐标", "0m右边桩X坐标", "0m右边桩Y坐标",
                                        "线切角(度)", "线切角(度分秒)", "里程", "高程", "简化里程示例"}));
    EXPECT_EQ(book.lastRow(), 37);
    std::vector<std::string> stations = Stations(book);
    EXPECT_EQ(stations.front(), "0");
    EXPECT_EQ(stations.back(), "350");
    // Station 120 (row 14): the single-point results, with the azimuth as
    // degrees and as D°M′S″, the elevation unrounded.
    EXPECT_EQ(book.row(14), (std::vector<std::string>{"120", "404485.53", "598090.754", "404485.53", "598090.754",
                                                      NumberText(PointAtStation(SampleAlignment(), 120)->azimuth),
                                                      "62°19′16.7″", "120", "282.18"}));
    EXPECT_EQ(book.kind(14, 2), CellKind::Number);
    EXPECT_EQ(book.kind(14, 7), CellKind::Text);

    // Each row's cells go in the order F G D E B C A H I; J2 comes last.
    std::vector<int> rowTwo;
    for (const auto& w : book.writes)
        if (w.row == 2) rowTwo.push_back(w.col);
    EXPECT_EQ(rowTwo, (std::vector<int>{6, 7, 4, 5, 2, 3, 1, 8, 9, 10}));
    EXPECT_EQ(book.writes.back(), (RecordedWrite{2, 10, kStationFormula}));
    EXPECT_EQ(book.cell(2, 10), R"(="K"&TEXT(INT(A2/1000),"@")&"+"&TEXT(A2-INT(A2/1000)*1000,"@"))");

    // The gauge runs 0 to 35 and is hidden; events run once per station.
    EXPECT_EQ(run.log.shown, std::vector<int>{35});
    EXPECT_EQ(run.log.positions.size(), 36u);
    EXPECT_EQ(run.log.positions.back(), 35);
    EXPECT_EQ(run.log.hidden, 1);
    EXPECT_EQ(run.log.eventsLet, 36);
    EXPECT_TRUE(run.log.notices.empty());
}

TEST(BatchOutput, SpacingsAndFieldTexts) {
    struct Case {
        const char* name;
        BatchFields fields;
        size_t workbooks;  // 0: failed before a workbook was started
        std::vector<std::string> stations;
        const char* message;
    } cases[] = {
        {"spacing to the end", {"0", "0", "90", "357.14"}, 1, {"0", "357.14"}, "坐标计算完成"},
        {"spacing 150", {"0", "0", "90", "150"}, 1, {"0", "150", "300"}, "坐标计算完成"},
        {"spacing 0", {"0", "0", "90", "0"}, 0, {}, "数据输入错误"},
        {"negative spacing: headings, no rows", {"0", "0", "90", "-10"}, 1, {}, "数据输入错误"},
        {"spacing not a number", {"0", "0", "90", "1o"}, 0, {}, "数据输入错误"},
        {"angle not a number", {"0", "0", "", "10"}, 0, {}, "数据输入错误"},
        {"more stations than a sheet has rows", {"0", "0", "90", "0.0001"}, 0, {}, "数据输入错误"},
    };
    for (const auto& c : cases) {
        BatchRun run;
        run.outcome = RunBatchOutput(SampleAlignment(), SampleProfile(), c.fields, run.rec.sheet, run.log.hooks());
        EXPECT_EQ(run.outcome.message, c.message) << c.name;
        ASSERT_EQ(run.rec.recording->workbooks.size(), c.workbooks) << c.name;
        if (c.workbooks) {
            EXPECT_EQ(run.rec.book().cell(1, 2), "0m左边桩X坐标") << c.name;
            EXPECT_EQ(Stations(run.rec.book()), c.stations) << c.name;
            // A workbook with only its headings is dropped, not kept.
            EXPECT_EQ(run.rec.book().closed, !c.stations.empty()) << c.name;
            EXPECT_EQ(run.rec.book().discarded, c.stations.empty()) << c.name;
        }
        EXPECT_EQ(run.outcome.saved, c.stations.empty() ? "" : "批量.xlsx") << c.name;
    }
    BatchRun five;
    RunBatchOutput(SampleAlignment(), SampleProfile(), {"5", "2.50", "90", "10"}, five.rec.sheet);
    EXPECT_EQ(five.rec.book().cell(1, 2), "5m左边桩X坐标");
    EXPECT_EQ(five.rec.book().cell(1, 3), "5m左边桩Y坐标");
    EXPECT_EQ(five.rec.book().cell(1, 4), "2.50m右边桩X坐标");
    // 5 m to the left of station 120's point, at azimuth + 270.
    StationPoint p = *PointAtStation(SampleAlignment(), 120);
    SideStakePair s = SideStakes(p, 90, 5, 2.5);
    EXPECT_EQ(five.rec.book().cell(14, 2), NumberText(Round3(s.leftX)));
    EXPECT_EQ(five.rec.book().cell(14, 5), NumberText(Round3(s.rightY)));
}

TEST(BatchOutput, StationsInAGapGetNoCoordinates) {
    TextGrid g = Table({{"a", "0", "100", "1000", "2000", "90", "无", "0", "0"},
                        {"b", "200", "300", "1000", "2200", "90", "无", "0", "0"}});
    BatchRun run;
    run.outcome = RunBatchOutput(g, SampleProfile(), {"0", "0", "90", "25"}, run.rec.sheet, run.log.hooks());
    EXPECT_TRUE(run.outcome.completed);
    EXPECT_EQ(run.outcome.rows, 13);
    const RecordedWorkbook& book = run.rec.book();
    // 125, 150 and 175 lie in the gap: station and elevation only, and the
    // message once for the run.
    for (int row : {7, 8, 9}) {
        std::vector<std::string> cells = book.row(row);
        ASSERT_EQ(cells.size(), 9u) << row;
        EXPECT_EQ(cells[0], cells[7]) << row;
        for (int col = 1; col <= 6; ++col) EXPECT_EQ(cells[static_cast<size_t>(col)], "") << row << "," << col;
        EXPECT_EQ(cells[8], NumberText(ElevationAtStation(SampleProfile(), ParseNumber(cells[0]), {}))) << row;
    }
    EXPECT_EQ(book.cell(8, 1), "150");
    EXPECT_EQ(book.cell(10, 2), "1000");  // 200: on row b again
    EXPECT_EQ(run.log.notices, std::vector<std::string>{msg::kStationOutOfRange});
}

TEST(BatchOutput, AFaultyProfileIsToldOnceAndGivesZeros) {
    TextGrid profile = SampleProfile();
    profile.setCell(1, 2, "5%");
    BatchRun run;
    run.outcome = RunBatchOutput(SampleAlignment(), profile, {}, run.rec.sheet, run.log.hooks());
    EXPECT_TRUE(run.outcome.completed);
    EXPECT_EQ(run.log.notices, std::vector<std::string>{"输入数据错误"});
    EXPECT_EQ(run.rec.book().cell(37, 9), "0");
}

TEST(BatchOutput, AFailureInTheLoopKeepsTheRowsWritten) {
    // A zero-length row holds station 150 after row a: the point fails there.
    TextGrid g = Table({{"a", "0", "300", "1000", "2000", "90", "无", "0", "0"},
                        {"z", "150", "150", "1000", "2150", "90", "无", "0", "0"}});
    BatchRun run;
    run.outcome = RunBatchOutput(g, SampleProfile(), {"0", "0", "90", "50"}, run.rec.sheet, run.log.hooks());
    EXPECT_FALSE(run.outcome.completed);
    EXPECT_EQ(run.outcome.message, "数据输入错误");
    EXPECT_EQ(run.outcome.rows, 3);
    EXPECT_EQ(Stations(run.rec.book()), (std::vector<std::string>{"0", "50", "100"}));
    EXPECT_EQ(run.rec.book().cell(2, 10), "");
    EXPECT_EQ(run.log.hidden, 1);
    // A bad cell in any counted row fails before the first station.
    g = SampleAlignment();
    g.setCell(3, 4, "x");
    BatchRun bad;
    EXPECT_EQ(RunBatchOutput(g, SampleProfile(), {}, bad.rec.sheet).message, "数据输入错误");
    EXPECT_EQ(bad.rec.book().lastRow(), 1);
}

// A run the user stops ends at the next station: nothing kept, the gauge
// hidden, the table of a whole-station list put back.
TEST(BatchOutput, AStoppedRunKeepsNoWorkbook) {
    for (bool whole : {false, true}) {
        BatchRun run;
        RunHooks hooks = run.log.hooks();
        int asked = 0;
        hooks.cancelled = [&asked] { return ++asked == 5; };
        TextGrid table = SampleAlignment();
        run.outcome = whole ? RunWholeStationOutput(table, SampleProfile(), {}, run.rec.sheet, hooks, {})
                            : RunBatchOutput(table, SampleProfile(), {}, run.rec.sheet, hooks);
        EXPECT_TRUE(run.outcome.cancelled) << whole;
        EXPECT_FALSE(run.outcome.completed);
        EXPECT_EQ(run.outcome.message, "已取消");
        EXPECT_EQ(run.outcome.rows, 4);
        EXPECT_TRUE(run.rec.book().discarded) << whole;
        EXPECT_EQ(run.outcome.saved, "");
        EXPECT_EQ(run.log.hidden, 1);
        EXPECT_EQ(table.row(1), SampleAlignment().row(1));
    }
}

TEST(WholeStationOutput, EveryWholeMetreAndTheTablePutBack) {
    TextGrid g = SampleAlignment();
    const TextGrid before = g;
    std::vector<std::string> spacings;
    int tableChanges = 0;
    WholeStationHooks whole{[&](const std::string& t) { spacings.push_back(t); }, [&] { ++tableChanges; }};
    BatchRun run;
    run.outcome = RunWholeStationOutput(g, SampleProfile(), {"0", "0", "90", "10"}, run.rec.sheet, {}, whole);
    EXPECT_TRUE(run.outcome.completed);
    EXPECT_EQ(run.outcome.rows, 358);
    EXPECT_EQ(run.rec.book().lastRow(), 359);
    EXPECT_EQ(run.rec.book().cell(2, 1), "0");
    EXPECT_EQ(run.rec.book().cell(359, 1), "357");
    EXPECT_EQ(run.rec.book().cell(2, 10), kStationFormula);
    EXPECT_EQ(g, before);
    EXPECT_EQ(spacings, (std::vector<std::string>{"1", "10"}));
    EXPECT_EQ(tableChanges, 2);

    // Put back also when the list fails: here no workbook can be started.
    run.rec.recording->failToStart = true;
    spacings.clear();
    EXPECT_EQ(RunWholeStationOutput(g, SampleProfile(), {"0", "0", "90", "7"}, run.rec.sheet, {}, whole).message,
              "数据输入错误");
    EXPECT_EQ(g, before);
    EXPECT_EQ(spacings, (std::vector<std::string>{"1", "7"}));
}

TEST(WholeStationOutput, AStartInsideATransitionStaysOnTheCurve) {
    // A clothoid from 0.4 to 150.4 and a straight after it.
    TextGrid g = Table({{"c", "0.4", "150.4", "3345678.123", "38512345.678", "30", "右", "0", "450"},
                        {"s", "150.4", "300", "3345800", "38512420", "40", "无", "0", "0"}});
    const TextGrid before = g;
    BatchRun run;
    run.outcome = RunWholeStationOutput(g, SampleProfile(), {}, run.rec.sheet);
    ASSERT_TRUE(run.outcome.completed);
    EXPECT_EQ(run.rec.book().cell(2, 1), "1");
    // Every listed point is the point of the table as typed.
    for (int station : {1, 60, 150}) {
        StationPoint p = *PointAtStation(before, station);
        const int row = station + 1;
        EXPECT_NEAR(ParseNumber(run.rec.book().cell(row, 2)), p.x, 0.00051) << station;
        EXPECT_NEAR(ParseNumber(run.rec.book().cell(row, 3)), p.y, 0.00051) << station;
        EXPECT_NEAR(ParseNumber(run.rec.book().cell(row, 6)), p.azimuth, 1e-9) << station;
    }
    EXPECT_EQ(g, before);
}

TEST(WholeStationOutput, NoElementAtTheFirstWholeMetreWritesNothing) {
    TextGrid g = Table({{"a", "0.2", "0.7", "1000", "2000", "90", "无", "0", "0"},
                        {"b", "5", "50", "1000", "2005", "90", "无", "0", "0"}});
    const TextGrid before = g;
    std::vector<std::string> spacings;
    BatchRun run;
    run.outcome = RunWholeStationOutput(g, SampleProfile(), {}, run.rec.sheet, {},
                                        {[&](const std::string& t) { spacings.push_back(t); }, {}});
    EXPECT_FALSE(run.outcome.completed);
    EXPECT_EQ(run.outcome.message, "所求里程超出曲线起止里程范围");
    EXPECT_TRUE(run.rec.recording->workbooks.empty());
    EXPECT_TRUE(spacings.empty());
    EXPECT_EQ(g, before);

    // A start that does not parse is the caller's error, before any change.
    g.setCell(1, 1, "K0");
    EXPECT_THROW(RunWholeStationOutput(g, SampleProfile(), {}, run.rec.sheet), ConversionError);
    EXPECT_TRUE(run.rec.recording->workbooks.empty());
}

// The sample road with a long chain K0+150=K0+140 (design stations 140 to
// 150 twice) and a short chain K0+240=K0+255 (241 to 254 missing): the
// whole design stations in order along the line, each equation a row of its
// own, and every row's point the sample's at its measure.
TEST(WholeStationOutput, ThroughStationEquationsEveryWholeDesignStation) {
    TextGrid table = EmptyEquationTable(2);
    table.setRow(1, {"K0+150", "K0+140"});
    table.setRow(2, {"K0+240", "K0+255"});
    const StationEquations equations(table);
    TextGrid g = SampleAlignment();
    std::vector<std::string> spacings;
    int tableChanges = 0;
    WholeStationHooks whole{[&](const std::string& t) { spacings.push_back(t); }, [&] { ++tableChanges; }};
    BatchRun run, plain;
    run.outcome =
        RunWholeStationOutput(g, SampleProfile(), {"0", "0", "90", "10"}, run.rec.sheet, {}, whole, &equations);
    ASSERT_TRUE(run.outcome.completed) << run.outcome.message;
    TextGrid sample = SampleAlignment();
    RunWholeStationOutput(sample, SampleProfile(), {}, plain.rec.sheet);
    const RecordedWorkbook& book = run.rec.book();
    // 0…149, the long chain, 141…239, the short chain, 256…362.
    EXPECT_EQ(run.outcome.rows, 150 + 1 + 99 + 1 + 107);
    EXPECT_EQ(book.lastRow(), run.outcome.rows + 1);
    struct Row {
        int row;
        const char* station;
        int measure;
    } rows[] = {
        {2, "0", 0},       {142, "140", 140},  // first occurrence
        {151, "149", 149}, {152, "K0+150.000=K0+140.000", 150},
        {153, "141", 151}, {162, "150", 160},  // second occurrence
        {251, "239", 249}, {252, "K0+240.000=K0+255.000", 250},
        {253, "256", 251}, {359, "362", 357},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.station);
        EXPECT_EQ(book.cell(r.row, 1), r.station);
        EXPECT_EQ(book.cell(r.row, 8), r.station);
        const std::vector<std::string> cells = book.row(r.row), same = plain.rec.book().row(r.measure + 2);
        for (size_t c : {1u, 2u, 3u, 4u, 5u, 6u, 8u}) EXPECT_EQ(cells[c], same[c]) << c;
    }
    // Every row in order along the line: the stations rise by a metre but at
    // the equations.
    for (int row = 3; row <= book.lastRow(); ++row) {
        if (row == 152 || row == 153 || row == 252 || row == 253) continue;
        EXPECT_EQ(ParseNumber(book.cell(row, 1)), ParseNumber(book.cell(row - 1, 1)) + 1) << row;
    }
    EXPECT_EQ(book.cell(2, 10), kStationFormula);
    EXPECT_EQ(g, SampleAlignment());
    EXPECT_EQ(spacings, (std::vector<std::string>{"1", "10"}));
    EXPECT_EQ(tableChanges, 0);  // the table is listed as it stands

    // No equations behaves as before.
    const StationEquations none;
    BatchRun same;
    RunWholeStationOutput(g, SampleProfile(), {}, same.rec.sheet, {}, {}, &none);
    EXPECT_EQ(same.rec.book().writes, plain.rec.book().writes);
}

TEST(ElementTableOutput, TitleAndEveryCellOfTheTable) {
    RecordingSpreadsheet rec;
    RunOutcome outcome = RunElementTableOutput(SampleAlignment(), rec.sheet);
    EXPECT_EQ(outcome.message, "线元要素表输出完毕！");
    const RecordedWorkbook& book = rec.book();
    EXPECT_EQ(book.row(1), (std::vector<std::string>{"", "", "线", "元", "要", "素", "表"}));
    EXPECT_EQ(book.lastRow(), 7);
    EXPECT_EQ(book.row(2), SampleAlignment().row(0));  // header, leading spaces kept
    EXPECT_EQ(book.row(7), SampleAlignment().row(5));
    EXPECT_EQ(book.kind(3, 2), CellKind::Number);
    EXPECT_TRUE(book.closed);

    rec.recording->failToStart = true;
    EXPECT_THROW(RunElementTableOutput(SampleAlignment(), rec.sheet), SpreadsheetError);
}
