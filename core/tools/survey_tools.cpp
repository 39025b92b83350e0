/*
 * Solves small plane-survey problems: points and bearings from X and Y, triangles by the cosine
 * rule, a line element's start taken back along the tangent from an intersection point, and a
 * transition curve's end radius from its parameter A. Angles cross the interface in degrees and
 * are worked in radians, with azimuths measured from +X toward +Y. Coordinates and distances come
 * back through RoundHalfEven to 3 decimals. Bad input raises SurveyError, whose message FaultText
 * picks by fault kind, or ArithmeticError for overflow or a zero divisor.
 */
#include "core/tools/survey_tools.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/errors.h"
#include "core/messages.h"

namespace setout {

namespace {

constexpr double kPi = std::numbers::pi;

// Maps each fault kind to its message; the empty string is reached only by a value outside the
// enumeration.
const char* FaultText(SurveyFault fault) {
    switch (fault) {
    case SurveyFault::CoincidentPoints: return msg::kCoincidentPoints;
    case SurveyFault::NotATriangle: return msg::kNotATriangle;
    case SurveyFault::NoThirdSide: return msg::kThirdSideError;
    case SurveyFault::SmallRadiusZero: return msg::kSmallRadiusZero;
    case SurveyFault::LengthOrParameterZero: return msg::kLengthOrParameterZero;
    case SurveyFault::CrossingAlongTangent: return msg::kCrossingAlongTangent;
    }
    return "";
}

double Radians(double degrees) { return degrees * kPi / 180; }
double Degrees(double radians) { return radians * 180 / kPi; }

struct Bearing {
    double distance = 0;
    double azimuth = 0;  // radians, 0 <= azimuth < 2π
};

// Distance and azimuth from point 1 to point 2, the azimuth from the arc
// cosine of dX / D and mirrored when dY is negative.
Bearing BearingBetween(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    Bearing b;
    b.distance = std::hypot(dx, dy);
    if (b.distance == 0) throw SurveyError(SurveyFault::CoincidentPoints);
    if (!std::isfinite(b.distance)) throw ArithmeticError("两点间距超出数值范围");
    // The clamp keeps acos defined when rounding puts dx/D just past ±1. Example: dx = 0, dy = -5
    // gives acos(0) = π/2, which is mirrored to 3π/2, or 270 degrees.
    b.azimuth = std::acos(std::clamp(dx / b.distance, -1.0, 1.0));
    if (dy < 0) b.azimuth = 2 * kPi - b.azimuth;
    // A tiny negative dY due north mirrors 0 onto a full turn.
    if (b.azimuth >= 2 * kPi) b.azimuth = 0;
    return b;
}

}  // namespace

SurveyError::SurveyError(SurveyFault fault) : std::runtime_error(FaultText(fault)), fault_(fault) {}

double DmsToDegrees(double degrees, double minutes, double seconds) {
    // Example: 30, 30, 36 gives 30 + 0.5 + 0.01 = 30.51 degrees.
    return (minutes / 60 + degrees) + seconds / 3600;
}

std::string DmsDashText(const DmsAngle& dms) {
    return NumberText(dms.degrees) + "-" + NumberText(dms.minutes) + "-" + NumberText(dms.seconds);
}

PlanePoint ForwardPoint(double xa, double ya, double distance, double azimuth) {
    double theta = Radians(azimuth);
    return {RoundHalfEven(xa + distance * std::cos(theta), 3), RoundHalfEven(ya + distance * std::sin(theta), 3)};
}

AzimuthResult AzimuthBetween(double xa, double ya, double xb, double yb) {
    Bearing b = BearingBetween(xa, ya, xb, yb);
    AzimuthResult r;
    r.distance = RoundHalfEven(b.distance, 3);
    r.azimuth = Degrees(b.azimuth);
    // An azimuth just under 2π can convert to exactly 360, which is read as 0.
    if (r.azimuth >= 360) r.azimuth = 0;
    r.sketchDegrees = static_cast<int>(std::nearbyint(r.azimuth));
    return r;
}

// Coordinates are in client pixels with y down: the origin sits 35 px from the left and bottom
// edges, north is 35 px above it, and there is one arc point per whole degree from 0 to `degrees`,
// clockwise from north. For 90 the last point is (70, clientHeight - 35); a negative value gives
// an empty arc.
DirectionSketch MakeDirectionSketch(int degrees, int clientHeight) {
    constexpr int kRadius = 35;
    DirectionSketch s;
    s.origin = {kRadius, clientHeight - kRadius};
    s.northTop = {kRadius, clientHeight - 2 * kRadius};
    for (int k = 0; k <= degrees; ++k) {
        double a = Radians(k);
        s.arc.push_back({static_cast<int>(std::nearbyint(kRadius + kRadius * std::sin(a))),
                         static_cast<int>(std::nearbyint(clientHeight - kRadius - kRadius * std::cos(a)))});
    }
    return s;
}

TriangleAngles CosineRuleAngles(double a, double b, double c) {
    // Heron's product (s-a)(s-b)(s-c) is positive only for a true triangle; sides 1, 2, 3 give s =
    // 3 and p = 0, so they are rejected.
    double s = (a + b + c) / 2;
    double p = (s - a) * (s - b) * (s - c);
    // With a negative side the product can still be positive.
    if (!(a > 0 && b > 0 && c > 0 && p > 0)) throw SurveyError(SurveyFault::NotATriangle);
    // Rounding may push a cosine of a very flat triangle just past ±1.
    auto angle = [](double near1, double near2, double opposite) {
        double cosine = (near1 * near1 + near2 * near2 - opposite * opposite) / (2 * near1 * near2);
        return Degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
    };
    return {angle(b, c, a), angle(c, a, b), angle(a, b, c)};
}

double CosineRuleSide(double a, double b, double angleC) {
    if (a < 0 || b < 0) throw SurveyError(SurveyFault::NoThirdSide);
    // c² = a² + b² - 2ab·cos C written as a sum of squares, so that rounding
    // cannot turn a short side into a negative square.
    double gamma = Radians(angleC);
    // Example: a = 3, b = 4, C = 90 gives along 3 and across 4, so c = 5.
    double along = a - b * std::cos(gamma);
    double across = b * std::sin(gamma);
    double c = std::sqrt(along * along + across * across);
    if (!std::isfinite(c)) throw SurveyError(SurveyFault::NoThirdSide);
    return c;
}

StationPoint IntersectionToElementStart(double x1, double y1, double x2, double y2, double station2,
                                        double tangentLength2) {
    Bearing b = BearingBetween(x1, y1, x2, y2);
    StationPoint p;
    // Steps back from point 2 by the tangent length, against the direction from 1 to 2, so the
    // station drops by the same length.
    p.x = RoundHalfEven(x2 + tangentLength2 * std::cos(b.azimuth + kPi), 3);
    p.y = RoundHalfEven(y2 + tangentLength2 * std::sin(b.azimuth + kPi), 3);
    p.station = station2 - tangentLength2;
    p.azimuth = RoundHalfEven(Degrees(b.azimuth), 6);
    if (p.azimuth >= 360) p.azimuth = 0;
    return p;
}

TransitionRadius TransitionEndRadius(RadiusMode mode, double length, double parameter, double knownRadius) {
    // Both branches keep A²/R小 - A²/R大 = Ls. A known large radius of 0 stands for a straight and
    // gives A²/Ls. Example: A = 100, Ls = 50, R大 = 200 gives 10000/(50 + 50) = 100. FindLarge with
    // R小 = 100 gives 10000/(100 - 50) = 200.
    if (mode == RadiusMode::FindLarge && knownRadius == 0) throw SurveyError(SurveyFault::SmallRadiusZero);
    if (length == 0 || parameter == 0) throw SurveyError(SurveyFault::LengthOrParameterZero);
    double a2 = parameter * parameter;
    TransitionRadius r;
    if (mode == RadiusMode::FindLarge) {
        double inverseLarge = a2 / knownRadius - length;  // A²/R大
        if (inverseLarge == 0) r.infinite = true;
        else r.radius = a2 / inverseLarge;
    } else if (knownRadius == 0) {
        r.radius = a2 / length;
    } else {
        double divisor = a2 / knownRadius + length;
        if (divisor == 0) throw ArithmeticError("除数为0：A*A/R大 + Ls 等于0");
        r.radius = a2 / divisor;
    }
    return r;
}

}  // namespace setout
