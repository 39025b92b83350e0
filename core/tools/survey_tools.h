// The small survey calculations behind the tool windows: angle conversion,
// the plane forward and inverse problems, the cosine rule, the start of a
// line element from two intersection points, the radii of a partial
// transition and the corners of a structure crossing the road.
//
// Every function takes numbers already parsed from the fields and returns a
// plain record with the rounding its window shows. A case that the window
// answers with a fixed text is raised as SurveyError, whose fault says which
// case it is and whose what() is that text where the window has one.
#pragma once

#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/tools/structure_corners.h"
#include "core/tools/survey_types.h"

namespace setout {

// Decimal degrees from degrees, minutes and seconds, each part with its own
// sign and no rounding: (-30, 15, 0) is -29.75.
double DmsToDegrees(double degrees, double minutes, double seconds);

// Degrees, minutes and seconds joined by "-", as in "45-0-0".
std::string DmsDashText(const DmsAngle& dms);

// Point B from A, the distance A to B and the azimuth A to B in degrees;
// both coordinates rounded to 0.001, ties to even.
PlanePoint ForwardPoint(double xa, double ya, double distance, double azimuth);

struct AzimuthResult {
    double distance = 0;    // rounded to 0.001, ties to even
    double azimuth = 0;     // degrees, 0 <= azimuth < 360, unrounded
    int sketchDegrees = 0;  // the whole degree nearest the azimuth, ties to even
};

// Distance and azimuth from A to B. Raises SurveyError (CoincidentPoints)
// when A equals B and ArithmeticError when the distance overflows.
AzimuthResult AzimuthBetween(double xa, double ya, double xb, double yb);

// The direction sketch of the azimuth window for a whole number of degrees,
// in window pixels (y down) for a client area `clientHeight` high: a north
// line from the origin, an arc of radius 35 turning clockwise from north
// through the angle, and the direction line from the origin to the arc's
// last point.
struct DirectionSketch {
    struct Pixel {
        int x = 0;
        int y = 0;
        bool operator==(const Pixel&) const = default;
    };
    Pixel origin;
    Pixel northTop;
    std::vector<Pixel> arc;  // one point per degree from 0 to the angle
};
DirectionSketch MakeDirectionSketch(int degrees, int clientHeight);

struct TriangleAngles {
    double a = 0;  // degrees, opposite side a
    double b = 0;
    double c = 0;
};

// The interior angles of the triangle with sides a, b and c, unrounded.
// Raises SurveyError (NotATriangle) unless every side is positive and the
// three close a triangle of positive area.
TriangleAngles CosineRuleAngles(double a, double b, double c);

// The side opposite the angle C (degrees) between sides a and b, unrounded.
// Raises SurveyError (NoThirdSide) for a negative side or a result that is
// not a finite number.
double CosineRuleSide(double a, double b, double angleC);

// The start of the curve at JD2: on the straight from JD2 back towards JD1,
// at the tangent length T2 from JD2. x and y are rounded to 0.001, the
// azimuth (of JD1 to JD2) to 0.000001, both ties to even; the station is
// K2 - T2 unrounded. Raises SurveyError (CoincidentPoints) when JD1 equals
// JD2 and ArithmeticError when their distance overflows.
StationPoint IntersectionToElementStart(double x1, double y1, double x2, double y2, double station2,
                                        double tangentLength2);

enum class RadiusMode {
    FindLarge,  // R大 from R小
    FindSmall,  // R小 from R大 (0 = infinite)
};

struct TransitionRadius {
    bool infinite = false;  // R大 comes out infinite: a complete transition
    double radius = 0;      // the radius when finite, signed
};

// The missing end radius of a transition from its length Ls, its parameter
// A and the known radius, by Ls = A²/R小 - A²/R大. Raises SurveyError
// (SmallRadiusZero, checked first, then LengthOrParameterZero) and
// ArithmeticError when the divisor of FindSmall is 0.
TransitionRadius TransitionEndRadius(RadiusMode mode, double length, double parameter, double knownRadius);

}  // namespace setout
