// The station and offset of a whole file of measured points against the
// main window's line-element table and the profile window's vertical-curve
// table: a table of results, a summary line and the output to Excel.
#pragma once

#include <QWidget>

#include "automation/outputs/report_output.h"
#include "ui/widgets/report_table.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace setout::ui {

class SetoutApp;

inline constexpr const char* kStationReportWorkbook = "批量反算里程";

class StationReportWindow : public QWidget {
public:
    explicit StationReportWindow(SetoutApp& app);

    // Asks for a point file and, when one is chosen, reports on it.
    void ChooseAndRun();
    // Reads the file, computes every point with the gauge following, and
    // shows the results. A file that cannot be read or a table that fails
    // is told in a message and leaves the results as they were.
    void Run(const QString& path);

    QLabel* FileLabel;
    ReportGauge Progress;  // the gauge and its "取消", shown while a report runs
    QProgressBar* Gauge;   // Progress.gauge
    QTableWidget* Results;
    QLabel* Summary;
    QPushButton* ExcelButton;  // "输出到 Excel"

private:
    void ExcelClick();

    SetoutApp& app_;
    ReportTable table_;
};

}  // namespace setout::ui
