// Frame time of the drawing window on drawings of 10^5 and 10^6 entities (lines,
// polylines, some bulged, arcs, circles, Chinese texts, points, block inserts),
// painted offscreen into a 1600 x 1000 picture as the window paints its
// cache:
//   WholeDrawing  the whole drawing in view (every entity a few pixels at
//                 10^5, below one at 10^6)
//   Zoomed        a view 30 times closer (about 1/900 of the drawing)
//   PanStep       the closer view dragged 40 pixels per frame
//   PanWhole      the whole drawing in view, dragged 40 pixels per frame
//   SnapAtCursor  object snap for a cursor position at the closer view, every
//                 kind (crossings searched among the pieces near the cursor)
//   SnapFromPick  the same with a point picked before (perpendicular, tangent)
//   SnapWhole     object snap with the whole drawing in view, where the
//                 aperture covers the most entities
//   Build         flattening the drawing and indexing it (on open/refresh)
// and on a design drawing of 10^4 dimensions (each its own picture block:
// extension and dimension lines, two filled arrowheads, the text) and 10^4
// solid hatches (a square with a round hole, filled by the even-odd rule):
//   DesignWhole   the whole drawing in view
//   DesignZoomed  a view 30 times closer
// Run: ./build/bench/drawing_frame_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <map>
#include <memory>

#include "automation/dxf/flatten.h"
#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_scene.h"

using namespace setout;
using namespace setout::drawing;

namespace {

// A square block of `entities` entities 10 m apart, mostly straight as a
// site plan is: curves tessellate into tens of points each, and the window
// holds at most kMaxPoints of them, which 10^6 entities of a curve-heavy mix
// would pass.
Drawing Generated(int entities) {
    Drawing d;
    const int layers[4] = {d.layerIndex("0"), d.layerIndex("道路中线"), d.layerIndex("边线"), d.layerIndex("标注")};
    d.layers[2].color = 1;
    d.layers[3].color = 3;
    Block mark{"桩号标记", {0, 0, 0}, {}};
    Entity tick;
    tick.p1 = {0, 2, 0};
    mark.entities.push_back(tick);
    d.addBlock(mark);
    const int columns = static_cast<int>(std::lround(std::sqrt(entities)));
    for (int i = 0; i < entities; ++i) {
        Entity e;
        e.layer = layers[i % 4];
        const double x = 400000 + (i % columns) * 10.0, y = 3000000 + (i / columns) * 10.0;
        const bool curved = (i / 10) % 10 == 0;  // one in ten of the slots that may be curves
        e.p0 = {x, y, 0};
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3: e.p1 = {x + 7.5, y + 3.25, 0}; break;
        case 4:
        case 5:
            e.kind = EntityKind::LwPolyline;
            e.vertices = {
                {{x, y, 0}, curved ? 0.25 : 0}, {{x + 5, y, 0}, 0}, {{x + 5, y + 5, 0}, 0}, {{x, y + 5, 0}, 0}};
            e.closed = true;
            break;
        case 6:
            if (!curved) {
                e.p1 = {x + 3, y - 6, 0};
                break;
            }
            e.kind = EntityKind::Arc;
            e.size = 3;
            e.start = 10;
            e.end = 200;
            break;
        case 7:
            e.kind = curved ? EntityKind::Circle : EntityKind::Point;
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

constexpr int kDimensions = 10'000, kHatches = 10'000;

// Dimensions along rows, the hatches beside them.
Drawing GeneratedDesign() {
    Drawing d;
    const int marks = d.layerIndex("标注"), fills = d.layerIndex("填充");
    d.layers[marks].color = 3;
    d.layers[fills].color = 5;
    for (int i = 0; i < kDimensions; ++i) {
        const double x = 400000 + (i % 100) * 30.0, y = 3000000 + (i / 100) * 20.0;
        Block picture{"*D" + std::to_string(i + 1), {0, 0, 0}, {}};
        auto line = [&](double x0, double y0, double x1, double y1) {
            Entity e;
            e.color = kColorByBlock;
            e.p0 = {x0, y0, 0};
            e.p1 = {x1, y1, 0};
            picture.entities.push_back(e);
        };
        line(x, y, x, y + 6);
        line(x + 20, y, x + 20, y + 6);
        line(x, y + 5, x + 20, y + 5);
        for (double tip : {0.0, 20.0}) {
            Entity arrow;
            arrow.kind = EntityKind::Solid;
            arrow.color = kColorByBlock;
            const double back = tip == 0 ? 2.5 : -2.5;
            for (Vec3 p : {Vec3{x + tip, y + 5, 0}, Vec3{x + tip + back, y + 5.4, 0}, Vec3{x + tip + back, y + 4.6, 0},
                           Vec3{x + tip + back, y + 4.6, 0}})
                arrow.vertices.push_back({p, 0});
            picture.entities.push_back(arrow);
        }
        Entity text;
        text.kind = EntityKind::MText;
        text.color = kColorByBlock;
        text.p0 = {x + 7, y + 7, 0};
        text.size = 2.5;
        text.text = "20.00";
        picture.entities.push_back(text);
        const int block = d.addBlock(picture);
        Entity dim;
        dim.kind = EntityKind::Dimension;
        dim.layer = marks;
        dim.block = block;
        dim.text = d.blocks[block].name;
        dim.p0 = {x + 20, y + 5, 0};
        auto detail = std::make_shared<EntityDetail>();
        detail->defPoints[0] = {x, y, 0};
        detail->defPoints[1] = {x + 20, y, 0};
        dim.detail = detail;
        d.entities.push_back(std::move(dim));
    }
    for (int i = 0; i < kHatches; ++i) {
        const double x = 403100 + (i % 100) * 30.0, y = 3000000 + (i / 100) * 20.0;
        Entity hatch;
        hatch.kind = EntityKind::Hatch;
        hatch.layer = fills;
        auto detail = std::make_shared<EntityDetail>();
        detail->solidFill = true;
        detail->paths = {{{{x, y, 0}, 0}, {{x + 15, y, 0}, 0}, {{x + 15, y + 15, 0}, 0}, {{x, y + 15, 0}, 0}},
                         {{{x + 4, y + 7.5, 0}, 1}, {{x + 11, y + 7.5, 0}, 1}}};
        hatch.detail = detail;
        d.entities.push_back(std::move(hatch));
    }
    return d;
}

struct Setup {
    std::shared_ptr<const ui::DrawingScene> scene;
    std::unique_ptr<ui::DrawingCanvas> canvas;
    Point2 middle;
    double fitScale = 1;
};

Setup MakeSetup(const Drawing& d) {
    Setup s;
    s.scene = std::make_shared<ui::DrawingScene>(Flatten(d));
    s.canvas = std::make_unique<ui::DrawingCanvas>();
    s.canvas->resize(1600, 1000);
    s.canvas->setScene(s.scene, true);
    s.fitScale = s.canvas->scale();
    const Extents& e = s.scene->flat().extents;
    s.middle = {(e.min.x + e.max.x) / 2, (e.min.y + e.max.y) / 2};
    return s;
}

Setup& Design() {
    static Setup s = MakeSetup(GeneratedDesign());
    return s;
}

// The generated drawing of state.range(0) entities, made once for each size.
Setup& Shared(const benchmark::State& state) {
    static std::map<int64_t, Setup> made;
    const int64_t entities = state.range(0);
    auto at = made.find(entities);
    if (at == made.end()) at = made.emplace(entities, MakeSetup(Generated(static_cast<int>(entities)))).first;
    return at->second;
}

void WholeDrawing(benchmark::State& state) {
    Setup& s = Shared(state);
    s.canvas->zoomExtents();
    for (auto _ : state) benchmark::DoNotOptimize(s.canvas->renderScene());
    state.counters["primitives"] = static_cast<double>(s.scene->flat().primitives.size());
    state.counters["truncated"] = s.scene->flat().truncated;
}

void Zoomed(benchmark::State& state) {
    Setup& s = Shared(state);
    s.canvas->setView(s.middle, s.fitScale * 30);
    for (auto _ : state) benchmark::DoNotOptimize(s.canvas->renderScene());
}

// Pans as a drag does, 40 pixels a frame, back and forth: the window shifts
// its picture and paints the strip uncovered.
void Pan(benchmark::State& state, double scale) {
    Setup& s = Shared(state);
    s.canvas->setView(s.middle, scale);
    s.canvas->picture();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        s.canvas->panBy(QPoint(step < 50 ? -40 : 40, 0));
        benchmark::DoNotOptimize(s.canvas->picture());
    }
}

void PanStep(benchmark::State& state) { Pan(state, Shared(state).fitScale * 30); }

void PanWhole(benchmark::State& state) { Pan(state, Shared(state).fitScale); }

void SnapAtCursor(benchmark::State& state) {
    Setup& s = Shared(state);
    s.canvas->setView(s.middle, s.fitScale * 30);
    int k = 0;
    for (auto _ : state) {
        ++k;
        benchmark::DoNotOptimize(s.canvas->snapAt(QPointF(400 + k % 800, 300 + (k * 7) % 400)));
    }
}

void SnapFromPick(benchmark::State& state) {
    Setup& s = Shared(state);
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
    Setup& s = Shared(state);
    s.canvas->setView(s.middle, s.fitScale);
    int k = 0;
    for (auto _ : state) {
        ++k;
        benchmark::DoNotOptimize(s.canvas->snapAt(QPointF(400 + k % 800, 300 + (k * 7) % 400)));
    }
}

void DesignWhole(benchmark::State& state) {
    Setup& s = Design();
    s.canvas->zoomExtents();
    for (auto _ : state) benchmark::DoNotOptimize(s.canvas->renderScene());
    state.counters["primitives"] = static_cast<double>(s.scene->flat().primitives.size());
}

void DesignZoomed(benchmark::State& state) {
    Setup& s = Design();
    s.canvas->setView(s.middle, s.fitScale * 30);
    for (auto _ : state) benchmark::DoNotOptimize(s.canvas->renderScene());
}

void Build(benchmark::State& state) {
    const Drawing d = Generated(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ui::DrawingScene(Flatten(d)));
}

}  // namespace

BENCHMARK(WholeDrawing)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(Zoomed)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(PanStep)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(PanWhole)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(SnapAtCursor)->Unit(benchmark::kMicrosecond)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(SnapFromPick)->Unit(benchmark::kMicrosecond)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(SnapWhole)->Unit(benchmark::kMicrosecond)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(Build)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(DesignWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignZoomed)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
