// The field reports as tables of texts (what the windows show and the
// workbooks hold) and their output to a workbook.
#pragma once

#include <string>
#include <vector>

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"
#include "core/reports/field_report.h"

namespace setout {

using ReportTable = std::vector<std::vector<std::string>>;  // heading row first

inline constexpr const char* kStationReportDone = "批量反算里程完成";
inline constexpr const char* kTunnelReportDone = "批量超欠挖检查完成";

// 点名, X, Y, Z, 里程, 桩号, 左右, 边距, 中桩X, 中桩Y, 设计高程, 高差; numbers to
// the millimetre. A point not found reads "点不在线路范围内" from 里程 on.
ReportTable StationOffsetTable(const std::vector<StationOffsetRow>& rows);
// With `cutFill`, 填挖 follows 高差, and 设计高程 is the cross-section's.
std::vector<std::string> StationOffsetHeading(bool cutFill = false);
std::vector<std::string> StationOffsetCells(const StationOffsetRow& row, bool cutFill = false);

// 点名, X, Y, Z, 结果, 超欠挖, 数值, 里程, 桩号, 位置, Xn, Yn, 超限 ("是" beyond
// the tolerance).
ReportTable TunnelTable(const std::vector<TunnelReportRow>& rows, double tolerance);

// The summary line of the station-offset report, as the window shows it.
std::string StationOffsetSummaryText(const StationOffsetSummary& s, int badLines);

// The summary line of the tunnel report, as the window shows it.
std::string TunnelSummaryText(const TunnelSummary& s, double tolerance, int badLines);

// Starts a workbook, writes the table from row 1 and closes it.
RunOutcome WriteReportTable(const ReportTable& table, Spreadsheet& sheet, const std::string& doneMessage);

// A report written as its rows are found: the heading in row 1, then one
// row a point.
class ReportSheet {
public:
    // Raises ArithmeticError, before anything is written, when `rowBound`
    // rows would not fit below the heading: past the sheet's end every cell
    // would fail on its own and leave a workbook cut short. Then starts the
    // workbook.
    ReportSheet(Spreadsheet& sheet, const std::vector<std::string>& heading, long rowBound);
    void Add(const std::vector<std::string>& cells);
    // Closes the workbook into the outcome of a finished report.
    RunOutcome Close(const std::string& doneMessage);

private:
    Spreadsheet& sheet_;
    int row_ = 1;
};

}  // namespace setout
