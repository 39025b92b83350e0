// The station and offset of a whole file of measured points against the
// main window's line-element table and the profile window's vertical-curve
// table: a table of results, a summary line and the output to Excel. While
// the 路基横断面 window's tables are in use, every point also gets the
// design surface's elevation and its cut or fill, and the summary counts
// the points beyond a tolerance.
#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "automation/outputs/report_output.h"
#include "ui/widgets/report_table.h"

class QLabel;
class QLineEdit;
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
    QLineEdit* Tolerance;  // 填挖限差 in metres; a change counts the points again
    ReportGauge Progress;  // the gauge and its "取消", shown while a report runs
    QProgressBar* Gauge;   // Progress.gauge
    QTableWidget* Results;
    QLabel* Summary;
    QPushButton* ExcelButton;  // "输出到 Excel"

private:
    void ExcelClick();
    // The tolerance in the field, nothing for a bad text.
    std::optional<double> FieldTolerance() const;
    void ShowSummary(double tolerance);

    SetoutApp& app_;
    ReportTable table_;
    std::vector<StationOffsetRow> rows_;
    bool cutFill_ = false;
    std::string summary_;  // the summary without the cut and fill
};

}  // namespace setout::ui
