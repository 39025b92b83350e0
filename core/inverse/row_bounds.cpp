#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/inverse/inverse_rows.h"

namespace setout::detail {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- Lower bounds on the distance from a point to a row's centre-line
// points, for the rows that cannot change the result.
//
// PointOnElement at a distance t along a row is the row's start point plus a
// midpoint sum Σ h·(cos θ_i, sin θ_i) whose widths add up to t and whose
// angles θ_i are values of the row's tangent angle θ on [0, t]. So the point
// lies in the circular sector at the start point with radius t spanning the
// directions θ takes on [0, t] (a cone, convex when that span is below π),
// whatever number of halvings the integration settles at. The distance to
// that sector, less a margin for rounding, is a lower bound that holds for
// the computed points, not only for the exact curve.

struct Angles {
    double lo = 0, hi = 0;
};

// The range of θ(t) = θ0 + t/r1 + k t²/2 on [0, tmax], as IntegrateElement
// defines θ for the row.
Angles TangentRange(const Tinput& e, double tmax) {
    // Plain variables rather than a structured binding: the lambda below
    // captures r1, which clang before 16 refuses for a binding.
    const SignedRadii radii = ElementRadii(e);
    const double r1 = radii.r1, r2 = radii.r2;
    const double length = e.endStation - e.startStation;
    const double k = (1 / r2 - 1 / r1) / length;
    const double theta0 = e.startAzimuth * kPi / 180;
    auto theta = [&](double t) { return theta0 + t / r1 + k * t * t / 2; };
    Angles a{theta0, theta0};
    auto take = [&](double v) {
        a.lo = std::min(a.lo, v);
        a.hi = std::max(a.hi, v);
    };
    take(theta(tmax));
    if (k != 0) {
        double vertex = -(1 / r1) / k;
        if (vertex > 0 && vertex < tmax) take(theta(vertex));
    }
    return a;
}

double SegmentDistance(double qx, double qy, double ux, double uy, double length) {
    double along = std::clamp(qx * ux + qy * uy, 0.0, length);
    return std::hypot(qx - along * ux, qy - along * uy);
}

// A lower bound on |P − pt| for the points P that row `e` gives at the
// distances [0, tmax] from its start (tmax within the row's length).
double RowBound(const Tinput& e, double tmax, double x, double y) {
    const double qx = x - e.startX, qy = y - e.startY;
    const double q = std::hypot(qx, qy);
    const double margin = 1e-4 + 1e-9 * (tmax + q);
    if (!(tmax > 0)) return std::max(0.0, q - margin);  // the start point itself
    Angles a = TangentRange(e, tmax);
    double spread = a.hi - a.lo;
    double bound;
    if (!(spread < 0.9 * kPi)) {
        bound = q - tmax;  // the disc of radius tmax
    } else {
        double mid = (a.lo + a.hi) / 2, half = spread / 2;
        double off = std::remainder(std::atan2(qy, qx) - mid, 2 * kPi);
        if (std::fabs(off) <= half) {
            bound = q - tmax;
        } else {
            bound = std::min(SegmentDistance(qx, qy, std::cos(mid + half), std::sin(mid + half), tmax),
                             SegmentDistance(qx, qy, std::cos(mid - half), std::sin(mid - half), tmax));
        }
    }
    return std::max(0.0, bound - margin);
}

}  // namespace

double SearchBound(ElementRows& rows, int r, double x, double y) {
    const Tinput& e = rows.row(r);
    if (!(e.startStation < e.endStation)) return -kInfinity;
    double bound = RowBound(e, e.endStation - e.startStation, x, y);
    for (int k : rows.LaterOverlaps(r)) {
        const Tinput& u = rows.row(k);
        if (!(u.startStation < u.endStation)) return -kInfinity;
        double reach = std::min(e.endStation, u.endStation) - u.startStation;
        bound = std::min(bound, RowBound(u, std::max(0.0, reach), x, y));
    }
    return bound;
}

}  // namespace setout::detail
