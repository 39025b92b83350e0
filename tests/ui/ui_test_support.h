// What the window tests share: a recorder in place of the message boxes, a
// file chooser that answers with a prepared path, and a fixture holding the
// whole application.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "automation/spreadsheet/recording_workbook.h"
#include "ui/app/setout_app.h"
#include "ui/base/file_chooser.h"
#include "ui/base/message_boxes.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/widgets/text_grid_model.h"

namespace setout::ui {

struct RecordedMessage {
    MessageKind kind;
    QString title;
    QString text;
};

// Records every box instead of showing it; questions get `answerYes`,
// questions with Cancel `answer` (nothing: Yes or No as `answerYes` says),
// input boxes `inputAnswer` (nothing: the user cancelled, the default comes
// back), pick lists `choiceAnswer`.
class MessageRecorder : public MessageBoxes {
public:
    MessageRecorder() { InstallMessages(this); }
    ~MessageRecorder() override { InstallMessages(nullptr); }

    void Show(QWidget*, MessageKind kind, const QString& title, const QString& text) override {
        log.push_back({kind, title, text});
        if (onShow) onShow(log.back());
    }
    bool Ask(QWidget*, const QString& title, const QString& text) override {
        log.push_back({MessageKind::Question, title, text});
        return answerYes;
    }
    Answer AskWithCancel(QWidget*, const QString& title, const QString& text) override {
        log.push_back({MessageKind::Question, title, text});
        return answer.value_or(answerYes ? Answer::Yes : Answer::No);
    }
    QString Input(QWidget*, const QString& title, const QString& prompt, const QString& defaultText) override {
        log.push_back({MessageKind::Input, title, prompt});
        return inputAnswer.value_or(defaultText);
    }
    std::optional<int> Choose(QWidget*, const QString& title, const QString& prompt,
                              const QStringList& items) override {
        log.push_back({MessageKind::Choice, title, prompt});
        offered = items;
        return choiceAnswer;
    }

    // The texts in the order shown.
    QStringList texts() const;
    void clear() { log.clear(); }

    std::vector<RecordedMessage> log;
    // Called while a box would be open (plain, titled and error boxes).
    std::function<void(const RecordedMessage&)> onShow;
    bool answerYes = false;
    std::optional<Answer> answer;
    std::optional<QString> inputAnswer;
    // What a pick list answers (nothing: cancelled) and what it offered.
    std::optional<int> choiceAnswer = 0;
    QStringList offered;
};

// Answers every dialog with `answer` (nothing: the user cancelled) and keeps
// what the dialog was asked to offer.
class FakeFileChooser : public FileChooser {
public:
    FakeFileChooser() { InstallFileChooser(this); }
    ~FakeFileChooser() override { InstallFileChooser(nullptr); }

    std::optional<QString> OpenFileName(QWidget*, const FileDialogOptions& options) override {
        asked.push_back({true, options});
        return answer;
    }
    std::optional<QString> SaveFileName(QWidget*, const FileDialogOptions& options) override {
        asked.push_back({false, options});
        return answer;
    }

    struct Request {
        bool open;
        FileDialogOptions options;
    };
    std::optional<QString> answer;
    std::vector<Request> asked;
};

// Workbooks kept in a recording, or written as files into `documents` when
// a test names a folder; finished files are noted in `shown`, never opened.
class FakeSpreadsheets : public SpreadsheetProgram {
public:
    FakeSpreadsheets() { InstallSpreadsheets(this); }
    ~FakeSpreadsheets() override { InstallSpreadsheets(nullptr); }

    WorkbookOpener Workbooks(const std::string& what) override;
    QString Show(const QString& path) override {
        shown << path;
        return openFailure;
    }
    // What Show answers: why the file did not open (empty: it opened).
    QString openFailure;

    // The file a recorded workbook of `what` is said to be saved in, what
    // the user is told about it, and the one box that ends a command with
    // `closing` and that workbook.
    static QString RecordedPath(const std::string& what);
    static QString SavedMessage(const std::string& what);
    static QString DoneMessage(const QString& closing, const std::string& what);

    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    std::string documents;
    QStringList shown;
};

// The whole program, its windows created in the start-up order and the main
// window shown.
class AppTest : public ::testing::Test {
protected:
    AppTest() { app.Start(); }

    MessageRecorder messages;
    FakeFileChooser files;
    FakeSpreadsheets spreadsheets;
    SetoutApp app;
};

// Runs `trigger`, which opens `dialog` modally, and `inside` while the
// dialog is open. Fails the test if the dialog never opened.
void WithModal(QDialog& dialog, const std::function<void()>& inside, const std::function<void()>& trigger);

// Runs `start`, a command that lets pending events run while it works, and
// `inside` from the first of those events. Fails the test if the command
// let none through.
void DuringRun(const std::function<void()>& inside, const std::function<void()>& start);

std::string Cell(const TextGridModel& table, int col, int row);

}  // namespace setout::ui

std::ostream& operator<<(std::ostream& out, const QString& text);
