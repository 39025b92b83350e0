// Whole-process figures: the commands as a user runs them, each its own
// process, against the plain reference (plain_forward.cpp) computing every
// metre of the same road and writing nothing.
//
// The 100 km road of generated_alignment.h is written as a table file, and
// a point file with one measured point a metre along it (within 20 m of the
// centre line). Each run is made twice and the faster kept; the figures are
// the clock, the processor time (user and system, steadier on a shared
// machine) and the peak resident memory, with the ratios to the reference.
// The report also runs on a quarter of the points, so that the memory's
// independence of the number of points shows; the cross-section's list and
// cut/fill report run beside the same runs without a section, and the batch
// and report on the road written with 50 station equations beside the same
// runs without them.
// Run: ./build/bench/whole_process_bench (SETOUT_BENCH_KEEP=1 keeps the
// road and point files for a profile)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "core/alignment/element_table.h"
#include "core/alignment/numbers.h"
#include "core/alignment/station_equations.h"
#include "core/formats/grid_file.h"
#include "core/reports/batch_rows.h"
#include "core/sections/section_tables.h"
#include "generated_alignment.h"

using namespace setout;
namespace fs = std::filesystem;

namespace {

struct Figures {
    double seconds = 1e300, cpu = 1e300, peakMB = 0;
};

Figures RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);  // else the child's stdout would print what is buffered
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    f.peakMB = static_cast<double>(usage.ru_maxrss) / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", args[0].c_str(), status);
        std::exit(1);
    }
    return f;
}

Figures BestOfTwo(const std::vector<std::string>& args) {
    Figures a = RunOnce(args), b = RunOnce(args);
    return {std::min(a.seconds, b.seconds), std::min(a.cpu, b.cpu), std::max(a.peakMB, b.peakMB)};
}

void WritePoints(const TextGrid& road, long count, const fs::path& file) {
    bench::FixedRandom rnd(7);
    const double first = ReadElementRow(road, 1).startStation;
    std::ofstream out(file);
    char line[128];
    for (long i = 0; i < count; ++i) {
        const double s = first + static_cast<double>(i) + 0.5, off = rnd.Between(-20, 20);
        StationPoint p = *PointAtStation(road, s);
        const double a = (p.azimuth + 90) * std::numbers::pi / 180;
        std::snprintf(line, sizeof line, "P%ld,%.3f,%.3f,%.3f\n", i + 1, p.x + off * std::cos(a),
                      p.y + off * std::sin(a), 100.0 + rnd.Between(-1, 1));
        out << line;
    }
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("setout-whole-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const TextGrid road = bench::GenerateAlignment();
    const std::string table = (dir / "road.txt").string();
    SaveGridFile(road, table);
    const long count =
        StationCount(ReadElementRow(road, 1).startStation, ReadElementRow(road, CountElementRows(road)).endStation, 1) -
        1;
    const std::string points = (dir / "points.txt").string(), quarter = (dir / "quarter.txt").string();
    WritePoints(road, count, points);
    WritePoints(road, count / 4, quarter);
    auto out = [&](const char* name) { return (dir / name).string(); };
    // A template of eight break points a station: two lanes on the left.
    TextGrid templ = EmptySectionTable(kTemplateHeader, 7);
    const std::vector<std::vector<std::string>> segments = {
        {"左", "行车道1", "3.75", "-2", "是", "否"}, {"左", "行车道2", "3.75", "-2", "是", "否"},
        {"左", "硬路肩", "2.5", "-2", "是", "否"},   {"左", "土路肩", "0.75", "-4", "否", "否"},
        {"右", "行车道", "7.5", "-2", "是", "是"},   {"右", "硬路肩", "2.5", "-2", "是", "否"},
        {"右", "土路肩", "0.75", "-4", "否", "否"}};
    for (size_t r = 0; r < segments.size(); ++r) templ.setRow(static_cast<int>(r) + 1, segments[r]);
    const std::string templFile = out("template.txt");
    SaveGridFile(templ, templFile);
    // Fifty station equations, one every 2 km, long (10 m) and short (15 m)
    // chains in turn, and the road written in their design stations.
    TextGrid equationTable = EmptyEquationTable(50);
    double shift = 0;
    for (int k = 1; k <= 50; ++k) {
        const double back = 2000.0 * k - 500 - shift, ahead = back + (k % 2 ? -10.0 : 15.0);
        equationTable.setRow(k, {NumberText(back), NumberText(ahead)});
        shift += back - ahead;
    }
    const std::string equationFile = out("equations.txt"), designedRoad = out("designed.txt");
    SaveGridFile(equationTable, equationFile);
    SaveGridFile(ElementTableInDesignStations(road, StationEquations(equationTable)), designedRoad);
    const std::string first = NumberText(ReadElementRow(road, 1).startStation);
    const std::string last = NumberText(ReadElementRow(road, CountElementRows(road)).endStation);
    const std::string cli = SETOUT_CLI;

    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"plain forward batch, 1 m", {PLAIN_FORWARD, table, "1"}},
        {"report -> stdout", {cli, "report", "--alignment", table, "--points", points}},
        {"report, 1/4 of the points", {cli, "report", "--alignment", table, "--points", quarter}},
        {"report --out .csv", {cli, "report", "--alignment", table, "--points", points, "--out", out("r.csv")}},
        {"report --out .xlsx", {cli, "report", "--alignment", table, "--points", points, "--out", out("r.xlsx")}},
        {"batch 1 m -> .xlsx", {cli, "batch", "--spacing", "1", "--alignment", table, "--out", out("b.xlsx")}},
        {"batch 1 m -> .csv", {cli, "batch", "--spacing", "1", "--alignment", table, "--out", out("b.csv")}},
        // As many rows as the section list: eight break points every 20 m.
        {"batch 2.5 m -> .xlsx", {cli, "batch", "--spacing", "2.5", "--alignment", table, "--out", out("b25.xlsx")}},
        {"sections 20 m -> .xlsx",
         {cli, "sections", "--start", first, "--end", last, "--spacing", "20", "--alignment", table, "--template",
          templFile, "--out", out("s20.xlsx")}},
        {"report --template -> stdout",
         {cli, "report", "--alignment", table, "--points", points, "--template", templFile}},
        {"batch 1 m -> .csv, 50 equations",
         {cli, "batch", "--spacing", "1", "--alignment", designedRoad, "--equations", equationFile, "--out",
          out("be.csv")}},
        {"report, 50 equations",
         {cli, "report", "--alignment", designedRoad, "--equations", equationFile, "--points", points}},
    };
    // Each run with a cross-section or with equations against the same run
    // without.
    const std::pair<const char*, const char*> against[] = {{"sections 20 m -> .xlsx", "batch 2.5 m -> .xlsx"},
                                                           {"report --template -> stdout", "report -> stdout"},
                                                           {"batch 1 m -> .csv, 50 equations", "batch 1 m -> .csv"},
                                                           {"report, 50 equations", "report -> stdout"}};
    std::map<std::string, Figures> figures;
    std::printf("road %d rows, %ld points (quarter %ld)\n", CountElementRows(road), count, count / 4);
    std::printf("%-32s %9s %9s %9s %9s %9s\n", "whole process", "seconds", "cpu s", "peak MB", "ratio", "cpu ratio");
    Figures plain;
    for (const Case& c : cases) {
        Figures f = BestOfTwo(c.args);
        if (&c == &cases[0]) plain = f;
        figures[c.name] = f;
        std::printf("%-32s %9.3f %9.3f %9.1f %8.0f%% %8.0f%%\n", c.name, f.seconds, f.cpu, f.peakMB,
                    100 * f.seconds / plain.seconds, 100 * f.cpu / plain.cpu);
        std::fflush(stdout);
    }
    for (const auto& [with, without] : against)
        std::printf("%s against %s: %.0f%% (cpu %.0f%%)\n", with, without,
                    100 * figures[with].seconds / figures[without].seconds,
                    100 * figures[with].cpu / figures[without].cpu);
    if (std::getenv("SETOUT_BENCH_KEEP")) {
        std::printf("files kept in %s\n", dir.c_str());
    } else {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return 0;
}
