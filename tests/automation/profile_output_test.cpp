// The profile window's elevation list and table, and the single vertical
// curve calculator, written into a recording.
#include <gtest/gtest.h>

#include "automation/outputs/profile_output.h"
#include "automation/outputs/single_curve_output.h"
#include "automation/spreadsheet/recording_workbook.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "hook_log.h"

using namespace setout;

namespace {

// Columns A and B from row 2 down, as "station elevation".
std::vector<std::string> List(const RecordedWorkbook& book) {
    // Joins columns 1 and 2 of each row from 2 to the last row; a workbook holding only its
    // heading gives an empty list, which is what the refused cases compare against.
    std::vector<std::string> rows;
    for (int row = 2; row <= book.lastRow(); ++row) rows.push_back(book.cell(row, 1) + " " + book.cell(row, 2));
    return rows;
}

}  // namespace

// Each case gives start, end and step as typed. A step of 10 from 3000 to 3035 stops at 3030
// rather than passing the end, and -10 walks the same stations downwards. A step of 0 or "ten"
// opens no workbook at all. A step pointing away from the end opens the workbook, writes the
// heading only and discards it.
TEST(ProfileBatchOutput, StationSeries) {
    struct Case {
        ProfileBatchFields fields;
        size_t workbooks;
        std::vector<std::string> rows;
        const char* message;
    } cases[] = {
        {{"3000", "3030", "10"}, 1, {"3000 425.28", "3010 425.455", "3020 425.58", "3030 425.655"}, "批量计算高程完成"},
        {{"3000", "3035", "10"}, 1, {"3000 425.28", "3010 425.455", "3020 425.58", "3030 425.655"}, "批量计算高程完成"},
        {{"3030", "3000", "-10"},
         1,
         {"3030 425.655", "3020 425.58", "3010 425.455", "3000 425.28"},
         "批量计算高程完成"},
        {{"3100", "3100", "10"}, 1, {"3100 424.78"}, "批量计算高程完成"},
        {{"3000", "3030", "0"}, 0, {}, "输入数据错误"},
        {{"3000", "3030", "ten"}, 0, {}, "输入数据错误"},
        {{"3030", "3000", "10"}, 1, {}, "输入数据错误"},  // count below 1: header only
    };
    // A fresh recording and hook log for every case, so that workbook and event counts of one case
    // never carry into the next.
    for (const auto& c : cases) {
        RecordingSpreadsheet rec("高程.xlsx");
        HookLog log;
        RunOutcome outcome = RunProfileBatchOutput(SampleProfile(), c.fields, rec.sheet, log.hooks());
        const std::string name = c.fields.start + ".." + c.fields.end + " by " + c.fields.step;
        EXPECT_EQ(outcome.message, c.message) << name;
        ASSERT_EQ(rec.recording->workbooks.size(), c.workbooks) << name;
        // A file name is reported as saved only when at least one station was written.
        EXPECT_EQ(outcome.saved, c.rows.empty() ? "" : "高程.xlsx") << name;
        // Without a workbook there are no rows, heading or discard flag to check.
        if (!c.workbooks) continue;
        EXPECT_EQ(rec.book().discarded, c.rows.empty()) << name;
        EXPECT_EQ(rec.book().row(1), (std::vector<std::string>{"里程", "高程"})) << name;
        EXPECT_EQ(List(rec.book()), c.rows) << name;
        EXPECT_EQ(outcome.rows, static_cast<long>(c.rows.size())) << name;
        // Events are let run once for each written row, so this count matches the number of
        // stations.
        EXPECT_EQ(log.eventsLet, static_cast<int>(c.rows.size())) << name;
    }
    // The defaults: 401 stations, 2000 to 6000.
    RecordingSpreadsheet rec;
    // No hooks are given, and the fields left at their defaults yield the 401 stations.
    RunProfileBatchOutput(SampleProfile(), {}, rec.sheet);
    // 401 stations from 2000 to 6000 at a step of 10, plus the heading row, end on row 402.
    EXPECT_EQ(rec.book().lastRow(), 402);
    EXPECT_EQ(rec.book().cell(402, 1) + " " + rec.book().cell(402, 2), "6000 396.43");
}

TEST(ProfileTableOutput, TitleAndEveryRowOfTheGrid) {
    RecordingSpreadsheet rec;
    EXPECT_EQ(RunProfileTableOutput(SampleProfile(), rec.sheet).message, "竖曲线要素表输出完成！");
    const RecordedWorkbook& book = rec.book();
    EXPECT_EQ(book.row(1), (std::vector<std::string>{"竖", "曲", "线", "要", "素", "表"}));
    EXPECT_EQ(book.cell(2, 1), "   竖曲线要素说明");
    EXPECT_EQ(book.row(3), (std::vector<std::string>{"竖曲线要素1", "5", "-4", "2000", "3030", "427.68"}));
    // Rows 6 to 8 are the grid's empty rows: written, and empty.
    EXPECT_EQ(book.lastRow(), 5);
    // Counts the writes that landed on row 8. Six of them alongside a last row of 5 show that
    // cells written empty do not extend the recording's last row.
    int written = 0;
    for (const auto& w : book.writes) written += w.row == 8;
    EXPECT_EQ(written, 6);
}

// With the default fields, ω = (5 - (-4)) / 100 = 0.09, positive and so convex. L = 2000 × 0.09 =
// 180, T = L/2 = 90, and E = 90² / (2 × 2000) = 2.025. The curve runs from 3030 - 90 to 3030 + 90.
// Equal grades give ω = 0, which is captioned as concave.
TEST(SingleCurve, CaptionsOfTheElements) {
    EXPECT_EQ(CurveElementCaptions({}),
              (std::array<std::string, 5>{"ω=0.09  凸形曲线", "L=180", "T=90", "E=2.025", "曲线起止：2940---3120"}));
    SingleCurveFields sag;
    sag.i1 = "-4";
    sag.i2 = "3";
    EXPECT_EQ(CurveElementCaptions(sag)[0], "ω=-0.07  凹形曲线");
    SingleCurveFields flat;
    flat.i2 = "5";
    EXPECT_EQ(CurveElementCaptions(flat),
              (std::array<std::string, 5>{"ω=0  凹形曲线", "L=0", "T=0", "E=0", "曲线起止：3030---3030"}));
    SingleCurveFields noRadius;
    noRadius.radius = "0";
    EXPECT_THROW(CurveElementCaptions(noRadius), ArithmeticError);
}

// From 2940 to 3120 at 10 m there are 180/10 + 1 = 19 rows, and the gauge is shown with 18, the
// number of steps. Rows 6 and 9 of the list are stations 3000 and 3030.
TEST(SingleCurve, ListsAlongTheCurveAndTheGrade) {
    RecordingSpreadsheet rec;
    HookLog log;
    RunOutcome outcome = RunSingleCurveList({}, rec.sheet, log.hooks());
    EXPECT_EQ(outcome.message, "坐标计算完成");
    EXPECT_EQ(rec.book().row(1), (std::vector<std::string>{"里程", "高程"}));
    std::vector<std::string> rows = List(rec.book());
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows.front(), "2940 423.18");
    EXPECT_EQ(rows[6], "3000 425.28");
    EXPECT_EQ(rows[9], "3030 425.655");
    EXPECT_EQ(rows.back(), "3120 424.08");
    EXPECT_EQ(log.shown, std::vector<int>{18});

    // A sag lies above its grade lines.
    SingleCurveFields sag;
    sag.i1 = "-4";
    sag.i2 = "3";
    RunSingleCurveList(sag, rec.sheet);
    // Sheet row 11 is the tenth listed station, 3030: the grade-change point at 427.68.
    EXPECT_GT(ParseNumber(rec.book().cell(11, 2)), 427.68);  // the grade-change point
    // Equal grades: the grade-change point alone.
    SingleCurveFields flat;
    flat.i2 = "5";
    RunSingleCurveList(flat, rec.sheet);
    EXPECT_EQ(List(rec.book()), std::vector<std::string>{"3030 427.68"});

    // The grade line runs from 3030 to 4030 at 10 m, giving 101 rows. At 5 %, 500 m further on the
    // elevation rises by 25 m, to 452.68.
    RunOutcome grade = RunGradeLineList({}, rec.sheet);
    EXPECT_EQ(grade.message, "坐标计算完成");
    rows = List(rec.book());
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows.front(), "3030 427.68");
    EXPECT_EQ(rows[50], "3530 452.68");
    EXPECT_EQ(rows.back(), "4030 477.68");
}

// A step of 0, an elevation that is not a number, or a radius of 0 throws before any workbook is
// opened. A negative step throws only after the heading is written, and that workbook is
// discarded.
TEST(SingleCurve, ListFailuresAreTheWindowsErrors) {
    struct Case {
        const char* name;
        SingleCurveFields curve;
        size_t workbooks;
    } cases[] = {
        {"step 0", {"3030", "427.68", "5", "-4", "2000", "0"}, 0},
        {"negative step: header, then the error", {"3030", "427.68", "5", "-4", "2000", "-10"}, 1},
        {"elevation not a number", {"3030", "h", "5", "-4", "2000", "10"}, 0},
        {"radius 0", {"3030", "427.68", "5", "-4", "0", "10"}, 0},
    };
    for (const auto& c : cases) {
        RecordingSpreadsheet rec;
        EXPECT_ANY_THROW(RunSingleCurveList(c.curve, rec.sheet)) << c.name;
        ASSERT_EQ(rec.recording->workbooks.size(), c.workbooks) << c.name;
        if (c.workbooks) {
            EXPECT_EQ(rec.book().lastRow(), 1) << c.name;
            EXPECT_TRUE(rec.book().discarded) << c.name;  // headings only: no file
        }
    }
    RecordingSpreadsheet rec;
    // An end of 3000 before the default start of 3030 is refused with an ArithmeticError.
    GradeLineFields reversed;
    reversed.end = "3000";
    EXPECT_THROW(RunGradeLineList(reversed, rec.sheet), ArithmeticError);
}

// In single-point mode the step field carries the station asked for. Both ends of the curve and of
// the grade line count as inside the range.
TEST(SingleCurve, SinglePointMode) {
    struct Case {
        const char* name;
        bool curve;
        std::string station;
        const char* message;  // the point's message, or the answer when outside
        bool completed;
    } cases[] = {
        {"on the curve", true, "3000", "里程：3000 高程为：425.28", true},
        {"curve end: after-grade line", true, "3120", "里程：3120 高程为：424.08", true},
        {"curve start", true, "2940", "里程：2940 高程为：423.18", true},
        {"before the curve", true, "2939.99", "所求里程不在曲线范围之内", false},
        {"grade end", false, "4030", "里程：4030 高程为：477.68", true},
        {"grade start", false, "3030", "里程：3030 高程为：427.68", true},
        {"beyond the grade", false, "4031", "所求里程不在此单向坡度范围内", false},
    };
    for (const auto& c : cases) {
        RecordingSpreadsheet rec;
        HookLog log;
        RunOutcome outcome;
        if (c.curve) {
            SingleCurveFields f;
            f.step = c.station;
            f.singlePoint = true;
            outcome = RunSingleCurveList(f, rec.sheet, log.hooks());
        } else {
            GradeLineFields f;
            f.step = c.station;
            f.singlePoint = true;
            outcome = RunGradeLineList(f, rec.sheet, log.hooks());
        }
        EXPECT_EQ(outcome.completed, c.completed) << c.name;
        // Inside the range the elevation is reported once through notify, and the run completes.
        // Outside it nothing is notified, and the answer is returned as the outcome's message.
        if (c.completed) {
            EXPECT_EQ(log.notices, std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(outcome.message, "坐标计算完成") << c.name;
        } else {
            EXPECT_TRUE(log.notices.empty()) << c.name;
            EXPECT_EQ(outcome.message, c.message) << c.name;
        }
        // A single point never opens a workbook, whether or not it lies inside the range.
        EXPECT_TRUE(rec.recording->workbooks.empty()) << c.name;
    }
}
