// The program's own boxes and file dialogs: the Qt boxes have a close
// button only and show their title whole, a question can be cancelled, and
// a file dialog starts where the user last was.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "automation/cad/cad_operations.h"
#include "ui/alignment/Unit1.h"
#include "ui/cad/drawing_window.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Runs `ask`, which opens one Qt box, and `inside` on that box while it is
// open; the box is dismissed afterwards if `inside` left it open.
void WithBox(const std::function<void(QDialog&)>& inside, const std::function<void()>& ask) {
    // The zero timer fires inside the modal box's own event loop, where the box is the active
    // modal widget. If no box is found, opened stays false and the check below fails.
    bool opened = false;
    QTimer timer;  // fires inside the box's own event loop
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        opened = true;
        inside(*box);
        // Rejecting a box that is still open lets ask() return.
        if (box->isVisible()) box->reject();
    });
    timer.start(0);
    ask();
    // The timer is stopped so it cannot fire in a later event loop.
    timer.stop();
    EXPECT_TRUE(opened) << "no box was shown";
}

// The box must have only a close button, and it must be wide enough that its title bar shows the
// whole title.
void ExpectCompact(const QDialog& box, const QString& title) {
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box.windowTitle(), title);
    EXPECT_GE(box.width(), TitleBarWidth(box, title));
}

void Press(QDialog& box, QMessageBox::StandardButton which) {
    // The box must be a QMessageBox that has this button.
    qobject_cast<QMessageBox*>(&box)->button(which)->click();
}

// This title is longer than the texts shown under it, so the width check has to be met by widening
// the box.
const QString kLongTitle = QStringLiteral("请输入拾取点的桩号");

// No recorder: the Qt boxes themselves, with a short text under a title
// longer than the text.
TEST(QtBoxes, HaveACloseButtonOnlyAndShowTheTitleWhole) {
    WithBox([](QDialog& box) { ExpectCompact(box, kLongTitle); },
            [] { ShowTitledMessage(nullptr, kLongTitle, QStringLiteral("完成")); });
    // An error report carries the application title.
    WithBox([](QDialog& box) { ExpectCompact(box, ApplicationTitle()); }, [] { ReportError(QStringLiteral("错")); });

    bool yes = false;
    WithBox(
        [](QDialog& box) {
            ExpectCompact(box, kLongTitle);
            Press(box, QMessageBox::Yes);
        },
        [&] { yes = AskYesNo(nullptr, kLongTitle, QStringLiteral("是否？")); });
    EXPECT_TRUE(yes);

    QString typed;
    WithBox(
        [](QDialog& box) {
            ExpectCompact(box, kLongTitle);
            EXPECT_GE(box.width(), 320);
            auto& input = static_cast<QInputDialog&>(box);
            input.setTextValue(QStringLiteral("K1+200"));
            input.accept();
        },
        [&] { typed = InputBox(nullptr, kLongTitle, QStringLiteral("请输入桩号"), QStringLiteral("K1+")); });
    EXPECT_EQ(typed, "K1+200");

    std::optional<int> chosen;
    // The inside function leaves the list box open, so WithBox rejects it, and the choice must be
    // empty.
    WithBox([](QDialog& box) { ExpectCompact(box, kLongTitle); },
            [&] {
                chosen = ChooseFromList(nullptr, kLongTitle, QStringLiteral("线路"), {"A", "B"});
            });
    EXPECT_FALSE(chosen);
}

TEST(QtBoxes, AQuestionWithCancelAnswersByItsButtonsAndTheCloseButtonCancels) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> user;
        Answer answer;
    };
    const Case cases[] = {
        {"Yes", [](QDialog& box) { Press(box, QMessageBox::Yes); }, Answer::Yes},
        {"No", [](QDialog& box) { Press(box, QMessageBox::No); }, Answer::No},
        {"Cancel", [](QDialog& box) { Press(box, QMessageBox::Cancel); }, Answer::Cancel},
        {"closed", [](QDialog& box) { box.close(); }, Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer starts at Yes, so No and Cancel can only come from the box.
        Answer answer = Answer::Yes;
        WithBox(
            [&](QDialog& box) {
                ExpectCompact(box, QStringLiteral("图形"));
                c.user(box);
            },
            [&] { answer = AskYesNoCancel(nullptr, QStringLiteral("图形"), QStringLiteral("是否保存？")); });
        EXPECT_EQ(answer, c.answer);
    }
}

// Cancel at "是否保存？" keeps the drawing and stops what asked.
class UnsavedDrawingTest : public AppTest {};

TEST_F(UnsavedDrawingTest, CancelKeepsTheDrawingAndStopsWhatAsked) {
    DrawingWindow& window = *app.drawingWindow();
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"open another", [&] { window.openAction->trigger(); }},
        {"close the drawing", [&] { window.closeAction->trigger(); }},
        {"quit", [&] { app.form1()->close(); }},
    };
    window.newDrawing();
    // The added line makes the drawing modified. The Yes answer lets the quit confirmation through
    // to the save question, and Cancel answers that question.
    app.cad().addLine({0, 0, 0}, {1, 1, 0});
    messages.answerYes = true;  // quitting is confirmed
    messages.answer = Answer::Cancel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        c.ask();
        ASSERT_FALSE(messages.log.empty());
        EXPECT_EQ(messages.log.back().text, "图形中有未保存的内容，是否保存？");
        EXPECT_TRUE(window.hasDrawing());
        EXPECT_TRUE(window.modified());
        // No file dialog is opened after the cancel.
        EXPECT_TRUE(files.asked.empty());
        EXPECT_TRUE(app.form1()->isVisible());
    }
}

TEST(DialogFolders, StartWhereTheUserLastWasElseBesideTheFileElseTheFallback) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString last = root.filePath("last");
    const QString near = root.filePath("near");
    QDir().mkpath(last);
    QDir().mkpath(near);
    const QString fallback = root.filePath("Setout");
    struct Case {
        const char* name;
        QString remembered, nearFile, start;
    };
    // StartFolder tries the remembered folder first, then the file's folder, then the fallback,
    // skipping any folder that no longer exists. The file itself need not exist, only its folder.
    const Case cases[] = {
        {"the last folder first", last, near + "/road.dxf", last},
        {"a last folder since removed", root.filePath("gone"), near + "/road.dxf", near},
        {"the file's folder, the file not yet saved", {}, near + "/新图形.dxf", near},
        {"a file in a folder since removed", {}, root.filePath("gone/road.dxf"), fallback},
        {"nothing known", {}, {}, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartFolder(c.remembered, c.nearFile, fallback), c.start);
    }
}

// Sets an environment variable for a test and puts it back afterwards.
class ScopedEnv {
public:
    // had_ tells an unset variable from an empty one, so the destructor can either restore the old
    // value or unset the variable.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// No fake chooser: Qt's own dialog, answered from inside it.
TEST(DialogFolders, ADialogStartsWhereTheLastOfItsKindEnded) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // HOME and the config home point into the temporary folder, so anything written there,
    // including the documents location, stays inside it.
    ScopedEnv homeDir("HOME", QFile::encodeName(root.path()));
    ScopedEnv configDir("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(".config")));
    for (const char* folder : {"road", "site"}) QDir(root.path()).mkpath(folder);
    const QString drawing = root.filePath("road/a.dxf");
    const QString chosen = root.filePath("site/b.dxf");
    // An empty file is created so that a dialog with mustExist accepts the choice.
    QFile(chosen).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        QString kind, nearFile, start;
    };
    // The cases depend on their order: the second case starts in site only because the first case
    // chose site/b.dxf for the same kind.
    const Case cases[] = {
        {"beside the open drawing", "drawing-start-test", drawing, root.filePath("road")},
        {"where the last of the kind ended", "drawing-start-test", drawing, root.filePath("site")},
        {"another kind, nothing known", "picture-start-test", {}, DocumentsFolder()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogOptions options;
        options.kind = c.kind;
        options.nearFile = c.nearFile;
        options.mustExist = true;
        std::optional<QString> path;
        WithBox(
            [&](QDialog& box) {
                auto& dialog = static_cast<QFileDialog&>(box);
                EXPECT_EQ(dialog.directory().absolutePath(), c.start);
                dialog.selectFile(chosen);
                box.accept();  // the file dialog's own accept, which checks the file
            },
            [&] { path = Files().OpenFileName(nullptr, options); });
        EXPECT_EQ(path, chosen);
    }
}

TEST(DialogFolders, TheLastFallbackIsSetoutInTheDocumentsFolderMadeWhenMissing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScopedEnv homeDir("HOME", QFile::encodeName(home.path()));
    ScopedEnv configDir("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // This check ensures the documents folder follows HOME, so the Setout folder is made inside
    // the temporary folder.
    ASSERT_TRUE(documents.startsWith(home.path())) << documents;
    EXPECT_EQ(DocumentsFolder(), QDir(documents).filePath("Setout"));
    EXPECT_TRUE(QDir(documents).exists("Setout"));
}

}  // namespace
}  // namespace setout::ui
