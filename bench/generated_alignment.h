// A long road alignment for the benchmarks: about 100 km of line elements
// in groups of a straight (420–500 m), an entering clothoid (150 m), a
// circular arc (260–340 m, radius 450–2000 m) and a leaving clothoid
// (150 m), the turns alternating right and left, in large zone coordinates.
// Deterministic: the same seed gives the same cell texts on every platform
// (own generator, no library distributions). Each row starts where the
// previous row's curve ends (PointOnElement at its end station, rounded as
// the table would show it), so the table is continuous to the millimetre.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/formats/samples.h"
#include "core/formats/text_grid.h"

namespace setout::bench {

// splitmix64: a small generator whose sequence is fixed by its seed.
class FixedRandom {
public:
    explicit FixedRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state_;
};

struct GeneratedAlignmentShape {
    double totalLength = 100000;  // metres; the last straight ends exactly here
    double startX = 3385000;      // northing of a Gauss–Krüger zone
    double startY = 39498000;     // easting with its zone number
    double startAzimuth = 35;
    std::uint64_t seed = 20240611;
};

// The line-element table (header and rows, no spare rows).
inline TextGrid GenerateAlignment(const GeneratedAlignmentShape& shape = {}) {
    FixedRandom rnd(shape.seed);
    const TextGrid sample = SampleAlignment();
    std::vector<std::vector<std::string>> rows;
    rows.push_back(sample.row(0));

    auto metres = [](double v) { return RoundDecimals(v, 3); };
    double station = 0;
    double x = shape.startX, y = shape.startY, azimuth = shape.startAzimuth;
    auto add = [&](const std::string& description, double length, const std::string& turn, double r1, double r2) {
        double end = metres(station + length);
        std::vector<std::string> row = {description,   NumberText(station), NumberText(end),
                                        NumberText(x), NumberText(y),       NumberText(azimuth),
                                        turn,          NumberText(r1),      NumberText(r2)};
        rows.push_back(row);
        // The next row starts at this row's end, as displayed.
        TextGrid one(kElementColumns, 2);
        one.setRow(1, row);
        StationPoint p = PointOnElement(ReadElementRow(one, 1), end);
        station = end;
        x = metres(p.x);
        y = metres(p.y);
        azimuth = RoundDecimals(p.azimuth, 7);
    };

    const double groupMax = 500 + 150 + 340 + 150;
    int group = 0;
    while (station + groupMax + 420 <= shape.totalLength) {
        ++group;
        const std::string turn = group % 2 ? "右" : "左";
        const double radius = RoundDecimals(rnd.Between(450, 2000), 0);
        const std::string n = std::to_string(group);
        add("直线" + n, metres(rnd.Between(420, 500)), "无", 0, 0);
        add("缓和入" + n, 150, turn, 0, radius);
        add("圆" + n, metres(rnd.Between(260, 340)), turn, radius, radius);
        add("缓和出" + n, 150, turn, radius, 0);
    }
    add("直线终", shape.totalLength - station, "无", 0, 0);

    TextGrid grid(kElementColumns, static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) grid.setRow(static_cast<int>(r), rows[r]);
    return grid;
}

}  // namespace setout::bench
