// What the report windows share: choosing the point file, the table of
// results and its output to Excel.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "report_output.h"

class QTableWidget;
class QWidget;

namespace setout::ui {

// The open dialog for a point file (.txt, .csv, .dat or any); nothing when
// the user cancels.
std::optional<QString> ChoosePointFile(QWidget* owner);

// A read-only table without row numbers.
QTableWidget* MakeReportTable();
// Shows the report: its first row as the heading, the rest as rows.
void FillReportTable(QTableWidget* view, const ReportTable& table);

// Writes the report to a new workbook named `what`, tells the closing
// message `done` and where the workbook was saved.
void WriteReportWorkbook(QWidget* owner, const ReportTable& table, const std::string& what, const std::string& done);

}  // namespace setout::ui
