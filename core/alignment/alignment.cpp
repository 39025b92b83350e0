#include "core/alignment/alignment.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "core/alignment/numbers.h"
#include "core/errors.h"

namespace setout {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSettle = kIntegrationSettle;
constexpr double kStepSettle = 1e-9;
// 2^26 sub-intervals: far beyond anything a real element needs; past it the
// sums are taken as not settling rather than looping on.
constexpr int kMaxHalvings = 26;
// The unit vector is advanced by rotation and re-anchored with a fresh
// sin/cos pair this often, which bounds the round-off of the rotations.
constexpr int kReanchorEvery = 512;
constexpr int kStreams = 4;

// A unit vector (cos, sin) with the plain product; std::complex's product
// checks for infinities on every call, which costs more than the product.
struct Turn {
    double c = 1, s = 0;
    static Turn Of(double angle) { return {std::cos(angle), std::sin(angle)}; }
    Turn operator*(const Turn& o) const { return {c * o.c - s * o.s, c * o.s + s * o.c}; }
};

// Midpoint sums of (cos θ(t), sin θ(t)) over n intervals of width h, with
// θ(t) = theta0 + t/r1 + k t²/2 at t = (i + 1/2) h. θ is quadratic in i, so
// the unit vector at i + 4 is the one at i turned by an angle that itself
// grows by a fixed amount: two products per midpoint instead of a sin/cos
// pair. Four interleaved streams (i mod 4) keep the products independent of
// each other; every kReanchorEvery midpoints the streams restart from a
// fresh sin/cos, which bounds the round-off of the products.
std::complex<double> MidpointSum(double theta0, double invR1, double k, double h, long n) {
    // θ_i = a + b i + c i², i = 0 .. n-1
    const double c = k * h * h / 2;
    const double b = invR1 * h + k * h * h / 2;
    const double a = theta0 + invR1 * h / 2 + k * h * h / 8;
    auto theta = [&](double i) { return a + b * i + c * i * i; };
    double sumC = 0, sumS = 0;
    if (n < kStreams) {
        for (long i = 0; i < n; ++i) {
            Turn z = Turn::Of(theta(static_cast<double>(i)));
            sumC += z.c, sumS += z.s;
        }
        return {sumC * h, sumS * h};
    }
    const Turn t2 = Turn::Of(2 * c);  // growth of the one-step turn
    Turn t8 = t2 * t2;
    t8 = t8 * t8;  // one-step turns of neighbouring streams differ by 8c
    // The growth of the four-step turn is applied over and over within a
    // block, so its error grows with the square of the block: a fresh
    // sin/cos pair, not t8 squared twice (whose error, sixteen times t2's,
    // put a 900 m clothoid 2e-9 m off the plain sum).
    const Turn t32 = Turn::Of(32 * c);
    // The streams run in pairs in the processor's two-lane vector registers
    // (plain scalar code runs out of registers and spills).
    typedef double Lanes __attribute__((vector_size(16)));
    constexpr int kPairs = kStreams / 2;
    Lanes zc[kPairs] = {}, zs[kPairs] = {}, wc[kPairs] = {}, ws[kPairs] = {};
    Lanes accC[kPairs] = {}, accS[kPairs] = {};
    const Lanes growC = {t32.c, t32.c}, growS = {t32.s, t32.s};
    for (long block = 0; block < n; block += kReanchorEvery) {
        const double i0 = static_cast<double>(block);
        Turn z = Turn::Of(theta(i0));
        Turn w = Turn::Of(theta(i0 + kStreams) - theta(i0));
        Turn step = Turn::Of(theta(i0 + 1) - theta(i0));
        for (int j = 0; j < kStreams; ++j) {
            zc[j / 2][j % 2] = z.c, zs[j / 2][j % 2] = z.s, wc[j / 2][j % 2] = w.c, ws[j / 2][j % 2] = w.s;
            z = z * step;
            step = step * t2;
            w = w * t8;
        }
        const long end = std::min(n, block + kReanchorEvery);
        for (long i = block; i < end; i += kStreams) {
            for (int p = 0; p < kPairs; ++p) {
                accC[p] += zc[p];
                accS[p] += zs[p];
                const Lanes nzc = zc[p] * wc[p] - zs[p] * ws[p];
                const Lanes nzs = zc[p] * ws[p] + zs[p] * wc[p];
                const Lanes nwc = wc[p] * growC - ws[p] * growS;
                const Lanes nws = wc[p] * growS + ws[p] * growC;
                zc[p] = nzc, zs[p] = nzs, wc[p] = nwc, ws[p] = nws;
            }
        }
    }
    for (int p = 0; p < kPairs; ++p) sumC += accC[p][0] + accC[p][1], sumS += accS[p][0] + accS[p][1];
    return {sumC * h, sumS * h};
}

// The tangent's azimuth at `distance` along an element whose curvature
// changes evenly from 1/r1 by k a metre, in degrees within [0, 360] for a
// turn of less than a whole turn.
double AzimuthAlong(double startAzimuth, double distance, double r1, double k) {
    double a = startAzimuth + (distance / r1 + k * distance * distance / 2) * 180 / kPi;
    if (a < 0) a += 360;
    if (a > 360) a -= 360;
    return a;
}

}  // namespace

int CountElementRows(const TextGrid& grid) {
    int count = 0;
    for (int row = 1; row < grid.rowCount() && !IsBlankCell(grid.cell(2, row)); ++row) ++count;
    return count;
}

ElementShape ShapeOf(const Tinput& e) {
    if (e.startRadius == e.endRadius) return e.startRadius == 0 ? ElementShape::Straight : ElementShape::Arc;
    return ElementShape::Transition;
}

const char* ShapeName(ElementShape shape) {
    switch (shape) {
    case ElementShape::Straight: return "直线";
    case ElementShape::Arc: return "圆";
    case ElementShape::Transition: break;
    }
    return "缓和";
}

int TurnSign(const Tinput& e) { return e.turn == "左" ? -1 : 1; }

double ElementTurning(const Tinput& e) {
    const double curvature =
        (e.startRadius == 0 ? 0 : 1 / std::fabs(e.startRadius)) + (e.endRadius == 0 ? 0 : 1 / std::fabs(e.endRadius));
    return std::fabs(e.endStation - e.startStation) * curvature / 2;
}

void RequireLessThanWholeTurn(const Tinput& e, const std::string& name) {
    const double turning = ElementTurning(e);
    if (turning > 2 * kPi)
        throw DataError(name + "转角" + NumberText(RoundDecimals(turning * 180 / kPi, 1)) +
                        "°超过一整圈，长度或半径有误");
}

Tinput ReadElementRow(const TextGrid& grid, int row) {
    Tinput t;
    t.description = grid.cell(0, row);
    t.startStation = ParseNumber(grid.cell(1, row));
    t.endStation = ParseNumber(grid.cell(2, row));
    t.startX = ParseNumber(grid.cell(3, row));
    t.startY = ParseNumber(grid.cell(4, row));
    t.startAzimuth = ParseNumber(grid.cell(5, row));
    t.turn = grid.cell(6, row);
    t.startRadius = ParseNumber(grid.cell(7, row));
    t.endRadius = ParseNumber(grid.cell(8, row));
    return t;
}

ElementOffset IntegrateElement(double startAzimuth, double distance, double length, double r1, double r2,
                               LevelSums* levels) {
    if (length == 0) throw ArithmeticError("浮点数除以零");
    const double k = (1 / r2 - 1 / r1) / length;
    const double theta0 = startAzimuth * kPi / 180;
    const double invR1 = 1 / r1;
    // A tangent that turns by more than half a turn within every interval
    // even at the most intervals cannot be summed: such a row (a mistyped
    // length of 10^12 m) is refused at once instead of after 2^27 midpoints.
    const double steepest = std::max(std::fabs(invR1), std::fabs(invR1 + k * distance));
    if (steepest * std::fabs(distance) / static_cast<double>(1L << kMaxHalvings) > kPi)
        throw ArithmeticError("线元积分不收敛");
    ElementOffset out;
    double pX = 0, pY = 0;
    for (int f = 1;; ++f) {
        const long n = 1L << f;
        const double h = distance / static_cast<double>(n);
        std::complex<double> s = MidpointSum(theta0, invR1, k, h, n);
        if (!std::isfinite(s.real()) || !std::isfinite(s.imag()) || f > kMaxHalvings)
            throw ArithmeticError("线元积分不收敛");
        if (levels) levels->sum[static_cast<size_t>(f - 1)] = s, levels->count = f;
        if (std::fabs(s.real() - pX) <= kSettle && std::fabs(s.imag() - pY) <= kSettle) {
            out.dx = s.real();
            out.dy = s.imag();
            out.halvings = f;
            break;
        }
        pX = s.real();
        pY = s.imag();
    }
    out.azimuth = AzimuthAlong(startAzimuth, distance, r1, k);
    return out;
}

std::complex<double> LevelSum(double startAzimuth, double distance, double length, double r1, double r2, int level) {
    if (length == 0) throw ArithmeticError("浮点数除以零");
    const double k = (1 / r2 - 1 / r1) / length;
    const long n = 1L << level;
    return MidpointSum(startAzimuth * kPi / 180, 1 / r1, k, distance / static_cast<double>(n), n);
}

ElementOffset IntegrateStep(double startAzimuth, double from, double to, double length, double r1, double r2) {
    if (length == 0) throw ArithmeticError("浮点数除以零");
    const double k = (1 / r2 - 1 / r1) / length;
    // θ about `from`: θ(from + v) = θ(from) + v·θ'(from) + k v²/2.
    const double theta0 = startAzimuth * kPi / 180 + from / r1 + k * from * from / 2;
    const double slope = 1 / r1 + k * from;
    const double distance = to - from;
    std::complex<double> previous = MidpointSum(theta0, slope, k, distance / 2, 2);
    for (int f = 2;; ++f) {
        const long n = 1L << f;
        std::complex<double> s = MidpointSum(theta0, slope, k, distance / static_cast<double>(n), n);
        if (!std::isfinite(s.real()) || !std::isfinite(s.imag()) || f > kMaxHalvings)
            throw ArithmeticError("线元积分不收敛");
        if (std::abs(s.real() - previous.real()) <= kStepSettle &&
            std::abs(s.imag() - previous.imag()) <= kStepSettle) {
            const std::complex<double> extrapolated = s + (s - previous) / 3.0;
            ElementOffset out;
            out.dx = extrapolated.real();
            out.dy = extrapolated.imag();
            out.azimuth = AzimuthAlong(startAzimuth, to, r1, k);
            out.halvings = f;
            return out;
        }
        previous = s;
    }
}

SignedRadii ElementRadii(const Tinput& e) {
    SignedRadii r{e.startRadius == 0 ? INFINITE_RADIUS : e.startRadius,
                  e.endRadius == 0 ? INFINITE_RADIUS : e.endRadius};
    if (TurnSign(e) < 0) {
        r.r1 = -r.r1;
        r.r2 = -r.r2;
    }
    return r;
}

StationPoint PointOnElement(const Tinput& e, double station, LevelSums* levels) {
    const auto [r1, r2] = ElementRadii(e);
    ElementOffset o =
        IntegrateElement(e.startAzimuth, station - e.startStation, e.endStation - e.startStation, r1, r2, levels);
    StationPoint p{e.startX + o.dx, e.startY + o.dy, station, o.azimuth};
    RequireFinite({p.x, p.y, p.azimuth});
    return p;
}

int FindElement(const TextGrid& grid, double station) {
    int found = 0;
    const int n = CountElementRows(grid);
    for (int row = 1; row <= n; ++row) {
        Tinput t = ReadElementRow(grid, row);
        if (t.startStation <= station && station <= t.endStation) found = row;
    }
    return found;
}

std::optional<StationPoint> PointAtStation(const TextGrid& grid, double station) {
    int row = FindElement(grid, station);
    if (row == 0) return std::nullopt;
    return PointOnElement(ReadElementRow(grid, row), station);
}

SideStakePair SideStakes(const StationPoint& p, double skew, double left, double right) {
    SideStakePair s;
    double aR = (p.azimuth + skew) * kPi / 180;
    s.rightX = p.x + right * std::cos(aR);
    s.rightY = p.y + right * std::sin(aR);
    double aL = (p.azimuth + skew + 180) * kPi / 180;
    s.leftX = p.x + left * std::cos(aL);
    s.leftY = p.y + left * std::sin(aL);
    RequireFinite({s.leftX, s.leftY, s.rightX, s.rightY});
    return s;
}

}  // namespace setout
