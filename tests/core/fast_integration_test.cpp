// The program's integration (rotated unit vectors in interleaved streams)
// held to the plain one (a sin/cos pair at every midpoint) on random
// elements of every kind: the same number of halvings, and points within
// 1e-9 m of each other, as the benchmarks hold them on the sample alignment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "core/alignment/alignment.h"
#include "support/plain_integration.h"

using namespace setout;

namespace {

// Uniform in [lo, hi) from the generator's raw output, so that the draws
// are the same with every standard library.
double Between(std::mt19937_64& rnd, double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(rnd() >> 11) * 0x1.0p-53;
}

// Radii spread evenly in their logarithm: 20 m to 10 km.
double Radius(std::mt19937_64& rnd) { return std::exp(Between(rnd, std::log(20.0), std::log(10000.0))); }

std::string Described(const Tinput& e, double station) {
    std::ostringstream s;
    s.precision(17);
    s << e.turn << " R " << e.startRadius << " -> " << e.endRadius << ", length " << e.endStation << ", azimuth "
      << e.startAzimuth << ", at " << station;
    return s.str();
}

}  // namespace

TEST(FastIntegration, AgreesWithThePlainSumOnEveryElementKind) {
    // Radii as the table holds them, 0 for a straight end.
    struct Kind {
        const char* name;
        double (*radii)(std::mt19937_64&, double&);  // start radius; sets the end one
    } kinds[] = {
        {"straight", [](std::mt19937_64&, double& end) { return end = 0; }},
        {"arc", [](std::mt19937_64& r, double& end) { return end = Radius(r); }},
        {"transition in",
         [](std::mt19937_64& r, double& end) {
             end = Radius(r);
             return 0.0;
         }},
        {"transition out",
         [](std::mt19937_64& r, double& end) {
             end = 0;
             return Radius(r);
         }},
        {"partial transition",
         [](std::mt19937_64& r, double& end) {
             end = Radius(r);
             return Radius(r);
         }},
    };
    constexpr int kDraws = 60;
    constexpr double kTolerance = 1e-9;
    std::mt19937_64 rnd(20261213);
    double worst = 0;
    std::string worstCase;
    for (const auto& kind : kinds) {
        for (const char* turn : {"左", "右"}) {
            for (int draw = 0; draw < kDraws; ++draw) {
                Tinput e;
                e.turn = turn;
                e.startRadius = kind.radii(rnd, e.endRadius);
                e.endStation = std::exp(Between(rnd, std::log(1.0), std::log(1000.0)));
                e.startAzimuth = Between(rnd, 0, 360);
                // Anywhere along the element, its end included.
                const double station = e.endStation * (1 - Between(rnd, 0, 1));
                const auto [r1, r2] = ElementRadii(e);
                const double length = e.endStation;
                ElementOffset fast = IntegrateElement(e.startAzimuth, station, length, r1, r2);
                ElementOffset plain = test::PlainIntegrate(e.startAzimuth, station, length, r1, r2);
                const std::string what = std::string(kind.name) + ", " + Described(e, station);
                EXPECT_EQ(fast.halvings, plain.halvings) << what;
                EXPECT_NEAR(fast.azimuth, plain.azimuth, 1e-9) << what;
                const double deviation = std::hypot(fast.dx - plain.dx, fast.dy - plain.dy);
                if (deviation > worst) worst = deviation, worstCase = what;
            }
        }
    }
    EXPECT_LE(worst, kTolerance) << "worst: " << worstCase;
}
