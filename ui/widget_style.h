// Colours, fonts and small widget settings shared by the windows.
#pragma once

#include <QColor>
#include <QString>

#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QVBoxLayout;
class QWidget;

namespace setout::ui {

inline const QColor kBlue{0, 0, 255};
inline const QColor kFuchsia{255, 0, 255};
inline const QColor kMaroon{128, 0, 0};
// Header row of the line-element tables and of the vertical-curve table.
inline const QColor kCaptionGradient{185, 209, 234};
inline const QColor kSkyBlue{166, 202, 240};

void SetTextColor(QWidget* widget, const QColor& color);

// A read-only result box in the given text colour.
void MakeOutputBox(QLineEdit* box, const QColor& color = QColor());

// The "当前打开文件：示例" label: maroon, 16-pixel clerical script.
void MakeFileLabel(QLabel* label);

// Creates a child widget with its object name set, so that tests and later
// code find controls by the names the windows give them.
template <class W, class... Args>
W* Named(const QString& name, Args&&... args) {
    W* w = new W(std::forward<Args>(args)...);
    w->setObjectName(name);
    return w;
}

// Shows an already created window without waiting for it and brings it to
// the front.
void ShowWindow(QWidget* window);

// Gives a main window its central widget and returns the column layout
// that the window's controls go into.
QVBoxLayout* CentralPage(QMainWindow* window);

// A top menu of the window's menu bar and an item of a menu, with their
// object names set.
QMenu* AddMenu(QMainWindow* window, const QString& name, const QString& text);
QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& text);

// Moves a top-level window to the centre of its screen.
void CentreOnScreen(QWidget* window);

}  // namespace setout::ui
