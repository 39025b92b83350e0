// Reading a large workbook: the active sheet of an .xlsx of 10^5 rows × 10
// columns (nine columns of coordinates and one of remarks). The goal: well
// under a second, and at least 20 times faster than openpyxl's read-only
// mode on the same file (bench/compare_sheet_read.py runs both).
//
//   ReadXlsxSheet   the whole file read into a sheet
//
// The file is SETOUT_SHEET_BENCH_FILE when set (the comparison passes the
// one it gave openpyxl), otherwise one written here by our own .xlsx writer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "numbers.h"
#include "sheet.h"
#include "workbook_files.h"

using namespace setout;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

std::string WrittenSheet() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() /
                         ("setout-sheet-bench-" + std::to_string(::getpid()) + ".xlsx"))
                            .string();
        auto book = OpenXlsxWorkbook(p);
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col < kColumns; ++col) book->WriteCell(row, col, NumberText(row * 10.125 + col * 0.001));
            book->WriteCell(row, kColumns, "K" + std::to_string(row / 1000) + "+" + std::to_string(row % 1000) + " 左");
        }
        book->Close();
        std::atexit([] { std::filesystem::remove(path); });
        return p;
    }();
    return path;
}

void BM_ReadXlsxSheet(benchmark::State& state) {
    const char* given = std::getenv("SETOUT_SHEET_BENCH_FILE");
    const std::string path = given ? given : WrittenSheet();
    size_t cells = 0;
    for (auto _ : state) {
        Sheet sheet = ReadXlsxSheet(path);
        cells = sheet.cellCount();
        benchmark::DoNotOptimize(sheet.ReadCellValue(sheet.rowCount(), 1));
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_ReadXlsxSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
