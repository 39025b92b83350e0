/*
 * Shared steps of the spreadsheet commands. A list's station count is checked against the sheet.
 * RunList runs a list body and turns how it ended into a RunOutcome, then closes the workbook
 * through CloseWorkbook. Cancelled, raised from ProgressGauge::LetEventsRun, is caught apart from
 * other failures, so a stopped run's workbook is discarded rather than kept. WriteElevationList is
 * one such list body, with two columns per station.
 */
#include "automation/outputs/run_hooks.h"

#include "automation/spreadsheet/myExcel.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/reports/batch_rows.h"

namespace setout {

long long ListStationCount(double first, double last, double step) {
    long long count = StationCount(first, last, step);
    // One row is the heading, so at most kMaxSheetRows - 1 stations fit below it.
    if (count > kMaxSheetRows - 1) throw ArithmeticError("里程个数超出工作表的行数");
    return count;
}

void CloseWorkbook(Spreadsheet& sheet, RunOutcome& outcome) {
    if (outcome.cancelled) {
        sheet.Discard();
        return;
    }
    try {
        outcome.saved = sheet.Close();
    } catch (const std::exception& e) {
        // A close that throws leaves no file to point the user to, so `saved` is emptied and the
        // error text kept for the window.
        outcome.saved.clear();
        outcome.saveFailure = e.what();
    }
}

void Stopped(RunOutcome& outcome) {
    outcome.completed = false;
    outcome.cancelled = true;
    outcome.message = Cancelled().what();
}

void RequireStations(long long count) {
    if (count < 1) throw ArithmeticError("里程个数小于1");
}

RunOutcome RunList(Spreadsheet& sheet, const char* done, const char* failure,
                   const std::function<void(RunOutcome&)>& list) {
    RunOutcome outcome;
    try {
        list(outcome);
        outcome.completed = true;
        outcome.message = done;
    } catch (const Cancelled&) {
        Stopped(outcome);
    } catch (const std::exception&) {
        outcome.message = failure;
    }
    // Reached however the list ended, so a failed list still closes its workbook with the rows
    // written so far.
    CloseWorkbook(sheet, outcome);
    return outcome;
}

void WriteElevationList(Spreadsheet& sheet, const RunHooks& hooks, double start, double step, long long count,
                        const std::function<double(double)>& elevation, long& rows,
                        const std::function<std::string(double)>& label) {
    sheet.AttachSpreadsheet();
    sheet.WriteCell(1, 1, "里程");
    sheet.WriteCell(1, 2, "高程");
    RequireStations(count);
    // The maximum count - 1 is the last index k passed to Step.
    ProgressGauge gauge(hooks, static_cast<int>(count - 1));
    for (int k = 0; k < count; ++k) {
        gauge.LetEventsRun();
        // From k each time, not a running sum.
        const double x = start + step * k;
        sheet.WriteCell(k + 2, 1, label ? label(x) : NumberText(x));
        sheet.WriteCell(k + 2, 2, NumberText(elevation(x)));
        // Updated after every row, so a failure midway still reports the rows written: after k = 0
        // it is 1.
        rows = k + 1;
        gauge.Step(k);
    }
}

}  // namespace setout
