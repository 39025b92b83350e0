// What the report windows share: choosing the point file, the table of
// results and its output to Excel.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "automation/outputs/report_output.h"

class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;

namespace setout::ui {

// The open dialog for a point file (.txt, .csv, .dat or any); nothing when
// the user cancels.
std::optional<QString> ChoosePointFile(QWidget* owner);

// A read-only table without row numbers. Its columns fit their texts up to a
// limit; a longer text is cut at its end with "…" and shown whole as the
// cell's tooltip.
QTableWidget* MakeReportTable();
// Shows the report: its first row as the heading, the rest as rows.
void FillReportTable(QTableWidget* view, const ReportTable& table);

// The gauge a report runs with and its "取消" button beside it, in one row
// that is hidden until a report runs.
struct ReportGauge {
    QWidget* row;
    QProgressBar* gauge;
    QPushButton* cancel;
};
ReportGauge MakeReportGauge();

// Runs `report`, which computes `count` points and calls its argument with
// the number done, with the gauge's row shown and following them and window
// events let through now and then; the row is hidden afterwards. "取消"
// stops the run at the next point: false, and nothing told. A table without
// elements is told as such, any other failure as `failure` (empty: the
// error's own text); false then.
bool RunReport(const ReportGauge& gauge, int count, const std::string& failure,
               const std::function<void(const std::function<void(int done)>&)>& report);

// Writes the report to a new workbook named `what`, tells the closing
// message `done` and where the workbook was saved.
void WriteReportWorkbook(QWidget* owner, const ReportTable& table, const std::string& what, const std::string& done);

}  // namespace setout::ui
