// The station-offset report on the 100 km road (bench/generated_alignment.h):
// 10^5 points within 20 m of the centre line through the indexed search
// (InverseSearch), beside the plain forward batch of 10^5 stations (table
// parsed once, a sin/cos pair per midpoint) and the single-point
// InverseStation. The goal: the report within twice the forward batch.
//
// Before timing, the program checks on 2000 of the points that the indexed
// search gives InverseStation's answers bit for bit, and stops with status
// 1 on any difference. Then it prints the seconds, the microseconds a point
// and the ratio, the time a point takes by the kind of row it lies on, and
// the time the index of the rows takes to build.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "core/alignment/element_table.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_search.h"
#include "core/inverse/inverse_station.h"
#include "generated_alignment.h"
#include "support/plain_integration.h"

using namespace setout;

namespace {

constexpr int kCount = 100000;

template <typename Work>
double Seconds(Work&& work) {
    auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Point {
    double x, y;
};

std::vector<Point> MakePoints(const TextGrid& road, int count) {
    bench::FixedRandom rnd(99);
    const double end = ReadElementRow(road, CountElementRows(road)).endStation;
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        double s = rnd.Between(0, end), off = rnd.Between(-20, 20);
        StationPoint p = *PointAtStation(road, s);
        double a = (p.azimuth + 90) * std::numbers::pi / 180;
        points.push_back({p.x + off * std::cos(a), p.y + off * std::sin(a)});
    }
    return points;
}

bool Same(const InverseResult& a, const InverseResult& b) {
    return a.found == b.found && a.station == b.station && a.side == b.side && a.offset == b.offset &&
           a.centreX == b.centreX && a.centreY == b.centreY && a.elevation == b.elevation;
}

}  // namespace

int main() {
    const TextGrid road = bench::GenerateAlignment();
    const TextGrid profile = SampleProfile();
    const std::vector<Point> points = MakePoints(road, kCount);
    const FailureSink none;

    InverseSearch search(road, profile);
    for (int i = 0; i < 2000; ++i) {
        InverseResult single = InverseStation(road, profile, points[i].x, points[i].y, none);
        if (!Same(single, search.Find(points[i].x, points[i].y, none))) {
            std::printf("indexed search differs from InverseStation at point %d\n", i);
            return 1;
        }
    }

    std::vector<Tinput> rows;
    for (int r = 1; r <= CountElementRows(road); ++r) rows.push_back(ReadElementRow(road, r));
    const double first = rows.front().startStation, last = rows.back().endStation;
    double sum = 0;
    const double forward = Seconds([&] {
        size_t row = 0;
        for (int i = 0; i < kCount; ++i) {
            const double s = first + (last - first) * i / kCount;
            while (row + 1 < rows.size() && rows[row + 1].startStation <= s) ++row;
            StationPoint p = test::PlainPointOnElement(rows[row], s);
            sum += p.x + p.y;
        }
    });
    const double indexed = Seconds([&] {
        InverseSearch once(road, profile);  // the tables read once per run
        for (const Point& p : points) sum += once.Find(p.x, p.y, none).station;
    });
    // The time a point takes by the kind of row its foot lies on.
    const ElementShape kinds[] = {ElementShape::Straight, ElementShape::Arc, ElementShape::Transition};
    double byKind[3] = {0, 0, 0};
    int perKind[3] = {0, 0, 0};
    {
        InverseSearch once(road, profile);
        ElementTable table(road);
        for (int i = 0; i < kCount / 5; ++i) {
            InverseResult found;
            double t = Seconds([&] { found = once.Find(points[i].x, points[i].y, none); });
            int k = 0;
            if (found.found) {
                ElementShape kind = ShapeOf(table.row(table.Find(found.station)));
                while (k < 2 && kind != kinds[k]) ++k;
            }
            byKind[k] += t, ++perKind[k];
        }
    }
    const double build = Seconds([&] { InverseSearch once(road, profile); });
    const int singles = 500;
    const double single = Seconds([&] {
        for (int i = 0; i < singles; ++i) sum += InverseStation(road, profile, points[i].x, points[i].y, none).station;
    });
    std::printf("rows %zu, points %d (checksum %.3f)\n", rows.size(), kCount, sum);
    std::printf("plain forward batch   %8.3f s  %7.2f us/station\n", forward, forward / kCount * 1e6);
    std::printf("indexed report        %8.3f s  %7.2f us/point  ratio %.2f\n", indexed, indexed / kCount * 1e6,
                indexed / forward);
    for (int k = 0; k < 3; ++k)
        std::printf("  on %-6s %6d points  %7.2f us/point\n", ShapeName(kinds[k]), perKind[k],
                    byKind[k] / perKind[k] * 1e6);
    std::printf("index of the rows     %8.3f s  (within the report's time)\n", build);
    std::printf("single InverseStation %8.3f s  %7.2f us/point (%d points)\n", single, single / singles * 1e6, singles);
    return 0;
}
