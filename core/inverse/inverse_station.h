// The inverse station: the station, side and offset of a plane
// point against a line-element table, found by a per-row search for the foot
// of the perpendicular, the nearest foot kept, and a final normal test.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "core/alignment/alignment.h"
#include "core/alignment/profile.h"
#include "core/formats/text_grid.h"

namespace setout {

// Left or right of the direction of increasing station.
enum class Side { Left, Right };

// The empty-table stop of InverseStation: the table has no counted row. The
// window reports it as msg::kElementTableMissing, which is also what() says.
class EmptyTableError : public std::runtime_error {
public:
    EmptyTableError();
};

// Hooks a window passes to drive its progress bar and keep repainting; both
// may be empty (tests and the command line pass nothing).
struct InverseHooks {
    // Advances the progress bar by one: once per scanned step of a transition
    // row and once per row of the table.
    std::function<void()> progress = {};
    // Lets pending window events run: once per scanned step.
    std::function<void()> yield = {};
    // Asked right after each yield: true stops the search with Cancelled.
    std::function<bool()> cancelled = {};
};

// The largest station magnitude the inverse searches: beyond it a step of
// a millimetre no longer advances a station exactly enough (and past 2^44 m
// not at all). A counted row beyond it is refused with
// kStationTooLargeMessage.
inline constexpr double kMaxInverseStation = 1e10;
inline constexpr const char* kStationTooLargeMessage = "里程数值过大，无法按毫米步长反算";

// √((x1 − x2)² + (y1 − y2)²).
double PointDistance(double x1, double y1, double x2, double y2);

// Azimuth in degrees (0 ≤ result < 360) from (x1, y1) to (x2, y2).
double PointAzimuth(double x1, double y1, double x2, double y2);

// The result of one per-row search.
struct Tcandidate {
    double station = 0;
    bool found = false;
};

// The per-kind searches of row `row` of the line-element table for the foot
// of the perpendicular from (x, y). Points on the centre line are taken with
// PointAtStation semantics (the last counted row holding the station).
Tcandidate SearchStraight(const TextGrid& grid, int row, double x, double y);
Tcandidate SearchArc(const TextGrid& grid, int row, double x, double y);
Tcandidate SearchTransition(const TextGrid& grid, int row, double x, double y, const InverseHooks& hooks = {});

struct InverseResult {
    bool found = false;  // the rest is meaningful only when found
    double station = 0;
    Side side = Side::Right;
    double offset = 0;  // ≥ 0
    double centreX = 0;
    double centreY = 0;
    double elevation = 0;
};

// The inverse station of (x, y) on the line-element table `alignment`, with
// the elevation from the vertical-curve table `profile` (its failures go to
// `elevationFailure`, and the elevation is then 0). Raises EmptyTableError
// when the table has no counted row, ConversionError for a non-numeric cell
// of a counted row, ArithmeticError when a zero-length row is evaluated or a
// counted row has a station beyond kMaxInverseStation (the message names the
// row), and Cancelled when hooks.cancelled says so.
//
// The answer is that of the search of every row in table order (the
// first row's stored start point being the first candidate), followed by
// the normal test at the nearest foot. Rows that provably cannot yield a strictly nearer foot than one
// already known are not scanned (their progress steps are then not
// reported, only their row tick).
InverseResult InverseStation(const TextGrid& alignment, const TextGrid& profile, double x, double y,
                             const FailureSink& elevationFailure, const InverseHooks& hooks = {});

namespace detail {
// The same search with every row scanned in table order and nothing skipped:
// the reference the tests and the benchmark hold InverseStation to.
InverseResult InverseStationAllRows(const TextGrid& alignment, const TextGrid& profile, double x, double y,
                                    const FailureSink& elevationFailure, const InverseHooks& hooks = {});
}  // namespace detail

// The progress bar's maximum for a calculation of the inverse-station window:
// n + Σ (⌊Se − Ss⌋ + 110) over the transition rows + 110. Raises
// ConversionError for a non-numeric cell of a counted row.
int InverseProgressMaximum(const TextGrid& alignment);

// The five result texts of the inverse-station window (Edit3 to Edit7).
struct InverseResultTexts {
    std::string station;
    std::string offset;  // "左边距=7" / "右边距=0"
    std::string x;
    std::string y;
    std::string elevation;
};

// Each number through Round3 and number text; when not found, every box
// reads "点不在线路范围内".
InverseResultTexts InverseTexts(const InverseResult& result);

}  // namespace setout
