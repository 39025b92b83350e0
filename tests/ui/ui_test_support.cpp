/*
 * Implements the shared test helpers: message texts from the recorder, two helpers that run test
 * code from inside a modal dialog's or a long command's event loop, and the fake spreadsheet
 * program's paths and messages.
 */
#include "ui_test_support.h"

#include <QTimer>

#include "automation/spreadsheet/workbook_files.h"
#include "ui/base/qt_text.h"

namespace setout::ui {

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const RecordedMessage& m : log) out << m.text;
    return out;
}

// A zero-time single-shot timer fires once trigger's dialog spins its own loop. Rejecting the
// still-open dialog lets that loop end, and stopping the timer afterwards keeps inside from
// running once trigger has returned.
void WithModal(QDialog& dialog, const std::function<void()>& inside, const std::function<void()>& trigger) {
    bool opened = false;
    QTimer timer;  // fires inside the dialog's own event loop
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        opened = dialog.isVisible() && dialog.isModal();
        inside();
        if (dialog.isVisible()) dialog.reject();
    });
    timer.start(0);
    trigger();
    timer.stop();
    EXPECT_TRUE(opened) << "the dialog was not shown modally";
}

void DuringRun(const std::function<void()>& inside, const std::function<void()>& start) {
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ran = true;
        inside();
    });
    timer.start(0);
    start();
    timer.stop();
    EXPECT_TRUE(ran) << "the command let no events run";
}

// A documents folder sends workbooks to real files; otherwise they are recorded, with "x" said to
// be saved as "/documents/Setout/x.xlsx".
WorkbookOpener FakeSpreadsheets::Workbooks(const std::string& what) {
    if (!documents.empty()) return DesktopWorkbookOpener(documents, what);
    return RecordingOpener(recording, StdText(RecordedPath(what)));
}

QString FakeSpreadsheets::RecordedPath(const std::string& what) {
    return QStringLiteral("/documents/Setout/") + Text(what) + QStringLiteral(".xlsx");
}

QString FakeSpreadsheets::SavedMessage(const std::string& what) {
    return Text(WorkbookSavedMessage(StdText(RecordedPath(what))));
}

QString FakeSpreadsheets::DoneMessage(const QString& closing, const std::string& what) {
    return closing + QLatin1Char('\n') + SavedMessage(what);
}

std::string Cell(const TextGridModel& table, int col, int row) { return table.grid().cell(col, row); }

}  // namespace setout::ui

std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
