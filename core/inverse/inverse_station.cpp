#include "core/inverse/inverse_station.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/inverse/inverse_rows.h"
#include "core/messages.h"

namespace setout {

EmptyTableError::EmptyTableError() : std::runtime_error(msg::kElementTableMissing) {}

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTolerance = 0.001;
constexpr double kRightAngle = 90;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using detail::DistanceTo;
using detail::ElementRows;
using detail::RequireScannable;
using detail::RowOutcome;
using detail::SearchBound;

double Rad(double degrees) { return degrees * kPi / 180; }

void Tick(const std::function<void()>& hook) {
    if (hook) hook();
}

// Once per scanned step: window events run, then the user may have asked
// to stop.
void LetEventsRun(const InverseHooks& hooks) {
    Tick(hooks.yield);
    if (hooks.cancelled && hooks.cancelled()) throw Cancelled();
}

// The normal test at a centre-line point: the point lies on the
// normal within the tolerance on the left (A) or the right (B).
struct NormalTest {
    bool onNormal = false;
    double d = 0;
    double dA = 0;
    double dB = 0;
};

NormalTest TestNormal(const StationPoint& p, double x, double y) {
    NormalTest t;
    t.d = PointDistance(p.x, p.y, x, y);
    double left = Rad(p.azimuth - kRightAngle);
    double right = Rad(p.azimuth + kRightAngle);
    t.dA = PointDistance(p.x + t.d * std::cos(left), p.y + t.d * std::sin(left), x, y);
    t.dB = PointDistance(p.x + t.d * std::cos(right), p.y + t.d * std::sin(right), x, y);
    t.onNormal = t.dA < kTolerance || t.dB < kTolerance;
    return t;
}

Tcandidate Straight(ElementRows& rows, int r, double x, double y) {
    const Tinput e = rows.row(r);
    double beta = Rad(e.startAzimuth + kRightAngle);
    double sb = std::sin(beta), cb = std::cos(beta);
    double d = std::fabs(sb * (e.startX - x) - cb * (e.startY - y));
    if (e.startStation + d > e.endStation) return {};
    std::optional<StationPoint> p = rows.At(e.startStation + d, r);
    if (!p) return {};
    double off = std::fabs(sb * (p->x - x) - cb * (p->y - y));
    if (off < kTolerance) return {e.startStation + d, true};
    return {};
}

Tcandidate Arc(ElementRows& rows, int r, double x, double y) {
    const Tinput e = rows.row(r);
    const double R = e.startRadius;
    double theta = Rad(e.startAzimuth + TurnSign(e) * kRightAngle);
    double cx = e.startX + R * std::cos(theta);
    double cy = e.startY + R * std::sin(theta);
    if (PointDistance(cx, cy, x, y) < kTolerance) return {e.startStation, true};
    // The foot is the circle's point towards pt. A negative radius puts the
    // centre on the other side (as the point computation curves the other
    // way), and the foot still lies |R| from it towards pt.
    double phi = Rad(PointAzimuth(cx, cy, x, y));
    double fx = cx + std::fabs(R) * std::cos(phi);
    double fy = cy + std::fabs(R) * std::sin(phi);
    // The chord walk towards the foot F.
    double s = 0, step = 0;
    do {
        s += step;
        if (e.startStation + s <= e.endStation) step = DistanceTo(rows.At(e.startStation + s, r), fx, fy);
        if (std::isnan(step)) return {};
    } while (!(step < kTolerance || e.startStation + s > e.endStation));
    if (e.startStation + s > e.endStation) return {};
    return {e.startStation + s, true};
}

// How far a distance found by walking along a row (IntegrateStep) may lie
// from the one PointAtStation gives at the same station: the point
// computation settles its sums to 0.00001 m, the walk to far less.
constexpr double kWalkError = 1e-4;

// One pass of the transition search: from `t`, steps of `step` added as a
// running sum, the last step clipped to `end`; only a strictly nearer point
// (by PointAtStation) replaces the best one, `best` and `min` coming in as
// the pass's start station and its distance.
//
// The answer is that of computing PointAtStation at every step, at a cost
// that hardly grows with the number of steps: a point computed from the
// row's start costs more the farther it lies along the row, so each step's
// point is reached by a step of the walk from the one before, starting at
// `from` (the row's point at t), and PointAtStation is evaluated only for
// the stations whose walked distance comes within twice the walk's error of
// the nearest one, the only ones that can be nearest by PointAtStation's
// distances.
void Scan(ElementRows& rows, int r, double x, double y, double t, std::optional<StationPoint> from, double end,
          double step, double& best, double& min, const InverseHooks& hooks) {
    const Tinput e = rows.row(r);
    const auto [r1, r2] = ElementRadii(e);
    const double ss = e.startStation, length = e.endStation - ss;
    struct Near {
        double t, walked;
    };
    std::vector<Near> near;
    double nearest = min;  // the smallest walked distance so far
    const double start = t;
    double px = 0, py = 0, at = t - ss;  // the walk's point, `at` along the row
    if (from) px = from->x, py = from->y;
    for (;;) {
        LetEventsRun(hooks);
        if (t + step == t) throw ArithmeticError(kStationTooLargeMessage);  // never loop in place
        t = t + step;
        bool last = false;
        if (t > end) {
            t = end;
            last = true;
        }
        double d;
        if (rows.Owner(t, r) == r) {
            if (!from) {
                // The walk starts at the row's own point at the pass's start
                // (another row's point stood there).
                from = PointOnElement(e, start);
                px = from->x, py = from->y;
            }
            const double u = t - ss;
            ElementOffset walk = IntegrateStep(e.startAzimuth, at, u, length, r1, r2);
            px += walk.dx, py += walk.dy, at = u;
            d = PointDistance(px, py, x, y);
        } else {
            d = DistanceTo(rows.At(t, r), x, y);  // a later row's point, taken as PointAtStation gives it
        }
        if (d <= nearest + 2 * kWalkError) near.push_back({t, d});
        if (d < nearest) {
            nearest = d;
            std::erase_if(near, [&](const Near& n) { return n.walked > nearest + 2 * kWalkError; });
        }
        Tick(hooks.progress);
        if (last) break;
    }
    for (const Near& n : near) {
        double d = DistanceTo(rows.At(n.t, r), x, y);
        if (d < min) {
            best = n.t;
            min = d;
        }
    }
}

Tcandidate Transition(ElementRows& rows, int r, double x, double y, const InverseHooks& hooks) {
    const Tinput e = rows.row(r);
    RequireScannable(e, r);
    const double ss = e.startStation, se = e.endStation;
    // Pass 1 starts from the start point as stored in the row.
    double best = ss;
    double min = PointDistance(e.startX, e.startY, x, y);
    Scan(rows, r, x, y, ss, StationPoint{e.startX, e.startY, ss, e.startAzimuth}, se, 1.0, best, min, hooks);
    // Passes 2 and 3 around the best station, from the point there.
    const double passes[2][2] = {{1.0, 0.1}, {0.1, 0.001}};  // half-width, step
    for (const auto& pass : passes) {
        double lo = best - pass[0];
        if (lo < ss) lo = ss;
        double hi = best + pass[0];
        if (hi > se) hi = se;
        std::optional<StationPoint> atLo = rows.At(lo, r);
        min = DistanceTo(atLo, x, y);
        best = lo;
        if (rows.Owner(lo, r) != r) atLo.reset();
        Scan(rows, r, x, y, lo, atLo, hi, pass[1], best, min, hooks);
    }
    std::optional<StationPoint> p = rows.At(best, r);
    if (p && TestNormal(*p, x, y).onNormal) return {best, true};
    return {};
}

InverseResult Inverse(const TextGrid& alignment, const TextGrid& profile, double x, double y,
                      const FailureSink& elevationFailure, const InverseHooks& hooks, bool skipRows) {
    ElementRows rows(alignment);
    const int n = rows.count();
    if (n == 0) throw EmptyTableError();
    rows.LoadAll();  // the first point asked for reads every row anyway
    for (int r = 1; r <= n; ++r) RequireScannable(rows.row(r), r);
    const Tinput& first = rows.row(1);
    const double startDistance = PointDistance(first.startX, first.startY, x, y);

    std::vector<RowOutcome> outcome(static_cast<size_t>(n) + 1);
    auto search = [&](int r) { detail::SearchInto(rows, outcome, r, x, y, hooks); };

    if (skipRows) {
        // Search the rows in the order of their lower bounds until the bound
        // exceeds the nearest candidate known (the upper bound U of the final
        // minimum). A row whose bound exceeds U can only yield a candidate
        // strictly farther than the final nearest one, so it can neither
        // win nor change which row wins: the table-order pass below gives
        // what it would give with every row searched.
        std::vector<std::pair<double, int>> order;
        order.reserve(static_cast<size_t>(n));
        for (int r = 1; r <= n; ++r) order.emplace_back(SearchBound(rows, r, x, y), r);
        std::sort(order.begin(), order.end());
        double upper = startDistance;
        for (const auto& [bound, r] : order) {
            if (bound > upper) break;
            search(r);
            const RowOutcome& o = outcome[static_cast<size_t>(r)];
            if (o.candidate.found && o.distance < upper) upper = o.distance;
        }
    } else {
        for (int r = 1; r <= n; ++r) search(r);
    }

    return detail::NearestSearched(rows, outcome, x, y, hooks, [&](double station) {
        return ElevationAtStation(profile, station, elevationFailure);
    });
}

}  // namespace

double PointDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double PointAzimuth(double x1, double y1, double x2, double y2) {
    // atan2 keeps its precision in every direction; an arccosine of ΔX / r
    // loses it near 0° and 180° (on an arc of radius 1e8 starting at 90°,
    // several metres of foot position).
    double a = std::atan2(y2 - y1, x2 - x1) * 180 / kPi;
    if (a < 0) a += 360;
    return a < 360 ? a : 0;
}

Tcandidate SearchStraight(const TextGrid& grid, int row, double x, double y) {
    ElementRows rows(grid);
    return Straight(rows, row, x, y);
}

Tcandidate SearchArc(const TextGrid& grid, int row, double x, double y) {
    ElementRows rows(grid);
    RequireScannable(rows.row(row), row);
    return Arc(rows, row, x, y);
}

Tcandidate SearchTransition(const TextGrid& grid, int row, double x, double y, const InverseHooks& hooks) {
    ElementRows rows(grid);
    return Transition(rows, row, x, y, hooks);
}

InverseResult InverseStation(const TextGrid& alignment, const TextGrid& profile, double x, double y,
                             const FailureSink& elevationFailure, const InverseHooks& hooks) {
    return Inverse(alignment, profile, x, y, elevationFailure, hooks, true);
}

namespace detail {

void RequireScannable(const Tinput& e, int r) {
    if (!(std::fabs(e.startStation) <= kMaxInverseStation && std::fabs(e.endStation) <= kMaxInverseStation))
        throw ArithmeticError(std::string(kStationTooLargeMessage) + "（第" + std::to_string(r) + "行）");
}

bool OnNormal(const StationPoint& p, double x, double y) { return TestNormal(p, x, y).onNormal; }

void SearchInto(ElementRows& rows, std::vector<RowOutcome>& outcome, int r, double x, double y,
                const InverseHooks& hooks) {
    if (hooks.cancelled && hooks.cancelled()) throw Cancelled();
    RowOutcome& o = outcome[static_cast<size_t>(r)];
    o.searched = true;
    const ElementShape shape = ShapeOf(rows.row(r));
    if (shape == ElementShape::Straight) o.candidate = Straight(rows, r, x, y);
    else if (shape == ElementShape::Arc) o.candidate = Arc(rows, r, x, y);
    else o.candidate = Transition(rows, r, x, y, hooks);
    if (o.candidate.found) o.distance = DistanceTo(rows.At(o.candidate.station, r), x, y);
}

InverseResult NearestSearched(ElementRows& rows, const std::vector<RowOutcome>& outcome, double x, double y,
                              const InverseHooks& hooks, const std::function<double(double)>& elevation) {
    // Every row in table order: only a strictly nearer candidate replaces
    // the best one, so on equal distances the earlier row keeps it. The
    // first row's stored start point is the first candidate.
    const Tinput& first = rows.row(1);
    double best = first.startStation;
    double min = PointDistance(first.startX, first.startY, x, y);
    int bestRow = 1;
    for (int r = 1; r <= rows.count(); ++r) {
        const RowOutcome& o = outcome[static_cast<size_t>(r)];
        if (o.searched && o.candidate.found && o.distance < min) {
            min = o.distance;
            best = o.candidate.station;
            bestRow = r;
        }
        Tick(hooks.progress);
    }
    InverseResult result;
    std::optional<StationPoint> p = rows.At(best, bestRow);
    if (!p) return result;
    NormalTest t = TestNormal(*p, x, y);
    if (!t.onNormal) return result;
    result.found = true;
    result.station = best;
    result.side = t.dA < t.dB ? Side::Left : Side::Right;
    result.offset = t.d;
    result.centreX = p->x;
    result.centreY = p->y;
    result.elevation = elevation(best);
    return result;
}

InverseResult InverseStationAllRows(const TextGrid& alignment, const TextGrid& profile, double x, double y,
                                    const FailureSink& elevationFailure, const InverseHooks& hooks) {
    return Inverse(alignment, profile, x, y, elevationFailure, hooks, false);
}
}  // namespace detail

int InverseProgressMaximum(const TextGrid& alignment) {
    const int n = CountElementRows(alignment);
    // Summed as a real and held to int's range: a mistyped row may be
    // longer than any int.
    double maximum = n;
    for (int r = 1; r <= n; ++r) {
        Tinput e = ReadElementRow(alignment, r);
        if (ShapeOf(e) == ElementShape::Transition) maximum += std::floor(e.endStation - e.startStation) + 110;
    }
    maximum += 110;
    if (!(maximum < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::max(maximum, 0.0));
}

InverseResultTexts InverseTexts(const InverseResult& r) {
    if (!r.found) {
        const std::string off = msg::kPointOffAlignment;
        return {off, off, off, off, off};
    }
    return {
        MillimetreText(r.station),
        std::string(r.side == Side::Left ? msg::kLeftOffsetPrefix : msg::kRightOffsetPrefix) + MillimetreText(r.offset),
        MillimetreText(r.centreX), MillimetreText(r.centreY), MillimetreText(r.elevation)};
}

}  // namespace setout
