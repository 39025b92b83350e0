// The main window's 批量反算里程(点文件)...: the results of a point file, the
// summary line and the output to Excel.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui/alignment/Unit1.h"
#include "ui/alignment/station_report_window.h"
#include "ui_test_support.h"

namespace setout::ui {

namespace {

class StationReportTest : public AppTest {
protected:
    // Each call writes to the same path in the system temporary folder, replacing what was there,
    // so a test that calls it twice reads the second text. The process id in the name keeps test
    // processes that run at once from sharing a file, and binary mode writes the "\n" endings
    // exactly as given.
    std::string WritePoints(const std::string& text) {
        path_ =
            (std::filesystem::temp_directory_path() / ("setout-station-report-" + std::to_string(::getpid()) + ".txt"))
                .string();
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }
    // Removes the file only if WritePoints was called; a test that never wrote a file leaves path_
    // empty.
    ~StationReportTest() override {
        if (!path_.empty()) std::filesystem::remove(path_);
    }
    std::string path_;
};

// A cell that was never filled has no item, so this gives an empty text instead of dereferencing
// null.
QString CellText(QTableWidget* t, int row, int col) {
    return t->item(row, col) ? t->item(row, col)->text() : QString();
}

}  // namespace

TEST_F(StationReportTest, MenuChoosesAFileAndShowsTheResults) {
    files.answer =
        QString::fromStdString(WritePoints("点名 X Y Z\nP1 404491.729 598087.503 290.1\nFAR 0 0 1\nBAD 1\n"));
    app.form1()->NStationReport->trigger();
    StationReportWindow* w = app.stationReport();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    ASSERT_EQ(w->Results->rowCount(), 2);
    EXPECT_EQ(CellText(w->Results, 0, 0), "P1");
    EXPECT_EQ(CellText(w->Results, 0, 4), "120");
    EXPECT_EQ(CellText(w->Results, 0, 5), "K0+120.000");
    EXPECT_EQ(CellText(w->Results, 0, 6), "左");
    EXPECT_EQ(CellText(w->Results, 0, 7), "7");
    EXPECT_EQ(CellText(w->Results, 1, 4), "点不在线路范围内");
    EXPECT_TRUE(w->Summary->text().startsWith("共2点，找到1点，不在线路范围内1点，错误行1行")) << w->Summary->text();
    EXPECT_TRUE(w->Summary->text().contains("第4行：缺少坐标"));
    // The gauge is back at zero once the run has ended.
    EXPECT_EQ(w->Gauge->value(), 0);
    EXPECT_TRUE(w->Progress.row->isHidden());  // shown only while the report runs

    // Excel output goes to the fake spreadsheets, which report the done message with the report's
    // workbook name.
    w->ExcelButton->click();
    EXPECT_EQ(messages.texts(), QStringList{FakeSpreadsheets::DoneMessage("批量反算里程完成", kStationReportWorkbook)});
    ASSERT_FALSE(spreadsheets.recording->workbooks.empty());
}

// 取消 beside the gauge stops a long run: nothing told, the results as
// they were, the gauge and the button hidden again.
TEST_F(StationReportTest, CancelStopsTheRun) {
    std::string points;
    // 2000 rows keep the run going long enough for the queued click to arrive while it is still
    // working.
    for (int i = 0; i < 2000; ++i) points += "P" + std::to_string(i) + " 404491.729 598087.503 290.1\n";
    StationReportWindow* w = app.stationReport();
    bool shownWhileRunning = false;
    // A zero-delay timer fires only when events are processed, so this runs inside Run, and the
    // visibility it records is the state during the run.
    QTimer::singleShot(0, w, [&] {
        shownWhileRunning = w->isVisible() && w->Progress.row->isVisible() && w->Progress.cancel->isVisible();
        w->Progress.cancel->click();
    });
    w->Run(QString::fromStdString(WritePoints(points)));
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    EXPECT_EQ(w->Results->rowCount(), 0);
    EXPECT_FALSE(w->ExcelButton->isEnabled());
    EXPECT_TRUE(w->Progress.row->isHidden());

    // The same file is written again; this second run must start fresh and list every point, even
    // though cancel was clicked in the earlier run.
    w->Run(QString::fromStdString(WritePoints(points)));  // not stopped again by the last click
    EXPECT_EQ(w->Results->rowCount(), 2000);
}

TEST_F(StationReportTest, CancelAndUnreadableFile) {
    // No file answer is set, so the file chooser is cancelled and the window stays hidden.
    app.form1()->NStationReport->trigger();  // the user cancels
    EXPECT_FALSE(app.stationReport()->isVisible());
    app.stationReport()->Run(QStringLiteral("/nonexistent/points.txt"));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_FALSE(app.stationReport()->ExcelButton->isEnabled());
}

}  // namespace setout::ui
