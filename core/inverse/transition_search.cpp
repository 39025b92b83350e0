// The transition search for many points against one table: the same three
// passes as SearchTransition (every metre, then every 0.1 m within a metre
// of the best, then every millimetre within 0.1 m of that), with the same
// stations and the same strict comparisons of PointAtStation distances,
// but PointAtStation evaluated about once instead of hundreds of times.
//
// The first pass does not depend on the point: its points are computed
// once per row, and a point measures only the blocks of steps that may lie
// nearest. For the fine passes, the points PointAtStation gives are
// modelled by polynomials in the station: at a fixed level of the
// integration, the point is the row's start plus a midpoint sum with a
// fixed number of intervals, a smooth function of the station. The row is
// cut into stretches, each modelled when a point first needs it and kept
// for the points after it: each level's sum as the exact curve's increment
// (a series) plus a cubic for the integration's error, and each level's
// difference from the level before (which decides where the integration
// stops) as the cube of the distance times a cubic, both fitted at four
// Chebyshev nodes. A model is used only when the modelled differences keep
// every station of the stretch between the lowest and the highest level
// held and two more stations come out within half the sums' tolerance;
// where that fails, the stretch is cut in halves, quarters and eighths, and
// what no piece covers is evaluated exactly. A station's distance then lies
// within the tolerance of its modelled range; only the stations whose
// range comes within twice the tolerance of the nearest one can be the
// pass's answer, every other one being strictly farther than that one. A
// single such station is the answer; several are evaluated exactly.
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>
#include <span>
#include <stdexcept>

#include "core/errors.h"
#include "core/inverse/inverse_rows.h"

namespace setout::detail {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
// Rows longer than this keep the plain search.
constexpr double kLongestStepped = 20000;
// Steps of the first pass a block holds.
constexpr size_t kBlock = 16;
// The fine passes: half-width and step, as SearchTransition makes them.
constexpr double kPasses[2][2] = {{1.0, 0.1}, {0.1, 0.001}};
// The model's stretch around the best step: both fine passes lie within
// 1.1 m of it.
constexpr double kReach = 1.2;
// The degree of the polynomials fitted to the integration's error, and the
// margin by which a level's difference must clear the settle tolerance.
constexpr int kCorrectionDegree = 3;
constexpr double kLevelMargin = 1e-9;
// How far a modelled sum may lie from the integration's, at a distance
// `reach` along the row: the sums' own round-off (the rotations between
// two fresh sines and cosines drift by a few units in the last place a
// step, some 1e-13 of the distance summed, at the nodes and at the
// station) and the fitting error (far smaller where the checks pass).
double SumError(double reach) { return 2e-10 + 2e-12 * reach; }
// The curve's series: at most this many terms, for a turn (in radians) of
// at most this much from the stretch's centre.
constexpr int kMostTerms = 48;
constexpr double kMostTurn = 6;
// The most levels a stretch's stations may settle at.
constexpr int kLevelsHeld = 3;
// Where a stretch's model is checked against PointAtStation, between the
// nodes (u in [−1, 1]).
constexpr double kChecks[] = {-0.5, 0.5};

// The stations a pass reaches from t: steps added as a running sum, the
// last one clipped to `end`.
template <typename Visit>
void ForEachStep(double t, double end, double step, Visit&& visit) {
    for (;;) {
        t = t + step;
        const bool last = t > end;
        if (last) t = end;
        visit(t);
        if (last) break;
    }
}

// A polynomial in u = (t − centre) / half on [−1, 1], by its coefficients.
struct Poly {
    std::array<double, 2 * kCorrectionDegree + 1> c{};
    int degree = 0;
    double operator()(double u) const {
        double v = c[static_cast<size_t>(degree)];
        for (int k = degree - 1; k >= 0; --k) v = v * u + c[static_cast<size_t>(k)];
        return v;
    }
    // The derivative in u.
    double Slope(double u) const {
        double v = degree * c[static_cast<size_t>(degree)];
        for (int k = degree - 1; k >= 1; --k) v = v * u + k * c[static_cast<size_t>(k)];
        return v;
    }
    // Bounds of |p| over [−1, 1]: its values at evenly spaced points, widened
    // by how far it can move between two of them.
    double Most() const {
        double m = 0;
        for (int j = 0; j <= kSamples; ++j) m = std::max(m, std::fabs((*this)(Sample(j))));
        return m + Drift();
    }
    double Least() const {
        double m = std::numeric_limits<double>::infinity();
        for (int j = 0; j <= kSamples; ++j) m = std::min(m, std::fabs((*this)(Sample(j))));
        return m - Drift();
    }

    // A bound on |p'| over [−1, 1].
    double Steepest() const {
        double slope = 0;
        for (int k = 1; k <= degree; ++k) slope += k * std::fabs(c[static_cast<size_t>(k)]);
        return slope;
    }

private:
    static constexpr int kSamples = 32;
    static double Sample(int j) { return -1 + 2.0 * j / kSamples; }
    // The largest slope times half the spacing.
    double Drift() const { return Steepest() / kSamples; }
};

// p·q, of a degree within Poly's.
Poly Times(const Poly& p, const Poly& q) {
    Poly product;
    product.degree = p.degree + q.degree;
    for (int i = 0; i <= p.degree; ++i)
        for (int j = 0; j <= q.degree; ++j)
            product.c[static_cast<size_t>(i + j)] += p.c[static_cast<size_t>(i)] * q.c[static_cast<size_t>(j)];
    return product;
}

// The coefficients through the values at the nodes u_j, by Gaussian
// elimination on the Vandermonde matrix (kCorrectionDegree + 1 nodes in
// [−1, 1]).
class Interpolation {
public:
    Interpolation(const std::vector<double>& nodes) : n_(static_cast<int>(nodes.size())) {
        for (int i = 0; i < n_; ++i) {
            double p = 1;
            for (int k = 0; k < n_; ++k) a_[i][k] = p, p *= nodes[static_cast<size_t>(i)];
        }
        // LU with partial pivoting, kept for every set of values.
        for (int i = 0; i < n_; ++i) perm_[i] = i;
        for (int k = 0; k < n_; ++k) {
            int pivot = k;
            for (int i = k + 1; i < n_; ++i)
                if (std::fabs(a_[i][k]) > std::fabs(a_[pivot][k])) pivot = i;
            std::swap(a_[k], a_[pivot]);
            std::swap(perm_[k], perm_[pivot]);
            for (int i = k + 1; i < n_; ++i) {
                a_[i][k] /= a_[k][k];
                for (int j = k + 1; j < n_; ++j) a_[i][j] -= a_[i][k] * a_[k][j];
            }
        }
    }
    Poly Through(const std::vector<double>& values) const {
        std::array<double, kCorrectionDegree + 1> b{};
        for (int i = 0; i < n_; ++i) b[static_cast<size_t>(i)] = values[static_cast<size_t>(perm_[i])];
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < i; ++j) b[static_cast<size_t>(i)] -= a_[i][j] * b[static_cast<size_t>(j)];
        for (int i = n_ - 1; i >= 0; --i) {
            for (int j = i + 1; j < n_; ++j) b[static_cast<size_t>(i)] -= a_[i][j] * b[static_cast<size_t>(j)];
            b[static_cast<size_t>(i)] /= a_[i][i];
        }
        Poly p;
        std::copy(b.begin(), b.end(), p.c.begin());
        p.degree = n_ - 1;
        return p;
    }

private:
    int n_;
    double a_[kCorrectionDegree + 1][kCorrectionDegree + 1] = {};
    int perm_[kCorrectionDegree + 1] = {};
};

// The range of distances a station's point may lie at, by the model.
struct Range {
    double lo, hi;
};

// The increment of the row's exact curve from the stretch's centre to the
// station centre + half·u, ∫ (cos θ, sin θ), as polynomials in u: the
// series of exp(iφ) for φ(v) = a v + b v², the turn from the centre's
// tangent. It carries the shape of every level's sum, so that what is left
// to fit from the integrations is their small, slowly varying error.
struct CurveSeries {
    std::array<double, kMostTerms + 1> x{}, y{};
    int degree = 0;

    // False when the stretch turns too far for the series.
    bool Make(double theta, double a, double b, double half) {
        const double A = a * half, B = b * half * half;  // φ in u
        if (!(std::fabs(A) + std::fabs(B) < kMostTurn)) return false;
        // exp(iφ(u)) = Σ e_m u^m with (m + 1) e_{m+1} = i (A e_m + 2B e_{m−1}),
        // and the increment's coefficients half·e_m/(m + 1) of u^{m+1},
        // turned by the centre's tangent. Once m exceeds 2(|A| + 2|B|) the
        // terms fall by half at least: the tail lies within twice the last two.
        const std::complex<double> i(0, 1), turn(std::cos(theta), std::sin(theta));
        std::complex<double> before = 0, e = 1;
        for (int m = 0; m < kMostTerms; ++m) {
            const std::complex<double> c = turn * e * (half / (m + 1));
            x[static_cast<size_t>(m + 1)] = c.real(), y[static_cast<size_t>(m + 1)] = c.imag();
            degree = m + 1;
            const std::complex<double> next = i * (A * e + 2 * B * before) / double(m + 1);
            before = e, e = next;
            if (m + 1 > 2 * (std::fabs(A) + 2 * std::fabs(B)) &&
                4 * half * (std::abs(e) + std::abs(before)) < 1e-16 * half)
                return true;
        }
        return false;
    }
    // The derivative in u.
    void Slope(double u, double& sx, double& sy) const {
        sx = degree * x[static_cast<size_t>(degree)], sy = degree * y[static_cast<size_t>(degree)];
        for (int k = degree - 1; k >= 1; --k)
            sx = sx * u + k * x[static_cast<size_t>(k)], sy = sy * u + k * y[static_cast<size_t>(k)];
    }
    void At(double u, double& cx, double& cy) const {
        cx = x[static_cast<size_t>(degree)], cy = y[static_cast<size_t>(degree)];
        for (int k = degree - 1; k >= 0; --k)
            cx = cx * u + x[static_cast<size_t>(k)], cy = cy * u + y[static_cast<size_t>(k)];
    }
};

// The points of row r over a stretch [a, b] as PointAtStation gives them,
// modelled: the sum of each level the stretch's stations settle at, as the
// exact curve's increment plus a cubic for what the level's midpoint sum
// differs from it by, and each level's difference from the one before
// (which tells the level), also a cubic: the integration's error is a
// smooth function of the distance, nearly a cubic over any stretch whose
// tangent turns little.
class StretchModel {
public:
    // False when the model cannot be trusted over the stretch.
    bool Fit(ElementRows& rows, int r, double a, double b) {
        const Tinput& e = rows.row(r);
        if (!(b - a > 1e-3)) return false;
        a_ = a, b_ = b, centre_ = (a + b) / 2, half_ = (b - a) / 2;
        originX_ = e.startX, originY_ = e.startY;
        const SignedRadii radii = ElementRadii(e);
        const double length = e.endStation - e.startStation;
        // θ(s) = θ0 + s/r1 + k s²/2 at s the distance along the row, as the
        // integration takes it.
        const double k = (1 / radii.r2 - 1 / radii.r1) / length, s = centre_ - e.startStation;
        const double theta = e.startAzimuth * kPi / 180 + s / radii.r1 + k * s * s / 2;
        if (!curve_.Make(theta, 1 / radii.r1 + k * s, k / 2, half_)) return false;

        std::vector<double> nodes;
        for (int j = 0; j <= kCorrectionDegree; ++j)
            nodes.push_back(std::cos((2 * j + 1) * kPi / (2 * (kCorrectionDegree + 1))));
        // The sums of every level up to the highest any node settles at.
        std::vector<LevelSums> sums(nodes.size());
        lowest_ = LevelSums::kMost, highest_ = 0;
        for (size_t j = 0; j < nodes.size(); ++j) {
            const double t = At(nodes[j]);
            if (rows.Owner(t, r) != r) return false;
            (void)PointOnElement(e, t, &sums[j]);
            lowest_ = std::min(lowest_, sums[j].count);
            highest_ = std::max(highest_, sums[j].count);
        }
        if (highest_ - lowest_ >= kLevelsHeld) return false;
        for (size_t j = 0; j < nodes.size(); ++j)
            for (int l = sums[j].count + 1; l <= highest_; ++l) {
                sums[j].sum[static_cast<size_t>(l - 1)] =
                    LevelSum(e.startAzimuth, At(nodes[j]) - e.startStation, length, radii.r1, radii.r2, l);
            }

        std::vector<double> curveX(nodes.size()), curveY(nodes.size());
        for (size_t j = 0; j < nodes.size(); ++j) curve_.At(nodes[j], curveX[j], curveY[j]);
        const Interpolation through(nodes);
        std::vector<double> values(nodes.size());
        auto fit = [&](auto&& value) {
            for (size_t j = 0; j < nodes.size(); ++j) values[j] = value(j);
            return through.Through(values);
        };
        auto sum = [&](size_t j, int l) {
            return l == 0 ? std::complex<double>{} : sums[j].sum[static_cast<size_t>(l - 1)];
        };
        // A level's difference from the one before is the difference of
        // their integration errors, which grow as the cube of the distance
        // along the row: the cube times a cubic for the rest, which varies
        // slowly, fits it closely over a stretch where the difference
        // itself grows severalfold.
        Poly cube;
        cube.degree = 1, cube.c[0] = centre_ - e.startStation, cube.c[1] = half_;
        cube = Times(Times(cube, cube), cube);
        auto diff = [&](int l, bool imag) {
            return Times(cube, fit([&](size_t j) {
                             const std::complex<double> d = sum(j, l) - sum(j, l - 1);
                             return (imag ? d.imag() : d.real()) / cube(nodes[j]);
                         }));
        };
        // Whether no station of the stretch settles at level l: a component
        // of its difference stays beyond the tolerance.
        auto unsettled = [&](int l) {
            return std::max(diff(l, false).Least(), diff(l, true).Least()) > kIntegrationSettle + kLevelMargin;
        };
        // Whether every station that reaches level l settles there.
        auto settled = [&](int l) {
            return diff(l, false).Most() < kIntegrationSettle - kLevelMargin &&
                   diff(l, true).Most() < kIntegrationSettle - kLevelMargin;
        };
        // Every station of the stretch settles at a level between the
        // lowest and the highest held: the levels below keep a component
        // beyond the tolerance, and the highest keeps both within. A
        // station between the nodes may settle a level below the lowest
        // they settle at (its sums are at hand) or above the highest (its
        // sums are computed): the levels held are widened to take it.
        while (lowest_ > 1 && !unsettled(lowest_ - 1)) {
            if (highest_ - lowest_ + 1 >= kLevelsHeld) return false;
            --lowest_;
        }
        for (int l = 1; l + 1 < lowest_; ++l)
            if (!unsettled(l)) return false;
        while (!settled(highest_)) {
            if (highest_ - lowest_ + 1 >= kLevelsHeld || highest_ >= LevelSums::kMost) return false;
            ++highest_;
            for (size_t j = 0; j < nodes.size(); ++j)
                sums[j].sum[static_cast<size_t>(highest_ - 1)] =
                    LevelSum(e.startAzimuth, At(nodes[j]) - e.startStation, length, radii.r1, radii.r2, highest_);
        }
        for (int l = lowest_; l <= highest_; ++l) {
            const size_t i = Held(l);
            diffX_[i] = diff(l, false), diffY_[i] = diff(l, true);
            errorX_[i] = fit([&](size_t j) { return sum(j, l).real() - curveX[j]; });
            errorY_[i] = fit([&](size_t j) { return sum(j, l).imag() - curveY[j]; });
        }

        // The model's coordinates and PointAtStation's are the start plus a
        // sum, each rounded once: they differ by the sums' difference and a
        // unit in the last place of each.
        const double eps = std::numeric_limits<double>::epsilon(), reach = std::fabs(centre_ - e.startStation) + half_;
        const double sumError = SumError(reach);
        pointError_ = 2 * sumError + eps * (std::fabs(e.startX) + std::fabs(e.startY) + 2 * reach);
        // The sums of stations between the nodes must come out within half
        // of that.
        for (double u : kChecks) {
            const double t = At(u);
            if (rows.Owner(t, r) != r) return false;
            LevelSums check;
            (void)PointOnElement(e, t, &check);
            if (check.count < lowest_ || check.count > highest_) return false;
            double cx = 0, cy = 0;
            curve_.At(Unit(t), cx, cy);
            const std::complex<double> settled = check.sum[static_cast<size_t>(check.count - 1)];
            const size_t i = Held(check.count);
            if (!(std::fabs(cx + errorX_[i](Unit(t)) - settled.real()) <= sumError / 2 &&
                  std::fabs(cy + errorY_[i](Unit(t)) - settled.imag()) <= sumError / 2))
                return false;
            // And the differences that tell the levels, to a quarter of the
            // margin they are compared with.
            for (int l = std::max(lowest_, 2); l <= check.count; ++l) {
                const std::complex<double> d =
                    check.sum[static_cast<size_t>(l - 1)] - check.sum[static_cast<size_t>(l - 2)];
                if (!(std::fabs(diffX_[Held(l)](Unit(t)) - d.real()) <= kLevelMargin / 4 &&
                      std::fabs(diffY_[Held(l)](Unit(t)) - d.imag()) <= kLevelMargin / 4))
                    return false;
            }
        }
        return true;
    }

    bool Covers(double t) const { return t >= a_ && t <= b_; }
    bool Meets(double a, double b) const { return a_ <= b && a <= b_; }

    // The modelled distances from pt of the point at t over the levels it
    // may settle at; with `narrow`, of the one level its differences tell
    // where they do.
    Range Distance(double t, double x, double y, bool narrow) const {
        const double u = Unit(t);
        int from = lowest_, to = highest_;
        if (narrow && from < to) {
            const int level = Level(u);
            if (level != 0) from = to = level;
        }
        double cx = 0, cy = 0;
        curve_.At(u, cx, cy);
        Range range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (int l = from; l <= to; ++l) {
            double mx = 0, my = 0;
            Point(u, l, cx, cy, mx, my);
            const double d = std::sqrt((mx - x) * (mx - x) + (my - y) * (my - y));
            range.lo = std::min(range.lo, d), range.hi = std::max(range.hi, d);
        }
        return range;
    }

    // The station where the tangent of the lowest level's points is square
    // to pt, by one step of Newton's method from t.
    double Foot(double t, double x, double y) const {
        const double u = Unit(t);
        double cx = 0, cy = 0, sx = 0, sy = 0, mx = 0, my = 0;
        curve_.At(u, cx, cy);
        curve_.Slope(u, sx, sy);
        Point(u, lowest_, cx, cy, mx, my);
        const size_t i = Held(lowest_);
        sx += errorX_[i].Slope(u), sy += errorY_[i].Slope(u);
        // d/du of the squared distance over twice the squared speed, in u.
        const double along = ((mx - x) * sx + (my - y) * sy) / (sx * sx + sy * sy);
        return t - along * half_;
    }

    // Whether every station from t to `end` lies farther from pt than
    // `limit` by more than the tolerance, for whichever level it settles
    // at: the distance of each such level lies beyond it at t and grows
    // from t towards `end` (so beyond it all the way, while its square
    // stays convex). Where the levels' differences cannot reach the settle
    // tolerance between t and `end`, that is the one level t settles at.
    bool FartherFrom(double t, double end, double x, double y, double limit) const {
        const double u = Unit(t), v = Unit(end);
        int from = lowest_, to = highest_;
        const int level = Level(u);
        if (level != 0 && OneLevel(u, v, level)) from = to = level;
        double cx = 0, cy = 0, sx = 0, sy = 0;
        curve_.At(u, cx, cy);
        curve_.Slope(u, sx, sy);
        const double dir = end > t ? 1 : -1;
        for (int l = from; l <= to; ++l) {
            double mx = 0, my = 0;
            Point(u, l, cx, cy, mx, my);
            const double d = std::sqrt((mx - x) * (mx - x) + (my - y) * (my - y));
            if (!(d - DistanceTolerance(d) > limit)) return false;
            const size_t i = Held(l);
            const double along = (mx - x) * (sx + errorX_[i].Slope(u)) + (my - y) * (sy + errorY_[i].Slope(u));
            if (!(dir * along > 0)) return false;
        }
        return true;
    }

    // How far a modelled distance d may lie from PointAtStation's: the
    // points' difference, and the rounding of both distances.
    double DistanceTolerance(double d) const { return pointError_ + 8 * std::numeric_limits<double>::epsilon() * d; }

private:
    double At(double u) const { return std::clamp(centre_ + half_ * u, a_, b_); }
    double Unit(double t) const { return (t - centre_) / half_; }

    // Where level l's polynomials are held: only the levels the stretch
    // settles at are.
    size_t Held(int l) const { return static_cast<size_t>(l - lowest_); }

    // The point of level l at u, the curve's increment there being (cx, cy).
    void Point(double u, int level, double cx, double cy, double& x, double& y) const {
        x = originX_ + (cx + errorX_[Held(level)](u));
        y = originY_ + (cy + errorY_[Held(level)](u));
    }

    // Whether every station between u and v settles at `level`, the level
    // at u: no difference it depends on can move across the settle
    // tolerance's margin between them.
    bool OneLevel(double u, double v, int level) const {
        const double span = std::fabs(v - u);
        for (int l = lowest_; l <= level && l < highest_; ++l) {
            const Poly &px = diffX_[Held(l)], &py = diffY_[Held(l)];
            const double dx = std::fabs(px(u)), dy = std::fabs(py(u));
            const double mx = px.Steepest() * span, my = py.Steepest() * span;
            if (l < level &&
                !(dx - mx > kIntegrationSettle + kLevelMargin || dy - my > kIntegrationSettle + kLevelMargin))
                return false;
            if (l == level &&
                !(dx + mx < kIntegrationSettle - kLevelMargin && dy + my < kIntegrationSettle - kLevelMargin))
                return false;
        }
        return true;
    }

    // The level the integration settles at, at u; 0 when a difference lies
    // too near the tolerance to tell.
    int Level(double u) const {
        for (int l = lowest_; l < highest_; ++l) {
            const double dx = std::fabs(diffX_[Held(l)](u));
            const double dy = std::fabs(diffY_[Held(l)](u));
            if (dx < kIntegrationSettle - kLevelMargin && dy < kIntegrationSettle - kLevelMargin) return l;
            if (!(dx > kIntegrationSettle + kLevelMargin || dy > kIntegrationSettle + kLevelMargin)) return 0;
        }
        return highest_;
    }

    double a_ = 0, b_ = 0, centre_ = 0, half_ = 1;
    double originX_ = 0, originY_ = 0;
    double pointError_ = 0;  // |Δx| + |Δy| between the model's point and PointAtStation's
    int lowest_ = 0, highest_ = 0;
    CurveSeries curve_;
    // Levels lowest_ to highest_: the sum less the curve's increment, and
    // the difference from the level before.
    std::array<Poly, kLevelsHeld> errorX_, errorY_, diffX_, diffY_;
};

}  // namespace

// The models of one row's points, fitted when a point first needs them and
// kept for the points after it: the row is cut into stretches of about
// kStretch metres, each modelled as a whole or, where it cannot be, as the
// halves, quarters and eighths that can. Near the row's start, where the
// level the integration settles at grows quickly with the distance, the
// stretches grow fourfold from a centimetre; the start itself is left to
// exact evaluation.
class TransitionModels {
public:
    TransitionModels(double ss, double se) {
        if (!(se - ss > kStartGap)) return;
        cuts_.push_back(ss + kStartGap);
        for (double cut = ss + kFirstCut; cut < ss + kStretch && cut < se; cut = ss + 4 * (cut - ss))
            cuts_.push_back(cut);
        const double from = cuts_.back();
        const double count = std::max(1.0, std::ceil((se - from) / kStretch));
        for (double i = 1; i <= count; ++i) cuts_.push_back(i == count ? se : from + (se - from) * i / count);
        models_.resize(cuts_.size() - 1);
        untried_.resize(cuts_.size() - 1);
        for (size_t i = 0; i + 1 < cuts_.size(); ++i) untried_[i].push_back({cuts_[i], cuts_[i + 1], 0});
    }

    // Fits the pieces of stretches that meet [a, b] and are not fitted yet
    // (a piece that cannot be modelled leaves its halves to be tried when a
    // point needs them); false when no model covers any part of [a, b].
    bool Prepare(ElementRows& rows, int r, double a, double b) {
        bool any = false;
        for (size_t i = First(a); i < models_.size() && cuts_[i] <= b; ++i) {
            std::vector<Piece>& untried = untried_[i];
            for (size_t k = 0; k < untried.size();) {
                const Piece piece = untried[k];
                if (!(piece.a <= b && a <= piece.b)) {
                    ++k;
                    continue;
                }
                untried.erase(untried.begin() + static_cast<std::ptrdiff_t>(k));
                if (!Fit(rows, r, piece, models_[i]) && piece.depth < kSplits) {
                    const double middle = (piece.a + piece.b) / 2;
                    untried.push_back({piece.a, middle, piece.depth + 1});
                    untried.push_back({middle, piece.b, piece.depth + 1});
                }
            }
            for (const StretchModel& m : models_[i]) any = any || m.Meets(a, b);
        }
        return any;
    }

    const StretchModel* Covering(double t) const {
        const size_t i = First(t);
        for (size_t k = i; k <= i + 1 && k < models_.size(); ++k)
            for (const StretchModel& m : models_[k])
                if (m.Covers(t)) return &m;
        return nullptr;
    }

private:
    static constexpr int kSplits = 3;
    static constexpr double kStretch = 48, kStartGap = 5e-4, kFirstCut = 0.01;

    // The first stretch that may hold t (the one before it when t is a cut).
    size_t First(double t) const {
        const auto after = std::upper_bound(cuts_.begin(), cuts_.end(), t);
        const size_t i = static_cast<size_t>(after - cuts_.begin());
        return i >= 2 ? i - 2 : 0;
    }

    struct Piece {
        double a, b;
        int depth;  // halvings of its stretch
    };

    // Whether the piece could be modelled (the model then added to `out`).
    static bool Fit(ElementRows& rows, int r, const Piece& piece, std::vector<StretchModel>& out) {
        out.emplace_back();
        bool fitted = false;
        try {
            fitted = out.back().Fit(rows, r, piece.a, piece.b);
        } catch (const ArithmeticError&) {
            // A station whose point cannot be computed: left to the exact
            // evaluation, which fails there as the plain search would.
        }
        if (!fitted) out.pop_back();
        return fitted;
    }

    std::vector<double> cuts_;                       // stretch i is [cuts_[i], cuts_[i + 1]]
    std::vector<std::vector<StretchModel>> models_;  // per stretch, the pieces fitted
    std::vector<std::vector<Piece>> untried_;        // per stretch, the pieces not tried yet
};

namespace {

// One fine pass: the stations from `lo` to `hi` by `step` (`lo` the first,
// as the pass's starting best); the station SearchTransition's pass leaves
// as its best.
// Every station's distance lies within its range widened by the
// tolerance; a station whose widened range starts beyond the smallest
// widened end is strictly farther than the station holding that end, so
// it is not the pass's answer and is not evaluated. When that station is
// the only one left, it is strictly nearer than every other: the answer,
// without evaluating it.
//
// Where one model covers the pass and the point lies well inside the
// circle of curvature, every level's modelled distance falls and then
// rises along the pass (its square is convex): the stations are then
// measured outwards from the one nearest the modelled minimum, each way
// until one lies beyond the smallest widened end for every level the
// stations past it may settle at, with each such level's distance growing
// away from the minimum: all stations past it lie beyond that end too.
double FinePass(ElementRows& rows, int r, double x, double y, double lo, double hi, double step,
                const TransitionModels& models) {
    // Both passes reach 1 + 2·half-width/step stations and the clipped end.
    constexpr size_t kMostSteps = 256;
    std::array<double, kMostSteps> station;
    size_t count = 0;
    station[count++] = lo;
    ForEachStep(lo, hi, step, [&](double t) {
        if (count < kMostSteps) station[count++] = t;
    });
    if (count == kMostSteps) throw std::logic_error("fine pass longer than its stations");

    // The stations measured, in the order measured.
    struct Step {
        size_t i;
        const StretchModel* model;  // none: evaluated exactly
        Range range;
    };
    std::array<Step, kMostSteps> steps;
    size_t taken = 0;
    std::array<bool, kMostSteps> done{};
    double upper = kInfinity;
    // Measures a station by the model given, or by the one covering it.
    auto measure = [&](size_t i, const StretchModel* by) -> const Step& {
        Step& s = steps[taken++];
        done[i] = true;
        s = {i, by ? by : rows.Owner(station[i], r) == r ? models.Covering(station[i]) : nullptr, {}};
        if (s.model) {
            s.range = s.model->Distance(station[i], x, y, by != nullptr);
            upper = std::min(upper, s.range.hi + s.model->DistanceTolerance(s.range.hi));
        }
        return s;
    };
    auto beyond = [&](const Step& s) { return s.model && s.range.lo - s.model->DistanceTolerance(s.range.hi) > upper; };

    // One model for every station: all of them lie before the row's end,
    // so the row owns them.
    const StretchModel* one = models.Covering(lo);
    bool walked = false;
    if (one && one->Covers(hi) && hi < rows.row(r).endStation && count > 4) {
        const SignedRadii radii = ElementRadii(rows.row(r));
        const double curvature = std::max(std::fabs(1 / radii.r1), std::fabs(1 / radii.r2));
        const Step& middle = measure(count / 2, one);
        // The squared distance to a curve is convex while the distance
        // stays well within the radius of curvature (a distance changes by
        // at most the length along the curve).
        const double far = middle.range.hi + (hi - lo);
        if (far * curvature < 0.5) {
            walked = true;
            // Start at the foot from the middle station (any start gives the
            // same stations, only sooner).
            const double at = std::clamp(std::round((one->Foot(station[middle.i], x, y) - lo) / step), 0.0,
                                         static_cast<double>(count - 1));
            const size_t c = std::isfinite(at) ? static_cast<size_t>(at) : count / 2;
            if (!done[c]) measure(c, one);
            // Each way until a station beyond which none can be nearer.
            auto stop = [&](size_t i, double end) {
                const Step* s = nullptr;
                for (size_t k = 0; k < taken && !s; ++k)
                    if (steps[k].i == i) s = &steps[k];
                return beyond(*s) && one->FartherFrom(station[i], end, x, y, upper);
            };
            for (size_t k = c + 1; k < count; ++k) {
                if (!done[k]) measure(k, one);
                if (stop(k, hi)) break;
            }
            for (size_t k = c; k-- > 0;) {
                if (!done[k]) measure(k, one);
                if (stop(k, lo)) break;
            }
            std::sort(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(taken),
                      [](const Step& a, const Step& b) { return a.i < b.i; });
        } else {
            taken = 0;
            upper = kInfinity;
        }
    }
    if (!walked)
        for (size_t i = 0; i < count; ++i) measure(i, nullptr);
    const std::span<Step> measured(steps.data(), taken);

    // A station that was not measured lies beyond one that was.
    auto left = [&](const Step& s) { return !beyond(s); };
    double narrowed = kInfinity;
    for (Step& s : measured)
        if (left(s) && s.model && s.range.lo < s.range.hi) s.range = s.model->Distance(station[s.i], x, y, true);
    for (const Step& s : measured)
        if (s.model) narrowed = std::min(narrowed, s.range.hi + s.model->DistanceTolerance(s.range.hi));
    upper = std::min(upper, narrowed);
    const Step* only = nullptr;
    for (const Step& s : measured) {
        if (!left(s)) continue;
        if (only || !s.model) {
            only = nullptr;
            break;
        }
        only = &s;
    }
    if (only) return station[only->i];
    double best = lo, min = kInfinity;
    for (const Step& s : measured) {
        if (!left(s)) continue;
        const double d = DistanceTo(rows.At(station[s.i], r), x, y);
        if (d < min) best = station[s.i], min = d;
    }
    return best;
}

}  // namespace

std::optional<TransitionSteps> TransitionFirstPass(ElementRows& rows, int r) {
    const Tinput& e = rows.row(r);
    if (!(e.endStation - e.startStation <= kLongestStepped)) return std::nullopt;
    TransitionSteps steps;
    steps.models = std::make_shared<TransitionModels>(e.startStation, e.endStation);
    ForEachStep(e.startStation, e.endStation, kPasses[0][0], [&](double t) {
        const std::optional<StationPoint> p = rows.At(t, r);
        steps.station.push_back(t);
        steps.x.push_back(p ? p->x : std::numeric_limits<double>::quiet_NaN());
        steps.y.push_back(p ? p->y : std::numeric_limits<double>::quiet_NaN());
    });
    for (size_t from = 0; from < steps.station.size(); from += kBlock) {
        TransitionSteps::Block b{from, std::min(from + kBlock, steps.station.size())};
        size_t held = 0;
        for (size_t i = b.from; i < b.to; ++i)
            if (!std::isnan(steps.x[i])) b.cx += steps.x[i], b.cy += steps.y[i], ++held;
        if (held == 0) continue;  // no point to find there
        b.cx /= static_cast<double>(held), b.cy /= static_cast<double>(held);
        for (size_t i = b.from; i < b.to; ++i)
            if (!std::isnan(steps.x[i]))
                b.radius = std::max(b.radius, PointDistance(b.cx, b.cy, steps.x[i], steps.y[i]));
        // Room for the rounding of the distances compared.
        b.radius += 1e-9 * (1 + std::fabs(b.cx) + std::fabs(b.cy));
        steps.blocks.push_back(b);
    }
    return steps;
}

FastOutcome FastTransition(ElementRows& rows, int r, double x, double y, TransitionSteps& steps, double upper) {
    const Tinput& e = rows.row(r);
    const double ss = e.startStation, se = e.endStation;
    double best = ss;
    double min = PointDistance(e.startX, e.startY, x, y);
    // The first pass, by blocks: the block that may lie nearest is measured
    // first, and a block whose circle lies beyond what it found holds no
    // step as near, so none that the pass would take.
    if (!steps.blocks.empty()) {
        thread_local std::vector<double> bounds;  // per block, kept from point to point
        bounds.resize(steps.blocks.size());
        size_t nearest = 0;
        for (size_t k = 0; k < steps.blocks.size(); ++k) {
            const TransitionSteps::Block& b = steps.blocks[k];
            bounds[k] = PointDistance(b.cx, b.cy, x, y) - b.radius;
            if (bounds[k] < bounds[nearest]) nearest = k;
        }
        double cap = min;
        for (size_t i = steps.blocks[nearest].from; i < steps.blocks[nearest].to; ++i)
            cap = std::min(cap, PointDistance(steps.x[i], steps.y[i], x, y));
        for (size_t k = 0; k < steps.blocks.size(); ++k) {
            if (bounds[k] > cap) continue;
            for (size_t i = steps.blocks[k].from; i < steps.blocks[k].to; ++i) {
                const double d = PointDistance(steps.x[i], steps.y[i], x, y);
                if (d < min) best = steps.station[i], min = d;
            }
        }
    }
    // The fine passes reach at most 1.1 m from `best` (a station whose point
    // lies `min` from pt), and the points they take lie within 1.1 m of
    // that one's but for the integration's error: none nearer than this.
    if (min - kReach - 1e-3 > upper) return {FastOutcome::CannotWin, {}};

    TransitionModels& models = *steps.models;
    if (!models.Prepare(rows, r, std::max(ss, best - kReach), std::min(se, best + kReach))) return {};
    for (const auto& pass : kPasses) {
        const double lo = std::max(best - pass[0], ss);
        const double hi = std::min(best + pass[0], se);
        best = FinePass(rows, r, x, y, lo, hi, pass[1], models);
    }
    std::optional<StationPoint> p = rows.At(best, r);
    if (p && OnNormal(*p, x, y)) return {FastOutcome::Searched, {best, true}};
    return {FastOutcome::Searched, {}};
}

}  // namespace setout::detail
