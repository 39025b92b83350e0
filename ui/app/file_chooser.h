// File open and save dialogs behind a small interface that tests replace.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace setout::ui {

struct FileDialogOptions {
    QString title;             // empty: the dialog's own
    QStringList filters;       // one entry per file type, e.g. {"*.txt", "*.csv"}
    QString defaultSuffix;     // added to a name typed without one, e.g. "txt"
    QString defaultName;       // the file name the dialog starts with
    bool mustExist = false;    // open: only existing files are accepted
    bool confirmOverwrite = false;  // save: ask before replacing a file
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFileName(QWidget* owner, const FileDialogOptions& options) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* owner, const FileDialogOptions& options) = 0;
};

// The chooser in use: Qt's file dialogs unless a test installed its own.
FileChooser& Files();
// Installs `chooser` (not owned); nullptr puts the Qt dialogs back.
void InstallFileChooser(FileChooser* chooser);

}  // namespace setout::ui
