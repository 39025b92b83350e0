// Windows the program moves or opens stay wholly on the screen: the shared
// helper on plain windows, and the sheet window opened low on the screen.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "ui/alignment/Unit1.h"
#include "ui/base/screen_fit.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/widget_style.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// area is the available geometry of the screen the main window is on, and every frame below must
// fit in it.
class ScreenFitTest : public AppTest {
protected:
    QRect area = app.form1()->screen()->availableGeometry();
};

// Each case runs twice, on a hidden window and on one already shown, so KeepOnScreen is checked in
// both states. The frame is read after showing and processing events, so the window system has
// placed it.
TEST_F(ScreenFitTest, MovesAndShrinksWindowsOntoTheScreen) {
    const QPoint inside = area.topLeft() + QPoint(10, 10);
    struct Case {
        const char* name;
        QPoint at;
        QSize size;
        bool fixed;
    } cases[] = {
        {"inside", inside, {200, 100}, false},
        {"past the right edge", {area.right() - 50, area.top() + 20}, {200, 100}, false},
        {"past the bottom and left edges", {area.left() - 30, area.bottom() - 40}, {200, 100}, false},
        {"above the top", {area.left() + 20, area.top() - 500}, {200, 100}, false},
        {"larger than the screen", inside, area.size() + QSize(100, 50), false},
        {"larger and of a fixed size", inside, area.size() + QSize(100, 50), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool shown : {false, true}) {
            SCOPED_TRACE(shown ? "while shown" : "before showing");
            QWidget window;
            // A fixed size cannot shrink, so for that case the size must stay and the frame must
            // start at the area's top-left corner instead.
            if (c.fixed) window.setFixedSize(c.size);
            else window.resize(c.size);
            window.move(c.at);
            if (shown) {
                window.show();
                QApplication::processEvents();
            }
            // Taken after the move and before KeepOnScreen, so comparing it with frame shows how
            // far the helper moved the window.
            const QRect before = window.frameGeometry();
            KeepOnScreen(&window);
            window.show();
            QApplication::processEvents();
            const QRect frame = window.frameGeometry();
            if (c.fixed) {
                EXPECT_EQ(window.size(), c.size);
                EXPECT_EQ(frame.topLeft(), area.topLeft());
                continue;
            }
            EXPECT_TRUE(area.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            // Moved no further than needed: an edge it touches, or where it was.
            if (area.contains(before)) {
                EXPECT_EQ(frame.topLeft(), before.topLeft());
            }
            EXPECT_TRUE(frame.left() == before.left() || frame.left() == area.left() || frame.right() == area.right());
            EXPECT_TRUE(frame.top() == before.top() || frame.top() == area.top() || frame.bottom() == area.bottom());
        }
    }
}

// Both ways of opening the sheet window are checked: ShowWindow from a spot 200 px above the
// bottom edge, and ShowWithoutFocus from a spot whose left edge is 100 px short of the right edge.
TEST_F(ScreenFitTest, TheSheetWindowOpensWhollyOnTheScreen) {
    SheetWindow* sheet = app.sheetWindow();
    sheet->move(area.left() + 100, area.bottom() - 200);
    ShowWindow(sheet);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(sheet->frameGeometry()));

    sheet->hide();
    sheet->move(area.right() - 100, area.top() + 10);
    sheet->ShowWithoutFocus();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(sheet->frameGeometry()));
}

}  // namespace
}  // namespace setout::ui
