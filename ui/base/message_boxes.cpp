#include "ui/base/message_boxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>

namespace setout::ui {

namespace {

// The window a box belongs to: the one that raised it, or else the one the
// user is working in. A box owned by its window stays above it, however
// the window manager stacks the windows (a main window kept on top would
// otherwise cover a box that still blocks all input).
QWidget* OwnerWindow(QWidget* owner) {
    if (owner) return owner->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainWindow();
}

// The least width of an input box: room for a station or a name typed in
// full beside the caption.
constexpr int kInputBoxWidth = 320;

// Message boxes and input boxes size themselves to their layouts when
// shown, overriding a least width set on the box; so the width goes into
// the layout as a spacer of its own.
void ReserveWidth(QWidget& box, int width) {
    (void)box.sizeHint();  // an input box makes its layout when first measured
    QLayout* layout = box.layout();
    if (!layout) {
        box.setMinimumWidth(width);
        return;
    }
    const QMargins margins = layout->contentsMargins();
    auto* spacer = new QSpacerItem(std::max(width - margins.left() - margins.right(), 0), 0, QSizePolicy::Minimum,
                                   QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(grid->columnCount(), 1));
    else layout->addItem(spacer);
}

// The caption and prompt of an input box.
void TitleInputDialog(QInputDialog& dialog, const QString& title, const QString& prompt) {
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
}

class QtMessageBoxes : public MessageBoxes {
public:
    void Show(QWidget* owner, MessageKind kind, const QString& title, const QString& text) override {
        QMessageBox::Icon icon = kind == MessageKind::ErrorReport ? QMessageBox::Critical : QMessageBox::NoIcon;
        QMessageBox box(icon, title, text, QMessageBox::Ok, OwnerWindow(owner));
        MakeCompactDialog(box, title);
        box.exec();
    }

    bool Ask(QWidget* owner, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, OwnerWindow(owner));
        box.setDefaultButton(QMessageBox::Yes);
        MakeCompactDialog(box, title);
        return box.exec() == QMessageBox::Yes;
    }

    Answer AskWithCancel(QWidget* owner, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        OwnerWindow(owner));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        MakeCompactDialog(box, title);
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
        }
    }

    QString Input(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText) override {
        QInputDialog dialog(OwnerWindow(owner));
        TitleInputDialog(dialog, title, prompt);
        dialog.setTextValue(defaultText);
        MakeCompactDialog(dialog, title, kInputBoxWidth);
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
    }

    std::optional<int> Choose(QWidget* owner, const QString& title, const QString& prompt,
                              const QStringList& items) override {
        QInputDialog dialog(OwnerWindow(owner));
        TitleInputDialog(dialog, title, prompt);
        dialog.setComboBoxItems(items);
        dialog.setComboBoxEditable(false);
        MakeCompactDialog(dialog, title, kInputBoxWidth);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        int index = static_cast<int>(items.indexOf(dialog.textValue()));
        return index >= 0 ? std::optional<int>(index) : std::nullopt;
    }
};

QtMessageBoxes qtBoxes;
MessageBoxes* installed = nullptr;
QWidget* mainWindow = nullptr;

}  // namespace

MessageBoxes& Messages() { return installed ? *installed : qtBoxes; }

void InstallMessages(MessageBoxes* boxes) { installed = boxes; }

void SetMainWindow(QWidget* window) { mainWindow = window; }

QWidget* MainWindow() { return mainWindow; }

QString ApplicationTitle() { return QStringLiteral("Setout"); }

void MakeCompactDialog(QWidget& box, const QString& title, int leastWidth) {
    // Without CustomizeWindowHint the window system adds its own buttons.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    ReserveWidth(box, std::max(leastWidth, TitleBarWidth(box, title)));
}

int TitleBarWidth(const QWidget& box, const QString& title) {
    // Title bars commonly use a bold face; beside the text sit the window's
    // icon, the close button and the frame, each about a bar's height.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(font).horizontalAdvance(title) + 4 * std::max(bar, 20);
}

void ShowMessage(const QString& text, QWidget* owner) {
    Messages().Show(owner, MessageKind::Plain, ApplicationTitle(), text);
}

void ShowTitledMessage(QWidget* owner, const QString& title, const QString& text) {
    Messages().Show(owner, MessageKind::Titled, title, text);
}

void ReportError(const QString& text) { Messages().Show(nullptr, MessageKind::ErrorReport, ApplicationTitle(), text); }

bool AskYesNo(QWidget* owner, const QString& title, const QString& text) { return Messages().Ask(owner, title, text); }

Answer AskYesNoCancel(QWidget* owner, const QString& title, const QString& text) {
    return Messages().AskWithCancel(owner, title, text);
}

QString InputBox(QWidget* owner, const QString& title, const QString& prompt, const QString& defaultText) {
    return Messages().Input(owner, title, prompt, defaultText);
}

std::optional<int> ChooseFromList(QWidget* owner, const QString& title, const QString& prompt,
                                  const QStringList& items) {
    return Messages().Choose(owner, title, prompt, items);
}

}  // namespace setout::ui
