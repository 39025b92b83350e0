/*
 * Geometry for object snaps: crossings of pieces, perpendicular feet, tangent points, and which
 * curve a straight chord belongs to. A curve is c + u cos t + v sin t with a start and a sweep.
 * Plane maps points into the curve's own frame, where the curve is the unit circle, so a line
 * meets it through a quadratic. Curve–curve crossings and feet on curves use Newton's method.
 * Every point found on a curve is kept only when its parameter passes InSweep. A Piece is a
 * segment a–b that either carries a curve, with a–b then a chord of it, or carries none.
 */
#include "ui/cad/snap_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace setout::ui {

using drawing::Curve;
using drawing::Point2;

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// The finest tessellation step of a curve is a 72nd of a turn, and a curve
// has at least four steps (as drawing/flatten.cpp tessellates them).
constexpr double kLongestStep = kTurn / 72;
// Newton searches give up after this many steps and return nothing.
constexpr int kNewtonSteps = 40;

Point2 Sub(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
double Dot(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }
double Cross(const Point2& a, const Point2& b) { return a.x * b.y - a.y * b.x; }

// A curve seen in the drawing's plane: c + u cos t + v sin t.
struct Plane {
    Point2 c, u, v;
    double det = 0;
    explicit Plane(const Curve& k) : c{k.centre.x, k.centre.y}, u{k.u.x, k.u.y}, v{k.v.x, k.v.y}, det(Cross(u, v)) {}
    // A nearly zero det means the curve has collapsed toward a segment; local would divide by it,
    // so every caller skips flat curves.
    bool flat() const { return std::abs(det) <= 1e-12 * (Dot(u, u) + Dot(v, v)); }
    Point2 at(double t) const {
        return {c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)};
    }
    // The derivative of at with respect to t.
    Point2 along(double t) const {
        return {-u.x * std::sin(t) + v.x * std::cos(t), -u.y * std::sin(t) + v.y * std::cos(t)};
    }
    // In the curve's own coordinates, where it is the unit circle.
    Point2 local(const Point2& d) const { return {(v.y * d.x - v.x * d.y) / det, (u.x * d.y - u.y * d.x) / det}; }
    // For a point off the curve, this is the parameter of its radial projection in the unit-circle
    // frame.
    double param(const Point2& p) const {
        const Point2 q = local(Sub(p, c));
        return std::atan2(q.y, q.x);
    }
    // This scale lets tolerances grow with coordinate size, so large coordinates are not held to
    // an absolute tolerance they cannot meet.
    double size() const { return std::max({std::abs(c.x), std::abs(c.y), std::hypot(u.x, u.y), std::hypot(v.x, v.y)}); }
    bool circular() const {
        const double uu = Dot(u, u);
        return std::abs(uu - Dot(v, v)) <= 1e-9 * uu && std::abs(Dot(u, v)) <= 1e-9 * uu;
    }
};

// The crossing of the infinite lines a–b and c–d. Example: a=(0,0), b=(2,0), c=(1,-1), d=(1,1)
// give r=(2,0), s=(0,2), a denominator of 4 and t=2/4, so the crossing is (1,0). Nearly parallel
// lines give nothing.
std::optional<Point2> LinesCross(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
    const Point2 r = Sub(b, a), s = Sub(d, c);
    const double denominator = Cross(r, s);
    if (std::abs(denominator) <= 1e-12 * std::sqrt(Dot(r, r) * Dot(s, s))) return std::nullopt;
    const double t = Cross(Sub(c, a), s) / denominator;
    return Point2{a.x + t * r.x, a.y + t * r.y};
}

// Newton's method on c1(t1) = c2(t2) from the curves' points nearest `start`.
std::optional<Point2> CurvesMeet(const Curve& k1, const Curve& k2, const Point2& start) {
    const Plane c1(k1), c2(k2);
    if (c1.flat() || c2.flat()) return std::nullopt;
    const double tolerance = 1e-12 * std::max(c1.size(), c2.size());
    // Each parameter starts at the projection of start onto its own curve.
    double t1 = c1.param(start), t2 = c2.param(start);
    for (int i = 0; i < kNewtonSteps; ++i) {
        const Point2 f = Sub(c1.at(t1), c2.at(t2));
        if (std::hypot(f.x, f.y) <= tolerance) {
            // The sweeps are tested only after convergence, so a meeting outside either arc yields
            // nothing rather than a search for another.
            if (!InSweep(k1, t1) || !InSweep(k2, t2)) return std::nullopt;
            return c1.at(t1);
        }
        const Point2 d1 = c1.along(t1), d2 = c2.along(t2);
        const double det = Cross(d1, d2);
        if (det == 0) return std::nullopt;
        // Cramer's rule on d1·Δt1 − d2·Δt2 = −f, the linearised equation c1(t1) − c2(t2) = 0.
        t1 += Cross(d2, f) / det;
        t2 += Cross(d1, f) / det;
    }
    return std::nullopt;
}

}  // namespace

// Because local is affine, s measures the same position along a–b in both frames. s is not limited
// to [0,1], so the points lie on the infinite line. Example: a=(-2,0), b=(2,0) on the unit circle
// at the origin give qa=16, qb=-16, qc=3 and a discriminant of 64, so s is 0.25 and 0.75, which
// are (-1,0) and (1,0).
std::vector<Point2> LineMeetsCurve(const Point2& a, const Point2& b, const Curve& k) {
    const Plane c(k);
    if (c.flat()) return {};
    const Point2 p = c.local(Sub(a, c.c)), d = c.local(Sub(b, a));
    const double qa = Dot(d, d), qb = 2 * Dot(p, d), qc = Dot(p, p) - 1;
    if (qa == 0) return {};
    double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) {
        // A discriminant only slightly below zero counts as touching, with a single root.
        if (disc < -1e-12 * qb * qb) return {};
        disc = 0;  // touches
    }
    std::vector<Point2> found;
    for (double sign : {-1.0, 1.0}) {
        const double s = (-qb + sign * std::sqrt(disc)) / (2 * qa);
        const Point2 q{p.x + s * d.x, p.y + s * d.y};
        if (InSweep(k, std::atan2(q.y, q.x))) found.push_back({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)});
        if (disc == 0) break;
    }
    return found;
}

// Flat is tested first because circular alone would accept a degenerate zero curve.
bool Circular(const Curve& k) { return !Plane(k).flat() && Plane(k).circular(); }

// Both curves must be circular, since the radius is taken from u alone. Example: r1=r2=5 and
// centres 8 apart give along=4 and off=3. Concentric circles, circles too far apart and nested
// circles give nothing.
std::vector<Point2> CirclesMeet(const Curve& k1, const Curve& k2) {
    const Plane c1(k1), c2(k2);
    const double r1 = std::hypot(c1.u.x, c1.u.y), r2 = std::hypot(c2.u.x, c2.u.y);
    const Point2 d = Sub(c2.c, c1.c);
    const double dist = std::hypot(d.x, d.y);
    if (dist == 0 || dist > r1 + r2 || dist < std::abs(r1 - r2)) return {};
    const double along = (r1 * r1 - r2 * r2 + dist * dist) / (2 * dist);
    const double off = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const Point2 e{d.x / dist, d.y / dist};
    std::vector<Point2> found;
    for (double side : {-1.0, 1.0}) {
        const Point2 q{c1.c.x + along * e.x - side * off * e.y, c1.c.y + along * e.y + side * off * e.x};
        if (InSweep(k1, c1.param(q)) && InSweep(k2, c2.param(q))) found.push_back(q);
        if (off == 0) break;
    }
    return found;
}

bool InSweep(const Curve& c, double t, double tolerance) {
    if (std::abs(c.sweep) >= kTurn - tolerance) return true;
    // d is t's angle from start in the sweep's direction, wrapped into [0, 2π).
    double d = std::fmod(c.sweep >= 0 ? t - c.start : c.start - t, kTurn);
    if (d < 0) d += kTurn;
    // The last test also accepts t just before start, within tolerance.
    return d <= std::abs(c.sweep) + tolerance || d >= kTurn - tolerance;
}

Point2 NearestOnSegment(const Point2& p, const Point2& a, const Point2& b) {
    const Point2 d = Sub(b, a);
    const double len2 = Dot(d, d);
    // A zero-length segment yields a.
    const double t = len2 > 0 ? std::clamp(Dot(Sub(p, a), d) / len2, 0.0, 1.0) : 0;
    return {a.x + t * d.x, a.y + t * d.y};
}

double SegmentDistance(const Point2& p, const Point2& a, const Point2& b) {
    const Point2 q = NearestOnSegment(p, a, b);
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Both ends must lie on the curve to within 1e-9 in its unit-circle frame, and they must be no
// farther apart than one tessellation step. The first such curve is returned as a pointer into
// curves.
const Curve* ChordOf(const std::vector<Curve>& curves, const Point2& a, const Point2& b) {
    for (const Curve& k : curves) {
        const Plane c(k);
        if (c.flat()) continue;
        const Point2 qa = c.local(Sub(a, c.c)), qb = c.local(Sub(b, c.c));
        if (std::abs(std::hypot(qa.x, qa.y) - 1) > 1e-9 || std::abs(std::hypot(qb.x, qb.y) - 1) > 1e-9) continue;
        const double ta = std::atan2(qa.y, qa.x), tb = std::atan2(qb.y, qb.x);
        // remainder gives the shortest signed gap, so a chord across the wrap at ±π is measured
        // correctly.
        const double step = std::abs(std::remainder(tb - ta, kTurn));
        // A straight segment between two points of the curve spans more.
        if (step > std::min(std::abs(k.sweep) / 4, kLongestStep) * (1 + 1e-6) + 1e-9) continue;
        if (InSweep(k, ta, 1e-7) && InSweep(k, tb, 1e-7)) return &k;
    }
    return nullptr;
}

// Two segments cross only within reach of both. A segment against a curve piece, or two pieces of
// the same curve, give nothing.
std::vector<Point2> Meetings(const Piece& p, const Piece& q, double reach) {
    if (!p.curve && !q.curve) {
        const std::optional<Point2> x = LinesCross(p.a, p.b, q.a, q.b);
        if (x && SegmentDistance(*x, p.a, p.b) <= reach && SegmentDistance(*x, q.a, q.b) <= reach) return {*x};
        return {};
    }
    if (!p.curve || !q.curve || p.curve == q.curve) return {};
    // Curves are searched from where their chords cross, near enough to it.
    const std::optional<Point2> x = LinesCross(p.a, p.b, q.a, q.b);
    if (!x) return {};
    // The search start may lie up to a chord's length away, since a chord strays from its arc.
    const double near =
        std::max({reach, std::hypot(p.b.x - p.a.x, p.b.y - p.a.y), std::hypot(q.b.x - q.a.x, q.b.y - q.a.y)});
    if (SegmentDistance(*x, p.a, p.b) > near || SegmentDistance(*x, q.a, q.b) > near) return {};
    const std::optional<Point2> m = CurvesMeet(*p.curve, *q.curve, *x);
    if (m) return {*m};
    return {};
}

std::vector<Point2> PerpendicularFeet(const Piece& p, const Point2& from, const Point2& near) {
    if (!p.curve) {
        const Point2 d = Sub(p.b, p.a);
        const double len2 = Dot(d, d);
        if (len2 == 0) return {};
        const double t = Dot(Sub(from, p.a), d) / len2;
        // A foot beyond either end of the segment is rejected.
        if (t < 0 || t > 1) return {};
        return {{p.a.x + t * d.x, p.a.y + t * d.y}};
    }
    const Plane c(*p.curve);
    if (c.flat()) return {};
    // g(t) = (c(t) - from) . c'(t) is zero at a foot; c''(t) = -(c(t) - centre).
    const double tolerance = 1e-13 * std::max(c.size(), std::hypot(from.x, from.y));
    double t = c.param(near);
    for (int i = 0; i < kNewtonSteps; ++i) {
        const Point2 at = c.at(t), d = c.along(t), off = Sub(at, from);
        const double g = Dot(off, d);
        if (std::abs(g) <= tolerance * std::hypot(d.x, d.y)) {
            if (!InSweep(*p.curve, t)) return {};
            return {at};
        }
        // g′(t) = c′·c′ + (c − from)·c″, with c″ = −(c − centre).
        const double slope = Dot(d, d) - Dot(off, Sub(at, c.c));
        if (slope == 0) return {};
        t -= g / slope;
    }
    return {};
}

std::vector<Point2> TangentPoints(const Piece& p, const Point2& from) {
    if (!p.curve) return {};
    const Plane c(*p.curve);
    if (c.flat() || !c.circular()) return {};
    const double r = std::hypot(c.u.x, c.u.y), d = std::hypot(from.x - c.c.x, from.y - c.c.y);
    // A point on or inside the circle has no tangent.
    if (d <= r) return {};
    // spread is the angle at the centre between from and a tangent point; for example r=3 and d=6
    // give 60°.
    const double toward = std::atan2(from.y - c.c.y, from.x - c.c.x), spread = std::acos(r / d);
    std::vector<Point2> found;
    for (double angle : {toward - spread, toward + spread}) {
        const Point2 q{c.c.x + r * std::cos(angle), c.c.y + r * std::sin(angle)};
        if (InSweep(*p.curve, c.param(q))) found.push_back(q);
    }
    return found;
}

}  // namespace setout::ui
