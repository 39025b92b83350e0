// The one-key tunnel check of a whole file of measured points: a table of
// results, the summary, and the section picture with the points of one
// station (or all) coloured by over-break, under-break and within the
// tolerance; the picture is saved as PNG or SVG. A new tolerance sorts the
// points found again, without a new search.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "automation/outputs/report_output.h"
#include "core/reports/field_report.h"
#include "ui/widgets/report_table.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace setout::ui {

class SetoutApp;

inline constexpr const char* kTunnelReportWorkbook = "批量超欠挖检查";

class TunnelReportWindow : public QWidget {
public:
    explicit TunnelReportWindow(SetoutApp& app);

    // Asks for a point file and, when one is chosen, checks it.
    void ChooseAndRun();
    // Checks every point against the main table, the profile table and the
    // one-key window's section table; a file that cannot be read, a bad
    // tolerance or a table that fails is told in a message.
    void Run(const QString& path);
    // The SVG text of the picture as shown.
    std::string PictureSvg() const;

    QLabel* FileLabel;
    QLineEdit* Tolerance;  // metres, "0.10"; a change applies a moment after the typing stops
    ReportGauge Progress;  // the gauge and its "取消", shown while a report runs
    QProgressBar* Gauge;   // Progress.gauge
    QTableWidget* Results;
    QLabel* Summary;
    QComboBox* Stations;  // "全部" and each station of the file, to the metre
    QLabel* Picture;
    QPushButton* ExcelButton;  // "输出到 Excel"
    QPushButton* SaveButton;   // "保存图片..."

    // The points of the last report sorted again by the tolerance the field
    // shows, the table, summary and picture with them. A bad tolerance text
    // is told and changes nothing; false then.
    bool ApplyTolerance();

private:
    // The tolerance in the field, nothing for a bad text.
    std::optional<double> FieldTolerance() const;
    void Classify(double tolerance);
    void ShowPicture();
    void ExcelClick();
    void SaveClick();

    SetoutApp& app_;
    QTimer* toleranceTyped_;
    bool reported_ = false;
    std::vector<TunnelReportRow> checked_;  // in file order
    int badLines_ = 0;
    std::vector<TunnelReportRow> rows_;  // as shown: beyond the tolerance first
    double tolerance_ = kDefaultBreakTolerance;
    ReportTable table_;
};

}  // namespace setout::ui
