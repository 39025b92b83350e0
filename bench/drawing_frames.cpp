// Frame time of the drawing window on a drawing of 10^5 entities (lines,
// bulged polylines, arcs, circles, Chinese texts, points, block inserts),
// painted offscreen into a 1600 x 1000 picture as the window paints its
// cache:
//   WholeDrawing  the whole drawing in view (every entity a few pixels)
//   Zoomed        a view 30 times closer (about 1/900 of the drawing)
//   PanStep       the closer view moved 40 pixels per frame, as a drag does
//   PanWhole      the whole drawing in view, moved 40 pixels per frame
//   SnapAtCursor  object snap for a cursor position at the closer view, every
//                 kind (crossings searched among the pieces near the cursor)
//   SnapFromPick  the same with a point picked before (perpendicular, tangent)
//   SnapWhole     object snap with the whole drawing in view, where the
//                 aperture covers the most entities
//   Build         flattening the drawing and indexing it (on open/refresh)
// Run: ./build/bench/drawing_frame_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>

#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_scene.h"
#include "automation/dxf/flatten.h"

using namespace setout;
using namespace setout::drawing;

namespace {

constexpr int kEntities = 100'000;

Drawing Generated() {
    Drawing d;
    const int layers[4] = {d.layerIndex("0"), d.layerIndex("道路中线"), d.layerIndex("边线"), d.layerIndex("标注")};
    d.layers[2].color = 1;
    d.layers[3].color = 3;
    Block mark{"桩号标记", {0, 0, 0}, {}};
    Entity tick;
    tick.p1 = {0, 2, 0};
    mark.entities.push_back(tick);
    d.addBlock(mark);
    for (int i = 0; i < kEntities; ++i) {
        Entity e;
        e.layer = layers[i % 4];
        const double x = 400000 + (i % 316) * 10.0, y = 3000000 + (i / 316) * 10.0;
        e.p0 = {x, y, 0};
        switch (i % 10) {
            case 0: case 1: case 2: case 3:
                e.p1 = {x + 7.5, y + 3.25, 0};
                break;
            case 4: case 5:
                e.kind = EntityKind::LwPolyline;
                e.vertices = {{{x, y, 0}, 0.25}, {{x + 5, y, 0}, 0}, {{x + 5, y + 5, 0}, 0}, {{x, y + 5, 0}, 0}};
                e.closed = true;
                break;
            case 6:
                e.kind = EntityKind::Arc;
                e.size = 3;
                e.start = 10;
                e.end = 200;
                break;
            case 7:
                e.kind = EntityKind::Circle;
                e.size = 2;
                break;
            case 8:
                e.kind = EntityKind::Text;
                e.size = 1.5;
                e.text = "K" + std::to_string(i) + "+000 道路中线";
                break;
            default:
                e.kind = EntityKind::Insert;
                e.block = 0;
                e.text = "桩号标记";
                break;
        }
        d.entities.push_back(std::move(e));
    }
    return d;
}

struct Setup {
    std::shared_ptr<const ui::DrawingScene> scene;
    std::unique_ptr<ui::DrawingCanvas> canvas;
    Point2 middle;
    double fitScale = 1;
};

Setup& Shared() {
    static Setup s = [] {
        Setup s;
        s.scene = std::make_shared<ui::DrawingScene>(Flatten(Generated()));
        s.canvas = std::make_unique<ui::DrawingCanvas>();
        s.canvas->resize(1600, 1000);
        s.canvas->setScene(s.scene, true);
        s.fitScale = s.canvas->scale();
        const Extents& e = s.scene->flat().extents;
        s.middle = {(e.min.x + e.max.x) / 2, (e.min.y + e.max.y) / 2};
        return s;
    }();
    return s;
}

void WholeDrawing(benchmark::State& state) {
    Setup& s = Shared();
    s.canvas->zoomExtents();
    for (auto _ : state) benchmark::DoNotOptimize(s.canvas->renderScene());
    state.counters["primitives"] = static_cast<double>(s.scene->flat().primitives.size());
}

void Zoomed(benchmark::State& state) {
    Setup& s = Shared();
    s.canvas->setView(s.middle, s.fitScale * 30);
    for (auto _ : state) benchmark::DoNotOptimize(s.canvas->renderScene());
}

void PanStep(benchmark::State& state) {
    Setup& s = Shared();
    const double scale = s.fitScale * 30;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;  // back and forth over the middle of the drawing
        s.canvas->setView({s.middle.x + (step - 50) * 40 / scale, s.middle.y}, scale);
        benchmark::DoNotOptimize(s.canvas->renderScene());
    }
}

void PanWhole(benchmark::State& state) {
    Setup& s = Shared();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        s.canvas->setView({s.middle.x + (step - 10) * 40 / s.fitScale, s.middle.y}, s.fitScale);
        benchmark::DoNotOptimize(s.canvas->renderScene());
    }
}

void SnapAtCursor(benchmark::State& state) {
    Setup& s = Shared();
    s.canvas->setView(s.middle, s.fitScale * 30);
    int k = 0;
    for (auto _ : state) {
        ++k;
        benchmark::DoNotOptimize(s.canvas->snapAt(QPointF(400 + k % 800, 300 + (k * 7) % 400)));
    }
}

void SnapFromPick(benchmark::State& state) {
    Setup& s = Shared();
    s.canvas->setView(s.middle, s.fitScale * 30);
    s.canvas->setSnapFrom(s.middle);
    int k = 0;
    for (auto _ : state) {
        ++k;
        benchmark::DoNotOptimize(s.canvas->snapAt(QPointF(400 + k % 800, 300 + (k * 7) % 400)));
    }
    s.canvas->setSnapFrom(std::nullopt);
}

void SnapWhole(benchmark::State& state) {
    Setup& s = Shared();
    s.canvas->setView(s.middle, s.fitScale);
    int k = 0;
    for (auto _ : state) {
        ++k;
        benchmark::DoNotOptimize(s.canvas->snapAt(QPointF(400 + k % 800, 300 + (k * 7) % 400)));
    }
}

void Build(benchmark::State& state) {
    const Drawing d = Generated();
    for (auto _ : state) benchmark::DoNotOptimize(ui::DrawingScene(Flatten(d)));
}

}  // namespace

BENCHMARK(WholeDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(Zoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(PanStep)->Unit(benchmark::kMillisecond);
BENCHMARK(PanWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapAtCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(SnapFromPick)->Unit(benchmark::kMicrosecond);
BENCHMARK(SnapWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(Build)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
