/*
 * Tests point picking and drawing through a RecordingCad whose drawing has a user coordinate
 * system turned 90 degrees. Picking prompts, takes the next queued answer, and translates that
 * world point into the user system. Every failure yields ok false and zeros. Drawing needs an
 * attach in draw mode, which starts the drawing, and takes points already translated to world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/cad/cad_operations.h"

using setout::CadAttach;
using setout::CadError;
using setout::CadPoint;
using setout::PickCadPoint;
using setout::RecordingCad;
using setout::drawing::EntityKind;

namespace {

// A user coordinate system turned 90 degrees and moved to (100, 200).
setout::drawing::Ucs Turned() { return {{100, 200, 0}, {0, 1, 0}, {-1, 0, 0}}; }

}  // namespace

TEST(CadPick, PickedPointInTheUserSystem) {
    RecordingCad cad;
    cad.drawing.emplace();
    cad.drawing->ucs = Turned();
    cad.picks.push_back(CadPoint{110, 230, 0});
    setout::PickedPoint p = PickCadPoint(cad, "Varnel请你拾取第1点:");
    EXPECT_TRUE(p.ok);
    // World (110, 230) lies (10, 30) from the origin (100, 200), which is 30 along the user x axis
    // (0, 1) and −10 along the user y axis (−1, 0).
    EXPECT_DOUBLE_EQ(p.x, 30);
    EXPECT_DOUBLE_EQ(p.y, -10);
    EXPECT_EQ(cad.calls,
              (std::vector<std::string>{"attach pick", "show", "activeDocument",
                                        "getPoint Varnel请你拾取第1点:", "translate 0 1", "activeDocument"}));
}

// Every failure gives ok = false and 0, 0, without a message of its own.
TEST(CadPick, FailuresGiveZero) {
    RecordingCad noDrawing;
    noDrawing.picks.push_back(CadPoint{1, 2, 0});
    setout::PickedPoint p = PickCadPoint(noDrawing, "p");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_FALSE(noDrawing.drawing) << "picking must not start a drawing";
    EXPECT_EQ(noDrawing.prompts.size(), 0u);

    RecordingCad escaped;
    escaped.drawing.emplace();
    // Each pick uses one queued answer in order: an escape first, then a point, then none left for
    // the third pick.
    escaped.picks = {std::nullopt, CadPoint{5, 6, 0}};
    EXPECT_FALSE(PickCadPoint(escaped, "a").ok);
    setout::PickedPoint next = PickCadPoint(escaped, "b");
    EXPECT_TRUE(next.ok);
    EXPECT_EQ(next.x, 5);
    EXPECT_EQ(escaped.prompts, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(PickCadPoint(escaped, "c").ok) << "no answer left";
}

TEST(CadDraw, AttachStartsADrawingAndAddsToLayerZero) {
    RecordingCad cad;
    EXPECT_THROW(cad.attach(CadAttach::PickOnly), CadError);
    cad.attach(CadAttach::Draw);
    ASSERT_TRUE(cad.drawing);
    cad.drawing->ucs = Turned();
    // A point built in the user system goes to the world before drawing.
    CadPoint a = cad.translate({30, -10, 0}, setout::kCadUser, setout::kCadWorld);
    // World = (100, 200) + 30·(0, 1) − 10·(−1, 0) = (110, 230), the reverse of the pick in the
    // first test.
    EXPECT_NEAR(a.x, 110, 1e-12);
    EXPECT_NEAR(a.y, 230, 1e-12);
    cad.addLine(a, {0, 0, 0});
    cad.addText("K0+100", a, 3);
    ASSERT_EQ(cad.activeDocument().entities.size(), 2u);
    const auto& line = cad.drawing->entities[0];
    const auto& text = cad.drawing->entities[1];
    EXPECT_EQ(line.kind, EntityKind::Line);
    EXPECT_EQ(cad.drawing->layers[line.layer].name, "0");
    EXPECT_EQ(line.p0, a);
    EXPECT_EQ(text.kind, EntityKind::Text);
    EXPECT_EQ(text.text, "K0+100");
    EXPECT_EQ(text.size, 3);
    // System code 2 throws CadError, while translating from a system to itself gives the point
    // back unchanged.
    EXPECT_THROW(cad.translate(a, 0, 2), CadError);
    EXPECT_EQ(cad.translate(a, 1, 1), a);
}
