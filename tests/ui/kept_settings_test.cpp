// The settings kept between runs: set in one run, back in the next; a
// settings file that is damaged, or holds values of the wrong type, starts
// the program as without one. The tests keep their settings in a folder of
// their own; the other window tests run with none.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "ui/alignment/Unit1.h"
#include "ui/app/kept_settings.h"
#include "ui/base/qt_text.h"
#include "ui/base/settings_store.h"
#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_window.h"
#include "ui/profile/newshuqu.h"
#include "ui/sections/section_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/widget_style.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class KeptSettingsTest : public ::testing::Test {
protected:
    // The constructor starts the first run at once, so every test begins with an app that has
    // already read this test's settings file; the destructor ends the app before closing the
    // settings, the same order Restart keeps.
    KeptSettingsTest() { Start(); }
    ~KeptSettingsTest() override {
        app.reset();
        CloseSettings();
    }

    // The settings are opened on this test's file before the app is built, so nothing the app
    // reads or writes while it is built and started goes to any other settings.
    void Start() {
        OpenSettings(settingsFile);
        app = std::make_unique<SetoutApp>();
        app->Start();
    }
    // The program ends and starts again.
    void Restart() {
        // The old app is destroyed while the settings are still open, and only then are they
        // closed and reopened for the new app; this is the end of one run and the start of the
        // next.
        app.reset();
        CloseSettings();
        Start();
    }

    // The table is written into the test's own temporary folder, and the full path comes back so a
    // test can give it to the fake file chooser as its answer.
    QString WriteTable(const QString& name, const TextGrid& table) const {
        const QString path = dir.filePath(name);
        SaveGridFile(table, FilePath(path));
        return path;
    }

    // dir is declared before settingsFile because members are initialised in declaration order and
    // settingsFile is built from dir.filePath; messages and files are declared before app, so they
    // outlive it.
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath("setout.ini");
    MessageRecorder messages;
    FakeFileChooser files;
    std::unique_ptr<SetoutApp> app;
};

// Row 1 becomes a single named row, so a test can tell by Cell(table, 0, 1) which file a run
// opened.
TextGrid OneRowTable(TextGrid table, const std::string& name) {
    table.setRow(1, {name, "0", "10"});
    return table;
}

// set runs on the first app and check on the app of the next run, so each case shows that one kind
// of setting survives a restart.
struct KeptCase {
    const char* what;
    std::function<void(SetoutApp&)> set;
    std::function<void(SetoutApp&)> check;
};

TEST_F(KeptSettingsTest, WhatWasSetComesBackInTheNextRun) {
    // The row name 文件线元 is what tells this file apart from the sample after the restart.
    const QString lineFile = WriteTable("线路1.csv", OneRowTable(EmptyElementTable(1), "文件线元"));
    const QString profileFile = dir.filePath("竖曲线1.ini");
    // The main window's place is 12 by 8 larger than its start size, so a kept size differs from a
    // fresh one; toolPlace has no size because only its top-left corner is kept and checked.
    const QRect mainPlace(QPoint(20, 30), app->form1()->size() + QSize(12, 8)), toolPlace(10, 20, 0, 0),
        drawingPlace(100, 100, 600, 400), sheetPlace(150, 200, 500, 300);
    const KeptCase cases[] = {
        {"window places",
         [&](SetoutApp& a) {
             a.form1()->setGeometry(mainPlace);
             // form4 is shown, moved and then closed, so its place must be kept even though the
             // window is not open when the run ends.
             ShowWindow(a.form4());
             a.form4()->move(toolPlace.topLeft());
             a.form4()->close();
             a.drawingWindow()->present(a.form1());
             a.drawingWindow()->setGeometry(drawingPlace);
             ShowWindow(a.sheetWindow());
             a.sheetWindow()->setGeometry(sheetPlace);
         },
         [&](SetoutApp& a) {
             EXPECT_EQ(a.form1()->geometry(), mainPlace);
             ShowWindow(a.form4());
             EXPECT_EQ(a.form4()->pos(), toolPlace.topLeft());
             a.drawingWindow()->present(a.form1());
             EXPECT_EQ(a.drawingWindow()->geometry(), drawingPlace);
             ShowWindow(a.sheetWindow());
             EXPECT_EQ(a.sheetWindow()->geometry(), sheetPlace);
         }},
        {"last folder of a kind of dialog", [&](SetoutApp&) { RememberFolder("drawing", dir.path()); },
         [&](SetoutApp&) {
             // Only the drawing kind was remembered; points stays empty, which shows folders are
             // kept per kind of dialog.
             EXPECT_EQ(LastFolder("drawing"), dir.path());
             EXPECT_EQ(LastFolder("points"), "");
         }},
        {"object snap",
         [](SetoutApp& a) {
             a.drawingWindow()->snapBox->setChecked(false);
             a.drawingWindow()->snapAction(Snap::Kind::Mid)->setChecked(false);
         },
         [](SetoutApp& a) {
             EXPECT_FALSE(a.drawingWindow()->snapBox->isChecked());
             EXPECT_FALSE(a.drawingWindow()->canvas->snapOn());
             EXPECT_FALSE(a.drawingWindow()->snapAction(Snap::Kind::Mid)->isChecked());
             EXPECT_TRUE(a.drawingWindow()->snapAction(Snap::Kind::End)->isChecked());
             // The canvas holds every snap kind but Mid, so the kept check boxes and the canvas's
             // own state agree after the restart.
             EXPECT_EQ(a.drawingWindow()->canvas->snapKinds(), kAllSnapKinds & ~SnapBit(Snap::Kind::Mid));
         }},
        {"main window on top", [](SetoutApp& a) { a.form1()->N9->trigger(); },
         [](SetoutApp& a) {
             EXPECT_TRUE(a.form1()->N9->isChecked());
             EXPECT_TRUE(a.form1()->windowFlags() & Qt::WindowStaysOnTopHint);
         }},
        {"last table files, opened and saved",
         [&](SetoutApp& a) {
             // The fake chooser answers lineFile to N2 and profileFile to form4's N3; profileFile
             // is not written beforehand, so the check expects N3 to save the profile table there
             // and the next run to open it again.
             files.answer = lineFile;
             a.form1()->N2->trigger();
             files.answer = profileFile;
             a.form4()->N3->trigger();
         },
         [&](SetoutApp& a) {
             EXPECT_EQ(Cell(a.mainTable(), 0, 1), "文件线元");
             EXPECT_EQ(a.form1()->Label11->text(), "当前打开文件:线路1.csv");
             EXPECT_EQ(Cell(a.profileTable(), 0, 1), "竖曲线要素1");
             EXPECT_EQ(a.form4()->Label6->text(), "当前打开文件:竖曲线1.ini");
         }},
    };
    // All cases are set before one restart, so they also show that the settings do not overwrite
    // one another.
    for (const KeptCase& c : cases) c.set(*app);
    Restart();
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(*app);
    }
    // Neither run may show any message box.
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("\n");
}

// Places are kept under the windows' names: every window needs its own.
TEST_F(KeptSettingsTest, EveryWindowHasANameOfItsOwn) {
    QStringList names;
    // Places are stored under objectName, so the names are collected from every window KeptWindows
    // returns.
    for (QWidget* w : KeptWindows(*app)) names << w->objectName();
    for (QWidget* w : {static_cast<QWidget*>(app->form4()), static_cast<QWidget*>(app->sectionWindow())})
        EXPECT_TRUE(names.contains(w->objectName()));
    // An empty name would mean a window with no key of its own.
    EXPECT_FALSE(names.contains(QString()));
    // A set the same size as the list means no two windows share a name; a duplicate would let two
    // windows overwrite one kept place.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(" ");
}

// 主界面置顶 is a switch: turned off, it stays off in the next run.
TEST_F(KeptSettingsTest, KeepOnTopTurnedOffStaysOff) {
    // Triggering N9 twice turns the switch on and off again, so what is kept is the off state, not
    // just the last trigger.
    app->form1()->N9->trigger();
    app->form1()->N9->trigger();
    EXPECT_FALSE(app->form1()->windowFlags() & Qt::WindowStaysOnTopHint);
    Restart();
    EXPECT_FALSE(app->form1()->N9->isChecked());
    EXPECT_FALSE(app->form1()->windowFlags() & Qt::WindowStaysOnTopHint);
}

// What a run with no settings shows: the samples, the main window in the
// middle of the screen, snap on, not on top.
void ExpectDefaults(SetoutApp& a) {
    EXPECT_EQ(a.mainTable().grid(), SampleAlignment());
    EXPECT_EQ(a.form1()->Label11->text(), "当前打开文件：示例");
    EXPECT_EQ(a.profileTable().grid(), SampleProfile());
    const QRect screen = a.form1()->screen()->availableGeometry();
    // Only the horizontal centre is compared, within 2 pixels.
    EXPECT_LE(std::abs(a.form1()->frameGeometry().center().x() - screen.center().x()), 2);
    EXPECT_TRUE(a.drawingWindow()->snapBox->isChecked());
    EXPECT_EQ(a.drawingWindow()->canvas->snapKinds(), kAllSnapKinds);
    EXPECT_FALSE(a.form1()->N9->isChecked());
    EXPECT_FALSE(a.form1()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(KeptSettingsTest, DamagedSettingsStartWithTheDefaults) {
    // One damage writes a file that is not valid INI at all; the other writes valid INI whose
    // values have the wrong types under the keys this test names.
    const std::function<void(const QString&)> damages[] = {
        [](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // An unclosed section, a value of an unknown type, binary bytes.
            file.write(QByteArray("[windows\nForm1=@Variant(\\0\\0\\0\\x7f)\n") + QByteArray("\xff\xfe\0", 3) +
                       QByteArray(2000, '\xfe'));
        },
        [](const QString& path) {
            QSettings wrong(path, QSettings::IniFormat);
            wrong.setValue("windows/Form1", "no place");
            wrong.setValue("windows/Form4", QByteArray("\x01\xd9\xd0\xcb garbage"));
            wrong.setValue("main/onTop", "maybe");
            wrong.setValue("snap/on", 7);
            wrong.setValue("snap/SnapMid", QStringList{"a", "b"});
            wrong.setValue("recent/tables/平曲线参数", 42);
            wrong.setValue("recent/tables/竖曲线参数", QRect(1, 2, 3, 4));
            wrong.setValue("folders/drawing", QStringList{"/a", "/b"});
        },
    };
    for (const auto& damage : damages) {
        // The app ends and the settings close before the file is removed, so nothing from the
        // previous run is written back after the removal.
        app.reset();
        CloseSettings();
        QFile::remove(settingsFile);
        damage(settingsFile);
        Start();
        ExpectDefaults(*app);
        EXPECT_EQ(LastFolder("drawing"), "");
        ShowWindow(app->form4());
        // form4 with no usable kept place is expected to open centred on the main window, within 4
        // pixels of Manhattan distance.
        EXPECT_LE((app->form4()->frameGeometry().center() - app->form1()->frameGeometry().center()).manhattanLength(),
                  4);
        EXPECT_TRUE(messages.log.empty()) << messages.texts().join("\n");
        // The file is usable again.
        app->drawingWindow()->snapBox->setChecked(false);
        Restart();
        EXPECT_FALSE(app->drawingWindow()->snapBox->isChecked());
    }
}

// A window kept at a place no screen shows any more comes back onto the
// screen.
TEST_F(KeptSettingsTest, AWindowKeptOffTheScreensComesBackOnIt) {
    // A point no screen shows; after the restart the whole frame must lie inside the screen's
    // available area.
    app->form1()->move(40000, -30000);
    Restart();
    const QRect screen = app->form1()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(app->form1()->frameGeometry()));
}

// The latest file of a table that is gone is passed over with a line on
// stderr, no box: the one before it opens, and with none left, the sample.
TEST_F(KeptSettingsTest, ALastTableFileThatIsGoneIsSkipped) {
    const QString older = WriteTable("旧.csv", OneRowTable(EmptyElementTable(1), "旧线元"));
    const QString newer = WriteTable("新.csv", OneRowTable(EmptyElementTable(1), "新线元"));
    // Opening older and then newer makes newer the latest table file.
    for (const QString& path : {older, newer}) {
        files.answer = path;
        app->form1()->N2->trigger();
    }
    QFile::remove(newer);
    // The missing file is reported only on stderr, so stderr is captured around the restart and
    // must name the removed path.
    testing::internal::CaptureStderr();
    Restart();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(StdText(newer)), std::string::npos) << err;
    EXPECT_EQ(Cell(app->mainTable(), 0, 1), "旧线元");
    // A file's label uses a half-width colon, the sample's label a full-width one, so the two
    // labels are distinct.
    EXPECT_EQ(app->form1()->Label11->text(), "当前打开文件:旧.csv");

    // With both files gone the run falls back to the sample and shows no box.
    QFile::remove(older);
    Restart();
    EXPECT_EQ(app->mainTable().grid(), SampleAlignment());
    EXPECT_EQ(app->form1()->Label11->text(), "当前打开文件：示例");
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("\n");
}

}  // namespace
}  // namespace setout::ui
