// Colours, fonts and small widget settings shared by the windows.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <utility>

#include "ui/base/screen_fit.h"  // KeepOnScreen, which ShowWindow applies

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace setout::ui {

inline const QColor kBlue{0, 0, 255};
inline const QColor kFuchsia{255, 0, 255};
inline const QColor kMaroon{128, 0, 0};
inline const QColor kRed{255, 0, 0};
// Background of the read-only notes of the tool windows.
inline const QColor kNoteGreen{192, 220, 192};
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
// A window is placed once it has its first place, by its creation, its
// first showing or the place kept from the last run: showing it again leaves
// it where it is.
bool IsPlaced(const QWidget* window);
void MarkPlaced(QWidget* window);

// Gives a main window its central widget and returns the column layout
// that the window's controls go into.
QVBoxLayout* CentralPage(QMainWindow* window);

// A top menu of the window's menu bar and an item of a menu, with their
// object names set.
QMenu* AddMenu(QMainWindow* window, const QString& name, const QString& text);
QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& text);

// Moves a top-level window to the centre of its screen.
void CentreOnScreen(QWidget* window);
// Centres a window over another one (its frame over the other's frame).
void CentreOver(QWidget* window, const QWidget* over);
// Keeps a window above all others, or no longer, handing the flag to the
// window system in place: set through the widget, it would make a new
// native window and hide the window meanwhile.
void SetStaysOnTop(QWidget* window, bool onTop);

// A window that holds one picture and nothing else: sized to the picture,
// centred on the screen.
void HoldPicture(QWidget* window, QWidget* picture);

// A tool window: a top-level window whose title bar has the minimise and
// close buttons only; with `onTop` it stays above all other windows.
void MakeToolWindow(QWidget* window, bool onTop);

// Fixes the window's client area at `size`, or at what its layout needs
// where that is larger, so that nothing is clipped.
void FixClientSize(QWidget* window, QSize size);

// Large text: the Tahoma family at `pixels` pixels.
void SetLargeText(QWidget* widget, int pixels);

// Appends a row to `grid`: the caption, an edit box with the given object
// name and text, and the unit after it when there is one.
QLineEdit* AddFieldRow(QGridLayout* grid, const QString& name, const QString& caption, const QString& text,
                       const QString& unit = {});

// A read-only note, one line per text, on the given background.
QPlainTextEdit* MakeNote(const QString& name, std::initializer_list<const char*> lines, const QColor& background);

// Appends a row to `grid`: the window's own caption label, then an edit box
// with the given object name and text.
QLineEdit* AddLabelledField(QGridLayout* grid, QLabel* label, const QString& name, const QString& text);

}  // namespace setout::ui
