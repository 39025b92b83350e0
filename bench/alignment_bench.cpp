// Point at a station on each kind of element of the sample alignment, beside
// the plain sin/cos reference. Before timing, every row's end point is
// checked against the reference: same halvings, coordinates within 1e-9 m.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/alignment/alignment.h"
#include "core/formats/samples.h"
#include "support/plain_integration.h"

using namespace setout;

namespace {

// Rows of the sample: 1 straight, 2 clothoid, 3 arc, 5 partial left clothoid.
const int kRows[] = {1, 2, 3, 5};

Tinput Row(int row) { return ReadElementRow(SampleAlignment(), row); }

double Mid(const Tinput& t) { return t.endStation; }

void CheckAgainstReference() {
    for (int row : kRows) {
        Tinput t = Row(row);
        const auto [r1, r2] = ElementRadii(t);
        double L = t.endStation - t.startStation;
        ElementOffset fast = IntegrateElement(t.startAzimuth, L, L, r1, r2);
        ElementOffset plain = test::PlainIntegrate(t.startAzimuth, L, L, r1, r2);
        double dev = std::hypot(fast.dx - plain.dx, fast.dy - plain.dy);
        std::printf("row %d: halvings %d (reference %d), deviation %.3g m\n", row, fast.halvings, plain.halvings, dev);
        if (fast.halvings != plain.halvings || dev > 1e-9) {
            std::fprintf(stderr, "row %d disagrees with the reference\n", row);
            std::exit(1);
        }
    }
}

void BM_PointOnElement(benchmark::State& state) {
    Tinput t = Row(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PointOnElement(t, Mid(t)));
}

void BM_PlainPointOnElement(benchmark::State& state) {
    Tinput t = Row(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(test::PlainPointOnElement(t, Mid(t)));
}

// The whole call as a window makes it: find the row, parse it, integrate.
void BM_PointAtStation(benchmark::State& state) {
    TextGrid g = SampleAlignment();
    Tinput t = Row(static_cast<int>(state.range(0)));
    double s = (t.startStation + t.endStation) / 2;
    for (auto _ : state) benchmark::DoNotOptimize(PointAtStation(g, s));
}

void Rows(benchmark::internal::Benchmark* b) {
    for (int row : kRows) b->Arg(row);
}

BENCHMARK(BM_PointOnElement)->Apply(Rows);
BENCHMARK(BM_PlainPointOnElement)->Apply(Rows);
BENCHMARK(BM_PointAtStation)->Apply(Rows);

}  // namespace

int main(int argc, char** argv) {
    CheckAgainstReference();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
