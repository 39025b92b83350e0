/*
 * Checks the survey calculators in turn: angle conversion to and from degrees-minutes-seconds,
 * forward point, distance and azimuth between two points, the direction sketch, cosine-rule angles
 * and third side, the start point from an intersection, and the transition end radius. Most
 * results are compared as NumberText strings, so rounding and the printed form are checked along
 * with the value. Refusals are checked by their SurveyFault code, and some by their message text.
 * Overflow surfaces as ArithmeticError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/messages.h"
#include "core/tools/survey_tools.h"

using namespace setout;

namespace {

// Runs the call and returns the fault it raised, failing the test if it
// raised none.
template <typename Call>
SurveyFault FaultOf(Call call) {
    // Any exception other than SurveyError is not caught here and reaches the test framework.
    try {
        call();
    } catch (const SurveyError& e) {
        return e.fault();
    }
    ADD_FAILURE() << "no SurveyError raised";
    // This return only satisfies the return type; ADD_FAILURE has already failed the test.
    return SurveyFault::CoincidentPoints;
}

}  // namespace

TEST(AngleConversionTest, DmsToDegreesKeepsEachPartsSign) {
    struct Case {
        double d, m, s;
        const char* expected;
    } cases[] = {
        {30, 30, 30, "30.5083333333333"},
        {-30, 15, 0, "-29.75"},  // not -30.25
        {90, 0, 0, "90"},
        {0, 0, 36, "0.01"},
    };
    // 30 + 30/60 + 30/3600 = 30.508333…; for -30°15′, the minutes keep their own sign: -30 + 15/60
    // = -29.75.
    for (const auto& c : cases) EXPECT_EQ(NumberText(DmsToDegrees(c.d, c.m, c.s)), c.expected) << c.d;
}

TEST(AngleConversionTest, DashTextCarriesSecondsAndMinutes) {
    EXPECT_EQ(DmsDashText(DegreesToDms(45)), "45-0-0");
    // The seconds round to 60, which carries into the minutes and then the degrees, giving 30-0-0
    // rather than 29-59-60.
    EXPECT_EQ(DmsDashText(DegreesToDms(29.9999999)), "30-0-0");
    // The seconds come to about 48.37 and are printed to one decimal as 48.4.
    EXPECT_EQ(DmsDashText(DegreesToDms(53.130102354156)), "53-7-48.4");
}

TEST(ForwardPointTest, RoundsToThousandthsTiesToEven) {
    struct Case {
        double xa, ya, distance, azimuth;
        const char *x, *y;
    } cases[] = {
        {0, 0, 100, 45, "70.711", "70.711"},
        {0, 0, 100, 90, "0", "100"},  // cos 90° is not exactly 0
        {0, 0, 100, 270, "0", "-100"},
        {100, 200, 50, 210, "56.699", "175"},
        {1000, 1000, 10, 300, "1005", "991.34"},
        // Exact halves go to the even thousandth, not away from zero.
        {1.0625, 2.1875, 0, 0, "1.062", "2.188"},
    };
    for (const auto& c : cases) {
        // x = xa + d·cos(az) and y = ya + d·sin(az). For example, 100 + 50·cos210° = 56.699 and
        // 200 + 50·sin210° = 175.
        PlanePoint p = ForwardPoint(c.xa, c.ya, c.distance, c.azimuth);
        EXPECT_EQ(NumberText(p.x), c.x) << c.azimuth;
        EXPECT_EQ(NumberText(p.y), c.y) << c.azimuth;
    }
}

TEST(AzimuthBetweenTest, DistanceAndAzimuthInEveryQuadrant) {
    struct Case {
        double xa, ya, xb, yb;
        const char *distance, *azimuth, *dms;
        int sketch;
    } cases[] = {
        {0, 0, 100, 100, "141.421", "45", "45-0-0", 45},
        {0, 0, 100, 0, "100", "0", "0-0-0", 0},
        {0, 0, 0, 100, "100", "90", "90-0-0", 90},
        {0, 0, -100, 0, "100", "180", "180-0-0", 180},
        {0, 0, 0, -100, "100", "270", "270-0-0", 270},
        {0, 0, 100, -100, "141.421", "315", "315-0-0", 315},
        {10, 20, 13, 24, "5", "53.130102354156", "53-7-48.4", 53},
        {10, 20, 7, 16, "5", "233.130102354156", "233-7-48.4", 233},
    };
    for (const auto& c : cases) {
        // From (10,20) to (13,24): dx = 3, dy = 4, distance 5, azimuth atan2(4,3) = 53.13°. The
        // reverse direction is 233.13°. sketchDegrees is the azimuth as a whole number.
        AzimuthResult r = AzimuthBetween(c.xa, c.ya, c.xb, c.yb);
        SCOPED_TRACE(c.azimuth);
        EXPECT_EQ(NumberText(r.distance), c.distance);
        EXPECT_EQ(NumberText(r.azimuth), c.azimuth);
        EXPECT_EQ(DmsDashText(DegreesToDms(r.azimuth)), c.dms);
        EXPECT_EQ(r.sketchDegrees, c.sketch);
    }
}

TEST(AzimuthBetweenTest, NearlyDueNorthStaysBelowAFullTurn) {
    // dY is negative but too small to move the arc cosine off 0.
    AzimuthResult r = AzimuthBetween(0, 0, 100000, -1e-12);
    EXPECT_GE(r.azimuth, 0);
    EXPECT_LT(r.azimuth, 360);
    // The azimuth must print as 0-0-0, never as 360-0-0.
    EXPECT_EQ(DmsDashText(DegreesToDms(r.azimuth)), "0-0-0");
}

TEST(AzimuthBetweenTest, CoincidentPointsAreRefused) {
    // Two equal points give no direction.
    EXPECT_EQ(FaultOf([] { AzimuthBetween(5, 5, 5, 5); }), SurveyFault::CoincidentPoints);
    // xb - xa is 2e308, which overflows to infinity and is refused with ArithmeticError rather
    // than giving a result.
    EXPECT_THROW(AzimuthBetween(-1e308, 0, 1e308, 0), ArithmeticError);
}

TEST(DirectionSketchTest, NorthLineArcAndDirection) {
    // Pixel y grows downward, so north is 35 pixels up from the origin. The arc has one point per
    // whole degree from north clockwise to the azimuth: 91 points for 90°.
    DirectionSketch s = MakeDirectionSketch(90, 200);
    EXPECT_EQ(s.origin, (DirectionSketch::Pixel{35, 165}));
    EXPECT_EQ(s.northTop, (DirectionSketch::Pixel{35, 130}));
    ASSERT_EQ(s.arc.size(), 91u);
    EXPECT_EQ(s.arc.front(), s.northTop);
    // At 45°, (35 + 35·sin45°, 165 - 35·cos45°) = (59.75, 140.25) rounds to (60, 140).
    EXPECT_EQ(s.arc[45], (DirectionSketch::Pixel{60, 140}));
    EXPECT_EQ(s.arc.back(), (DirectionSketch::Pixel{70, 165}));  // due east of the origin

    // At azimuth 0 the arc is a single point, the top of the north line.
    DirectionSketch north = MakeDirectionSketch(0, 200);
    ASSERT_EQ(north.arc.size(), 1u);
    EXPECT_EQ(north.arc.back(), north.northTop);
}

TEST(CosineRuleAnglesTest, AnglesFromThreeSides) {
    // 210, 280 and 350 are 3-4-5 scaled by 70, so the angle opposite 350 is 90°.
    TriangleAngles t = CosineRuleAngles(210, 280, 350);
    EXPECT_EQ(NumberText(t.a), "36.869897645844");
    EXPECT_EQ(NumberText(t.b), "53.130102354156");
    EXPECT_EQ(NumberText(t.c), "90");

    // 7, 8, 13 has a 120° angle opposite 13.
    t = CosineRuleAngles(7, 8, 13);
    EXPECT_NEAR(t.a, 27.795772496028, 1e-9);
    EXPECT_NEAR(t.b, 32.204227503972, 1e-9);
    EXPECT_EQ(NumberText(t.c), "120");

    // Equal sides give 60° each.
    EXPECT_EQ(NumberText(CosineRuleAngles(5, 5, 5).a), "60");
}

TEST(CosineRuleAnglesTest, VeryThinTriangleGivesNumbers) {
    // The cosine of the tiny angle computes to just above 1.
    TriangleAngles t = CosineRuleAngles(3.1069976995633866e-05, 670.0606710387807, 670.0607019216128);
    // An arc cosine of a value above 1 would be NaN, so the test checks that every angle is finite
    // and that the three sum to 180.
    ASSERT_TRUE(std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c));
    EXPECT_NEAR(t.a + t.b + t.c, 180, 1e-6);
}

TEST(CosineRuleAnglesTest, SidesThatCloseNoTriangle) {
    struct Case {
        double a, b, c;
    } cases[] = {
        {1, 2, 3},  // flat
        {1, 1, 3},  // too short to close
        {0, 0, 0},
        {-3, 4, 5},  // (s-a)(s-b)(s-c) is positive, but a side is negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultOf([&] { CosineRuleAngles(c.a, c.b, c.c); }), SurveyFault::NotATriangle) << c.a << c.b << c.c;
    try {
        CosineRuleAngles(1, 2, 3);
    } catch (const SurveyError& e) {
        // The fault carries its fixed message text as well as its code.
        EXPECT_STREQ(e.what(), msg::kNotATriangle);
    }
}

TEST(CosineRuleSideTest, ThirdSideFromTwoSidesAndAngle) {
    struct Case {
        double a, b, angle;
        const char* c;
    } cases[] = {
        {300, 400, 90, "500"}, {3, 4, 60, "3.60555127546399"}, {5, 5, 0, "0"}, {7, 8, 120, "13"}, {3, 4, 180, "7"},
        {0, 4, 35, "4"},
    };
    // c² = a² + b² - 2ab·cos(angle). For example, 3, 4, 60° gives √(9 + 16 - 12) = √13 = 3.60555;
    // at 180° the sides add up to 7.
    for (const auto& c : cases) EXPECT_EQ(NumberText(CosineRuleSide(c.a, c.b, c.angle)), c.c) << c.a << " " << c.b;
}

TEST(CosineRuleSideTest, NearlyEqualSidesAtZeroAngleGiveTheirDifference) {
    // a² + b² - 2ab computes to a small negative number for these two.
    double a = 992.5441578348475, b = 992.5441566349613;
    // The result must be exactly a - b rather than the square root of a negative number.
    EXPECT_DOUBLE_EQ(CosineRuleSide(a, b, 0), a - b);
}

TEST(CosineRuleSideTest, NegativeOrOverflowingSides) {
    EXPECT_EQ(FaultOf([] { CosineRuleSide(-3, 4, 60); }), SurveyFault::NoThirdSide);
    // 1e200 squared overflows, and that case is refused as NoThirdSide too.
    EXPECT_EQ(FaultOf([] { CosineRuleSide(1e200, 1e200, 90); }), SurveyFault::NoThirdSide);
}

TEST(IntersectionToElementStartTest, DefaultsOfTheWindow) {
    // The start point lies a tangent length of 323.012 back from the second point, toward the
    // first. Its station is 8505.991 - 323.012 = 8182.979. Its azimuth is the direction from the
    // first point to the second.
    StationPoint p = IntersectionToElementStart(7355.431, 6905.908, 8364.662, 6418.178, 8505.991, 323.012);
    EXPECT_EQ(NumberText(p.x), "8073.831");
    EXPECT_EQ(NumberText(p.y), "6558.728");
    EXPECT_EQ(NumberText(p.station), "8182.979");
    EXPECT_EQ(NumberText(p.azimuth), "334.206964");
    EXPECT_EQ(DmsText(DegreesToDms(p.azimuth)), "334度12分25.1秒");
    EXPECT_NEAR(std::hypot(p.x - 8364.662, p.y - 6418.178), 323.012, 0.001);
}

TEST(IntersectionToElementStartTest, DueDirectionsAndZeroTangent) {
    struct Case {
        double x2, y2, t2;
        const char *x, *y, *azimuth;
    } cases[] = {
        {100, 0, 10, "90", "0", "0"},
        {-100, 0, 10, "-90", "0", "180"},
        {0, 100, 10, "0", "90", "90"},
        {0, -100, 10, "0", "-90", "270"},
        {123.45678, -98.76543, 0, "123.457", "-98.765", "321.34019"},
    };
    for (const auto& c : cases) {
        // With a zero tangent the start is the second point itself, rounded to thousandths.
        StationPoint p = IntersectionToElementStart(0, 0, c.x2, c.y2, 500, c.t2);
        SCOPED_TRACE(c.azimuth);
        EXPECT_EQ(NumberText(p.x), c.x);
        EXPECT_EQ(NumberText(p.y), c.y);
        EXPECT_EQ(NumberText(p.azimuth), c.azimuth);
        EXPECT_EQ(p.station, 500 - c.t2);
    }
}

TEST(IntersectionToElementStartTest, CoincidentPointsAreRefused) {
    EXPECT_EQ(FaultOf([] { IntersectionToElementStart(7355.431, 6905.908, 7355.431, 6905.908, 100, 10); }),
              SurveyFault::CoincidentPoints);
}

// The known radius is the small one when finding the large one, and the large one when finding the
// small one. R大 = A²/(A²/R小 - Ls): 57600/(576 - 384) = 300. R小 = A²/(A²/R大 + Ls): 57600/(192 +
// 384) = 100. A known value of 0 means R大 is infinite: 57600/384 = 150.
TEST(TransitionEndRadiusTest, BothModes) {
    struct Case {
        RadiusMode mode;
        double ls, a, known;
        const char* radius;
    } cases[] = {
        {RadiusMode::FindLarge, 384, 240, 100, "300"},
        {RadiusMode::FindSmall, 384, 240, 300, "100"},
        {RadiusMode::FindSmall, 384, 240, 0, "150"},  // R大 infinite: a complete transition
        {RadiusMode::FindLarge, 100, 240, 100, "121.008403361345"},
        {RadiusMode::FindLarge, 600, 240, 100, "-2400"},  // longer than the complete one
    };
    for (const auto& c : cases) {
        TransitionRadius r = TransitionEndRadius(c.mode, c.ls, c.a, c.known);
        EXPECT_FALSE(r.infinite);
        EXPECT_EQ(NumberText(r.radius), c.radius) << c.ls << " " << c.known;
    }
    // A²/R小 = 57600/100 = 576 equals Ls, so the denominator is zero and the result is flagged
    // infinite.
    EXPECT_TRUE(TransitionEndRadius(RadiusMode::FindLarge, 576, 240, 100).infinite);
}

// When everything is zero in FindLarge mode, the zero small radius is reported first. A zero known
// radius in FindSmall mode is allowed, because there it means an infinite R大.
TEST(TransitionEndRadiusTest, InputErrorsInTheirOrder) {
    struct Case {
        RadiusMode mode;
        double ls, a, known;
        SurveyFault fault;
        const char* text;
    } cases[] = {
        {RadiusMode::FindLarge, 0, 0, 0, SurveyFault::SmallRadiusZero, msg::kSmallRadiusZero},
        {RadiusMode::FindLarge, 0, 240, 100, SurveyFault::LengthOrParameterZero, msg::kLengthOrParameterZero},
        {RadiusMode::FindSmall, 0, 240, 0, SurveyFault::LengthOrParameterZero, msg::kLengthOrParameterZero},
        {RadiusMode::FindSmall, 384, 0, 300, SurveyFault::LengthOrParameterZero, msg::kLengthOrParameterZero},
    };
    for (const auto& c : cases) {
        try {
            TransitionEndRadius(c.mode, c.ls, c.a, c.known);
            ADD_FAILURE() << "accepted " << c.ls << " " << c.a << " " << c.known;
        } catch (const SurveyError& e) {
            EXPECT_EQ(e.fault(), c.fault);
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    // A²/R大 + Ls = 0: no radius and no fixed text of its own.
    EXPECT_THROW(TransitionEndRadius(RadiusMode::FindSmall, 384, 240, -150), ArithmeticError);
}
