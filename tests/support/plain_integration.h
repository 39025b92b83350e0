// The plain reference for IntegrateElement, held to it by the tests and the
// benchmarks: the same doubling and stopping rule, with a sin/cos pair at
// every midpoint and the sums added up one by one.
#pragma once

#include <cmath>
#include <numbers>

#include "core/alignment/alignment.h"
#include "core/errors.h"

namespace setout::test {

inline ElementOffset PlainIntegrate(double a0, double L, double Le, double r1, double r2) {
    if (Le == 0) throw ArithmeticError("浮点数除以零");
    const double pi = std::numbers::pi;
    const double k = (1 / r2 - 1 / r1) / Le;
    ElementOffset out;
    double pX = 0, pY = 0;
    for (int f = 1;; ++f) {
        const long n = 1L << f;
        const double h = L / static_cast<double>(n);
        double sX = 0, sY = 0;
        for (long i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) * h - h / 2;
            double th = a0 * pi / 180 + t / r1 + k * t * t / 2;
            sX += h * std::cos(th);
            sY += h * std::sin(th);
        }
        if (std::fabs(sX - pX) <= 0.00001 && std::fabs(sY - pY) <= 0.00001) {
            out.dx = sX;
            out.dy = sY;
            out.halvings = f;
            break;
        }
        pX = sX;
        pY = sY;
    }
    double a = a0 + (L / r1 + k * L * L / 2) * 180 / pi;
    if (a < 0) a += 360;
    if (a > 360) a -= 360;
    out.azimuth = a;
    return out;
}

inline StationPoint PlainPointOnElement(const Tinput& e, double station) {
    const auto [r1, r2] = ElementRadii(e);
    ElementOffset o = PlainIntegrate(e.startAzimuth, station - e.startStation, e.endStation - e.startStation, r1, r2);
    return {e.startX + o.dx, e.startY + o.dy, station, o.azimuth};
}

}  // namespace setout::test
