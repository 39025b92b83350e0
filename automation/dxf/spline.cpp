/*
 * Turns a NURBS curve into a chain of points. Unusable knots are swapped for clamped uniform ones,
 * and each control point is multiplied by its weight. Each non-empty knot span is cut into
 * kStartSteps chords, which Sampler halves while the de Boor midpoint lies beyond a tolerance
 * scaled to the control points' bounding box. Each chord adds only its start point, so the curve's
 * end is evaluated once at the close. Sampler keeps references to the knot and control vectors, so
 * it must not outlive them.
 */
#include "automation/dxf/spline.h"

#include <algorithm>
#include <cmath>

namespace setout::drawing {

namespace {

// Chords start this many to a knot span and are halved while the curve
// strays from them, at most kMaxHalvings times.
constexpr int kStartSteps = 8;
constexpr int kMaxHalvings = 8;
constexpr double kRelativeTolerance = 1e-5;
// Beyond these a file is not sensible: a degree that costs its square in
// every point, or more points than a drawing may tessellate to.
constexpr int kMaxDegree = 25;
// Checked only before each span, so the last span sampled can add up to kStartSteps *
// 2^kMaxHalvings more points.
constexpr size_t kMaxPoints = 1'000'000;

// A weighted control point (x*w, y*w, z*w, w); DeBoor divides by w at the end.
struct Homogeneous {
    double x, y, z, w;
};

// Needs count > degree. Example: degree 3, count 5 gives inner 2 and knots 0,0,0,0,0.5,1,1,1,1,
// which is count + degree + 1 = 9.
std::vector<double> ClampedUniform(int degree, size_t count) {
    std::vector<double> k;
    size_t inner = count - static_cast<size_t>(degree);  // spans
    for (int i = 0; i <= degree; ++i) k.push_back(0);
    for (size_t i = 1; i < inner; ++i) k.push_back(static_cast<double>(i) / static_cast<double>(inner));
    for (int i = 0; i <= degree; ++i) k.push_back(1);
    return k;
}

// de Boor's algorithm on the span [k[span], k[span + 1]).
Vec3 DeBoor(int p, size_t span, double t, const std::vector<double>& k, const std::vector<Homogeneous>& c) {
    // The p + 1 control points from span - p to span that affect the span; needs span >= p.
    std::vector<Homogeneous> d(c.begin() + static_cast<long>(span) - p, c.begin() + static_cast<long>(span) + 1);
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            size_t i = span - static_cast<size_t>(p) + static_cast<size_t>(j);
            double den = k[i + static_cast<size_t>(p) + 1 - static_cast<size_t>(r)] - k[i];
            // Repeated knots give den 0, so that blend keeps the left point.
            double a = den > 0 ? (t - k[i]) / den : 0;
            Homogeneous& dj = d[static_cast<size_t>(j)];
            const Homogeneous& dl = d[static_cast<size_t>(j) - 1];
            dj = {(1 - a) * dl.x + a * dj.x, (1 - a) * dl.y + a * dj.y, (1 - a) * dl.z + a * dj.z,
                  (1 - a) * dl.w + a * dj.w};
        }
    }
    const Homogeneous& h = d[static_cast<size_t>(p)];
    double w = h.w != 0 ? h.w : 1;
    return {h.x / w, h.y / w, h.z / w};
}

double DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab{b.x - a.x, b.y - a.y, b.z - a.z}, ap{p.x - a.x, p.y - a.y, p.z - a.z};
    double len2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    // A zero-length segment measures to a.
    double t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / len2, 0.0, 1.0) : 0;
    Vec3 d{ap.x - t * ab.x, ap.y - t * ab.y, ap.z - t * ab.z};
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class Sampler {
public:
    Sampler(int p, const std::vector<double>& k, const std::vector<Homogeneous>& c, double tolerance)
        : p_(p), k_(k), c_(c), tolerance_(tolerance) {}

    // Points from t0 (included) towards t1 (excluded) on `span`.
    void chord(size_t span, double t0, const Vec3& a, double t1, const Vec3& b, int depth,
               std::vector<Vec3>& out) const {
        double tm = (t0 + t1) / 2;
        Vec3 m = DeBoor(p_, span, tm, k_, c_);
        // The depth cap limits each starting chord to 2^kMaxHalvings pieces, however far the curve
        // strays.
        if (depth < kMaxHalvings && DistanceToSegment(m, a, b) > tolerance_) {
            chord(span, t0, a, tm, m, depth + 1, out);
            chord(span, tm, m, t1, b, depth + 1, out);
        } else {
            // Only the start is kept: b is the start of the next chord, so no point is written
            // twice.
            out.push_back(a);
        }
    }
    Vec3 at(size_t span, double t) const { return DeBoor(p_, span, t, k_, c_); }

private:
    int p_;
    const std::vector<double>& k_;
    const std::vector<Homogeneous>& c_;
    double tolerance_;
};

}  // namespace

std::vector<Vec3> SplinePoints(int degree, const std::vector<double>& knots, const std::vector<Vec3>& control,
                               const std::vector<double>& weights) {
    size_t n = control.size();
    // Too few control points for the degree leaves no valid span.
    if (degree < 1 || degree > kMaxDegree || n <= static_cast<size_t>(degree)) return control;
    size_t p = static_cast<size_t>(degree);
    std::vector<double> k = knots;
    bool ordered = std::is_sorted(k.begin(), k.end()) &&
                   std::all_of(k.begin(), k.end(), [](double v) { return std::isfinite(v); });
    // k[p] >= k[n] leaves the curve no parameter range.
    if (k.size() != n + p + 1 || !ordered || k[p] >= k[n]) k = ClampedUniform(degree, n);
    std::vector<Homogeneous> c(n);
    for (size_t i = 0; i < n; ++i) {
        // Weights of the wrong count, or not above zero, count as 1.
        double w = (weights.size() == n && weights[i] > 0) ? weights[i] : 1;
        c[i] = {control[i].x * w, control[i].y * w, control[i].z * w, w};
    }
    Vec3 lo = control[0], hi = control[0];
    for (const Vec3& q : control) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    double size =
        std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) + (hi.z - lo.z) * (hi.z - lo.z));
    // If every control point coincides, the tolerance is 0, and a chord is halved whenever its
    // midpoint is off it at all.
    Sampler sampler(degree, k, c, size * kRelativeTolerance);
    std::vector<Vec3> out;
    for (size_t span = p; span < n && out.size() < kMaxPoints; ++span) {
        // Spans of zero length come from repeated knots and carry no curve.
        if (k[span] >= k[span + 1]) continue;
        double step = (k[span + 1] - k[span]) / kStartSteps;
        for (int s = 0; s < kStartSteps; ++s) {
            // The last step ends exactly on the knot, so rounding in step * s cannot leave a gap
            // before the next span.
            double t0 = k[span] + step * s, t1 = s + 1 == kStartSteps ? k[span + 1] : t0 + step;
            sampler.chord(span, t0, sampler.at(span, t0), t1, sampler.at(span, t1), 0, out);
        }
    }
    // The end of the last non-empty span: its limit from the left.
    size_t last = n - 1;
    while (last > p && k[last] >= k[last + 1]) --last;
    // Evaluating span `last` at its right knot gives the curve's end, which chord never adds
    // because t1 is excluded.
    out.push_back(DeBoor(degree, last, k[last + 1], k, c));
    return out;
}

}  // namespace setout::drawing
