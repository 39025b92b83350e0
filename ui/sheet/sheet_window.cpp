/*
 * Keeps one OpenedWorkbook and shows its sheet through a SheetModel in a read-only table. Opening
 * (from the menu, or by OpenFile when a workbook is saved) and closing each end in two steps.
 * Shown resets the model, fits the columns and sets the caption, current cell and status. Watch
 * then keeps the file watcher on the open path alone. A change on disk, or the window becoming
 * active, leads to Refresh, which shows the file again only when it changed and then emits
 * reloaded. The constructor registers workbook_ as the open workbook and the destructor withdraws
 * it.
 */
#include "ui/sheet/sheet_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include "ui/base/file_chooser.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/screen_fit.h"
#include "ui/base/sheet_seam.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/sheet/sheet_model.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

const QString kTitle = QStringLiteral("表格窗口");

// A program that saves in place writes the file in steps; it is read once
// it has been quiet this long.
constexpr int kSettleMs = 300;

// Columns are at least this wide, wider when their texts need it.
constexpr int kColumnWidth = 90;
// Columns fitted to their texts when a sheet is shown: those a surveyor's
// sheet uses; the rest keep the default width.
constexpr int kFittedColumns = 64;

}  // namespace

QString SheetWindow::OpenPath() const { return QFile::decodeName(QByteArray::fromStdString(workbook_.path())); }

SheetWindow::SheetWindow() {
    setObjectName(QStringLiteral("SheetWindow"));
    setWindowTitle(kTitle);
    resize(760, 520);

    model_ = new SheetModel(this);
    Grid = Named<QTableView>("Grid");
    // setModel comes before the currentChanged connection below, since the view's selection model
    // exists only once a model is set.
    Grid->setModel(model_);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setDefaultSectionSize(22);
    Grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    Grid->setItemDelegate(new CellTextDelegate(Grid));
    setCentralWidget(Grid);
    Status = Named<QLabel>("Status");
    statusBar()->addWidget(Status, 1);

    QMenu* menu = AddMenu(this, "SheetMenu", QStringLiteral("表格"));
    OpenAction = AddMenuItem(menu, "OpenAction", QStringLiteral("打开表格(*.xlsx;*.csv)..."));
    CloseAction = AddMenuItem(menu, "CloseAction", QStringLiteral("关闭表格"));
    ExternalAction = AddMenuItem(menu, "ExternalAction", QStringLiteral("用表格程序打开"));
    connect(OpenAction, &QAction::triggered, this, Guarded(this, &SheetWindow::OpenClick));
    connect(CloseAction, &QAction::triggered, this, Guarded(this, &SheetWindow::CloseClick));
    connect(ExternalAction, &QAction::triggered, this, Guarded(this, &SheetWindow::ExternalClick));

    // View indices count from 0 and cell addresses from 1: the top-left cell, row 0 column 0,
    // selects {1, 1}.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (!index.isValid() || !workbook_.isOpen()) return;
        workbook_.SelectCell({index.row() + 1, index.column() + 1});
        Status->setText(statusText());
    });

    watcher_ = new QFileSystemWatcher(this);
    // Each notice only schedules a Refresh kSettleMs later, so a file still being written is not
    // read at once.
    connect(watcher_, &QFileSystemWatcher::fileChanged, this,
            [this] { QTimer::singleShot(kSettleMs, this, [this] { Refresh(); }); });

    SetOpenWorkbook(&workbook_);
    // Every workbook saved while this window lives is opened here, without bringing the window
    // into view.
    SetSavedWorkbookListener([this](const QString& path) { OpenFile(path); });
    Shown();
}

SheetWindow::~SheetWindow() {
    // Withdrawn in the reverse order of the constructor, before workbook_ and the window go away.
    SetSavedWorkbookListener({});
    SetOpenWorkbook(nullptr);
}

bool SheetWindow::OpenFile(const QString& path, QString* failure) {
    try {
        // When Open throws, Shown and Watch are skipped, so the grid and the watch stay as they
        // were.
        workbook_.Open(FilePath(path));
    } catch (const std::exception& e) {
        if (failure) *failure = Text(e.what());
        return false;
    }
    Shown();
    Watch();
    return true;
}

void SheetWindow::Refresh() {
    bool changed = false;
    try {
        changed = workbook_.ReloadIfChanged();
    } catch (const std::exception&) {
        // Half written, or gone: what was read stays until it can be read.
    }
    if (changed) Shown();
    // Watch runs even when nothing changed, so a file that dropped out of the watch is watched
    // again.
    Watch();
    // Emitted after Shown, so a receiver finds the grid already showing the new contents.
    if (changed) emit reloaded();
}

void SheetWindow::ShowWithoutFocus() {
    // Taken before showing, since the window being shown may take the activation.
    QWidget* active = QApplication::activeWindow();
    if (!isVisible() || isMinimized()) {
        KeepOnScreen(this);
        setWindowState(windowState() & ~Qt::WindowMinimized);
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
        // The attribute is cleared again, so it applies to this show alone.
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    raise();
    // Where the window system activates every window shown, the window the
    // user works in gets its focus back.
    if (active && active != this) active->activateWindow();
}

void SheetWindow::SelectCell(CellAddress cell) {
    workbook_.SelectCell(cell);
    Shown();
}

QString SheetWindow::statusText() const {
    const Sheet* sheet = workbook_.sheet();
    if (!sheet) return QStringLiteral("没有打开的表格");
    const CellAddress a = sheet->ActiveCellPosition();
    // The address, four spaces, then the cell's text.
    return Text(CellName(a)) + QStringLiteral("    ") + Text(sheet->ReadCellText(a.row, a.col));
}

void SheetWindow::OpenClick() {
    FileDialogOptions options;
    options.title = QStringLiteral("打开表格");
    options.filters = {QStringLiteral("表格(*.xlsx *.csv)"), QStringLiteral("*.xlsx"), QStringLiteral("*.csv")};
    options.mustExist = true;
    std::optional<QString> path = Files().OpenFileName(this, options);
    if (!path) return;
    QString failure;
    if (!OpenFile(*path, &failure)) ShowTitledMessage(this, QStringLiteral("错误"), failure);
}

void SheetWindow::CloseClick() {
    workbook_.Close();
    Shown();
    Watch();
}

void SheetWindow::ExternalClick() {
    if (!workbook_.isOpen()) return ShowTitledMessage(this, QStringLiteral("提示"), QStringLiteral("没有打开的表格"));
    // A non-empty text returned by Show is reported as the failure.
    const QString failure = Spreadsheets().Show(OpenPath());
    if (!failure.isEmpty()) ShowTitledMessage(this, QStringLiteral("错误"), failure);
}

void SheetWindow::changeEvent(QEvent* event) {
    // Coming back from the spreadsheet program: what it saved is shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Refresh();
    QMainWindow::changeEvent(event);
}

void SheetWindow::closeEvent(QCloseEvent* event) {
    // Hidden, not closed: the window and its open workbook live on.
    hide();
    event->ignore();
}

void SheetWindow::Shown() {
    const Sheet* sheet = workbook_.sheet();
    model_->Show(sheet);
    if (!sheet) {
        setWindowTitle(kTitle);
        Status->setText(statusText());
        return;
    }
    // SheetModel always reports at least ten columns, so a sheet using three gets ten fitted (3 +
    // 5 is below 10); no more than 64 are ever fitted.
    for (int c = 0; c < std::min(model_->columnCount(), kFittedColumns); ++c)
        FitColumnToContents(Grid, c, kColumnWidth);
    setWindowTitle(kTitle + QStringLiteral(" - ") + QFileInfo(OpenPath()).fileName());
    const CellAddress a = sheet->ActiveCellPosition();
    // The model always counts the active cell's row and column, so this index is valid.
    const QModelIndex index = model_->index(a.row - 1, a.col - 1);
    Grid->setCurrentIndex(index);
    Grid->scrollTo(index);
    Status->setText(statusText());
}

void SheetWindow::Watch() {
    // Only the open file is watched; a file replaced by its saver drops out
    // of the watch and is watched again.
    const QString path = workbook_.isOpen() ? OpenPath() : QString();
    const QStringList watched = watcher_->files();
    for (const QString& file : watched)
        if (file != path) watcher_->removePath(file);
    if (!path.isEmpty() && !watched.contains(path)) watcher_->addPath(path);
}

}  // namespace setout::ui
