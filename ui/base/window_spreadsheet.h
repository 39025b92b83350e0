// The spreadsheet commands of the windows: where their workbooks go, what
// the user is told about them, the gauge and messages of a long list, and
// the commands that are off while a list runs.
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"

class QAction;
class QProgressBar;
class QPushButton;
class QWidget;

namespace setout::ui {

// Where the workbooks are made and how a finished one is shown to the user:
// new files in the Documents folder, opened in the desktop's spreadsheet
// program, unless a test installed its own.
class SpreadsheetProgram {
public:
    virtual ~SpreadsheetProgram() = default;
    // Starts the workbooks of one command; `what` names them (workbook_name).
    virtual WorkbookOpener Workbooks(const std::string& what) = 0;
    // Opens a finished workbook file in the spreadsheet program; returns why
    // it could not, or an empty text.
    virtual QString Show(const QString& path) = 0;
};

// The program in use.
SpreadsheetProgram& Spreadsheets();
// Installs `program` (not owned); nullptr puts the desktop back.
void InstallSpreadsheets(SpreadsheetProgram* program);

// How a cell that cannot be written is told: a plain message, or a box owned
// by the window and titled "错误".
enum class WriteFailureBox { Plain, TitledError };

// The spreadsheet of one command of `owner`. The command closes its workbook
// before it ends; a cell that cannot be written is told as `box` says.
Spreadsheet CommandSpreadsheet(QWidget* owner, const std::string& what, WriteFailureBox box = WriteFailureBox::Plain);

// Where a command's closing message shows: a plain message, or a box of
// `owner` with a title of its own ("提示").
struct ClosingBox {
    QWidget* owner = nullptr;
    QString title;  // empty: a plain message
};

// The end of a command that made a workbook. The closing message and where
// the workbook was saved show in one box, the saved-to line below the
// message, and only then is the workbook handed to the spreadsheet program:
// that program takes the screen and the focus, and a box of ours opened
// after it would wait unseen beneath it. A workbook that did not open is
// told afterwards; one that could not be finished goes to the general error
// report after the closing message. An empty message shows no line of its
// own.
// A run the user stopped is told nothing.
void TellOutcome(const RunOutcome& outcome, const ClosingBox& box = {});

// Told the path of every workbook the program saved (the sheet window opens
// it); an empty function stops the telling.
void SetSavedWorkbookListener(std::function<void(const QString& path)> listener);

// The hooks of a list run by a window: pending events run once a station,
// `gauge` follows the stations and goes back to 0 afterwards (and is hidden
// between runs when `hideGauge`), messages on the way are plain messages.
// `cancel`, when given, is shown while the list runs, and a click on it
// stops the list at the next station.
RunHooks WindowRunHooks(QProgressBar* gauge, bool hideGauge, QPushButton* cancel = nullptr);

// The "取消" button of a list's gauge, hidden until a list runs.
QPushButton* MakeCancelButton();

// The progress gauge of a window's lists: blue, without text, at 0.
QProgressBar* MakeListGauge(Qt::Orientation orientation = Qt::Horizontal);

}  // namespace setout::ui
