/*
 * Writes the profile window's two workbook outputs. The batch run parses the start, end and step
 * texts, counts the stations with ListStationCount and passes each station to WriteElevationList,
 * which gets its elevation from ElevationAtStation; messages the profile reports go to the run's
 * notices. The table run attaches a workbook, writes the grid under its title and closes it into
 * the outcome.
 */
#include "automation/outputs/profile_output.h"

#include <functional>
#include <string>

#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/messages.h"

namespace setout {

RunOutcome RunProfileBatchOutput(const TextGrid& profile, const ProfileBatchFields& fields, Spreadsheet& sheet,
                                 const RunHooks& hooks, const StationEquations* equations) {
    RunNotices notices(hooks);
    // Forwards each message from ElevationAtStation to the notices; it holds them by reference, so
    // it is only used within this call.
    const FailureSink notify = [&notices](const std::string& message) { notices(message); };
    return RunList(sheet, msg::kElevationsDone, msg::kInputDataError, [&](RunOutcome& outcome) {
        const double a = ParseNumber(fields.start);
        const double b = ParseNumber(fields.end);
        const double step = ParseNumber(fields.step);
        const long long count = ListStationCount(a, b, step);

        // Stays empty without equations; with them each station is labelled by ListStationText.
        std::function<std::string(double)> label;
        if (equations) label = [equations](double x) { return ListStationText(*equations, x); };
        WriteElevationList(
            sheet, hooks, a, step, count, [&](double x) { return ElevationAtStation(profile, x, notify); },
            outcome.rows, label);
    });
}

RunOutcome RunProfileTableOutput(const TextGrid& profile, Spreadsheet& sheet) {
    sheet.AttachSpreadsheet();
    WriteTableWithTitle(sheet, profile, "竖曲线要素表", 1);
    // The row count is the grid's whole row count, header and empty rows included, since all of
    // them are written.
    RunOutcome outcome{true, msg::kProfileTableWritten, profile.rowCount(), {}, {}};
    CloseWorkbook(sheet, outcome);
    return outcome;
}

}  // namespace setout
