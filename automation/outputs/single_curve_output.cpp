#include "automation/outputs/single_curve_output.h"

#include <functional>

#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/alignment/vertical_curve.h"
#include "core/messages.h"

namespace setout {

namespace {

// One line of the calculator, curve or straight grade: the stations from
// `first` to `last`, listed over `span` (the curve's length, or the grade's
// end minus its start).
struct ElevationLine {
    double first = 0;
    double last = 0;
    double span = 0;
    std::function<double(double)> elevation;
    const char* outside = "";  // the answer for a wanted station beyond the line
};

RunOutcome RunLine(const ElevationLine& line, double step, bool singlePoint, Spreadsheet& sheet,
                   const RunHooks& hooks) {
    if (singlePoint) {
        // `step` holds the wanted station. It is evaluated itself, so that
        // the line's own start works like any other station.
        const double q = step;
        if (q < line.first || q > line.last) return {false, line.outside, 0, {}, {}};
        ProgressGauge gauge(hooks, 1);
        gauge.LetEventsRun();
        if (hooks.notify) hooks.notify("里程：" + NumberText(q) + " 高程为：" + NumberText(line.elevation(q)));
        gauge.Step(1);
        return {true, msg::kCoordinatesDone, 0, {}, {}};
    }
    RunOutcome outcome{true, msg::kCoordinatesDone, 0, {}, {}};
    try {
        WriteElevationList(sheet, hooks, line.first, step, ListStationCount(0, line.span, step), line.elevation,
                           outcome.rows);
    } catch (const Cancelled&) {
        Stopped(outcome);
    } catch (...) {
        // The failure is what the window reports; a workbook with rows is
        // still closed into its file, one with only its headings is not kept.
        try {
            sheet.Close();
        } catch (const std::exception&) {}
        throw;
    }
    CloseWorkbook(sheet, outcome);
    return outcome;
}

}  // namespace

std::array<std::string, 5> CurveElementCaptions(const SingleCurveFields& f) {
    const double s0 = ParseNumber(f.station);
    const double i1 = ParseNumber(f.i1);
    const double i2 = ParseNumber(f.i2);
    const double R = ParseNumber(f.radius);
    return SingleCurveCaptions(SingleCurveElements(s0, i1, i2, R));
}

RunOutcome RunSingleCurveList(const SingleCurveFields& f, Spreadsheet& sheet, const RunHooks& hooks) {
    const double s0 = ParseNumber(f.station);
    const double h0 = ParseNumber(f.elevation);
    const double i1 = ParseNumber(f.i1);
    const double i2 = ParseNumber(f.i2);
    const double R = ParseNumber(f.radius);
    const double step = ParseNumber(f.step);
    const SingleCurve curve = SingleCurveElements(s0, i1, i2, R);
    const ElevationLine line{curve.start, curve.end, curve.length,
                             [=](double x) { return SingleCurveElevation(s0, h0, i1, i2, R, x); },
                             msg::kStationNotOnCurve};
    return RunLine(line, step, f.singlePoint, sheet, hooks);
}

RunOutcome RunGradeLineList(const GradeLineFields& f, Spreadsheet& sheet, const RunHooks& hooks) {
    const double a = ParseNumber(f.start);
    const double h = ParseNumber(f.elevation);
    const double g = ParseNumber(f.grade);
    const double b = ParseNumber(f.end);
    const double step = ParseNumber(f.step);
    const ElevationLine line{a, b, b - a, [=](double x) { return GradeLineElevation(a, h, g * 0.01, x); },
                             msg::kStationNotOnGrade};
    return RunLine(line, step, f.singlePoint, sheet, hooks);
}

}  // namespace setout
