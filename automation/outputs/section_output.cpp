/*
 * Writes the cross-section list: one row per break point of each station. Before anything is
 * written, the worst-case row count is checked against one sheet. The writing runs inside RunList,
 * so a failure or cancel still closes the workbook with the rows already written.
 */
#include "automation/outputs/section_output.h"

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/messages.h"

namespace setout {

std::string BreakPointPlace(const BreakPoint& point) {
    // A break point at offset 0 keeps its bare name; a negative offset is prefixed left, a
    // positive one right.
    if (point.offset == 0) return point.name;
    return std::string(point.offset < 0 ? "左" : "右") + point.name;
}

RunOutcome RunSectionListOutput(const CrossSection& section, double start, double end, double step, Spreadsheet& sheet,
                                const RunHooks& hooks, const StationEquations* equations) {
    const long long count = ListStationCount(start, end, step);
    // Rows per station are the design's left and right break points plus one. For example, 3 and 3
    // give 7; times the station count this bounds the list.
    const long long perStation =
        static_cast<long long>(section.design().left.size() + section.design().right.size()) + 1;
    if (count * perStation > kMaxSheetRows - 1)
        throw ArithmeticError("横断面的行数可能超出工作表的行数：一个工作表最多" + std::to_string(kMaxSheetRows - 1) +
                              "行");
    return RunList(sheet, kSectionListDone, msg::kDataInputError, [&](RunOutcome& outcome) {
        sheet.AttachSpreadsheet();
        int col = 1;
        for (const char* heading : {"里程", "桩号", "位置", "偏距", "X", "Y", "设计高程"})
            sheet.WriteCell(1, col++, heading);
        RequireStations(count);
        ProgressGauge gauge(hooks, static_cast<int>(count - 1));
        int row = 2;
        for (long long k = 0; k < count; ++k) {
            gauge.LetEventsRun();
            const double station = start + step * static_cast<double>(k);  // from k each time, not a running sum
            // With equations, the number and chainage columns show the design station, while
            // BreakPoints is still given the measure.
            const std::string stationText = NumberText(equations ? equations->Design(station) : station);
            const std::string chainage = equations ? equations->Text(station) : ChainageText(station);
            for (const BreakPoint& p : section.BreakPoints(station)) {
                int c = 1;
                for (const std::string& cell : {stationText, chainage, BreakPointPlace(p), MillimetreText(p.offset),
                                                MillimetreText(p.x), MillimetreText(p.y), MillimetreText(p.elevation)})
                    sheet.WriteCell(row, c++, cell);
                // Counts break-point rows without the heading, kept current so a station that
                // throws leaves the count of rows written before it.
                outcome.rows = row - 1;
                ++row;
            }
            gauge.Step(static_cast<int>(k));
        }
    });
}

}  // namespace setout
