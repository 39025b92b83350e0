// Reading a large workbook: the active sheet of an .xlsx of 10^5 rows × 10
// columns (nine columns of coordinates and one of remarks). The goal: well
// under a second, and at least 20 times faster than openpyxl's read-only
// mode on the same file (bench/compare_sheet_read.py runs both).
//
//   ReadXlsxSheet   the whole file read into a sheet
//   ReadCsvSheet    the same cells from a GBK .csv written by our own writer
//
// The .xlsx is SETOUT_SHEET_BENCH_FILE when set (the comparison passes the
// one it gave openpyxl), otherwise one written here by our own writer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "automation/spreadsheet/sheet.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/alignment/numbers.h"

using namespace setout;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

// The bench's cells written once to a file of that extension, removed at
// the end.
std::string WrittenSheet(const std::string& extension) {
    static std::map<std::string, std::string> written;
    std::string& path = written[extension];
    if (path.empty()) {
        std::string p =
            (std::filesystem::temp_directory_path() / ("setout-sheet-bench-" + std::to_string(::getpid()) + extension))
                .string();
        auto book = OpenWorkbookFile(p);
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col < kColumns; ++col) book->WriteCell(row, col, NumberText(row * 10.125 + col * 0.001));
            book->WriteCell(row, kColumns, "K" + std::to_string(row / 1000) + "+" + std::to_string(row % 1000) + " 左");
        }
        book->Close();
        path = p;
        if (written.size() == 1)
            std::atexit([] {
                for (const auto& [ext, file] : written) std::filesystem::remove(file);
            });
    }
    return path;
}

void Read(benchmark::State& state, const std::string& path) {
    size_t cells = 0;
    for (auto _ : state) {
        Sheet sheet = ReadWorkbookFile(path);
        cells = sheet.cellCount();
        benchmark::DoNotOptimize(sheet.ReadCellValue(sheet.rowCount(), 1));
    }
    state.counters["cells"] = static_cast<double>(cells);
}

void BM_ReadXlsxSheet(benchmark::State& state) {
    const char* given = std::getenv("SETOUT_SHEET_BENCH_FILE");
    Read(state, given ? given : WrittenSheet(".xlsx"));
}
BENCHMARK(BM_ReadXlsxSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadCsvSheet(benchmark::State& state) { Read(state, WrittenSheet(".csv")); }
BENCHMARK(BM_ReadCsvSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
