// Open and save of a table window: the file dialogs, the table file itself
// and the "当前打开文件:" label, written once for every table window.
#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace setout::ui {

class TextGridModel;

// What the dialogs of one kind of table file offer.
struct TableFileKind {
    QStringList filters;    // e.g. {"*.txt", "*.csv"}
    QString defaultSuffix;  // e.g. "txt"
    QString defaultName;    // e.g. "平曲线参数"
};

class TableFileCommands {
public:
    TableFileCommands(QWidget* owner, TextGridModel& table, QLabel& fileLabel, TableFileKind kind);

    // Asks for an existing file and loads it into the table. The file is
    // read and decoded whole first: a file that cannot be read raises
    // FileError and leaves the table and the label as they were. False when
    // the user cancelled.
    bool Open();
    // Asks for a file name (confirming an overwrite) and writes the whole
    // table, header included. A failed write raises FileError and leaves the
    // label as it was. False when the user cancelled.
    bool Save();

    // "当前打开文件:" and the file's name without its folder.
    static QString FileLabelText(const QString& path);

private:
    QWidget* owner_;
    TextGridModel& table_;
    QLabel& fileLabel_;
    TableFileKind kind_;
};

}  // namespace setout::ui
