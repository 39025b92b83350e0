// What the survey tools share: a plane point and the failure that a tool
// window answers with a fixed text of its own.
#pragma once

#include <stdexcept>

namespace setout {

enum class SurveyFault {
    CoincidentPoints,       // two points that must differ are the same
    NotATriangle,           // three sides that close no proper triangle
    NoThirdSide,            // two sides and an angle that give no length
    SmallRadiusZero,        // transition radius: R小 given as 0
    LengthOrParameterZero,  // transition radius: Ls or A is 0
    CrossingAlongTangent,   // structure: the axis runs along the tangent
};

// what() is the text the window shows for the fault.
class SurveyError : public std::runtime_error {
public:
    explicit SurveyError(SurveyFault fault);
    SurveyFault fault() const { return fault_; }

private:
    SurveyFault fault_;
};

struct PlanePoint {
    double x = 0;  // northing
    double y = 0;  // easting
    bool operator==(const PlanePoint&) const = default;
};

}  // namespace setout
