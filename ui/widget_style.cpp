/*
 * Helpers that adjust a widget the caller has already made, changing only its palette, font,
 * position or children and keeping no state between calls.
 */
#include "widget_style.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

namespace setout::ui {

// Both roles are set because labels draw their text with WindowText and edit boxes with Text, so
// one call colours either kind.
void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

void MakeOutputBox(QLineEdit* box, const QColor& color) {
    box->setReadOnly(true);
    // The default, invalid colour leaves the box's palette as it is.
    if (color.isValid()) SetTextColor(box, color);
}

void MakeFileLabel(QLabel* label) {
    QFont f = label->font();
    // Qt tries the families in order and uses the first one installed.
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

QVBoxLayout* CentralPage(QMainWindow* window) {
    auto* central = new QWidget(window);
    window->setCentralWidget(central);
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    return page;
}

QMenu* AddMenu(QMainWindow* window, const QString& name, const QString& text) {
    QMenu* menu = window->menuBar()->addMenu(text);
    menu->setObjectName(name);
    return menu;
}

QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& text) {
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    return item;
}

void CentreOnScreen(QWidget* window) {
    // A window not yet on a screen falls back to the primary one; with no screen at all it is not
    // moved.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace setout::ui
