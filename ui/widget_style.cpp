#include "widget_style.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>

namespace setout::ui {

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

void MakeOutputBox(QLineEdit* box, const QColor& color) {
    box->setReadOnly(true);
    if (color.isValid()) SetTextColor(box, color);
}

void MakeFileLabel(QLabel* label) {
    QFont f = label->font();
    f.setFamilies({QStringLiteral("LiSu"), QStringLiteral("隶书"), QStringLiteral("STLiti")});
    f.setPixelSize(16);
    label->setFont(f);
    SetTextColor(label, kMaroon);
}

void ShowWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace setout::ui
