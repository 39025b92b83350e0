// The drawing window's picture: what is smaller than a pixel and a half is
// one dot at the pixel its first point rounds to, in its colour, wherever
// the drawing lies; and a pan, which paints only the strips it uncovers,
// leaves the picture a fresh painting of the new view would give.
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_scene.h"

namespace setout::ui {
namespace {

using drawing::Drawing;
using drawing::Entity;
using drawing::EntityKind;
using drawing::Point2;

Entity Line(double x0, double y0, double x1, double y1) {
    Entity e;
    e.p0 = {x0, y0, 0};
    e.p1 = {x1, y1, 0};
    return e;
}

QPoint PixelOf(const DrawingCanvas& canvas, const Point2& w) {
    const QPointF at = canvas.toScreen(w);
    return {static_cast<int>(std::floor(at.x() + 0.5)), static_cast<int>(std::floor(at.y() + 0.5))};
}

// Tiny shapes of three layers (the second hidden), on a drawing 1000 units
// wide in a 400-pixel picture; then a line of no length far out at a deep
// zoom, where the packed positions of the whole view would be pixels off.
TEST(DrawingCanvasPaint, SmallPrimitivesAreDotsInTheirColour) {
    const double x0 = 400000.123456, y0 = 3000000.654321;
    Drawing d;
    const int red = d.layerIndex("红"), hidden = d.layerIndex("关"), green = d.layerIndex("绿");
    d.layers[red].color = 1;
    d.layers[hidden].color = 5;
    d.layers[green].color = 3;
    d.entities.push_back(Line(x0, y0, x0 + 1000, y0 + 600));
    Entity circle;
    circle.kind = EntityKind::Circle;
    circle.layer = red;
    circle.p0 = {x0 + 300, y0 + 200, 0};
    circle.size = 0.5;
    d.entities.push_back(circle);
    Entity tiny = Line(x0 + 500, y0 + 100, x0 + 500.7, y0 + 100.4);
    tiny.layer = hidden;
    d.entities.push_back(tiny);
    Entity point;
    point.kind = EntityKind::Point;
    point.layer = green;
    point.p0 = {x0 + 700, y0 + 400, 0};
    d.entities.push_back(point);
    const Point2 far{x0 + 777.777777, y0 + 333.333333};
    Entity dot = Line(far.x, far.y, far.x, far.y);
    dot.layer = red;
    d.entities.push_back(dot);

    DrawingCanvas canvas;
    canvas.resize(400, 300);
    canvas.setScene(std::make_shared<DrawingScene>(drawing::Flatten(d)), true);
    std::vector<bool> shown(d.layers.size(), true);
    shown[hidden] = false;
    canvas.setLayerVisible(shown);
    const QRgb ground = canvas.renderScene().pixel(0, 0) & 0xFFFFFF;

    struct Case {
        Point2 at;
        double scale;  // 0: the whole drawing
        QRgb colour;
    };
    const Case cases[] = {
        {{x0 + 300.5, y0 + 200}, 0, 0xFF0000},  // the circle's first point
        {{x0 + 500, y0 + 100}, 0, ground},      // hidden
        {{x0 + 700, y0 + 400}, 0, 0x00FF00},    // a POINT
        {far, 0, 0xFF0000},
        {far, 1e4, 0xFF0000},
        {far, 1e7, 0xFF0000},  // the packed position hundreds of pixels off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x - x0 << " at " << c.scale);
        if (c.scale > 0) canvas.setView({far.x + 3.3 / c.scale, far.y - 7.1 / c.scale}, c.scale);
        else canvas.zoomExtents();
        const QImage picture = canvas.renderScene();
        const QPoint pixel = PixelOf(canvas, c.at);
        ASSERT_TRUE(picture.rect().contains(pixel));
        EXPECT_EQ(picture.pixel(pixel) & 0xFFFFFF, c.colour);
        if (c.scale > 0) {  // the one dot in view, and only there
            QImage alone(picture.size(), picture.format());
            alone.fill(ground | 0xFF000000);
            alone.setPixel(pixel, picture.pixel(pixel));
            EXPECT_EQ(picture, alone);
        }
    }
}

// The pixels of `a` whose colour `b` has neither there nor next to it. A
// line cut at the edge of a strip may step a pixel aside from the same line
// painted whole, no more.
int Unmatched(const QImage& a, const QImage& b) {
    int unmatched = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
            unmatched += found ? 0 : 1;
        }
    }
    return unmatched;
}

// Lines, curves, a fill with a hole, a ray, texts and dots; panned by
// steps across, beyond the picture and back. The texts lie clear of the
// lines, whose pixels blended into the texts' edges would be new colours.
TEST(DrawingCanvasPaint, PanPaintsWhatAFreshPictureShows) {
    Drawing d;
    d.entities.push_back(Line(-100, -80, 120, 20));
    d.entities.push_back(Line(-90, 25, 90, -60));
    Entity circle;
    circle.kind = EntityKind::Circle;
    circle.p0 = {10, -10, 0};
    circle.size = 30;
    circle.color = 4;
    d.entities.push_back(circle);
    Entity hatch;
    hatch.kind = EntityKind::Hatch;
    hatch.color = 1;
    auto detail = std::make_shared<drawing::EntityDetail>();
    detail->solidFill = true;
    detail->paths = {{{{-60, -40, 0}}, {{-20, -40, 0}}, {{-20, 0, 0}}, {{-60, 0, 0}}},
                     {{{-50, -30, 0}}, {{-30, -30, 0}}, {{-30, -10, 0}}, {{-50, -10, 0}}}};
    hatch.detail = detail;
    d.entities.push_back(hatch);
    Entity ray;
    ray.kind = EntityKind::Ray;
    ray.p0 = {-200, -40, 0};
    ray.p1 = {4, 1, 0};
    ray.color = 5;
    d.entities.push_back(ray);
    for (const char* text : {"K12+345.678", "道路中线"}) {
        Entity e;
        e.kind = EntityKind::Text;
        e.p0 = {text[0] == 'K' ? -70.0 : 10.0, 35, 0};
        e.size = 8;
        e.rotation = text[0] == 'K' ? 0 : 10;  // degrees
        e.text = text;
        e.color = 2;
        d.entities.push_back(e);
    }
    for (int i = 0; i < 40; ++i) {
        Entity tiny = Line(-95 + i * 4.7, -70 + i * 3.1, -95 + i * 4.7 + 0.1, -70 + i * 3.1);
        tiny.color = 6;
        d.entities.push_back(tiny);
    }

    DrawingCanvas canvas;
    canvas.resize(300, 200);
    canvas.setScene(std::make_shared<DrawingScene>(drawing::Flatten(d)), false);
    canvas.setView({0, 0}, 2);
    canvas.picture();
    const QPoint steps[] = {{37, 0}, {0, -23}, {-15, 11}, {90, 64}, {-290, 0}, {400, 0}, {0, 250}, {5, -5}};
    for (const QPoint& step : steps) {
        SCOPED_TRACE(testing::Message() << step.x() << "," << step.y());
        canvas.panBy(step);
        const QImage panned = canvas.picture(), fresh = canvas.renderScene();
        EXPECT_EQ(Unmatched(panned, fresh), 0);
        EXPECT_EQ(Unmatched(fresh, panned), 0);
    }
}

}  // namespace
}  // namespace setout::ui
