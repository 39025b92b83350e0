// The drawing window's spatial index and object snap: the right kind of
// snap for where the cursor is, hidden layers left out, and the index
// finding exactly what a search of every primitive finds.
#include <gtest/gtest.h>

#include <random>

#include "cad/drawing_scene.h"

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
        {{99, 1}, Snap::Kind::End, {100, 0}},
        {{51, -1}, Snap::Kind::Mid, {50, 0}},
        {{30, 2}, Snap::Kind::Nearest, {30, 0}},
        {{52, 48}, Snap::Kind::Centre, {50, 50}},
        {{201, 199}, Snap::Kind::Node, {200, 200}},
        {{150, 100}, std::nullopt, {}},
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
        for (const WorldBox& box :
             {WorldBox{100, 100, 140, 130}, WorldBox{0, 0, 1000, 1000}, WorldBox{990, -50, 2000, 5},
              WorldBox{-1e4, -1e4, 1e4, 1e4}}) {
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

}  // namespace
}  // namespace setout::ui
