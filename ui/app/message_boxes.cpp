/*
 * Shows message, question, text-input and list-choice boxes through an interface that can be
 * replaced, falling back to Qt dialogs. The free functions route every call through Messages(), so
 * an installed replacement sees all of them; plain messages and error reports carry the
 * application title and no owner. Each Qt box runs modally, parented to the window that
 * OwnerWindow picks.
 */
#include "app/message_boxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace setout::ui {

namespace {

// The window a box belongs to: the one that raised it, or else the one the
// user is working in. A box owned by its window stays above it, however
// the window manager stacks the windows (a main window kept on top would
// otherwise cover a box that still blocks all input).
QWidget* OwnerWindow(QWidget* owner) {
    // A given widget's top-level window is used first; then the open modal box, the active window,
    // and last the registered main window, which may be null.
    if (owner) return owner->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainWindow();
}

class QtMessageBoxes : public MessageBoxes {
public:
    void Show(QWidget* owner, MessageKind kind, const QString& title, const QString& text) override {
        // Only error reports get the critical icon; plain and titled messages show none.
        QMessageBox::Icon icon = kind == MessageKind::ErrorReport ? QMessageBox::Critical : QMessageBox::NoIcon;
        QMessageBox box(icon, title, text, QMessageBox::Ok, OwnerWindow(owner));
        box.exec();
    }

    bool Ask(QWidget* owner, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, OwnerWindow(owner));
        // Yes is the default, so Enter answers yes.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }

    QString Input(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText) override {
        QInputDialog dialog(OwnerWindow(owner));
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        // Cancelling returns the default text unchanged, so a caller cannot tell a cancel from
        // accepting the default.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
    }

    std::optional<int> Choose(QWidget* owner, const QString& title, const QString& prompt,
                              const QStringList& items) override {
        QInputDialog dialog(OwnerWindow(owner));
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setComboBoxItems(items);
        dialog.setComboBoxEditable(false);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // The picked text is mapped back to its position; with duplicate items the index of the
        // first match is returned.
        int index = static_cast<int>(items.indexOf(dialog.textValue()));
        return index >= 0 ? std::optional<int>(index) : std::nullopt;
    }
};

QtMessageBoxes qtBoxes;
MessageBoxes* installed = nullptr;
// Set by SetMainWindow and cleared by passing null; it is the owner of last resort for boxes.
QWidget* mainWindow = nullptr;

}  // namespace

MessageBoxes& Messages() { return installed ? *installed : qtBoxes; }

void InstallMessages(MessageBoxes* boxes) { installed = boxes; }

void SetMainWindow(QWidget* window) { mainWindow = window; }

QWidget* MainWindow() { return mainWindow; }

QString ApplicationTitle() { return QStringLiteral("Setout"); }

// No owner is passed, so the box belongs to the modal or active window, else the main window.
void ShowMessage(const QString& text) { Messages().Show(nullptr, MessageKind::Plain, ApplicationTitle(), text); }

void ShowTitledMessage(QWidget* owner, const QString& title, const QString& text) {
    Messages().Show(owner, MessageKind::Titled, title, text);
}

void ReportError(const QString& text) { Messages().Show(nullptr, MessageKind::ErrorReport, ApplicationTitle(), text); }

bool AskYesNo(QWidget* owner, const QString& title, const QString& text) { return Messages().Ask(owner, title, text); }

QString InputBox(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText) {
    return Messages().Input(owner, title, prompt, defaultText);
}

std::optional<int> ChooseFromList(QWidget* owner, const QString& title, const QString& prompt,
                                  const QStringList& items) {
    return Messages().Choose(owner, title, prompt, items);
}

}  // namespace setout::ui
