// The horizontal alignment: the line-element table and the centre-line
// point at a station, found by integrating the tangent direction.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string>

#include "core/alignment/numbers.h"
#include "core/formats/text_grid.h"

namespace setout {

inline constexpr int kElementColumns = 9;
// Stands in for a radius cell of 0 (a straight end).
inline constexpr double INFINITE_RADIUS = 1e45;

// One row of a line-element table.
struct Tinput {
    std::string description;
    double startStation = 0;
    double endStation = 0;
    double startX = 0;
    double startY = 0;
    double startAzimuth = 0;
    std::string turn;        // the table's text: only "左" turns left (TurnSign)
    double startRadius = 0;  // 0 = infinite
    double endRadius = 0;
};

// What a line element is, from its two radii compared exactly as stored:
// both 0 a straight, equal an arc, different a transition.
enum class ElementShape { Straight, Arc, Transition };
ElementShape ShapeOf(const Tinput& element);
// "直线", "圆" or "缓和": the shape as the tables and labels name it.
const char* ShapeName(ElementShape shape);
// −1 for a row that turns left (its turn cell "左"), +1 for any other.
int TurnSign(const Tinput& element);
// How far the element turns from its start to its end, in radians (its
// length times the mean of its start and end curvatures, by magnitude).
double ElementTurning(const Tinput& element);
// No road element turns by more than a whole turn: one that does has a
// length or radius mistyped by powers of ten, cannot be staked, and its
// integration runs long before it fails. Raises DataError with
// "转角…°超过一整圈，长度或半径有误", after `name` ("第3行线元") when given.
void RequireLessThanWholeTurn(const Tinput& element, const std::string& name = {});

struct StationPoint {
    double x = 0;
    double y = 0;
    double station = 0;
    double azimuth = 0;  // degrees clockwise from north
};

// Rows in use: from row 1 up to the first whose end-station cell is blank.
int CountElementRows(const TextGrid& grid);
// Raises ConversionError on the first numeric cell that does not parse.
Tinput ReadElementRow(const TextGrid& grid, int row);

struct ElementOffset {
    double dx = 0;
    double dy = 0;
    double azimuth = 0;
    int halvings = 0;  // how many times the sub-interval count was doubled
};

// The midpoint sums of every level an integration went through: level j
// (1-based) has 2^j intervals, and the last level is the one that settled.
struct LevelSums {
    static constexpr int kMost = 28;
    std::array<std::complex<double>, kMost> sum{};
    int count = 0;
};

// Offsets from an element's start to the point `distance` along it, by the
// midpoint rule with the interval count doubled until both sums settle to
// 0.00001 (each component of a level's sum within that of the level
// before, level 0 being 0). The radii are signed and never 0. Raises
// ArithmeticError for an element of zero length or a sum that does not
// settle. `levels`, when given, receives the sums of every level.
ElementOffset IntegrateElement(double startAzimuth, double distance, double length, double r1, double r2,
                               LevelSums* levels = nullptr);
// The sum of one level of IntegrateElement's integration over `distance`,
// whether or not the integration reaches that level.
std::complex<double> LevelSum(double startAzimuth, double distance, double length, double r1, double r2, int level);
// The settle tolerance of IntegrateElement.
inline constexpr double kIntegrationSettle = 0.00001;

// The offsets from the point `from` along an element to the point `to`
// along it, on IntegrateElement's curve, for walking along an element step
// by step: the midpoint sums are doubled until they settle to 1e-9 m and
// then extrapolated once (Richardson), so that a million steps added up
// stay far within a millimetre of the curve. The azimuth is that at `to`.
// Raises ArithmeticError as IntegrateElement does.
ElementOffset IntegrateStep(double startAzimuth, double from, double to, double length, double r1, double r2);

// The element's start and end radii as the integration takes them: a 0
// becomes INFINITE_RADIUS, and "左" negates both (an infinite one too).
struct SignedRadii {
    double r1 = INFINITE_RADIUS;
    double r2 = INFINITE_RADIUS;
};
SignedRadii ElementRadii(const Tinput& element);

// The point of the element's curve at a station; a station outside the
// element extrapolates the same curve. Raises ArithmeticError as
// IntegrateElement does, and when the point is no finite number.
// `levels` as IntegrateElement takes it.
StationPoint PointOnElement(const Tinput& element, double station, LevelSums* levels = nullptr);

// The last counted row whose [start, end] holds the station, or 0. Every
// counted row is read, so a bad cell anywhere raises ConversionError.
int FindElement(const TextGrid& grid, double station);

// The centre-line point at a station, or nothing when no row holds it (the
// caller shows msg::kStationOutOfRange).
std::optional<StationPoint> PointAtStation(const TextGrid& grid, double station);

struct SideStakePair {
    double leftX = 0, leftY = 0;
    double rightX = 0, rightY = 0;
};

// Left and right stakes on the line through P that turns `skewDegrees`
// clockwise from the forward tangent towards the right stake. Raises
// ArithmeticError ("输入数据错误") when a stake is no finite number.
SideStakePair SideStakes(const StationPoint& p, double skewDegrees, double left, double right);

}  // namespace setout
