// The drawing window as the CAD program of the picks: a click near a line's
// end gives the snapped end point, Esc and a closed window give none; and
// its files: open, save (with what could not be kept), close with additions.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <set>

#include "automation/cad/cad_operations.h"
#include "automation/dxf/dxf_reader.h"
#include "ui/alignment/Unit1.h"
#include "ui/base/qt_text.h"
#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_scene.h"
#include "ui/cad/drawing_window.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class DrawingWindowTest : public AppTest {
protected:
    DrawingWindowTest() {
        window.newDrawing();
        drawing::Entity line;
        line.p0 = {0, 0, 0};
        line.p1 = {100, 50, 0};
        window.drawing().entities.push_back(line);
        window.refresh();
        window.resize(800, 600);
        window.present(app.form1());
        window.zoomExtents();
    }

    // Picks through the application's CAD operations while `user` acts in
    // the window.
    PickedPoint PickWhile(const std::function<void()>& user) {
        QTimer::singleShot(0, &window, [&] {
            prompt = window.promptLine->text();
            user();
        });
        return PickCadPoint(app.cad(), "Varnel请你拾取第1点:");
    }

    // A few pixels off the line's end (100, 50), inside the snap distance.
    QPoint NearEnd() const { return canvas.toScreen({100, 50}).toPoint() + QPoint(-4, 3); }

    DrawingWindow& window = *app.drawingWindow();
    DrawingCanvas& canvas = *window.canvas;
    QString prompt;
};

TEST_F(DrawingWindowTest, ClickNearALineEndGivesTheEnd) {
    const PickedPoint p = PickWhile([&] {
        const QPoint nearEnd = NearEnd();
        QTest::mouseMove(&canvas, nearEnd);
        EXPECT_TRUE(canvas.shownSnap());
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, nearEnd);
    });
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(prompt, "Varnel请你拾取第1点:");
    EXPECT_TRUE(window.promptLine->text().isEmpty());
}

TEST_F(DrawingWindowTest, WithoutSnapTheCursorPointCounts) {
    QTest::keyClick(&window, Qt::Key_F3);
    EXPECT_FALSE(window.snapBox->isChecked());
    const PickedPoint p = PickWhile([&] { QTest::mouseClick(&canvas, Qt::LeftButton, {}, NearEnd()); });
    EXPECT_TRUE(p.ok);
    EXPECT_NE(p.x, 100);
}

TEST_F(DrawingWindowTest, IntersectionSnapTakesTheExactCrossing) {
    drawing::Entity across;
    across.p0 = {0, 50, 0};
    across.p1 = {90, 0, 0};
    window.drawing().entities.push_back(across);
    window.refresh();
    const drawing::Point2 crossing{900.0 / 19, 450.0 / 19};  // y = x / 2 meets y = 50 - 5x / 9
    const QPoint near = canvas.toScreen(crossing).toPoint() + QPoint(3, -2);
    const PickedPoint p = PickWhile([&] { QTest::mouseClick(&canvas, Qt::LeftButton, {}, near); });
    EXPECT_NEAR(p.x, crossing.x, 1e-9);
    EXPECT_NEAR(p.y, crossing.y, 1e-9);

    window.snapAction(Snap::Kind::Intersection)->trigger();  // 对象捕捉 → 交点 off
    const PickedPoint off = PickWhile([&] { QTest::mouseClick(&canvas, Qt::LeftButton, {}, near); });
    EXPECT_GT(std::hypot(off.x - crossing.x, off.y - crossing.y), 1e-3);
}

TEST_F(DrawingWindowTest, PerpendicularFromThePreviousPick) {
    drawing::Entity upright;
    upright.p0 = {200, 0, 0};
    upright.p1 = {200, 120, 0};
    window.drawing().entities.push_back(upright);
    window.refresh();
    window.zoomExtents();
    const PickedPoint a = PickWhile([&] { QTest::mouseClick(&canvas, Qt::LeftButton, {}, NearEnd()); });
    EXPECT_EQ(a.y, 50);
    const QPoint nearFoot = canvas.toScreen({200, 50}).toPoint() + QPoint(2, -4);
    const PickedPoint b = PickWhile([&] { QTest::mouseClick(&canvas, Qt::LeftButton, {}, nearFoot); });
    EXPECT_NEAR(b.x, 200, 1e-9);
    EXPECT_NEAR(b.y, 50, 1e-9);  // the foot from the point picked before
}

TEST_F(DrawingWindowTest, PickInTheUserCoordinateSystem) {
    window.drawing().ucs.origin = {10, 20, 0};
    const PickedPoint p = PickWhile([&] { QTest::mouseClick(&canvas, Qt::LeftButton, {}, NearEnd()); });
    EXPECT_EQ(p.x, 90);
    EXPECT_EQ(p.y, 30);
}

TEST_F(DrawingWindowTest, EscOrClosingFails) {
    EXPECT_FALSE(PickWhile([&] { QTest::keyClick(&canvas, Qt::Key_Escape); }).ok);
    EXPECT_FALSE(PickWhile([&] { window.close(); }).ok);
    EXPECT_TRUE(window.hasDrawing());  // closing the window keeps the drawing

    window.closeAction->trigger();
    EXPECT_EQ(window.windowTitle(), "图形");
    EXPECT_FALSE(PickCadPoint(app.cad(), "Varnel请你拾取第1点:").ok);  // no drawing: no wait
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(DrawingWindowTest, AddedEntitiesShowAtOnce) {
    app.cad().attach(CadAttach::Draw);
    app.cad().addLine({200, 0, 0}, {300, 0, 0});
    app.cad().addText("K0+100", {300, 10, 0}, 3);
    app.cad().refresh();
    const DrawingScene& scene = *canvas.scene();
    EXPECT_EQ(scene.flat().primitives.size(), 3u);
    EXPECT_EQ(scene.flat().extents.max.x, 300);
    const std::optional<Snap> end = scene.snapNear({299, 1}, 2, canvas.layerVisible());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, Snap::Kind::End);
    EXPECT_EQ(window.drawing().entities.size(), 3u);  // the drawing itself as it was
    EXPECT_EQ(window.drawing().entities[0].p1.x, 100);

    // A full view again when something other than additions changed.
    window.drawing().entities.pop_back();
    app.cad().refresh();
    EXPECT_EQ(canvas.scene()->flat().primitives.size(), 2u);
}

TEST_F(DrawingWindowTest, OpenSaveAndClose) {
    window.close();
    app.form1()->N29->trigger();  // 工具 → 图形窗口(DXF)
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "图形 - 新图形");
    QStringList items;
    for (QAction* a : window.fileMenu->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"打开图形(*.dxf)...", "保存图形(*.dxf)...", "关闭图形", "用CAD程序打开"}));
    EXPECT_EQ(window.zoomExtentsAction->text(), "全图");

    files.answer = QString(SETOUT_DXF_FIXTURES "/drawn_kinds_r2000.dxf");
    window.openAction->trigger();
    EXPECT_EQ(window.windowTitle(), "图形 - drawn_kinds_r2000.dxf");
    EXPECT_EQ(window.layerList->count(), static_cast<int>(window.drawing().layers.size()));
    EXPECT_EQ(files.asked.back().options.filters, QStringList{"*.dxf"});

    // The reader skips the 3DSOLID; saving says it is not kept.
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.dxf");
    files.answer = saved;
    window.saveAction->trigger();
    EXPECT_EQ(window.windowTitle(), "图形 - saved.dxf");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_TRUE(messages.texts().front().contains("3DSOLID 1个"));
    EXPECT_EQ(drawing::ReadDxfFile(FilePath(saved)).counts().at("DIMENSION"), 2);

    // Additions make closing ask; No closes without saving.
    messages.clear();
    app.cad().addLine({0, 0, 0}, {1, 1, 0});
    EXPECT_TRUE(window.modified());
    window.closeAction->trigger();
    EXPECT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Question);
    EXPECT_FALSE(window.hasDrawing());
}

TEST_F(DrawingWindowTest, QuittingAsksAboutAdditions) {
    app.cad().addLine({0, 0, 0}, {1, 1, 0});
    messages.answerYes = true;  // quit, and save the drawing; the save is cancelled
    app.form1()->close();
    EXPECT_TRUE(app.form1()->isVisible());
    EXPECT_TRUE(window.hasDrawing());
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[1].text, "图形中有未保存的内容，是否保存？");
}

// Opening a large drawing shows a gauge with 取消; 取消 stops the reading
// and leaves the open drawing as it was, telling nothing.
TEST_F(DrawingWindowTest, CancelStopsTheOpeningOfALargeDrawing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.dxf"));
    {
        std::string text = "  0\nSECTION\n  2\nENTITIES\n";
        for (int i = 0; i < 40000; ++i)
            text +=
                "  0\nLINE\n  8\n0\n 10\n" + std::to_string(i) + "\n 20\n0\n 11\n" + std::to_string(i) + "\n 21\n1\n";
        text += "  0\nENDSEC\n  0\nEOF\n";
        std::ofstream(StdText(path), std::ios::binary) << text;
    }
    bool cancelled = false;
    QTimer::singleShot(0, &window, [&] {
        if (auto* reading = window.findChild<QProgressDialog*>()) {
            reading->cancel();
            cancelled = true;
        }
    });
    EXPECT_FALSE(window.openFile(path));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    EXPECT_EQ(window.windowTitle(), "图形 - 新图形");
    EXPECT_EQ(window.drawing().entities.size(), 1u);

    EXPECT_TRUE(window.openFile(path));  // read whole when nobody stops it
    EXPECT_EQ(window.drawing().entities.size(), 40000u);
}

TEST_F(DrawingWindowTest, AFileThatIsNotADrawingChangesNothing) {
    files.answer = QString(SETOUT_DXF_FIXTURES "/binary.dxf");
    window.openAction->trigger();
    EXPECT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(window.windowTitle(), "图形 - 新图形");
    EXPECT_EQ(window.drawing().entities.size(), 1u);
}

}  // namespace
}  // namespace setout::ui

namespace setout::ui {
namespace {

// 绘制线路: the main window's road added to the drawing in the drawing
// window (a new one when none is open), on its three layers, with the
// drawing marked as changed.
TEST_F(DrawingWindowTest, DrawsTheRoadPlanIntoTheDrawing) {
    DrawingWindow& window = *app.drawingWindow();
    const size_t before = window.hasDrawing() ? window.drawing().entities.size() : 0;
    QAction* plan = window.findChild<QAction*>(QStringLiteral("PlanItem"));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->text(), "绘制线路");
    plan->trigger();
    ASSERT_TRUE(window.hasDrawing());
    EXPECT_TRUE(window.modified());
    std::set<std::string> layers;
    const auto& entities = window.drawing().entities;
    for (size_t i = before; i < entities.size(); ++i) layers.insert(window.drawing().layers.at(entities[i].layer).name);
    EXPECT_EQ(layers, (std::set<std::string>{"中线", "桩号", "主点"}));
    EXPECT_TRUE(messages.log.empty());
}

}  // namespace
}  // namespace setout::ui
