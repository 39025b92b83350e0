/*
 * Opens Qt's file dialogs through a FileChooser that can be swapped out, and decides which folder
 * each dialog starts in. Open and save each set their own mode, then share Run. Run applies the
 * filters, suffix, start folder and default name, runs the dialog modally and records the chosen
 * file's folder under the dialog's kind. That record is kept in the user's settings when they are
 * open, and otherwise in an in-memory hash for the run. Files returns an installed chooser if
 * there is one, else the Qt one.
 */
#include "ui/base/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include "ui/base/settings_store.h"

namespace setout::ui {

namespace {

// Where each kind of dialog last ended, for the program's run while no
// settings are kept.
QHash<QString, QString> lastFolders;

QString FolderKey(const QString& kind) { return QStringLiteral("folders/") + kind; }

// An unnamed kind is keyed by its filters. For example, filters {"*.txt", "*.csv"} give the key
// "*.txt;*.csv", shared by every dialog with the same list in the same order.
QString KindKey(const FileDialogOptions& options) {
    return options.kind.isEmpty() ? options.filters.join(QLatin1Char(';')) : options.kind;
}

class QtFileChooser : public FileChooser {
public:
    std::optional<QString> OpenFileName(QWidget* owner, const FileDialogOptions& options) override {
        QFileDialog dialog(owner, options.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        return Run(dialog, options);
    }

    std::optional<QString> SaveFileName(QWidget* owner, const FileDialogOptions& options) override {
        QFileDialog dialog(owner, options.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The flag is inverted: confirmOverwrite false sets DontConfirmOverwrite, so an existing
        // file is replaced without asking.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
        return Run(dialog, options);
    }

private:
    static std::optional<QString> Run(QFileDialog& dialog, const FileDialogOptions& options) {
        const QString kind = KindKey(options);
        dialog.setNameFilters(options.filters);
        dialog.setDefaultSuffix(options.defaultSuffix);
        dialog.setDirectory(StartFolder(LastFolder(kind), options.nearFile, DocumentsFolder()));
        if (!options.defaultName.isEmpty()) dialog.selectFile(options.defaultName);
        // Cancelling, or accepting with no file selected, returns nothing and leaves the
        // remembered folder as it was.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        RememberFolder(kind, QFileInfo(chosen).absolutePath());
        return chosen;
    }
};

QtFileChooser qtChooser;
FileChooser* installed = nullptr;

}  // namespace

FileChooser& Files() { return installed ? *installed : qtChooser; }

void InstallFileChooser(FileChooser* chooser) { installed = chooser; }

QString LastFolder(const QString& kind) {
    return SettingsOpen() ? ReadString(FolderKey(kind)) : lastFolders.value(kind);
}

void RememberFolder(const QString& kind, const QString& folder) {
    if (SettingsOpen()) WriteSetting(FolderKey(kind), folder);
    else lastFolders.insert(kind, folder);
}

QString StartFolder(const QString& remembered, const QString& nearFile, const QString& fallback) {
    // A remembered folder that no longer exists is skipped rather than handed to the dialog.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    if (!nearFile.isEmpty()) {
        const QString folder = QFileInfo(nearFile).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    return fallback;
}

QString DocumentsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    const QString folder = QDir(documents).filePath(QStringLiteral("Setout"));
    QDir().mkpath(folder);
    return folder;
}

}  // namespace setout::ui
