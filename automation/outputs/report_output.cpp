/*
 * Turns field-report rows into tables of text cells and writes such tables to a workbook. Numbers
 * go to the millimetre through MillimetreText, stations also as chainage text, and the summary
 * lines are built from counts and three-decimal figures. WriteReportTable feeds a table through
 * ReportSheet: its constructor checks the row bound and attaches the workbook, each Add writes one
 * row from row 1 down, and Close ends the workbook into the outcome.
 */
#include "automation/outputs/report_output.h"

#include <cstdio>
#include <string>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/messages.h"

namespace setout {

namespace {

std::string Mm(double v) { return MillimetreText(v); }
// An absent value gives an empty cell, so the later columns keep their places.
std::string Mm(const std::optional<double>& v) { return v ? Mm(*v) : std::string(); }

// A name is written as text: one that would be taken for a formula gets a
// leading blank.
std::string NameCell(const std::string& name) { return !name.empty() && name[0] == '=' ? " " + name : name; }

// The first four cells of every report row: name, then X, Y and Z to the millimetre.
std::vector<std::string> PointCells(const MeasuredPoint& p) { return {NameCell(p.name), Mm(p.x), Mm(p.y), Mm(p.z)}; }

// Always three decimals, for the summary figures in metres: 1.5 gives "1.500".
std::string Fixed3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

// Twelve headings, thirteen with cutFill; StationOffsetCells writes its cells in the same order.
std::vector<std::string> StationOffsetHeading(bool cutFill) {
    std::vector<std::string> heading{"点名", "X",    "Y",     "Z",     "里程",     "桩号",
                                     "左右", "边距", "中桩X", "中桩Y", "设计高程", "高差"};
    if (cutFill) heading.push_back("填挖");
    return heading;
}

std::vector<std::string> StationOffsetCells(const StationOffsetRow& r, bool cutFill) {
    std::vector<std::string> line = PointCells(r.point);
    // A point not found gets only its four point cells and the message, so its row is shorter than
    // the heading.
    if (!r.result.found) {
        line.push_back(msg::kPointOffAlignment);
        return line;
    }
    const InverseResult& v = r.result;
    // The cells from 里程 on, in heading order: the station to the millimetre and as chainage text,
    // the side, offset, centre point, design elevation and height difference.
    for (std::string cell : {Mm(v.station), ChainageText(v.station), std::string(v.side == Side::Left ? "左" : "右"),
                             Mm(v.offset), Mm(v.centreX), Mm(v.centreY), Mm(r.designElevation), Mm(r.dz)})
        line.push_back(std::move(cell));
    if (cutFill) line.push_back(Mm(r.cutFill));
    return line;
}

ReportTable StationOffsetTable(const std::vector<StationOffsetRow>& rows) {
    // The heading without 填挖, matching StationOffsetCells with its default.
    ReportTable table{StationOffsetHeading()};
    for (const StationOffsetRow& r : rows) table.push_back(StationOffsetCells(r));
    return table;
}

ReportTable TunnelTable(const std::vector<TunnelReportRow>& rows, double tolerance) {
    ReportTable table{{"点名", "X", "Y", "Z", "结果", "超欠挖", "数值", "里程", "桩号", "位置", "Xn", "Yn", "超限"}};
    for (const TunnelReportRow& r : rows) {
        std::vector<std::string> line = PointCells(r.point);
        const TunnelCheck& c = r.check;
        // A failure text replaces all of the check's cells, following the point cells.
        if (!r.failure.empty()) {
            line.push_back(r.failure);
        } else {
            // 桩号 is filled only when the station text parses as a number; otherwise that cell is
            // empty.
            auto station = TryParseNumber(c.station);
            for (std::string cell :
                 {c.result, c.kind, c.amountText, c.station, station ? ChainageText(*station) : std::string(),
                  c.position, c.xnText, c.ynText, std::string(r.beyond(tolerance) ? "是" : "")})
                line.push_back(cell);
        }
        table.push_back(std::move(line));
    }
    return table;
}

std::string StationOffsetSummaryText(const StationOffsetSummary& s, int badLines) {
    // Five points, four found, none bad, read "共5点，找到4点，不在线路范围内1点" before the optional parts.
    std::string text = "共" + std::to_string(s.count) + "点，找到" + std::to_string(s.found) + "点，不在线路范围内" +
                       std::to_string(s.notFound) + "点";
    if (badLines) text += "，错误行" + std::to_string(badLines) + "行";
    if (s.minOffset) text += "，边距" + Fixed3(*s.minOffset) + "～" + Fixed3(*s.maxOffset) + "m（左负右正）";
    if (s.maxAbsDz) text += "，最大|高差|" + Fixed3(*s.maxAbsDz) + "m";
    return text;
}

std::string TunnelSummaryText(const TunnelSummary& s, double tolerance, int badLines) {
    std::string text = "共" + std::to_string(s.count) + "点；超挖" + std::to_string(s.over.count) + "点";
    // The maximum and mean are added only when at least one point is over-break.
    if (s.over.count) text += "（最大" + Fixed3(s.over.max) + "，平均" + Fixed3(s.over.mean) + "）";
    text += "；欠挖" + std::to_string(s.under.count) + "点";
    if (s.under.count) text += "（最大" + Fixed3(s.under.max) + "，平均" + Fixed3(s.under.mean) + "）";
    text += "；超出限差" + NumberText(tolerance) + "m共" + std::to_string(s.beyondTolerance) + "点；不在线路范围内" +
            std::to_string(s.notFound) + "点";
    if (badLines) text += "；错误行" + std::to_string(badLines) + "行";
    return text;
}

RunOutcome WriteReportTable(const ReportTable& table, Spreadsheet& sheet, const std::string& doneMessage) {
    // The bound counts the data rows without the heading: a table of heading only gives 0.
    ReportSheet out(sheet, table.front(), static_cast<long>(table.size()) - 1);
    for (size_t r = 1; r < table.size(); ++r) out.Add(table[r]);
    return out.Close(doneMessage);
}

ReportSheet::ReportSheet(Spreadsheet& sheet, const std::vector<std::string>& heading, long rowBound) : sheet_(sheet) {
    // The heading takes one sheet row, so at most kMaxSheetRows - 1 data rows fit; the check comes
    // before AttachSpreadsheet, so a failure starts no workbook.
    if (rowBound > static_cast<long>(kMaxSheetRows) - 1)
        throw ArithmeticError("报告的行数超出工作表的行数：一个工作表最多" + std::to_string(kMaxSheetRows - 1) +
                              "个点");
    sheet_.AttachSpreadsheet();
    Add(heading);
}

void ReportSheet::Add(const std::vector<std::string>& cells) {
    // Columns are 1-based: cells[0] goes to column 1 of the current row.
    for (size_t c = 0; c < cells.size(); ++c) sheet_.WriteCell(row_, static_cast<int>(c) + 1, cells[c]);
    ++row_;
}

RunOutcome ReportSheet::Close(const std::string& doneMessage) {
    RunOutcome outcome;
    // row_ starts at 1 and ends one past the last row written, so row_ - 2 counts the data rows: a
    // heading and three rows leave row_ at 5, giving 3.
    outcome.rows = row_ - 2;
    outcome.completed = true;
    outcome.message = doneMessage;
    CloseWorkbook(sheet_, outcome);
    return outcome;
}

}  // namespace setout
