#include "core/inverse/inverse_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "core/inverse/inverse_rows.h"

namespace setout {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// What a box distance may exceed a row's SearchBound by: that bound's
// rounding margin (far below a metre for any point within 1e8 m of the row)
// and the rounding of the box itself.
constexpr double kSlack = 1.0;
constexpr double kFar = 1e8;

struct Box {
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    void Take(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void Take(const Box& b) { Take(b.x0, b.y0), Take(b.x1, b.y1); }
    double Distance2(double x, double y) const {
        double dx = std::max({x0 - x, 0.0, x - x1}), dy = std::max({y0 - y, 0.0, y - y1});
        return dx * dx + dy * dy;
    }
};

// The box around the sector that holds every point a row gives at the
// distances [0, tmax] from its start: the start, the radius tmax, and the
// directions its tangent angle takes (see row_bounds.cpp).
Box SectorBox(const Tinput& e, double tmax) {
    Box b;
    b.Take(e.startX, e.startY);
    if (!(tmax > 0)) return b;
    // Plain variables: the lambdas below capture them, and a structured
    // binding cannot be captured by every compiler the fuzz build uses.
    const SignedRadii radii = ElementRadii(e);
    const double r1 = radii.r1, r2 = radii.r2;
    const double k = (1 / r2 - 1 / r1) / (e.endStation - e.startStation);
    const double theta0 = e.startAzimuth * kPi / 180;
    auto theta = [&](double t) { return theta0 + t / r1 + k * t * t / 2; };
    double lo = theta0, hi = theta0;
    auto take = [&](double v) { lo = std::min(lo, v), hi = std::max(hi, v); };
    take(theta(tmax));
    if (k != 0) {
        double vertex = -(1 / r1) / k;
        if (vertex > 0 && vertex < tmax) take(theta(vertex));
    }
    auto tip = [&](double a) { b.Take(e.startX + tmax * std::cos(a), e.startY + tmax * std::sin(a)); };
    if (!(hi - lo < 1.5 * kPi) || !std::isfinite(lo) || !std::isfinite(hi)) {
        b.Take(e.startX - tmax, e.startY - tmax);
        b.Take(e.startX + tmax, e.startY + tmax);
        return b;
    }
    tip(lo), tip(hi);
    for (double a = std::ceil(lo / (kPi / 2)) * (kPi / 2); a <= hi; a += kPi / 2) tip(a);
    return b;
}

// A row's centre line as a polyline through its computed points, for a
// lower bound much closer to the true distance than the sector's: every
// point the row's search can take (its own points over [start, end) and
// the point that owns its end station) lies within kBand of it. The band
// is the largest bulge of the exact curve between two vertices (h²κ/8,
// held below kBulge by the spacing) plus the integration's error at the
// vertices and at the point (below kPointError, checked at each segment's
// middle when the polyline is made).
constexpr double kBulge = 0.02;
constexpr double kPointError = 0.005;
constexpr double kBand = kBulge + 2 * kPointError;
constexpr int kMostSegments = 4096;

// The squared distance from p to the segment ab.
double SegmentDistance2(double px, double py, double ax, double ay, double bx, double by) {
    const double ux = bx - ax, uy = by - ay, qx = px - ax, qy = py - ay;
    const double length2 = ux * ux + uy * uy;
    double t = length2 > 0 ? std::clamp((qx * ux + qy * uy) / length2, 0.0, 1.0) : 0.0;
    const double dx = qx - t * ux, dy = qy - t * uy;
    return dx * dx + dy * dy;
}

struct Polyline {
    std::vector<StationPoint> vertices;
    StationPoint end;  // the point at the end station, from the row that owns it
    double Bound(double x, double y) const {
        double d2 = (end.x - x) * (end.x - x) + (end.y - y) * (end.y - y);
        for (size_t i = 1; i < vertices.size(); ++i)
            d2 = std::min(d2,
                          SegmentDistance2(x, y, vertices[i - 1].x, vertices[i - 1].y, vertices[i].x, vertices[i].y));
        return std::sqrt(d2) - kBand;
    }
};

// The polyline of row r of a table whose rows follow each other, or
// nothing when the row is too long for its curvature or a segment's middle
// lies farther from its chord than the band allows.
std::optional<Polyline> MakePolyline(detail::ElementRows& rows, int r) {
    const Tinput& e = rows.row(r);
    const double length = e.endStation - e.startStation;
    const auto [r1, r2] = ElementRadii(e);
    const double curvature = std::max(std::fabs(1 / r1), std::fabs(1 / r2));
    double segments = 1;
    if (curvature > 0) segments = std::ceil(length / std::sqrt(8 * kBulge / curvature));
    if (!(segments >= 1 && segments <= kMostSegments)) return std::nullopt;
    const int m = static_cast<int>(segments);
    Polyline line;
    auto at = [&](int i) { return i == m ? e.endStation : e.startStation + length * i / m; };
    for (int i = 0; i <= m; ++i) line.vertices.push_back(PointOnElement(e, at(i)));
    for (int i = 1; i <= m; ++i) {
        StationPoint mid = PointOnElement(e, (at(i - 1) + at(i)) / 2);
        const StationPoint &a = line.vertices[static_cast<size_t>(i - 1)], &b = line.vertices[static_cast<size_t>(i)];
        if (!(std::sqrt(SegmentDistance2(mid.x, mid.y, a.x, a.y, b.x, b.y)) <= kBulge + kPointError))
            return std::nullopt;
    }
    std::optional<StationPoint> end = rows.At(e.endStation, r);
    if (!end) return std::nullopt;
    line.end = *end;
    return line;
}

// Whether the search of arc row r cannot find a foot from (x, y): the foot
// lies on the row's circle, towards the point, and the search walks the
// row's points from its start until one lies within a millimetre of it or
// the walk passes the row's end. When the foot lies off the arc, a
// centimetre of chord beyond either end (the points lie on the circle
// within far less), and the point at the end station (the next row's
// start) is as far from it, no point comes near it: the walk ends past the
// row's end with nothing found.
bool ArcFindsNothing(detail::ElementRows& rows, int r, double x, double y) {
    constexpr double kClear = 0.01;
    const Tinput& e = rows.row(r);
    const double R = e.startRadius, r1 = ElementRadii(e).r1;
    const double theta = (e.startAzimuth + TurnSign(e) * 90) * kPi / 180;
    const double cx = e.startX + R * std::cos(theta), cy = e.startY + R * std::sin(theta);
    if (!(std::hypot(x - cx, y - cy) > kClear)) return false;  // at the centre: the start is taken
    const double span = (e.endStation - e.startStation) / std::fabs(r1);
    if (!(span < 2 * kPi - 1e-3)) return false;
    const double start = std::atan2(e.startY - cy, e.startX - cx), foot = std::atan2(y - cy, x - cx);
    double turn =
        std::fmod((r1 > 0 ? foot - start : start - foot) + 4 * kPi, 2 * kPi);  // from the start, as the arc runs
    if (!(turn > span)) return false;
    const double gap = std::min(turn - span, 2 * kPi - turn);
    if (!(2 * std::fabs(R) * std::sin(gap / 2) > kClear)) return false;
    const std::optional<StationPoint> end = rows.At(e.endStation, r);
    if (!end) return false;
    const double fx = cx + std::fabs(R) * std::cos(foot), fy = cy + std::fabs(R) * std::sin(foot);
    return std::hypot(end->x - fx, end->y - fy) > kClear;
}

// Whether every row has a positive length and starts no earlier than the
// one before ends: then a row's search takes only its own points and the
// point at its end station.
bool RowsFollowEachOther(detail::ElementRows& rows) {
    for (int r = 1; r <= rows.count(); ++r) {
        const Tinput& e = rows.row(r);
        if (!(e.startStation < e.endStation)) return false;
        if (r > 1 && !(e.startStation >= rows.row(r - 1).endStation)) return false;
    }
    return true;
}

// The rows by the cells of a square grid their boxes meet, to find the rows
// near a point without measuring every row's box.
class BoxGrid {
public:
    void Build(const std::vector<Box>& boxes, const std::vector<bool>& always) {
        Box extent;
        double diagonals = 0;
        int counted = 0;
        for (size_t r = 1; r < boxes.size(); ++r) {
            if (always[r]) continue;
            extent.Take(boxes[r]);
            diagonals += std::hypot(boxes[r].x1 - boxes[r].x0, boxes[r].y1 - boxes[r].y0);
            ++counted;
        }
        const double width = extent.x1 - extent.x0, height = extent.y1 - extent.y0;
        if (counted == 0 || !(width < kFar && height < kFar)) return;
        cell_ = std::max({diagonals / counted, width / kMostCells, height / kMostCells, 1e-3});
        x0_ = extent.x0, y0_ = extent.y0;
        nx_ = static_cast<int>(width / cell_) + 1, ny_ = static_cast<int>(height / cell_) + 1;
        cells_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_), {});
        for (size_t r = 1; r < boxes.size(); ++r) {
            if (always[r]) continue;
            const int i0 = Column(boxes[r].x0), i1 = Column(boxes[r].x1);
            const int j0 = Row(boxes[r].y0), j1 = Row(boxes[r].y1);
            if (static_cast<double>(i1 - i0 + 1) * (j1 - j0 + 1) > kMostCellsOfARow) {
                large_.push_back(static_cast<int>(r));
                continue;
            }
            for (int i = i0; i <= i1; ++i)
                for (int j = j0; j <= j1; ++j) cells_[Cell(i, j)].push_back(static_cast<int>(r));
        }
        stamp_.assign(boxes.size(), 0);
    }

    // The rows whose boxes meet the cells around (x, y) into `out` (each
    // once), and how far the point lies from every other row's box; false
    // (and nothing) when the point lies off the grid.
    bool Near(double x, double y, std::vector<int>& out, double& beyond) {
        if (nx_ == 0) return false;
        const double u = (x - x0_) / cell_, v = (y - y0_) / cell_;
        if (!(u >= 0 && u < nx_ && v >= 0 && v < ny_)) return false;
        const int i = static_cast<int>(u), j = static_cast<int>(v);
        ++query_;
        auto take = [&](int r) {
            if (stamp_[static_cast<size_t>(r)] == query_) return;
            stamp_[static_cast<size_t>(r)] = query_;
            out.push_back(r);
        };
        for (int r : large_) take(r);
        for (int a = std::max(0, i - 1); a <= std::min(nx_ - 1, i + 1); ++a)
            for (int b = std::max(0, j - 1); b <= std::min(ny_ - 1, j + 1); ++b)
                for (int r : cells_[Cell(a, b)]) take(r);
        // A side of the block of cells at the grid's edge has no row beyond.
        beyond = kInfinity;
        if (i - 1 > 0) beyond = std::min(beyond, x - (x0_ + (i - 1) * cell_));
        if (i + 2 < nx_) beyond = std::min(beyond, x0_ + (i + 2) * cell_ - x);
        if (j - 1 > 0) beyond = std::min(beyond, y - (y0_ + (j - 1) * cell_));
        if (j + 2 < ny_) beyond = std::min(beyond, y0_ + (j + 2) * cell_ - y);
        return true;
    }

private:
    static constexpr double kMostCells = 1024, kMostCellsOfARow = 4096;
    int Column(double x) const { return std::clamp(static_cast<int>((x - x0_) / cell_), 0, nx_ - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>((y - y0_) / cell_), 0, ny_ - 1); }
    size_t Cell(int i, int j) const {
        return static_cast<size_t>(i) * static_cast<size_t>(ny_) + static_cast<size_t>(j);
    }

    double x0_ = 0, y0_ = 0, cell_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<int> large_;  // rows whose boxes meet too many cells: near every point
    std::vector<unsigned> stamp_;
    unsigned query_ = 0;
};

}  // namespace

struct InverseSearch::Index {
    Index(const TextGrid& alignment, const TextGrid& profileGrid) : rows(alignment), profile(profileGrid) {}
    detail::ElementRows rows;
    ParsedProfile profile;
    std::vector<Box> boxes;                      // per row (1-based); infinite for a row that is always searched
    std::vector<bool> always;                    // rows without a bound: searched for every point
    std::vector<std::optional<Polyline>> lines;  // per row, where one could be made
    std::vector<std::optional<detail::TransitionSteps>> steps;  // per transition row, where held
    std::vector<detail::RowOutcome> outcome;                    // per row, for the point being found
    std::vector<int> searched;                                  // the rows with an outcome
    std::vector<std::pair<double, int>> order;
    BoxGrid grid;
    std::vector<int> candidates;  // the rows measured for the point
};

InverseSearch::InverseSearch(const TextGrid& alignment, const TextGrid& profile)
    : index_(std::make_unique<Index>(alignment, profile)) {
    detail::ElementRows& rows = index_->rows;
    const int n = rows.count();
    if (n == 0) throw EmptyTableError();
    rows.LoadAll();
    for (int r = 1; r <= n; ++r) detail::RequireScannable(rows.row(r), r);
    index_->boxes.assign(static_cast<size_t>(n) + 1, Box{});
    index_->always.assign(static_cast<size_t>(n) + 1, false);
    // The same sectors SearchBound measures: the row over its range and
    // the later rows that own part of it.
    for (int r = 1; r <= n; ++r) {
        const Tinput& e = rows.row(r);
        bool bounded = e.startStation < e.endStation;
        Box box = bounded ? SectorBox(e, e.endStation - e.startStation) : Box{};
        for (int k : rows.LaterOverlaps(r)) {
            if (!bounded) break;
            const Tinput& u = rows.row(k);
            if (!(u.startStation < u.endStation)) bounded = false;
            else box.Take(SectorBox(u, std::max(0.0, std::min(e.endStation, u.endStation) - u.startStation)));
        }
        bounded =
            bounded && std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1);
        index_->boxes[static_cast<size_t>(r)] = box;
        index_->always[static_cast<size_t>(r)] = !bounded;
    }
    index_->grid.Build(index_->boxes, index_->always);
    index_->outcome.assign(static_cast<size_t>(n) + 1, {});
    index_->lines.assign(static_cast<size_t>(n) + 1, std::nullopt);
    index_->steps.assign(static_cast<size_t>(n) + 1, std::nullopt);
    if (RowsFollowEachOther(rows)) {
        for (int r = 1; r <= n; ++r) {
            try {
                index_->lines[static_cast<size_t>(r)] = MakePolyline(rows, r);
                if (ShapeOf(rows.row(r)) == ElementShape::Transition)
                    index_->steps[static_cast<size_t>(r)] = detail::TransitionFirstPass(rows, r);
            } catch (const std::exception&) {
                // A row whose points cannot be computed keeps the sector bound
                // and the plain search, and fails, if at all, in its search as
                // InverseStation does.
            }
        }
    }
}

InverseSearch::~InverseSearch() = default;

const ParsedProfile& InverseSearch::profile() const { return index_->profile; }

InverseResult InverseSearch::Find(double x, double y, const FailureSink& elevationFailure) {
    Index& ix = *index_;
    detail::ElementRows& rows = ix.rows;
    const int n = rows.count();

    // The rows near the point first; when the nearest candidate they give
    // is not clearly nearer than every other row's box, all rows.
    ix.candidates.clear();
    double beyond = 0;
    if (ix.grid.Near(x, y, ix.candidates, beyond)) {
        for (int r = 1; r <= n; ++r)
            if (ix.always[static_cast<size_t>(r)]) ix.candidates.push_back(r);
        const double upper = Search(x, y);
        if (upper + kSlack < beyond) return Nearest(x, y, elevationFailure);
    }
    ix.candidates.clear();
    for (int r = 1; r <= n; ++r) ix.candidates.push_back(r);
    Search(x, y);
    return Nearest(x, y, elevationFailure);
}

InverseResult InverseSearch::Nearest(double x, double y, const FailureSink& elevationFailure) {
    Index& ix = *index_;
    const InverseHooks none;
    return detail::NearestSearched(ix.rows, ix.outcome, x, y, none,
                                   [&](double station) { return ix.profile.Elevation(station, elevationFailure); });
}

double InverseSearch::Search(double x, double y) {
    Index& ix = *index_;
    detail::ElementRows& rows = ix.rows;
    const InverseHooks none;
    // Only the rows searched for the previous point have an outcome to clear.
    for (int r : ix.searched) ix.outcome[static_cast<size_t>(r)] = {};
    ix.searched.clear();
    const Tinput& first = rows.row(1);
    double upper = PointDistance(first.startX, first.startY, x, y);

    // The candidate rows in the order of a lower bound on the distance to
    // their points: the larger of the box distance less the slack and the
    // polyline's bound (the nearest row by its shape, not only by its box,
    // comes first, so the rows beside it are seldom searched). A row is
    // searched when neither that bound nor its SearchBound exceeds the
    // nearest candidate known (InverseStation asks the latter only); once
    // the bound exceeds it, so do the bounds of all rows after it in this
    // order. Any row whose candidate could be the nearest has bounds below
    // every value `upper` takes, so it is searched; the rest cannot change
    // the table-order answer. The order is a heap, taken from only as far
    // as the search goes.
    ix.order.clear();
    for (int r : ix.candidates) {
        double bound = -kInfinity;
        if (!ix.always[static_cast<size_t>(r)]) {
            const double d2 = ix.boxes[static_cast<size_t>(r)].Distance2(x, y);
            // Beyond the bound's margin: let the row's own bounds decide.
            if (d2 <= kFar * kFar) {
                bound = std::sqrt(d2) - kSlack;
                if (const std::optional<Polyline>& line = ix.lines[static_cast<size_t>(r)])
                    bound = std::max(bound, line->Bound(x, y));
            }
        }
        ix.order.emplace_back(bound, r);
    }
    auto later = [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a > b; };
    std::make_heap(ix.order.begin(), ix.order.end(), later);
    for (auto end = ix.order.end(); end != ix.order.begin(); --end) {
        std::pop_heap(ix.order.begin(), end, later);
        const auto [bound, r] = *(end - 1);
        if (bound > upper) break;
        if (detail::SearchBound(rows, r, x, y) > upper) continue;
        detail::RowOutcome& o = ix.outcome[static_cast<size_t>(r)];
        if (ix.lines[static_cast<size_t>(r)] && ShapeOf(rows.row(r)) == ElementShape::Arc &&
            ArcFindsNothing(rows, r, x, y)) {
            ix.searched.push_back(r);
            o.searched = true;
            continue;
        }
        std::optional<detail::TransitionSteps>& steps = ix.steps[static_cast<size_t>(r)];
        const detail::FastOutcome fast =
            steps ? detail::FastTransition(rows, r, x, y, *steps, upper) : detail::FastOutcome{};
        if (fast.kind == detail::FastOutcome::CannotWin) continue;
        ix.searched.push_back(r);
        if (fast.kind == detail::FastOutcome::Searched) {
            o.searched = true;
            o.candidate = fast.candidate;
            if (o.candidate.found) o.distance = detail::DistanceTo(rows.At(o.candidate.station, r), x, y);
        } else {
            detail::SearchInto(rows, ix.outcome, r, x, y, none);
        }
        if (o.candidate.found && o.distance < upper) upper = o.distance;
    }
    return upper;
}

}  // namespace setout
