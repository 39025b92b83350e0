// The drawing assistant's canvas on the CAD operations: points go from the
// user coordinate system to world, each entity is refreshed, and a new
// drawing is started when none is open.
#include <gtest/gtest.h>

#include "automation/cad/cad_canvas.h"

using namespace setout;

TEST(CadCanvas, DrawsInWorldCoordinatesOfTheUserSystem) {
    RecordingCad cad;
    cad.drawing.emplace();
    // User x runs along world y, user y along world −x, from (1000, 2000).
    cad.drawing->ucs = {{1000, 2000, 0}, {0, 1, 0}, {-1, 0, 0}};
    CadCanvas canvas(cad);
    canvas.Open();
    canvas.AddLine({1, 2, 0}, {3, 0, 0});
    canvas.AddText("ZH", {1, 2, 0}, 5);
    canvas.ZoomExtents();

    const auto& e = cad.drawing->entities;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].p0, (CadPoint{998, 2001, 0}));
    EXPECT_EQ(e[0].p1, (CadPoint{1000, 2003, 0}));
    EXPECT_EQ(e[1].p0, (CadPoint{998, 2001, 0}));
    EXPECT_EQ(e[1].size, 5);
    EXPECT_EQ(cad.calls, (std::vector<std::string>{"attach draw", "show", "activeDocument", "translate 1 0",
                                                   "activeDocument", "translate 1 0", "activeDocument", "addLine",
                                                   "activeDocument", "refresh", "translate 1 0", "activeDocument",
                                                   "addText ZH", "activeDocument", "refresh", "zoomExtents"}));
}

TEST(MemoryCad, StartsADrawingOnlyForDrawing) {
    MemoryCad cad;
    EXPECT_THROW(cad.attach(CadAttach::PickOnly), CadError);
    EXPECT_THROW(cad.activeDocument(), CadError);
    cad.attach(CadAttach::Draw);
    EXPECT_NO_THROW(cad.activeDocument());
    EXPECT_THROW(cad.getPoint("指定点"), CadError);
}
