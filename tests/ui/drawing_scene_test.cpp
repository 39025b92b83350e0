// The drawing window's spatial index and object snap: the right kind of
// snap for where the cursor is, hidden layers left out, points found on
// the true curves, and the index finding exactly what a search of every
// primitive finds; rays and xlines through every view, and fills painted.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include <QImage>

#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_scene.h"

namespace setout::ui {
namespace {

using drawing::Drawing;
using drawing::Entity;
using drawing::EntityKind;
using drawing::Point2;

Entity Line(double x0, double y0, double x1, double y1, int layer = 0) {
    Entity e;
    e.p0 = {x0, y0, 0};
    e.p1 = {x1, y1, 0};
    e.layer = layer;
    return e;
}

TEST(DrawingScene, SnapKindByCursor) {
    Drawing d;
    d.entities.push_back(Line(0, 0, 100, 0));
    Entity circle;
    circle.kind = EntityKind::Circle;
    circle.p0 = {50, 50, 0};
    circle.size = 10;
    d.entities.push_back(circle);
    Entity point;
    point.kind = EntityKind::Point;
    point.p0 = {200, 200, 0};
    d.entities.push_back(point);
    const DrawingScene scene(drawing::Flatten(d));

    struct Case {
        Point2 cursor;
        std::optional<Snap::Kind> kind;
        Point2 snapped;
    };
    const Case cases[] = {
        {{99, 1}, Snap::Kind::End, {100, 0}},       {{51, -1}, Snap::Kind::Mid, {50, 0}},
        {{30, 2}, Snap::Kind::Nearest, {30, 0}},    {{52, 48}, Snap::Kind::Centre, {50, 50}},
        {{201, 199}, Snap::Kind::Node, {200, 200}}, {{150, 100}, std::nullopt, {}},
    };
    const std::vector<bool> allShown{true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor.x);
        const std::optional<Snap> s = scene.snapNear(c.cursor, 3, allShown);
        ASSERT_EQ(s.has_value(), c.kind.has_value());
        if (!s) continue;
        EXPECT_EQ(s->kind, *c.kind);
        EXPECT_NEAR(s->p.x, c.snapped.x, 1e-9);
        EXPECT_NEAR(s->p.y, c.snapped.y, 1e-9);
    }
    EXPECT_FALSE(scene.snapNear({99, 1}, 3, {false}));  // layer "0" switched off
}

Entity Arc(double cx, double cy, double r, double from, double to) {
    Entity e;
    e.kind = from == to ? EntityKind::Circle : EntityKind::Arc;
    e.p0 = {cx, cy, 0};
    e.size = r;
    e.start = from;
    e.end = to;
    return e;
}

// How far p lies off the circle of centre c and radius r.
double OffCircle(Point2 p, Point2 c, double r) { return std::abs(std::hypot(p.x - c.x, p.y - c.y) - r); }

struct SnapCase {
    const char* what;
    Point2 cursor;
    std::optional<Point2> from;
    std::optional<Snap::Kind> kind;
    Point2 snapped;
};

void ExpectSnaps(const DrawingScene& scene, const SnapCase& c, SnapKinds kinds = kAllSnapKinds) {
    SCOPED_TRACE(c.what);
    const std::optional<Snap> s = scene.snapNear(c.cursor, 1, {true}, SnapQuery{kinds, c.from});
    ASSERT_EQ(s.has_value(), c.kind.has_value());
    if (!s) return;
    EXPECT_EQ(s->kind, *c.kind);
    EXPECT_NEAR(s->p.x, c.snapped.x, 1e-9);
    EXPECT_NEAR(s->p.y, c.snapped.y, 1e-9);
}

TEST(DrawingScene, IntersectionWhereCurvesCrossOrComeWithinTheAperture) {
    Drawing d;
    d.entities.push_back(Line(0, 0, 20, 10));
    d.entities.push_back(Line(0, 10, 10, 0));
    d.entities.push_back(Line(85, 3, 115, 3));
    d.entities.push_back(Arc(100, 0, 10, 0, 0));
    d.entities.push_back(Line(185, -3, 215, -3));
    d.entities.push_back(Arc(200, 0, 10, 0, 90));  // above the line: no crossing
    d.entities.push_back(Line(300, 0, 310, 0));
    d.entities.push_back(Line(310.5, -5, 310.5, 5));  // half a unit short of the line's end
    d.entities.push_back(Line(400, 0, 410, 0));
    d.entities.push_back(Line(412, -5, 412, 15));  // two units short: beyond the aperture
    d.entities.push_back(Arc(500, 0, 10, 0, 0));
    d.entities.push_back(Arc(515, 0, 10, 90, 270));
    Entity ellipse;  // x^2 / 400 + y^2 / 100 = 1 about (600, 0)
    ellipse.kind = EntityKind::Ellipse;
    ellipse.p0 = {600, 0, 0};
    ellipse.p1 = {20, 0, 0};
    ellipse.size = 0.5;
    ellipse.end = 2 * std::numbers::pi;
    d.entities.push_back(ellipse);
    d.entities.push_back(Arc(620, 0, 5, 0, 0));
    d.entities.push_back(Line(590, -3, 630, -3));
    // Two lines that, run on, cross nearer the cursor than a node is, though
    // they themselves lie further off than it.
    d.entities.push_back(Line(700.95, 0.15, 705, 0.15));
    d.entities.push_back(Line(700.15, 0.95, 700.15, 705));
    Entity node;
    node.kind = EntityKind::Point;
    node.p0 = {700.5, 0, 0};
    d.entities.push_back(node);
    const DrawingScene scene(drawing::Flatten(d));

    const double dx = std::sqrt(100.0 - 9), dy = std::sqrt(100 - 7.5 * 7.5);
    // The ellipse meets the circle where 0.75 X^2 - 40 X + 475 = 0, X = x - 600.
    const double ex = (40 - std::sqrt(40.0 * 40 - 3 * 475)) / 1.5, ey = std::sqrt(100 - ex * ex / 4);
    const SnapCase cases[] = {
        {"crossing lines", {6.5, 3.5}, {}, Snap::Kind::Intersection, {20.0 / 3, 10.0 / 3}},
        {"line and circle", {109.3, 3.4}, {}, Snap::Kind::Intersection, {100 + dx, 3}},
        {"line under an arc", {209.5, -2.8}, {}, Snap::Kind::Nearest, {209.5, -3}},
        {"line short of a line", {310.6, 0.1}, {}, Snap::Kind::Intersection, {310.5, 0}},
        {"line far short of a line", {411.7, 0.1}, {}, Snap::Kind::Nearest, {412, 0.1}},
        {"circle and arc", {507.7, 6.4}, {}, Snap::Kind::Intersection, {507.5, dy}},
        {"line and ellipse", {619.2, -2.8}, {}, Snap::Kind::Intersection, {600 + 20 * std::sqrt(1 - 0.09), -3}},
        {"ellipse and circle", {600 + ex + 0.2, ey - 0.3}, {}, Snap::Kind::Intersection, {600 + ex, ey}},
        {"lines run on, nearer than a node", {700, 0}, {}, Snap::Kind::Intersection, {700.15, 0.15}},
        {"the node without them", {700.5, -0.3}, {}, Snap::Kind::Node, {700.5, 0}},
    };
    for (const SnapCase& c : cases) ExpectSnaps(scene, c);
    // The point is on the true circle, not on the chords that draw it.
    const std::optional<Snap> onCircle = scene.snapNear({109.3, 3.4}, 1, {true});
    ASSERT_TRUE(onCircle);
    EXPECT_LT(OffCircle(onCircle->p, {100, 0}, 10), 1e-9);
    // Switched off in the menu, a crossing is only a point on a line.
    ExpectSnaps(scene, {"crossing off", {6.5, 3.5}, {}, Snap::Kind::Nearest, {6.5, 3.5}},
                kAllSnapKinds & ~SnapBit(Snap::Kind::Intersection));
}

TEST(DrawingScene, PerpendicularAndTangentFromThePointPickedBefore) {
    Drawing d;
    d.entities.push_back(Line(0, 10, 20, 10));
    d.entities.push_back(Arc(100, 0, 10, 0, 180));
    const DrawingScene scene(drawing::Flatten(d));

    const double h = 10 / std::sqrt(2.0), t = 10.0 / 3, w = std::sqrt(100 - t * t);
    const SnapCase cases[] = {
        {"foot on a line", {5.3, 10.2}, Point2{5, 0}, Snap::Kind::Perpendicular, {5, 10}},
        {"no point before", {5.3, 10.2}, {}, Snap::Kind::Nearest, {5.3, 10}},
        {"foot beyond the line's end", {19, 10.1}, Point2{30, 0}, Snap::Kind::Nearest, {19, 10}},
        {"foot on an arc", {107.3, 7}, Point2{120, 20}, Snap::Kind::Perpendicular, {100 + h, h}},
        {"tangent to an arc", {100 - w + 0.2, t + 0.3}, Point2{100, 30}, Snap::Kind::Tangent, {100 - w, t}},
    };
    for (const SnapCase& c : cases) ExpectSnaps(scene, c);
}

TEST(DrawingScene, QuadrantPointsWithinTheSweep) {
    struct Case {
        const char* what;
        Entity curve;
        std::vector<Point2> quadrants;
    };
    Entity ellipse;
    ellipse.kind = EntityKind::Ellipse;
    ellipse.p1 = {0, 20, 0};  // major axis upright
    ellipse.size = 0.5;
    ellipse.end = 2 * std::numbers::pi;
    const Case cases[] = {
        {"circle", Arc(0, 0, 10, 0, 0), {{10, 0}, {0, 10}, {-10, 0}, {0, -10}}},
        {"arc from 45 to 180 degrees", Arc(0, 0, 10, 45, 180), {{0, 10}, {-10, 0}}},
        {"arc over 0 degrees", Arc(0, 0, 10, 300, 30), {{10, 0}}},
        {"arc between quadrants", Arc(0, 0, 10, 100, 170), {}},
        {"ellipse: its axes' ends", ellipse, {{0, 20}, {-10, 0}, {0, -20}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        d.entities.push_back(c.curve);
        std::vector<Point2> found;
        for (const drawing::SnapPoint& s : drawing::Flatten(d).snaps)
            if (s.kind == drawing::SnapPoint::Kind::Quadrant) found.push_back(s.p);
        ASSERT_EQ(found.size(), c.quadrants.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].x, c.quadrants[i].x, 1e-9);
            EXPECT_NEAR(found[i].y, c.quadrants[i].y, 1e-9);
        }
    }
}

TEST(DrawingScene, IndexFindsWhatAFullSearchFinds) {
    Drawing d;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 1000), length(0, 20);
    for (int i = 0; i < 5000; ++i) {
        const double x = at(random), y = at(random);
        d.entities.push_back(Line(x, y, x + length(random), y - length(random)));
    }
    d.entities.push_back(Line(-5000, -5000, 5000, 5000));  // spans the whole grid
    DrawingScene scene(drawing::Flatten(d));

    // Appended in batches: some searched one by one, then indexed again.
    for (int batch = 0; batch <= 6; ++batch) {
        SCOPED_TRACE(batch);
        for (const WorldBox& box : {WorldBox{100, 100, 140, 130}, WorldBox{0, 0, 1000, 1000},
                                    WorldBox{990, -50, 2000, 5}, WorldBox{-1e4, -1e4, 1e4, 1e4}}) {
            std::vector<uint32_t> expected;
            for (uint32_t i = 0; i < scene.boxes().size(); ++i)
                if (scene.boxes()[i].intersects(box)) expected.push_back(i);
            EXPECT_EQ(scene.primitivesIn(box), expected);
        }
        Drawing more;
        for (int i = 0; i < 1000; ++i) {
            const double x = at(random), y = at(random);
            more.entities.push_back(Line(x, y, x + length(random), y + length(random)));
        }
        scene.append(drawing::Flatten(more));
    }
    EXPECT_EQ(scene.boxes().size(), 5001u + 7000u);
}

Entity Unbounded(EntityKind kind, double x, double y, double dx, double dy) {
    Entity e;
    e.kind = kind;
    e.p0 = {x, y, 0};
    e.p1 = {dx, dy, 0};
    return e;
}

// A ray from its base on, an xline both ways: each is clipped to the view,
// found in every part of the world, left out of the extents, and snapped
// to at its base alone.
TEST(DrawingScene, RaysAndXlinesReachEveryView) {
    Drawing d;
    d.entities.push_back(Line(0, 0, 10, 10));
    d.entities.push_back(Unbounded(EntityKind::Ray, 100, 0, 2, 0));
    d.entities.push_back(Unbounded(EntityKind::XLine, 100, 0, 1, 0));
    d.entities.push_back(Unbounded(EntityKind::Ray, 0, 0, 3, 4));
    DrawingScene scene(drawing::Flatten(d));
    EXPECT_EQ(scene.flat().extents.min, (Point2{0, 0}));
    EXPECT_EQ(scene.flat().extents.max, (Point2{10, 10}));

    using Segment = std::pair<Point2, Point2>;
    struct Case {
        size_t primitive;
        WorldBox view;
        std::optional<Segment> shown;
    };
    const Case cases[] = {
        {1, {0, -5, 200, 5}, Segment{{100, 0}, {200, 0}}},  {1, {0, -5, 50, 5}, std::nullopt},  // behind its base
        {2, {0, -5, 50, 5}, Segment{{0, 0}, {50, 0}}},      {2, {0, 10, 50, 20}, std::nullopt},
        {3, {-10, -10, 30, 20}, Segment{{0, 0}, {15, 20}}}, {3, {-10, -10, -5, 20}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.primitive << " in " << c.view.x0 << "," << c.view.y0);
        const auto got = ClipUnbounded(scene.flat().primitives[c.primitive], c.view);
        ASSERT_EQ(got.has_value(), c.shown.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->first.x, c.shown->first.x, 1e-9);
        EXPECT_NEAR(got->first.y, c.shown->first.y, 1e-9);
        EXPECT_NEAR(got->second.x, c.shown->second.x, 1e-9);
        EXPECT_NEAR(got->second.y, c.shown->second.y, 1e-9);
    }

    // Far from all bounded things, before and after an append.
    const WorldBox far{1e6, 1e6, 1e6 + 1, 1e6 + 1};
    EXPECT_EQ(scene.primitivesIn(far), (std::vector<uint32_t>{1, 2, 3}));
    Drawing more;
    more.entities.push_back(Unbounded(EntityKind::XLine, 0, 0, 0, 1));
    scene.append(drawing::Flatten(more));
    EXPECT_EQ(scene.primitivesIn(far), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(scene.flat().extents.max, (Point2{10, 10}));

    const std::vector<bool> allShown{true};
    const std::optional<Snap> atBase = scene.snapNear({101, 1}, 3, allShown);
    ASSERT_TRUE(atBase);
    EXPECT_EQ(atBase->p, (Point2{100, 0}));
    EXPECT_FALSE(scene.snapNear({500, 1}, 3, allShown));
}

// Painted: a solid hatch of a square with a square hole (the hole left
// open), a SOLID filled, a 3DFACE an outline only, and a ray whose base is
// off the view drawn across it.
TEST(DrawingCanvasPaint, FillsAndRays) {
    Drawing d;
    Entity hatch;
    hatch.kind = EntityKind::Hatch;
    hatch.color = 1;  // red
    auto detail = std::make_shared<drawing::EntityDetail>();
    detail->solidFill = true;
    auto square = [](double x0, double y0, double side) {
        return std::vector<drawing::Vertex>{
            {{x0, y0, 0}}, {{x0 + side, y0, 0}}, {{x0 + side, y0 + side, 0}}, {{x0, y0 + side, 0}}};
    };
    detail->paths = {square(0, 0, 100), square(40, 40, 20)};
    hatch.detail = detail;
    d.entities.push_back(hatch);
    for (EntityKind kind : {EntityKind::Solid, EntityKind::Face3d}) {
        Entity corners;
        corners.kind = kind;
        corners.color = 3;  // green
        const double x = kind == EntityKind::Solid ? 120 : 160;
        // SOLID goes round as 1, 2, 4, 3; 3DFACE in order.
        const double ys[2][4] = {{0, 0, 30, 30}, {0, 0, 30, 30}};
        const double xs[2][4] = {{x, x + 30, x, x + 30}, {x, x + 30, x + 30, x}};
        const int k = kind == EntityKind::Solid ? 0 : 1;
        for (int i = 0; i < 4; ++i) corners.vertices.push_back({{xs[k][i], ys[k][i], 0}});
        d.entities.push_back(corners);
    }
    Entity ray = Unbounded(EntityKind::Ray, -1e5, 80, 1, 0);
    ray.color = 5;  // blue
    d.entities.push_back(ray);

    DrawingCanvas canvas;
    canvas.resize(400, 300);
    canvas.setScene(std::make_shared<DrawingScene>(drawing::Flatten(d)), false);
    canvas.setView({100, 50}, 2);
    const QImage picture = canvas.renderScene();
    auto at = [&](double x, double y) {
        return picture.pixelColor(canvas.toScreen({x, y}).toPoint()).rgb() & 0xFFFFFF;
    };
    const QRgb ground = at(110, 110);
    struct Case {
        double x, y;
        QRgb colour;
    };
    const Case cases[] = {
        {20, 20, 0xFF0000},  {80, 70, 0xFF0000},  {50, 50, ground},  // the hole
        {135, 10, 0x00FF00}, {175, 10, ground},                      // SOLID, 3DFACE
        {110, 80, 0x0000FF}, {195, 80, 0x0000FF},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_NE(ground, 0xFF0000u);
}

}  // namespace
}  // namespace setout::ui
