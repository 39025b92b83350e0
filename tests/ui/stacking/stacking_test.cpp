// Under a real X server with a window manager: once the main window stays on
// top, a message box raised from it or from a tool window is the active
// window and the topmost one, and a window opened from the menu comes up
// above the main window. The drawing window and the sheet window are windows
// of their own: a click on the main window brings it in front of them, and
// a pick brings the drawing window above even a main window that stays on
// top, for the pick's duration. Offscreen drawing knows no stacking, so this
// runs on its own display (run_stacking_test.sh).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/cad/drawing_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/tools/Unit7.h"
#include "ui/tools/fansuan.h"

namespace setout::ui {
namespace {

QString Output(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Lets the window manager and Qt settle for `ms` milliseconds.
void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits up to fifteen seconds for `holds` to become true; the window
// manager answers in its own time, much slower on a busy machine.
bool WaitFor(const std::function<bool()>& holds) {
    for (int i = 0; i < 150; ++i) {
        if (holds()) return true;
        Settle(100);
    }
    return holds();
}

// The X window ids of the client windows from bottom to top.
QList<qulonglong> Stacking() {
    QString line = Output("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    QList<qulonglong> ids;
    for (const QString& part : line.section('#', 1).split(',', Qt::SkipEmptyParts))
        ids << part.trimmed().toULongLong(nullptr, 16);
    return ids;
}

qulonglong ActiveWindow() { return Output("xdotool", {"getactivewindow"}).toULongLong(); }

// Whether `upper` is stacked above `lower`.
bool Above(const QWidget* upper, const QWidget* lower) {
    const QList<qulonglong> order = Stacking();
    const qsizetype u = order.indexOf(upper->winId());
    const qsizetype l = order.indexOf(lower->winId());
    return u >= 0 && l >= 0 && u > l;
}

bool Topmost(const QWidget* window) {
    const QList<qulonglong> order = Stacking();
    return !order.isEmpty() && order.back() == window->winId();
}

bool KeptAbove(const QWidget* window) {
    return Output("xprop", {"-id", QString::number(window->winId()), "_NET_WM_STATE"}).contains("ABOVE");
}

// A point of the title bar of `window`, `x` pixels in from its left end.
QPoint TitleBarPoint(const QWidget* window, int x) {
    const QRect frame = window->frameGeometry();
    return {frame.left() + x, (frame.top() + window->geometry().top()) / 2};
}

void Click(QPoint at) {
    Output("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

struct BoxSeen {
    bool shown = false;
    bool active = false;
    bool topmost = false;
    QString text;
};

// Runs `trigger`, which raises a modal box, maybe after other waits, and
// looks at the box's place in the stacking from inside its event loop
// before closing it.
BoxSeen WatchBox(const std::function<void()>& trigger) {
    BoxSeen seen;
    QTimer watch;
    watch.setInterval(300);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        watch.stop();
        const qulonglong id = box->winId();
        seen.shown = true;
        seen.text = box->text();
        WaitFor([&] {
            seen.active = ActiveWindow() == id;
            const QList<qulonglong> order = Stacking();
            seen.topmost = !order.isEmpty() && order.back() == id;
            return seen.active && seen.topmost;
        });
        box->done(QMessageBox::Ok);
    });
    watch.start(300);
    trigger();
    return seen;
}

class StackingTest : public ::testing::Test {
protected:
    StackingTest() {
        app.Start();
        Settle(800);
    }
    // 主界面置顶
    void KeepMainWindowOnTop() {
        app.form1()->N9->trigger();
        Settle(800);
    }
    SetoutApp app;
};

TEST_F(StackingTest, MainWindowStaysOnTopWithItsCheckMark) {
    KeepMainWindowOnTop();
    EXPECT_TRUE(app.form1()->N9->isChecked());
    EXPECT_TRUE(WaitFor([&] { return KeptAbove(app.form1()); }));
}

TEST_F(StackingTest, BoxesOfTheMainWindowAndOfAToolWindowAreActiveAndOnTop) {
    KeepMainWindowOnTop();
    app.form1()->activateWindow();
    Settle(300);
    BoxSeen fromMain = WatchBox([&] { app.form1()->Button3->click(); });
    EXPECT_TRUE(fromMain.shown);
    EXPECT_TRUE(fromMain.active) << fromMain.text.toStdString();
    EXPECT_TRUE(fromMain.topmost) << fromMain.text.toStdString();

    app.form1()->N18->trigger();  // 余弦定理求边角
    EXPECT_TRUE(WaitFor([&] {
        const QList<qulonglong> order = Stacking();
        return !order.isEmpty() && order.back() == app.form7()->winId();
    })) << "the tool window came up below the main window";

    app.form7()->Edit1->setText("1");
    app.form7()->Edit2->setText("1");
    app.form7()->Edit3->setText("5");
    BoxSeen fromTool = WatchBox([&] { app.form7()->Button1->click(); });
    EXPECT_TRUE(fromTool.shown);
    EXPECT_TRUE(fromTool.active) << fromTool.text.toStdString();
    EXPECT_TRUE(fromTool.topmost) << fromTool.text.toStdString();
}

// The drawing window (960 × 680) once covered the main window's menu bar for
// good: it belonged to the main window, which could never come in front.
TEST_F(StackingTest, AClickOnTheMainWindowOrAToolWindowBringsItInFrontOfTheDrawingAndSheetWindows) {
    const struct {
        const char* name;
        QWidget* clicked;
        QAction* item;  // shows the window that covers it
        QWidget* cover;
    } cases[] = {
        {"main window, drawing window", app.form1(), app.form1()->N29, app.drawingWindow()},
        {"main window, sheet window", app.form1(), app.form1()->findChild<QAction*>("SheetWindowItem"),
         app.sheetWindow()},
        {"tool window, drawing window", app.form7(), app.form1()->N29, app.drawingWindow()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.item);
        if (c.clicked != app.form1()) {
            app.form1()->N18->trigger();  // 余弦定理求边角
            ASSERT_TRUE(WaitFor([&] { return Topmost(c.clicked); }));
        }
        c.item->trigger();
        EXPECT_FALSE(c.cover->parentWidget());
        // Over all but the left end of the clicked window's title bar, and
        // brought in front by a click on its own title bar's right end.
        const QPoint target = c.clicked->frameGeometry().topLeft() + QPoint(200, 0);
        c.cover->move(target);
        ASSERT_TRUE(WaitFor([&] { return c.cover->isVisible() && c.cover->frameGeometry().topLeft() == target; }));
        Click(TitleBarPoint(c.cover, c.cover->frameGeometry().width() - 150));
        ASSERT_TRUE(WaitFor([&] { return Topmost(c.cover); }));
        Click(TitleBarPoint(c.clicked, 100));
        EXPECT_TRUE(WaitFor([&] { return Above(c.clicked, c.cover); }));
        c.cover->hide();
    }
}

TEST_F(StackingTest, APickBringsTheDrawingWindowAboveAMainWindowThatStaysOnTop) {
    KeepMainWindowOnTop();
    app.drawingWindow()->newDrawing();
    app.form1()->N14->trigger();  // 坐标反算
    Settle(300);
    bool aboveDuringPick = false;
    bool keptAboveDuringPick = false;
    QTimer::singleShot(300, app.drawingWindow(), [&] {
        aboveDuringPick = WaitFor([&] { return Topmost(app.drawingWindow()); });
        keptAboveDuringPick = KeptAbove(app.drawingWindow());
        app.drawingWindow()->cancelPick();
    });
    // The pick fails on the cancel, and its message is in front.
    const BoxSeen failed = WatchBox([&] { app.formfansuan()->Button1->click(); });
    EXPECT_TRUE(aboveDuringPick);
    EXPECT_TRUE(keptAboveDuringPick);
    EXPECT_TRUE(failed.shown);
    EXPECT_TRUE(failed.active) << failed.text.toStdString();
    EXPECT_TRUE(failed.topmost) << failed.text.toStdString();
    // Afterwards the main window that stays on top is above it again.
    EXPECT_TRUE(WaitFor([&] { return !KeptAbove(app.drawingWindow()); }));
    EXPECT_TRUE(WaitFor([&] { return Above(app.form1(), app.drawingWindow()); }));
}

}  // namespace
}  // namespace setout::ui

int main(int argc, char** argv) {
    setout::ui::GuardedApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
