// Directions in the survey plane: X north, Y east, azimuths in degrees
// clockwise from north, so a direction a has the unit vector (cos a, sin a).
#pragma once

#include <cmath>
#include <numbers>

namespace setout {

inline constexpr double kDegree = std::numbers::pi / 180;

// An angle in degrees brought into [0, 360).
inline double NormalizedAzimuth(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360;
    return a >= 360 ? 0 : a;
}

// The azimuth of the vector (dx, dy), full precision in every quadrant.
inline double AzimuthOf(double dx, double dy) { return NormalizedAzimuth(std::atan2(dy, dx) / kDegree); }

// The turn from azimuth `from` to azimuth `to`, in (-180, 180]; positive
// turns right (clockwise).
inline double TurnAngle(double from, double to) {
    double t = NormalizedAzimuth(to - from);
    return t > 180 ? t - 360 : t;
}

struct PlaneVector {
    double x = 0;
    double y = 0;
};

inline PlaneVector Direction(double azimuth) { return {std::cos(azimuth * kDegree), std::sin(azimuth * kDegree)}; }

}  // namespace setout
