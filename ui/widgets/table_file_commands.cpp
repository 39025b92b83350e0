/*
 * Ties one table model and its file label to the file dialogs, grid file reading and writing, and
 * the recent-file lists kept in settings. Each instance adds itself to a file-scope list when
 * constructed and removes itself when destroyed, so OfKind and ReopenLastFiles see only live
 * tables, told apart by default file name. Open and ReopenLast both end in Load; Load and Save
 * change the label and record the path only after the file operation has returned.
 */
#include "ui/widgets/table_file_commands.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "core/formats/grid_file.h"
#include "ui/base/file_chooser.h"
#include "ui/base/qt_text.h"
#include "ui/base/settings_store.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// The tables of the windows that exist, in the order they were made.
std::vector<TableFileCommands*> tables;

// One settings key per kind, e.g. "tables/平曲线参数".
QString RecentKind(const QString& kindName) { return QStringLiteral("tables/") + kindName; }

}  // namespace

TableFileCommands::TableFileCommands(QWidget* owner, TextGridModel& table, QLabel& fileLabel, TableFileKind kind)
    : owner_(owner), table_(table), fileLabel_(fileLabel), kind_(std::move(kind)) {
    tables.push_back(this);
}

TableFileCommands::~TableFileCommands() { std::erase(tables, this); }

bool TableFileCommands::Open() {
    FileDialogOptions options{{},   kind_.filters, kind_.defaultSuffix, kind_.defaultName,
                              true, false,         kind_.defaultName};
    std::optional<QString> path = Files().OpenFileName(owner_, options);
    if (!path) return false;
    Load(*path);
    return true;
}

void TableFileCommands::Load(const QString& path) {
    // The file is read into a copy, which reaches the model only once LoadGridFile returns;
    // setGrid also empties the undo history.
    TextGrid loaded = table_.grid();
    LoadGridFile(loaded, FilePath(path));
    table_.setGrid(std::move(loaded));
    fileLabel_.setText(FileLabelText(path));
    NoteRecentFile(RecentKind(kindName()), path);
}

void TableFileCommands::ShowTable() const {
    // Walks from the label up to the owner. Any widget held directly by a QStackedWidget inside a
    // QTabWidget is a tab page and is made current, so nested tabs are all turned to the table.
    for (QWidget* w = &fileLabel_; w && w != owner_; w = w->parentWidget()) {
        auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (auto* tabs = pages ? qobject_cast<QTabWidget*>(pages->parentWidget()) : nullptr) tabs->setCurrentWidget(w);
    }
    ShowWindow(owner_->window());
}

bool TableFileCommands::Save() {
    FileDialogOptions options{{},    kind_.filters, kind_.defaultSuffix, kind_.defaultName,
                              false, true,          kind_.defaultName};
    std::optional<QString> path = Files().SaveFileName(owner_, options);
    if (!path) return false;
    SaveGridFile(table_.grid(), FilePath(*path));
    fileLabel_.setText(FileLabelText(*path));
    NoteRecentFile(RecentKind(kindName()), *path);
    return true;
}

QString TableFileCommands::FileLabelText(const QString& path) {
    return QStringLiteral("当前打开文件:") + QFileInfo(path).fileName();
}

TableFileCommands* TableFileCommands::OfKind(const QString& kindName) {
    // Searched from the back, so when two live tables share a kind, the one constructed last is
    // returned.
    const auto found =
        std::find_if(tables.rbegin(), tables.rend(), [&](TableFileCommands* t) { return t->kindName() == kindName; });
    return found == tables.rend() ? nullptr : *found;
}

void TableFileCommands::ReopenLastFiles() {
    for (TableFileCommands* table : tables) table->ReopenLast();
}

bool TableFileCommands::ReopenLast() {
    // Paths are tried in the order RecentFiles gives them, stopping at the first that loads; any
    // std::exception is reported and the next path tried.
    for (const QString& path : RecentFiles(RecentKind(kindName()))) {
        try {
            Load(path);
            return true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "setout: 跳过上次的%s文件: %s\n", qUtf8Printable(kindName()), e.what());
        }
    }
    return false;
}

}  // namespace setout::ui
