// Reading a DXF drawing of 10^6 entities: the drawing reader against
// ezdxf.readfile (Debian's python3-ezdxf) on the same file.
//
// The drawing is made here, into the temporary folder, by our writer:
// lines, polylines with bulges, arcs, circles, Chinese texts, points and
// block inserts, R2000 with GBK texts, about 170 MB. The cases:
//   ReadDxf        the reader; counters: entities, file size, peak memory
//                  of the read (VmHWM reset just before) over the file size
//   EzdxfReadfile  ezdxf.readfile on the same file, timed inside Python,
//                  wall clock as the time, CPU time as cpu_s (one
//                  iteration; skipped without python3-ezdxf or when
//                  SETOUT_BENCH_EZDXF=0)
// Run: ./build/bench/dxf_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_writer.h"

using namespace setout::drawing;
namespace fs = std::filesystem;

namespace {

constexpr int kEntities = 1'000'000;

Drawing Generated() {
    Drawing d;
    int layers[4] = {d.layerIndex("0"), d.layerIndex("道路中线"), d.layerIndex("边线"), d.layerIndex("标注")};
    Block mark{"桩号标记", {0, 0, 0}, {}};
    Entity tick;
    tick.kind = EntityKind::Line;
    tick.p1 = {0, 2, 0};
    mark.entities.push_back(tick);
    d.addBlock(mark);
    d.entities.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) {
        Entity e;
        e.layer = layers[i % 4];
        double x = 400000 + (i % 1000) * 10.0, y = 3000000 + (i / 1000) * 10.0;
        e.p0 = {x, y, 0};
        switch (i % 20) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            e.kind = EntityKind::Line;
            e.p1 = {x + 7.5, y + 3.25, 0};
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            e.kind = EntityKind::LwPolyline;
            e.vertices = {{{x, y, 0}, 0.25}, {{x + 5, y, 0}, 0}, {{x + 5, y + 5, 0}, 0}, {{x, y + 5, 0}, 0}};
            e.closed = true;
            break;
        case 12:
        case 13:
            e.kind = EntityKind::Arc;
            e.size = 3.5;
            e.start = 15;
            e.end = 200;
            break;
        case 14:
        case 15:
            e.kind = EntityKind::Circle;
            e.size = 1.25;
            break;
        case 16:
        case 17:
            e.kind = EntityKind::Text;
            e.size = 2.5;
            e.text = "K" + std::to_string(i / 1000) + "+" + std::to_string(i % 1000) + " 道路中线";
            break;
        case 18: e.kind = EntityKind::Point; break;
        default:
            e.kind = EntityKind::Insert;
            e.text = "桩号标记";
            e.rotation = 30;
            break;
        }
        d.entities.push_back(std::move(e));
    }
    return d;
}

// The generated drawing, made on first use and removed when the program ends.
class BenchDrawing {
public:
    BenchDrawing()
        : path_((fs::temp_directory_path() / ("setout-dxf-bench-" + std::to_string(::getpid()) + ".dxf")).string()) {
        WriteDxfFile(Generated(), path_);
    }
    ~BenchDrawing() { fs::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& BenchFile() {
    static const BenchDrawing drawing;
    return drawing.path();
}

// Peak resident memory since the last reset, in bytes.
long PeakRss() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kb;
            break;
        }
    }
    return kb * 1024;
}

// Gives the memory the process freed back to the system (the written
// drawing, the last reading) and starts the peak afresh, so that the peak
// is the reading's own, not eased by free memory kept from before.
void ResetPeakRss() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void ReadDxf(benchmark::State& state) {
    const std::string& path = BenchFile();
    double size = static_cast<double>(fs::file_size(path));
    size_t entities = 0;
    long baseline = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakRss();
        baseline = PeakRss();
        state.ResumeTiming();
        Drawing d = ReadDxfFile(path);
        entities = d.entities.size();
        state.PauseTiming();
        peak = std::max(peak, PeakRss() - baseline);
        benchmark::DoNotOptimize(d);
        { Drawing gone = std::move(d); }
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["file_MB"] = size / 1e6;
    state.counters["memory_over_file"] = peak / size;
}
BENCHMARK(ReadDxf)->Unit(benchmark::kSecond)->Iterations(3);

void EzdxfReadfile(benchmark::State& state) {
    const char* wanted = std::getenv("SETOUT_BENCH_EZDXF");
    if ((wanted && std::string(wanted) == "0") || std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) {
        state.SkipWithError("python3-ezdxf not used (missing or SETOUT_BENCH_EZDXF=0)");
        for (auto _ : state) {}
        return;
    }
    const std::string& path = BenchFile();
    std::string command =
        "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
        "c = time.process_time(); doc = ezdxf.readfile(sys.argv[1]); "
        "print(time.perf_counter() - t, time.process_time() - c, len(doc.modelspace()))\" '" +
        path + "'";
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = 0, cpu = 0;
        long entities = 0;
        if (!pipe || std::fscanf(pipe, "%lf %lf %ld", &seconds, &cpu, &entities) != 3) {
            if (pipe) pclose(pipe);
            state.SkipWithError("ezdxf did not read the file");
            break;
        }
        pclose(pipe);
        state.SetIterationTime(seconds);
        state.counters["entities"] = static_cast<double>(entities);
        state.counters["cpu_s"] = cpu;
    }
}
BENCHMARK(EzdxfReadfile)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
