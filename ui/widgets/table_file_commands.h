// Open and save of a table window: the file dialogs, the table file itself
// and the "当前打开文件:" label, written once for every table window. The
// table files of each kind last opened or saved are kept with the user's
// settings, and every table takes its last one back at start-up.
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
    ~TableFileCommands();
    TableFileCommands(const TableFileCommands&) = delete;
    TableFileCommands& operator=(const TableFileCommands&) = delete;

    // Asks for an existing file and loads it into the table. The file is
    // read and decoded whole first: a file that cannot be read raises
    // FileError and leaves the table and the label as they were. False when
    // the user cancelled.
    bool Open();
    // Loads the file at `path` into the table and names it in the label, as
    // Open does once the dialog is answered. Raises FileError, leaving the
    // table and the label as they were.
    void Load(const QString& path);
    // Brings the window holding the table into view, on the table's tab.
    void ShowTable() const;
    // Asks for a file name (confirming an overwrite) and writes the whole
    // table, header included. A failed write raises FileError and leaves the
    // label as it was. False when the user cancelled.
    bool Save();

    // "当前打开文件:" and the file's name without its folder.
    static QString FileLabelText(const QString& path);

    // The tables' kinds are told apart by the files' default names
    // ("平曲线参数").
    const QString& kindName() const { return kind_.defaultName; }
    // The table of that kind among the windows that exist; nullptr when
    // there is none.
    static TableFileCommands* OfKind(const QString& kindName);
    // Every table takes back the file it last showed: the latest of its
    // kind that still exists and reads. A file that fails is passed over
    // with a line on stderr; a table with none keeps what it holds.
    static void ReopenLastFiles();

private:
    // The latest of the kind's kept files that loads; false when none does.
    bool ReopenLast();

    QWidget* owner_;
    TextGridModel& table_;
    QLabel& fileLabel_;
    TableFileKind kind_;
};

}  // namespace setout::ui
