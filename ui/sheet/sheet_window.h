// The sheet window: our stand-in for the running spreadsheet program. It
// holds one open workbook and shows its active sheet read-only, with row
// numbers and column letters; a click selects the active cell, which the
// drawing assistant reads as the spreadsheet's active cell. Every workbook
// the program saves becomes its open workbook, and a file changed on disk
// is read again (with the active cell saved in it when that changed, else
// the one selected here).
#pragma once

#include <QMainWindow>

#include "automation/spreadsheet/sheet_source.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QTableView;

namespace setout::ui {

class SheetModel;

class SheetWindow : public QMainWindow {
    Q_OBJECT

public:
    SheetWindow();
    ~SheetWindow() override;

    OpenedWorkbook& workbook() { return workbook_; }

    // Opens the file as the open workbook without bringing the window into
    // view; returns false (and keeps the workbook before) when it cannot be
    // read, with the reason in `failure`.
    bool OpenFile(const QString& path, QString* failure = nullptr);
    // Reads the open file again when it changed on disk (OpenedWorkbook::
    // ReloadIfChanged); a file that cannot be read now keeps what was shown.
    void Refresh();
    // Brings the window into view, wholly on its screen, leaving the focus
    // with the window the user works in: what a reader of the sheet does.
    void ShowWithoutFocus();
    // Selects the active cell, as a click does.
    void SelectCell(CellAddress cell);
    // What the status bar says: the active cell's address and value.
    QString statusText() const;

    QTableView* Grid;
    QLabel* Status;
    QAction* OpenAction;      // "打开表格(*.xlsx;*.csv)..."
    QAction* CloseAction;     // "关闭表格"
    QAction* ExternalAction;  // "用表格程序打开"

    void OpenClick();
    void CloseClick();
    void ExternalClick();

signals:
    // The open file was read again after it changed on disk.
    void reloaded();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Shown();  // the model, caption, current cell and status after a change
    void Watch();
    QString OpenPath() const;  // the open file's path, empty when none is open

    OpenedWorkbook workbook_;
    SheetModel* model_;
    QFileSystemWatcher* watcher_;
};

}  // namespace setout::ui
