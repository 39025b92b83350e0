// Under a real X server with a window manager: once the main window stays on
// top, a message box raised from it or from a tool window is the active
// window and the topmost one, and a window opened from the menu comes up
// above the main window. Offscreen drawing knows no stacking, so this runs
// on its own display (run_stacking_test.sh).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "alignment/Unit1.h"
#include "app/guard.h"
#include "app/setout_app.h"
#include "tools/Unit7.h"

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

struct BoxSeen {
    bool shown = false;
    bool active = false;
    bool topmost = false;
    QString text;
};

// Runs `trigger`, which raises a modal box, and looks at the box's place in
// the stacking from inside its event loop before closing it.
BoxSeen WatchBox(const std::function<void()>& trigger) {
    BoxSeen seen;
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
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
        app.form1()->N9->trigger();
        Settle(800);
    }
    SetoutApp app;
};

TEST_F(StackingTest, MainWindowStaysOnTopWithItsCheckMark) {
    EXPECT_TRUE(app.form1()->N9->isChecked());
    EXPECT_TRUE(WaitFor([&] {
        return Output("xprop", {"-id", QString::number(app.form1()->winId()), "_NET_WM_STATE"}).contains("ABOVE");
    }));
}

TEST_F(StackingTest, BoxesOfTheMainWindowAndOfAToolWindowAreActiveAndOnTop) {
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

}  // namespace
}  // namespace setout::ui

int main(int argc, char** argv) {
    setout::ui::GuardedApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
