// What a long spreadsheet command asks of the window that runs it, and what
// it answers. Every hook may be empty: the command line passes none.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "automation/spreadsheet/myExcel.h"
#include "core/errors.h"

namespace setout {

struct RunHooks {
    // Let pending window events run: once per station.
    std::function<void()> letEventsRun;
    // The progress gauge: shown from 0 to `maximum` at 0, moved to each
    // station's index, then set back to 0 and hidden.
    std::function<void(int maximum)> progressShown;
    std::function<void(int position)> progressed;
    std::function<void()> progressHidden;
    // Messages that the run shows on its way (a station outside the
    // alignment, an elevation that failed, a single point's result).
    std::function<void(const std::string& message)> notify;
    // Asked right after each letEventsRun: true stops the run. Its outcome
    // is then `cancelled`, with no workbook kept.
    std::function<bool()> cancelled;
};

// How a command ended: the closing message to show ("坐标计算完成", or the
// failure such as "数据输入错误") and how many station rows it wrote. The
// command's workbook is closed before the outcome is given: `saved` is its
// complete file (empty when no file was kept), `saveFailure` why the file
// could not be finished. A window shows the message and where the workbook
// was saved (WorkbookSavedMessage) in one box before the workbook is opened,
// or the message and then the save failure.
struct RunOutcome {
    bool completed = false;
    std::string message;
    long rows = 0;
    std::string saved;
    std::string saveFailure;
    bool cancelled = false;  // stopped by the user; nothing else is told
};

// Closes the command's workbook into the outcome (Spreadsheet::Close: kept
// when it has rows below its heading or was marked complete); a cancelled
// run's workbook is discarded.
void CloseWorkbook(Spreadsheet& sheet, RunOutcome& outcome);

// The station count of a list (StationCount), refused with ArithmeticError
// when its rows would not fit below the heading row of one sheet: past the
// sheet's end every cell would fail on its own.
long long ListStationCount(double first, double last, double step);

// Marks the outcome of a run the user stopped: not completed, cancelled,
// the message "已取消".
void Stopped(RunOutcome& outcome);

// Runs a list into the sheet: `list` writes its rows, counting them in the
// outcome. A list that ends is completed with `done`; one the user stopped
// is Stopped; any other failure ends it with `failure`. The workbook is then
// closed into the outcome.
RunOutcome RunList(Spreadsheet& sheet, const char* done, const char* failure,
                   const std::function<void(RunOutcome&)>& list);

// Raises ArithmeticError for a list without stations; the lists check this
// after their heading row is written.
void RequireStations(long long count);

// Starts a workbook and lists "里程" and "高程" in row 1, then the station
// start + step × k and its elevation for every k below count, one row each,
// with events and gauge once a station; `rows` counts the rows written.
// Raises ArithmeticError after row 1 when count is below 1. `label`, when
// given, writes a station's text instead of its number.
void WriteElevationList(Spreadsheet& sheet, const RunHooks& hooks, double start, double step, long long count,
                        const std::function<double(double)>& elevation, long& rows,
                        const std::function<std::string(double)>& label = {});

// The messages of one run, each distinct text shown once: a faulty profile
// table fails at every station, and a message box per station would hold
// the user for as many clicks as the list has rows.
class RunNotices {
public:
    explicit RunNotices(const RunHooks& hooks) : hooks_(hooks) {}
    void operator()(const std::string& message) {
        if (hooks_.notify && shown_.insert(message).second) hooks_.notify(message);
    }

private:
    const RunHooks& hooks_;
    std::set<std::string> shown_;
};

// Shows the gauge and hides it again however the run ends.
class ProgressGauge {
public:
    ProgressGauge(const RunHooks& hooks, int maximum) : hooks_(hooks) {
        if (hooks_.progressShown) hooks_.progressShown(maximum);
    }
    ~ProgressGauge() {
        try {
            if (hooks_.progressHidden) hooks_.progressHidden();
        } catch (...) {}
    }
    ProgressGauge(const ProgressGauge&) = delete;
    ProgressGauge& operator=(const ProgressGauge&) = delete;

    void Step(int position) const {
        if (hooks_.progressed) hooks_.progressed(position);
    }
    // Raises Cancelled when the user stopped the run meanwhile.
    void LetEventsRun() const {
        if (hooks_.letEventsRun) hooks_.letEventsRun();
        if (hooks_.cancelled && hooks_.cancelled()) throw Cancelled();
    }

private:
    const RunHooks& hooks_;
};

}  // namespace setout
