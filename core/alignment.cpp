#include "alignment.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "errors.h"

namespace setout {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSettle = 0.00001;
// 2^26 sub-intervals: far beyond anything a real element needs; past it the
// sums are taken as not settling rather than looping on.
constexpr int kMaxHalvings = 26;
// The unit vector is advanced by rotation and re-anchored with a fresh
// sin/cos pair this often, which bounds the round-off of the rotations.
constexpr int kReanchorEvery = 128;

// Midpoint sums of (cos θ(t), sin θ(t)) over n intervals of width h, with
// θ(t) = theta0 + t/r1 + k t²/2 at t = (i - 1/2) h. θ is quadratic in i, so
// consecutive unit vectors differ by a rotation that itself turns by a fixed
// angle: two complex products per midpoint instead of a sin/cos pair.
std::complex<double> MidpointSum(double theta0, double invR1, double k, double h, long n) {
    // θ_i = a + b i + c i², i = 0 .. n-1 (midpoint i at t = (i + 1/2) h)
    const double c = k * h * h / 2;
    const double b = invR1 * h + k * h * h / 2;
    const double a = theta0 + invR1 * h / 2 + k * h * h / 8;
    std::complex<double> sum = 0;
    std::complex<double> z, w;
    const std::complex<double> turn = std::polar(1.0, 2 * c);
    for (long i = 0; i < n; ++i) {
        if (i % kReanchorEvery == 0) {
            double di = static_cast<double>(i);
            z = std::polar(1.0, a + b * di + c * di * di);
            w = std::polar(1.0, b + c * (2 * di + 1));
        }
        sum += z;
        z *= w;
        w *= turn;
    }
    return sum * h;
}

}  // namespace

int CountElementRows(const TextGrid& grid) {
    int count = 0;
    for (int row = 1; row < grid.rowCount() && !IsBlankCell(grid.cell(2, row)); ++row) ++count;
    return count;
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

ElementOffset IntegrateElement(double startAzimuth, double distance, double length, double r1, double r2) {
    if (length == 0) throw ArithmeticError("浮点数除以零");
    const double k = (1 / r2 - 1 / r1) / length;
    const double theta0 = startAzimuth * kPi / 180;
    const double invR1 = 1 / r1;
    ElementOffset out;
    double pX = 0, pY = 0;
    for (int f = 1;; ++f) {
        const long n = 1L << f;
        const double h = distance / static_cast<double>(n);
        std::complex<double> s = MidpointSum(theta0, invR1, k, h, n);
        if (!std::isfinite(s.real()) || !std::isfinite(s.imag()) || f > kMaxHalvings)
            throw ArithmeticError("线元积分不收敛");
        if (std::fabs(s.real() - pX) <= kSettle && std::fabs(s.imag() - pY) <= kSettle) {
            out.dx = s.real();
            out.dy = s.imag();
            out.halvings = f;
            break;
        }
        pX = s.real();
        pY = s.imag();
    }
    double a = startAzimuth + (distance / r1 + k * distance * distance / 2) * 180 / kPi;
    if (a < 0) a += 360;
    if (a > 360) a -= 360;
    out.azimuth = a;
    return out;
}

StationPoint PointOnElement(const Tinput& e, double station) {
    double r1 = e.startRadius == 0 ? INFINITE_RADIUS : e.startRadius;
    double r2 = e.endRadius == 0 ? INFINITE_RADIUS : e.endRadius;
    if (e.turn == "左") {
        r1 = -r1;
        r2 = -r2;
    }
    ElementOffset o = IntegrateElement(e.startAzimuth, station - e.startStation, e.endStation - e.startStation, r1, r2);
    return {e.startX + o.dx, e.startY + o.dy, station, o.azimuth};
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
    return s;
}

}  // namespace setout
