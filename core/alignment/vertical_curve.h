// One vertical curve on its own, given by its grade-change point, the two
// grades in percent and the radius, independent of the vertical-curve table.
#pragma once

#include <array>
#include <string>

namespace setout {

struct SingleCurve {
    double omega = 0;  // i1 - i2 as fractions: positive at a crest
    double length = 0;
    double tangent = 0;
    double external = 0;
    double start = 0;
    double end = 0;
    bool convex = false;  // ω > 0
};

// Grades in percent. Raises ArithmeticError for a radius of 0 (the external
// distance divides by it).
SingleCurve SingleCurveElements(double s0, double i1, double i2, double R);

// The elevation on the curve at x: the grade line before the point plus the
// parabola up to s0, the grade line after it beyond. x is not checked against
// the curve's extent.
double SingleCurveElevation(double s0, double h0, double i1, double i2, double R, double x);

// The five captions of the curve's elements: "ω=0.09  凸形曲线", "L=180",
// "T=90", "E=2.025", "曲线起止：2940---3120".
std::array<std::string, 5> SingleCurveCaptions(const SingleCurve& curve);

}  // namespace setout
