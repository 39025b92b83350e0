#include "ui/widgets/table_file_commands.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <utility>

#include "core/formats/grid_file.h"
#include "ui/base/file_chooser.h"
#include "ui/base/qt_text.h"
#include "ui/widgets/text_grid_model.h"

namespace setout::ui {

TableFileCommands::TableFileCommands(QWidget* owner, TextGridModel& table, QLabel& fileLabel, TableFileKind kind)
    : owner_(owner), table_(table), fileLabel_(fileLabel), kind_(std::move(kind)) {}

bool TableFileCommands::Open() {
    FileDialogOptions options{{},   kind_.filters, kind_.defaultSuffix, kind_.defaultName,
                              true, false,         kind_.defaultName};
    std::optional<QString> path = Files().OpenFileName(owner_, options);
    if (!path) return false;
    TextGrid loaded = table_.grid();
    LoadGridFile(loaded, FilePath(*path));
    table_.setGrid(std::move(loaded));
    fileLabel_.setText(FileLabelText(*path));
    return true;
}

bool TableFileCommands::Save() {
    FileDialogOptions options{{},    kind_.filters, kind_.defaultSuffix, kind_.defaultName,
                              false, true,          kind_.defaultName};
    std::optional<QString> path = Files().SaveFileName(owner_, options);
    if (!path) return false;
    SaveGridFile(table_.grid(), FilePath(*path));
    fileLabel_.setText(FileLabelText(*path));
    return true;
}

QString TableFileCommands::FileLabelText(const QString& path) {
    return QStringLiteral("当前打开文件:") + QFileInfo(path).fileName();
}

}  // namespace setout::ui
