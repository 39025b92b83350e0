/*
 * Computes one vertical curve from its grade-change station s0, grades in percent and radius R.
 * The elevation and the captions both work from the elements that SingleCurveElements derives.
 */
#include "core/alignment/vertical_curve.h"

#include <cmath>

#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/errors.h"

namespace setout {

SingleCurve SingleCurveElements(double s0, double i1, double i2, double R) {
    if (R == 0) throw ArithmeticError("浮点数除以零");
    SingleCurve c;
    // With i1=4, i2=-5, R=2000 and s0=3030: ω=0.09 (a crest), L=180, T=90, E=8100/4000=2.025, and
    // the curve runs from 2940 to 3120.
    c.omega = i1 * 0.01 - i2 * 0.01;
    c.length = std::fabs(c.omega * R);
    c.tangent = c.length / 2;
    c.external = c.tangent * c.tangent / (2 * R);
    c.start = s0 - c.tangent;
    c.end = s0 + c.tangent;
    c.convex = c.omega > 0;
    return c;
}

double SingleCurveElevation(double s0, double h0, double i1, double i2, double R, double x) {
    SingleCurve c = SingleCurveElements(s0, i1, i2, R);
    double sign = c.convex ? -1 : 1;
    // Before s0 the parabola's offset grows from the curve's start along grade i1; after s0 it
    // shrinks toward the end along grade i2. At a crest the offset is subtracted from the grade
    // line.
    if (x <= s0) return GradeLineElevation(s0, h0, i1 * 0.01, x) + sign * (x - c.start) * (x - c.start) / (2 * R);
    return GradeLineElevation(s0, h0, i2 * 0.01, x) + sign * (c.end - x) * (c.end - x) / (2 * R);
}

std::array<std::string, 5> SingleCurveCaptions(const SingleCurve& c) {
    return {"ω=" + NumberText(c.omega) + (c.convex ? "  凸形曲线" : "  凹形曲线"), "L=" + NumberText(c.length),
            "T=" + NumberText(c.tangent), "E=" + NumberText(c.external),
            "曲线起止：" + NumberText(c.start) + "---" + NumberText(c.end)};
}

}  // namespace setout
