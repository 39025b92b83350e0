#include "inverse_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "inverse_rows.h"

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
    double Distance(double x, double y) const {
        double dx = std::max({x0 - x, 0.0, x - x1}), dy = std::max({y0 - y, 0.0, y - y1});
        return std::hypot(dx, dy);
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

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double ux = bx - ax, uy = by - ay, qx = px - ax, qy = py - ay;
    const double length2 = ux * ux + uy * uy;
    double t = length2 > 0 ? std::clamp((qx * ux + qy * uy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(qx - t * ux, qy - t * uy);
}

struct Polyline {
    std::vector<StationPoint> vertices;
    StationPoint end;  // the point at the end station, from the row that owns it
    double Bound(double x, double y) const {
        double d = std::hypot(end.x - x, end.y - y);
        for (size_t i = 1; i < vertices.size(); ++i)
            d = std::min(d, SegmentDistance(x, y, vertices[i - 1].x, vertices[i - 1].y, vertices[i].x, vertices[i].y));
        return d - kBand;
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
        if (!(SegmentDistance(mid.x, mid.y, a.x, a.y, b.x, b.y) <= kBulge + kPointError)) return std::nullopt;
    }
    std::optional<StationPoint> end = rows.At(e.endStation, r);
    if (!end) return std::nullopt;
    line.end = *end;
    return line;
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

}  // namespace

struct InverseSearch::Index {
    Index(const TextGrid& alignment, const TextGrid& profileGrid) : rows(alignment), profile(profileGrid) {}
    detail::ElementRows rows;
    ParsedProfile profile;
    std::vector<Box> boxes;      // per row (1-based); infinite for a row that is always searched
    std::vector<bool> always;    // rows without a bound: searched for every point
    std::vector<std::optional<Polyline>> lines;  // per row, where one could be made
    std::vector<detail::RowOutcome> outcome;
    std::vector<std::pair<double, int>> order;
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
        bounded = bounded && std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) &&
                  std::isfinite(box.y1);
        index_->boxes[static_cast<size_t>(r)] = box;
        index_->always[static_cast<size_t>(r)] = !bounded;
    }
    index_->lines.assign(static_cast<size_t>(n) + 1, std::nullopt);
    if (RowsFollowEachOther(rows)) {
        for (int r = 1; r <= n; ++r) {
            try {
                index_->lines[static_cast<size_t>(r)] = MakePolyline(rows, r);
            } catch (const std::exception&) {
                // A row whose points cannot be computed keeps the sector bound
                // and fails, if at all, in its search as InverseStation does.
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
    const InverseHooks none;
    ix.outcome.assign(static_cast<size_t>(n) + 1, {});
    const Tinput& first = rows.row(1);
    double upper = PointDistance(first.startX, first.startY, x, y);

    // Rows in the order of their box distances; a row is searched when
    // neither its polyline bound nor its SearchBound exceeds the nearest
    // candidate known (InverseStation asks the latter only). A row whose
    // box lies more than the slack
    // beyond that candidate has a bound beyond it too, and so have all rows
    // after it in this order. Any row whose candidate could be the nearest
    // has a bound below every value `upper` takes, so it is searched; the
    // rest cannot change the table-order answer.
    ix.order.clear();
    for (int r = 1; r <= n; ++r) {
        double d = ix.always[static_cast<size_t>(r)] ? -kInfinity : ix.boxes[static_cast<size_t>(r)].Distance(x, y);
        if (!(d <= kFar)) d = -kInfinity;  // beyond the bound's margin: let the bound decide
        ix.order.emplace_back(d, r);
    }
    std::sort(ix.order.begin(), ix.order.end());
    for (const auto& [boxDistance, r] : ix.order) {
        if (boxDistance > upper + kSlack) break;
        const std::optional<Polyline>& line = ix.lines[static_cast<size_t>(r)];
        if (line && line->Bound(x, y) > upper) continue;
        if (detail::SearchBound(rows, r, x, y) > upper) continue;
        detail::SearchInto(rows, ix.outcome, r, x, y, none);
        const detail::RowOutcome& o = ix.outcome[static_cast<size_t>(r)];
        if (o.candidate.found && o.distance < upper) upper = o.distance;
    }
    return detail::NearestSearched(rows, ix.outcome, x, y, none,
                                   [&](double station) { return ix.profile.Elevation(station, elevationFailure); });
}

}  // namespace setout
