// The inverse station on a 100 km road (bench/generated_alignment.h), for
// points within 20 m of the centre line: core's InverseStation against a
// plain implementation of the same search written out here (every row
// searched in table order, PointAtStation taking the last row that holds the
// station, and points integrated by support/plain_integration.h with a sin/cos pair
// per midpoint).
//
// Before timing, the program checks that both give the same found/not-found
// and side, and station and offset within 1 mm, on a set of points; it
// stops with status 1 on any disagreement. It then prints the mean times
// and their ratio, and runs the Google Benchmark cases:
//   InverseFast            core InverseStation (rows that cannot win are skipped)
//   InverseCoreAllRows     core's search with every row scanned
//   InversePlain           the plain implementation below, table parsed once
//   InversePlainReparsing  the plain one re-reading the table at every point,
//                          as PointAtStation does (one iteration)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_station.h"
#include "generated_alignment.h"
#include "support/plain_integration.h"

using namespace setout;

namespace {

// Road, Profile, Points and PlainTable are function-local statics. The generated road, the sample
// profile, the 64 test points and the parsed plain table are each built on first call and then
// shared by CheckAgreement and every benchmark case. The plain search is templated on a table
// type: ParsedTable keeps rows parsed up front, GridTable reads the grid at each lookup, and both
// offer Count, Row and At. plain::Inverse asks Straight, Arc or Transition for a candidate per
// row, keeps the one nearest the point, and reports it only if OnNormal confirms the point lies on
// the normal there. main runs CheckAgreement first and passes control to Google Benchmark only
// when it succeeds.
constexpr double kPi = std::numbers::pi;

const TextGrid& Road() {
    static const TextGrid grid = bench::GenerateAlignment();
    return grid;
}

const TextGrid& Profile() {
    static const TextGrid grid = SampleProfile();
    return grid;
}

struct TestPoint {
    double x = 0, y = 0;
    double station = 0, offset = 0;  // where it was made: offset < 0 is left
};

// Points at random stations of the road, up to 20 m either side.
std::vector<TestPoint> MakePoints(int count, std::uint64_t seed) {
    bench::FixedRandom rnd(seed);
    std::vector<TestPoint> points;
    // Element rows are numbered from 1 (row 0 is the header), so row n is the last one and its end
    // station is the road's length.
    const int n = CountElementRows(Road());
    const double end = ReadElementRow(Road(), n).endStation;
    for (int i = 0; i < count; ++i) {
        TestPoint t;
        t.station = rnd.Between(0, end);
        t.offset = rnd.Between(-20, 20);
        StationPoint p = *PointAtStation(Road(), t.station);
        // The point is pushed along azimuth + 90°, so the sign of the offset picks the side;
        // CheckAgreement compares that sign with the side the search reports.
        double a = (p.azimuth + 90) * kPi / 180;
        t.x = p.x + t.offset * std::cos(a);
        t.y = p.y + t.offset * std::sin(a);
        points.push_back(t);
    }
    return points;
}

const std::vector<TestPoint>& Points() {
    // A fixed count and seed give the same 64 points on every run, so timings and mismatch reports
    // can be compared between runs.
    static const std::vector<TestPoint> points = MakePoints(64, 4711);
    return points;
}

// ---- The plain implementation: point at a station and inverse station.
namespace plain {

// The table parsed once; PointAtStation scans every row for the last one
// holding the station.
class ParsedTable {
public:
    explicit ParsedTable(const TextGrid& grid) {
        int n = CountElementRows(grid);
        for (int r = 1; r <= n; ++r) rows_.push_back(ReadElementRow(grid, r));
    }
    int Count() const { return static_cast<int>(rows_.size()); }
    // Rows are 1-based like ReadElementRow: Row(1) is rows_[0].
    const Tinput& Row(int r) const { return rows_[static_cast<size_t>(r - 1)]; }
    std::optional<StationPoint> At(double s) const {
        const Tinput* found = nullptr;
        // The scan does not stop at the first hit. At a station shared by the end of row k and the
        // start of row k+1, row k+1 wins.
        for (const Tinput& t : rows_)
            if (t.startStation <= s && s <= t.endStation) found = &t;
        if (!found) return std::nullopt;
        return test::PlainPointOnElement(*found, s);
    }

private:
    std::vector<Tinput> rows_;
};

// The table re-read at every point, as PointAtStation does.
class GridTable {
public:
    // grid_ is a reference, so the grid must outlive the GridTable.
    explicit GridTable(const TextGrid& grid) : grid_(grid) {}
    int Count() const { return CountElementRows(grid_); }
    Tinput Row(int r) const { return ReadElementRow(grid_, r); }
    std::optional<StationPoint> At(double s) const {
        // FindElement gives 0 when no row holds s; real rows start at 1.
        int row = FindElement(grid_, s);
        if (row == 0) return std::nullopt;
        return test::PlainPointOnElement(ReadElementRow(grid_, row), s);
    }

private:
    const TextGrid& grid_;
};

double Distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Puts two points at the centre-to-point distance d on the left (azimuth − 90°) and right (azimuth
// + 90°) normals. Whichever lands nearer the point gives the side. The result is true only if one
// lands within 1 mm, that is, the point lies on the normal at s. Example: a point 5 m to the right
// gives dB ≈ 0 and dA ≈ 10. If no row holds s, the result is nullopt.
template <class Table>
std::optional<bool> OnNormal(const Table& table, double s, double x, double y, double* d, bool* left,
                             StationPoint* at) {
    std::optional<StationPoint> p = table.At(s);
    if (!p) return std::nullopt;
    *d = Distance(p->x, p->y, x, y);
    double al = (p->azimuth - 90) * kPi / 180, ar = (p->azimuth + 90) * kPi / 180;
    double dA = Distance(p->x + *d * std::cos(al), p->y + *d * std::sin(al), x, y);
    double dB = Distance(p->x + *d * std::cos(ar), p->y + *d * std::sin(ar), x, y);
    *left = dA < dB;
    *at = *p;
    return dA < 0.001 || dB < 0.001;
}

template <class Table>
Tcandidate Straight(const Table& table, const Tinput& e, double x, double y) {
    double beta = (e.startAzimuth + 90) * kPi / 180;
    // With beta = azimuth + 90°, this equals |cos(az)(startX − x) + sin(az)(startY − y)|, the
    // distance along the line from its start to the foot of the perpendicular. It is an absolute
    // value, so a point behind the start also gives a positive d.
    double d = std::fabs(std::sin(beta) * (e.startX - x) - std::cos(beta) * (e.startY - y));
    if (e.startStation + d > e.endStation) return {};
    std::optional<StationPoint> p = table.At(e.startStation + d);
    if (!p) return {};
    // The same projection taken from the centre point at start + d. It is near zero only if the
    // foot really lies ahead of the start; a point behind the start gives r ≈ 2d and is rejected.
    double r = std::fabs(std::sin(beta) * (p->x - x) - std::cos(beta) * (p->y - y));
    return r < 0.001 ? Tcandidate{e.startStation + d, true} : Tcandidate{};
}

template <class Table>
Tcandidate Arc(const Table& table, const Tinput& e, double x, double y) {
    double R = e.startRadius;
    // TurnSign selects the normal that points toward the centre, so the centre lies R away from
    // the start on the turning side.
    double theta = (e.startAzimuth + TurnSign(e) * 90) * kPi / 180;
    double cx = e.startX + R * std::cos(theta), cy = e.startY + R * std::sin(theta);
    // A point at the centre is equally far from every arc point, so the start station is taken.
    if (Distance(cx, cy, x, y) < 0.001) return {e.startStation, true};
    double dx = x - cx, dy = y - cy;
    double phi = std::acos(dx / std::sqrt(dx * dx + dy * dy));
    // acos gives only [0, π]; mirroring for dy < 0 gives the full angle [0, 2π). (fx, fy) is then
    // the foot on the circle.
    if (dy < 0) phi = 2 * kPi - phi;
    double fx = cx + R * std::cos(phi), fy = cy + R * std::sin(phi);
    double s = 0, step = 0;
    do {
        s += step;
        if (e.startStation + s <= e.endStation) {
            std::optional<StationPoint> p = table.At(e.startStation + s);
            // Each step is the straight distance to the foot. This is never more than the arc
            // length left, so the walk moves up to a foot that lies ahead without passing it. A
            // foot behind the start makes the walk run past the end and return no candidate. A
            // missing point makes the step infinite, which also ends the walk.
            step = p ? Distance(p->x, p->y, fx, fy) : INFINITY;
        }
    } while (!(step < 0.001 || e.startStation + s > e.endStation));
    if (e.startStation + s > e.endStation) return {};
    return {e.startStation + s, true};
}

template <class Table>
Tcandidate Transition(const Table& table, const Tinput& e, double x, double y) {
    // The distance from the point to the centre line at station t, or infinity off the table.
    auto dist = [&](double t) {
        std::optional<StationPoint> p = table.At(t);
        return p ? Distance(p->x, p->y, x, y) : INFINITY;
    };
    auto scan = [&](double t, double end, double step, double& best, double& min) {
        for (;;) {
            t = t + step;
            bool last = t > end;
            // The last step is clamped so that the end station itself is always measured.
            if (last) t = end;
            double d = dist(t);
            if (d < min) best = t, min = d;
            if (last) break;
        }
    };
    double best = e.startStation;
    double min = Distance(e.startX, e.startY, x, y);
    // Coarse to fine: 1 m steps over the whole element, then 0.1 m within ±1 m of the best, then
    // 0.001 m within ±0.1 m, each window clamped to the element. For a 150 m element that is about
    // 150 + 20 + 200 evaluations.
    scan(e.startStation, e.endStation, 1.0, best, min);
    double lo = std::max(best - 1.0, e.startStation), hi = std::min(best + 1.0, e.endStation);
    // The minimum is restarted from the window's own first station, so each finer scan picks its
    // best inside its window.
    min = dist(lo);
    best = lo;
    scan(lo, hi, 0.1, best, min);
    lo = std::max(best - 0.1, e.startStation), hi = std::min(best + 0.1, e.endStation);
    min = dist(lo);
    best = lo;
    scan(lo, hi, 0.001, best, min);
    double d;
    bool left;
    StationPoint at;
    std::optional<bool> ok = OnNormal(table, best, x, y, &d, &left, &at);
    // The closest station counts only if the point lies on its normal within 1 mm.
    return ok && *ok ? Tcandidate{best, true} : Tcandidate{};
}

template <class Table>
InverseResult Inverse(const Table& table, double x, double y) {
    const int n = table.Count();
    if (n == 0) throw EmptyTableError();
    Tinput first = table.Row(1);
    double best = first.startStation;
    // The first row's start is the fallback. A row's candidate replaces it only if strictly
    // nearer, so on ties the earlier row is kept.
    double min = Distance(first.startX, first.startY, x, y);
    for (int r = 1; r <= n; ++r) {
        Tinput e = table.Row(r);
        Tcandidate c;
        // Equal radii mean a straight (0) or an arc; different radii mean a transition.
        if (e.startRadius == e.endRadius) c = e.startRadius == 0 ? Straight(table, e, x, y) : Arc(table, e, x, y);
        else c = Transition(table, e, x, y);
        if (!c.found) continue;
        std::optional<StationPoint> p = table.At(c.station);
        double d = p ? Distance(p->x, p->y, x, y) : INFINITY;
        if (d < min) min = d, best = c.station;
    }
    InverseResult result;
    double d;
    bool left;
    StationPoint at;
    std::optional<bool> ok = OnNormal(table, best, x, y, &d, &left, &at);
    if (!ok || !*ok) return result;
    result.found = true;
    result.station = best;
    result.side = left ? Side::Left : Side::Right;
    result.offset = d;
    result.centreX = at.x;
    result.centreY = at.y;
    // The elevation comes from the profile at the chosen station; the centre point and side come
    // from the same OnNormal call that accepted it.
    result.elevation = ElevationAtStation(Profile(), best, nullptr);
    return result;
}

}  // namespace plain

const plain::ParsedTable& PlainTable() {
    static const plain::ParsedTable table(Road());
    return table;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The agreement check and the mean times over the same points.
bool CheckAgreement() {
    using Clock = std::chrono::steady_clock;
    const std::vector<TestPoint>& points = Points();
    // Only the first 24 points go through the plain search; the other results are compared between
    // the two core searches.
    const int plainPoints = 24;  // the plain search takes a good part of a second per point
    double plainTime = 0, fastTime = 0, allRowsTime = 0;
    double worstStation = 0, worstOffset = 0, worstVsMade = 0;
    int failures = 0;
    auto agree = [&](const InverseResult& a, const InverseResult& b, const char* what, size_t i) {
        // found must match. Side, station (within 1 mm) and offset (within 1 mm) are compared only
        // when both searches found the point.
        bool same = a.found == b.found && (!a.found || (a.side == b.side && std::fabs(a.station - b.station) <= 0.001 &&
                                                        std::fabs(a.offset - b.offset) <= 0.001));
        if (!same) {
            ++failures;
            std::printf("MISMATCH (%s) at point %zu: found %d/%d side %d/%d station %.6f/%.6f offset %.6f/%.6f\n", what,
                        i, a.found, b.found, static_cast<int>(a.side), static_cast<int>(b.side), a.station, b.station,
                        a.offset, b.offset);
        }
        if (a.found && b.found) {
            worstStation = std::max(worstStation, std::fabs(a.station - b.station));
            worstOffset = std::max(worstOffset, std::fabs(a.offset - b.offset));
        }
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const TestPoint& t = points[i];
        auto t0 = Clock::now();
        InverseResult fast = InverseStation(Road(), Profile(), t.x, t.y, nullptr);
        auto t1 = Clock::now();
        InverseResult all = detail::InverseStationAllRows(Road(), Profile(), t.x, t.y, nullptr);
        auto t2 = Clock::now();
        fastTime += Seconds(t1 - t0);
        allRowsTime += Seconds(t2 - t1);
        agree(fast, all, "core all rows", i);
        if (!fast.found) {
            ++failures;
            std::printf("NOT FOUND at point %zu (station %.3f, offset %.3f)\n", i, t.station, t.offset);
        } else {
            worstVsMade = std::max(worstVsMade, std::fabs(fast.station - t.station));
            // The offset is compared with |t.offset| because the result's offset is a distance
            // with the side kept separately. This deviation is only reported; it never counts as a
            // failure.
            worstVsMade = std::max(worstVsMade, std::fabs(fast.offset - std::fabs(t.offset)));
            // Points within 1 mm of the centre line have no meaningful side, so the side check
            // skips them.
            if ((t.offset < 0) != (fast.side == Side::Left) && std::fabs(t.offset) > 0.001) {
                ++failures;
                std::printf("SIDE at point %zu\n", i);
            }
        }
        if (static_cast<int>(i) < plainPoints) {
            auto t3 = Clock::now();
            InverseResult p = plain::Inverse(PlainTable(), t.x, t.y);
            plainTime += Seconds(Clock::now() - t3);
            agree(fast, p, "plain", i);
        }
    }
    // The fast mean over the same points as the plain one.
    double fastOnPlainPoints = 0;
    // The fast search is timed again on exactly the plain points, so the ratio below compares like
    // with like.
    for (int i = 0; i < plainPoints; ++i) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(InverseStation(Road(), Profile(), points[static_cast<size_t>(i)].x,
                                                points[static_cast<size_t>(i)].y, nullptr));
        fastOnPlainPoints += Seconds(Clock::now() - t0);
    }
    std::printf("Inverse station on %d rows (%.0f m), %zu points within 20 m of the centre line\n",
                CountElementRows(Road()), PlainTable().Row(PlainTable().Count()).endStation, points.size());
    std::printf(
        "  agreement: %s; largest difference station %.3g m, offset %.3g m; largest deviation from the "
        "point as made %.3g m\n",
        failures ? "FAILED" : "same found and side everywhere", worstStation, worstOffset, worstVsMade);
    std::printf("  mean time, fast:           %9.3f ms (%zu points)\n", 1e3 * fastTime / points.size(), points.size());
    std::printf("  mean time, core all rows:  %9.3f ms (%zu points)\n", 1e3 * allRowsTime / points.size(),
                points.size());
    std::printf("  mean time, plain:          %9.3f ms (%d points); fast on those points %.3f ms\n",
                1e3 * plainTime / plainPoints, plainPoints, 1e3 * fastOnPlainPoints / plainPoints);
    // A ratio of summed times over the same 24 points, equal to the ratio of their means.
    std::printf("  ratio plain / fast: %.0fx (goal 50x)\n", plainTime / fastOnPlainPoints);
    return failures == 0;
}

void InverseFast(benchmark::State& state) {
    const std::vector<TestPoint>& points = Points();
    size_t i = 0;
    for (auto _ : state) {
        // Each iteration takes the next of the 64 points, wrapping round, so the time is averaged
        // over all of them.
        const TestPoint& t = points[i++ % points.size()];
        benchmark::DoNotOptimize(InverseStation(Road(), Profile(), t.x, t.y, nullptr));
    }
}
BENCHMARK(InverseFast)->Unit(benchmark::kMicrosecond);

void InverseCoreAllRows(benchmark::State& state) {
    const std::vector<TestPoint>& points = Points();
    size_t i = 0;
    for (auto _ : state) {
        const TestPoint& t = points[i++ % points.size()];
        benchmark::DoNotOptimize(detail::InverseStationAllRows(Road(), Profile(), t.x, t.y, nullptr));
    }
}
BENCHMARK(InverseCoreAllRows)->Unit(benchmark::kMillisecond);

void InversePlain(benchmark::State& state) {
    const std::vector<TestPoint>& points = Points();
    size_t i = 0;
    for (auto _ : state) {
        const TestPoint& t = points[i++ % points.size()];
        benchmark::DoNotOptimize(plain::Inverse(PlainTable(), t.x, t.y));
    }
}
BENCHMARK(InversePlain)->Unit(benchmark::kMillisecond);

void InversePlainReparsing(benchmark::State& state) {
    plain::GridTable table(Road());
    // Only the first point is used, in one iteration, because every lookup re-reads the whole
    // table.
    const TestPoint& t = Points().front();
    for (auto _ : state) benchmark::DoNotOptimize(plain::Inverse(table, t.x, t.y));
}
BENCHMARK(InversePlainReparsing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Any disagreement ends the program with status 1 before a single benchmark runs.
    if (!CheckAgreement()) return 1;
    benchmark::Initialize(&argc, argv);
    // Arguments Google Benchmark does not know also end the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
