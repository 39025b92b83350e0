// The batch list of a whole road: the 100 km alignment of
// generated_alignment.h at 1 m spacing, written to an .xlsx workbook, beside
// computing the same points with the plain sin/cos reference and writing
// nothing. The goal: peak memory under 150 MB, and the workbook run within
// 120 % of the reference on two cores (the workbook's rows are packed on a
// thread of their own while the list is computed).
//
//   PlainReferencePoints   every station's point: table parsed once, the row
//                          found, a sin/cos pair per midpoint
//   BatchToNothing         the whole batch list into a workbook that keeps
//                          nothing (computing and number texts alone)
//   BatchToXlsx            the whole batch list into an .xlsx file, closed
//   BatchFileToXlsx        what the command line's batch does: the table
//                          read from its GBK file, then the list to .xlsx
//
// Each runs once; the counters give the seconds, the process's peak resident
// memory after the case and, for the workbook cases, the ratio to the
// reference: `ratio` by the clock; `cpu_ratio` by the processor time the
// process used (user and system, both threads), which a machine shared with
// other work leaves steady where the clock does not; `busiest_ratio` by the
// processor time of the busier thread, the caller's or the rest of the
// process's: what the clock shows when two cores are free.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "automation/outputs/alignment_output.h"
#include "automation/spreadsheet/myExcel.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/reports/batch_rows.h"
#include "generated_alignment.h"
#include "support/plain_integration.h"

using namespace setout;

namespace {

const TextGrid& Road() {
    static const TextGrid grid = bench::GenerateAlignment();
    return grid;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

double g_referenceSeconds = 0;
double g_referenceCpuSeconds = 0;
// Of the latest Seconds(): the whole process's and the calling thread's.
double g_cpuSeconds = 0;
double g_callerCpuSeconds = 0;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Work>
double Seconds(Work&& work) {
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double caller0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    auto t0 = std::chrono::steady_clock::now();
    work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    g_cpuSeconds = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    g_callerCpuSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - caller0;
    return seconds;
}

void Report(benchmark::State& state, double seconds, long rows) {
    state.SetIterationTime(seconds);
    state.counters["seconds"] = seconds;
    state.counters["cpu_seconds"] = g_cpuSeconds;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = PeakMegabytes();
    if (g_referenceSeconds > 0) state.counters["ratio"] = seconds / g_referenceSeconds;
    if (g_referenceCpuSeconds > 0) {
        state.counters["cpu_ratio"] = g_cpuSeconds / g_referenceCpuSeconds;
        const double busiest = std::max(g_callerCpuSeconds, g_cpuSeconds - g_callerCpuSeconds);
        state.counters["busiest_ratio"] = busiest / g_referenceCpuSeconds;
    }
}

void BM_PlainReferencePoints(benchmark::State& state) {
    const TextGrid& road = Road();
    std::vector<Tinput> rows;
    for (int r = 1; r <= CountElementRows(road); ++r) rows.push_back(ReadElementRow(road, r));
    const long count = StationCount(rows.front().startStation, rows.back().endStation, 1);
    for (auto _ : state) {
        double sum = 0;
        double seconds = Seconds([&] {
            size_t row = 0;
            for (long i = 0; i < count; ++i) {
                const double s = rows.front().startStation + static_cast<double>(i);
                // The last row holding the station; stations only grow.
                while (row + 1 < rows.size() && rows[row + 1].startStation <= s) ++row;
                StationPoint p = test::PlainPointOnElement(rows[row], s);
                sum += p.x + p.y + p.azimuth;
            }
        });
        benchmark::DoNotOptimize(sum);
        g_referenceSeconds = seconds;
        g_referenceCpuSeconds = g_cpuSeconds;
        Report(state, seconds, count);
    }
}

// Takes every cell and keeps nothing.
class NoWorkbook : public Workbook {
public:
    void WriteCell(int row, int col, const std::string& text) override {
        CheckCell(row, col, text);
        benchmark::DoNotOptimize(TypeCell(text));
    }
    std::string Close() override { return {}; }
};

// The table as the list gets it: the road, or read from `tableFile`.
void RunBatch(benchmark::State& state, const WorkbookOpener& opener, const std::string& tableFile = {}) {
    const TextGrid profile = SampleProfile();
    BatchFields fields{"5", "5", "90", "1"};
    for (auto _ : state) {
        RunOutcome outcome;
        double seconds = Seconds([&] {
            TextGrid road = tableFile.empty() ? Road() : TextGrid(kElementColumns, 1);
            if (!tableFile.empty()) LoadGridFile(road, tableFile);
            Spreadsheet sheet(opener);
            outcome = RunBatchOutput(road, profile, fields, sheet);
            sheet.Close();
        });
        if (!outcome.completed) state.SkipWithError(outcome.message.c_str());
        Report(state, seconds, outcome.rows);
    }
}

void BM_BatchToNothing(benchmark::State& state) {
    RunBatch(state, [] { return std::make_unique<NoWorkbook>(); });
}

void BM_BatchToXlsx(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("batch-bench-" + std::to_string(::getpid()) + ".xlsx");
    RunBatch(state, [&] { return OpenXlsxWorkbook(file.string()); });
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file, ec)) / (1 << 20);
    fs::remove(file, ec);
}

void BM_BatchFileToXlsx(benchmark::State& state) {
    namespace fs = std::filesystem;
    const std::string stem = "batch-bench-" + std::to_string(::getpid());
    const fs::path table = fs::temp_directory_path() / (stem + ".txt");
    const fs::path file = fs::temp_directory_path() / (stem + ".xlsx");
    SaveGridFile(Road(), table.string());
    RunBatch(
        state, [&] { return OpenWorkbookFile(file.string()); }, table.string());
    std::error_code ec;
    fs::remove(table, ec);
    fs::remove(file, ec);
}

BENCHMARK(BM_PlainReferencePoints)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BatchToNothing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BatchToXlsx)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BatchFileToXlsx)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
