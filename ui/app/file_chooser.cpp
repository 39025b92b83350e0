/*
 * Backs the chooser with Qt file dialogs unless a replacement is installed. Open and save each
 * build a dialog, then share one step that sets filters, suffix and start name and returns the
 * result.
 */
#include "app/file_chooser.h"

#include <QFileDialog>

namespace setout::ui {

namespace {

class QtFileChooser : public FileChooser {
public:
    std::optional<QString> OpenFileName(QWidget* owner, const FileDialogOptions& options) override {
        QFileDialog dialog(owner, options.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // With mustExist the dialog accepts only an existing file; otherwise any typed name
        // passes.
        dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        return Run(dialog, options);
    }

    std::optional<QString> SaveFileName(QWidget* owner, const FileDialogOptions& options) override {
        QFileDialog dialog(owner, options.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is inverted, so Qt asks before replacing a file only when confirmOverwrite is
        // on.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
        return Run(dialog, options);
    }

private:
    static std::optional<QString> Run(QFileDialog& dialog, const FileDialogOptions& options) {
        dialog.setNameFilters(options.filters);
        dialog.setDefaultSuffix(options.defaultSuffix);
        if (!options.defaultName.isEmpty()) dialog.selectFile(options.defaultName);
        // A cancelled dialog, or an accepted one with no file, gives nothing; otherwise the first
        // selected path is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

QtFileChooser qtChooser;
FileChooser* installed = nullptr;

}  // namespace

FileChooser& Files() { return installed ? *installed : qtChooser; }

void InstallFileChooser(FileChooser* chooser) { installed = chooser; }

}  // namespace setout::ui
