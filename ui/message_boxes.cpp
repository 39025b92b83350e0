/*
 * Routes every message box, yes/no question and text input through one MessageBoxes object. That
 * object is the one set by InstallMessages when there is one, or otherwise a Qt version built on
 * modal QMessageBox and QInputDialog. The free functions fix the message kind, and for the unowned
 * ones the application title, before calling it.
 */
#include "message_boxes.h"

#include <QInputDialog>
#include <QMessageBox>

namespace setout::ui {

namespace {

class QtMessageBoxes : public MessageBoxes {
public:
    void Show(QWidget* owner, MessageKind kind, const QString& title, const QString& text) override {
        // Only error reports get the critical icon; plain and titled messages show none.
        QMessageBox::Icon icon = kind == MessageKind::ErrorReport ? QMessageBox::Critical : QMessageBox::NoIcon;
        QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
        box.exec();
    }

    bool Ask(QWidget* owner, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
        // Yes is the default button, so pressing Enter answers yes.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }

    QString Input(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText) override {
        QInputDialog dialog(owner);
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        // Cancelling gives back defaultText, the same result as accepting it unchanged.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
    }
};

QtMessageBoxes qtBoxes;
MessageBoxes* installed = nullptr;

}  // namespace

MessageBoxes& Messages() { return installed ? *installed : qtBoxes; }

// Passing nullptr goes back to the Qt boxes; the pointer is not owned, so the object must outlive
// every message shown through it.
void InstallMessages(MessageBoxes* boxes) { installed = boxes; }

QString ApplicationTitle() { return QStringLiteral("Setout"); }

void ShowMessage(const QString& text) { Messages().Show(nullptr, MessageKind::Plain, ApplicationTitle(), text); }

void ShowTitledMessage(QWidget* owner, const QString& title, const QString& text) {
    Messages().Show(owner, MessageKind::Titled, title, text);
}

void ReportError(const QString& text) { Messages().Show(nullptr, MessageKind::ErrorReport, ApplicationTitle(), text); }

bool AskYesNo(QWidget* owner, const QString& title, const QString& text) { return Messages().Ask(owner, title, text); }

QString InputBox(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText) {
    return Messages().Input(owner, title, prompt, defaultText);
}

}  // namespace setout::ui
