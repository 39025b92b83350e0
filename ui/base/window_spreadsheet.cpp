/*
 * Connects the windows' spreadsheet commands to message boxes and progress controls.
 * Spreadsheets() returns a test-installed program or the desktop one. CommandSpreadsheet gives
 * each command an opener from it, with hooks that route write and save failures to boxes.
 * TellOutcome reports a finished run, tells the saved-workbook listener and only then hands the
 * file to the program. WindowRunHooks ties a run's progress and cancelling to a gauge and button
 * through one shared stop flag.
 */
#include "ui/base/window_spreadsheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

#include "automation/spreadsheet/workbook_files.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"

namespace setout::ui {

namespace {

class DesktopSpreadsheets : public SpreadsheetProgram {
public:
    WorkbookOpener Workbooks(const std::string& what) override {
        // The Documents folder is used, or the home folder when the platform reports none,
        // converted to the file system's encoding.
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty()) documents = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
        return DesktopWorkbookOpener(QFile::encodeName(documents).toStdString(), what);
    }

    QString Show(const QString& path) override {
        // An empty result means the desktop accepted the file; the text returned otherwise is the
        // reason shown to the user.
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return {};
        return QStringLiteral("桌面没有打开此类文件的程序（xdg-open）");
    }
};

DesktopSpreadsheets desktop;
SpreadsheetProgram* installed = nullptr;
std::function<void(const QString&)> savedListener;

}  // namespace

SpreadsheetProgram& Spreadsheets() { return installed ? *installed : desktop; }

void InstallSpreadsheets(SpreadsheetProgram* program) { installed = program; }

Spreadsheet CommandSpreadsheet(QWidget* owner, const std::string& what, WriteFailureBox box) {
    SpreadsheetHooks hooks;
    // Write failures follow the chosen box kind, while save failures always go to the general
    // error report.
    if (box == WriteFailureBox::TitledError)
        hooks.writeFailed = [owner](const std::string& m) {
            ShowTitledMessage(owner, QStringLiteral("错误"), Text(m));
        };
    else hooks.writeFailed = [](const std::string& m) { ShowMessage(Text(m)); };
    hooks.saveFailed = [](const std::string& m) { ReportError(Text(m)); };
    return Spreadsheet(Spreadsheets().Workbooks(what), std::move(hooks));
}

void TellOutcome(const RunOutcome& outcome, const ClosingBox& box) {
    // A cancelled run reports nothing, not even a save failure.
    if (outcome.cancelled) return;
    QStringList lines;
    if (!outcome.message.empty()) lines << Text(outcome.message);
    // outcome.saved is in the file system's encoding, so it is decoded back to a QString before
    // being shown or passed on.
    const QString file = QFile::decodeName(QByteArray::fromStdString(outcome.saved));
    if (!file.isEmpty()) lines << Text(WorkbookSavedMessage(StdText(file)));
    if (!lines.isEmpty()) {
        if (box.title.isEmpty()) ShowMessage(lines.join(QLatin1Char('\n')));
        else ShowTitledMessage(box.owner, box.title, lines.join(QLatin1Char('\n')));
    }
    // The listener is told before Show; if Show fails, the saved-to line is repeated with the
    // reason.
    if (!file.isEmpty()) {
        if (savedListener) savedListener(file);
        const QString openFailure = Spreadsheets().Show(file);
        if (!openFailure.isEmpty()) ShowMessage(Text(WorkbookSavedMessage(StdText(file), StdText(openFailure))));
    } else if (!outcome.saveFailure.empty()) {
        ReportError(Text(outcome.saveFailure));
    }
}

void SetSavedWorkbookListener(std::function<void(const QString& path)> listener) {
    savedListener = std::move(listener);
}

RunHooks WindowRunHooks(QProgressBar* gauge, bool hideGauge, QPushButton* cancel) {
    // A click on `cancel` while the list runs is kept until the next station asks.
    struct Stop {
        bool asked = false;
        QMetaObject::Connection clicks;
    };
    // Shared so the flag outlives this call and is seen by the click handler, progressHidden and
    // cancelled alike.
    auto stop = std::make_shared<Stop>();
    RunHooks hooks;
    hooks.letEventsRun = [] { QCoreApplication::processEvents(); };
    hooks.progressShown = [gauge, hideGauge, cancel, stop](int maximum) {
        gauge->setRange(0, maximum);
        gauge->setValue(0);
        if (hideGauge) gauge->show();
        if (!cancel) return;
        // The flag is reset at each run's start, and the connection is kept so progressHidden can
        // drop it; clicks outside a run are therefore never counted.
        stop->asked = false;
        stop->clicks = QObject::connect(cancel, &QPushButton::clicked, [stop] { stop->asked = true; });
        cancel->show();
    };
    hooks.progressed = [gauge](int position) { gauge->setValue(position); };
    hooks.progressHidden = [gauge, hideGauge, cancel, stop] {
        gauge->setValue(0);
        if (hideGauge) gauge->hide();
        if (!cancel) return;
        QObject::disconnect(stop->clicks);
        cancel->hide();
    };
    hooks.notify = [](const std::string& message) { ShowMessage(Text(message)); };
    // Without a button, cancelled stays empty.
    if (cancel) hooks.cancelled = [stop] { return stop->asked; };
    return hooks;
}

QPushButton* MakeCancelButton() {
    auto* button = new QPushButton(QStringLiteral("取消"));
    button->setObjectName(QStringLiteral("CancelButton"));
    // Its place is kept while hidden, so showing it moves no other control.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->hide();
    // Polished now, so the place it keeps is the size it shows at.
    button->ensurePolished();
    return button;
}

QProgressBar* MakeListGauge(Qt::Orientation orientation) {
    auto* gauge = new QProgressBar;
    gauge->setObjectName(QStringLiteral("Gauge1"));
    gauge->setOrientation(orientation);
    gauge->setValue(0);
    gauge->setTextVisible(false);
    // A hidden gauge keeps its place, so showing it moves no other control.
    QSizePolicy policy = gauge->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    gauge->setSizePolicy(policy);
    gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    return gauge;
}

}  // namespace setout::ui
