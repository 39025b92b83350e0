// File open and save dialogs behind a small interface that tests replace,
// and the folder each kind of dialog starts in.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace setout::ui {

struct FileDialogOptions {
    QString title;                  // empty: the dialog's own
    QStringList filters;            // one entry per file type, e.g. {"*.txt", "*.csv"}
    QString defaultSuffix;          // added to a name typed without one, e.g. "txt"
    QString defaultName;            // the file name the dialog starts with
    bool mustExist = false;         // open: only existing files are accepted
    bool confirmOverwrite = false;  // save: ask before replacing a file
    // What the files are for ("drawing", "points", ...): dialogs of one kind
    // start in the folder the last of them ended in. Empty: the filters name
    // the kind.
    QString kind{};
    // The file the dialog is about, when there is one (the open drawing or
    // table): its folder is the start until a dialog of the kind has run.
    QString nearFile{};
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

// Where the last dialog of `kind` ended: kept between runs with the user's
// settings, else for the run.
QString LastFolder(const QString& kind);
void RememberFolder(const QString& kind, const QString& folder);

// The folder a dialog starts in: `remembered` (where the last dialog of its
// kind ended) when that folder exists, else the folder of `nearFile` when
// it exists, else `fallback`.
QString StartFolder(const QString& remembered, const QString& nearFile, const QString& fallback);

// The program's own folder in the user's documents, <Documents>/Setout,
// made when missing.
QString DocumentsFolder();

}  // namespace setout::ui
