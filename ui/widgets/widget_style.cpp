/*
 * Shared widget helpers: colours and fonts set on copies of palettes and fonts, controls and menu
 * items given object names, grid rows appended, and window placement. Placement state is a dynamic
 * property on each window: CentreOnScreen, which HoldPicture calls, sets it at creation, and
 * ShowWindow sets it at a first showing after centring over the owner's window. Later ShowWindow
 * calls only keep the window on screen and raise it.
 */
#include "ui/widgets/widget_style.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace setout::ui {

namespace {
// Set on a window once it has been placed, by its own creation or at its
// first showing: later showings leave it where the user put it.
constexpr char kPlaced[] = "setoutPlaced";
}  // namespace

// Both roles are set because labels draw in WindowText while edit boxes draw in Text.
void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

void MakeOutputBox(QLineEdit* box, const QColor& color) {
    box->setReadOnly(true);
    // An invalid colour, the default argument, leaves the box's palette as it was.
    if (color.isValid()) SetTextColor(box, color);
}

void MakeFileLabel(QLabel* label) {
    QFont f = label->font();
    // Several names for the same script are listed so that whichever name the installed font
    // carries can be matched.
    f.setFamilies({QStringLiteral("LiSu"), QStringLiteral("隶书"), QStringLiteral("STLiti")});
    f.setPixelSize(16);
    label->setFont(f);
    SetTextColor(label, kMaroon);
}

void ShowWindow(QWidget* window) {
    // A window placed nowhere yet opens centred over the window it belongs
    // to rather than wherever the window manager puts it.
    if (!window->isVisible() && !IsPlaced(window)) {
        // A window with no parent widget is not moved but is still marked placed.
        if (QWidget* owner = window->parentWidget()) CentreOver(window, owner->window());
        MarkPlaced(window);
    }
    // Runs on every showing, including those that skip centring.
    KeepOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

// An unset property gives an invalid QVariant, whose toBool is false, so a window never marked
// reads as not placed.
bool IsPlaced(const QWidget* window) { return window->property(kPlaced).toBool(); }

void MarkPlaced(QWidget* window) { window->setProperty(kPlaced, true); }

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
    MarkPlaced(window);
    // A window not yet shown may have no screen, so the primary screen is used; with no screen at
    // all the window stays put, though already marked placed.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    KeepOnScreen(window);  // a window larger than the screen
}

void CentreOver(QWidget* window, const QWidget* over) {
    // Polishing and activating the layout first let adjustSize compute the real size of a window
    // not yet shown; a window already resized (WA_Resized) keeps its size.
    window->ensurePolished();
    if (QLayout* layout = window->layout()) layout->activate();
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    QRect frame = window->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    window->move(frame.topLeft());
}

void SetStaysOnTop(QWidget* window, bool onTop) {
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Nothing changes, so the native window is left alone.
    if (flags == window->windowFlags()) return;
    // overrideWindowFlags only stores the flags without recreating the window; an existing native
    // window gets the same flags directly.
    window->overrideWindowFlags(flags);
    if (QWindow* native = window->windowHandle()) native->setFlags(flags);
}

void MakeToolWindow(QWidget* window, bool onTop) {
    // CustomizeWindowHint drops the default title-bar buttons, so only the listed ones appear and
    // there is no maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void FixClientSize(QWidget* window, QSize size) {
    // expandedTo takes the larger of each dimension: 300x200 asked with a layout needing 320x180
    // gives 320x200.
    if (QLayout* layout = window->layout()) size = size.expandedTo(layout->totalMinimumSize());
    window->setFixedSize(size);
}

void SetLargeText(QWidget* widget, int pixels) {
    QFont f = widget->font();
    f.setFamilies({QStringLiteral("Tahoma")});
    f.setPixelSize(pixels);
    widget->setFont(f);
}

QLineEdit* AddFieldRow(QGridLayout* grid, const QString& name, const QString& caption, const QString& text,
                       const QString& unit) {
    // Each call appends below the rows already used, since rowCount grows as widgets are added.
    int row = grid->rowCount();
    auto* field = Named<QLineEdit>(name, text);
    field->setMinimumWidth(110);
    grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight);
    grid->addWidget(field, row, 1);
    // Without a unit, column 2 of this row stays empty.
    if (!unit.isEmpty()) grid->addWidget(new QLabel(unit), row, 2);
    return field;
}

QPlainTextEdit* MakeNote(const QString& name, std::initializer_list<const char*> lines, const QColor& background) {
    auto* note = new QPlainTextEdit;
    note->setObjectName(name);
    note->setReadOnly(true);
    for (const char* line : lines) note->appendPlainText(QString::fromUtf8(line));
    // Keeps a long note showing its first line rather than the last one appended.
    note->moveCursor(QTextCursor::Start);
    QPalette p = note->palette();
    // Base is the background of the text area.
    p.setColor(QPalette::Base, background);
    note->setPalette(p);
    return note;
}

QLineEdit* AddLabelledField(QGridLayout* grid, QLabel* label, const QString& name, const QString& text) {
    int row = grid->rowCount();
    auto* field = Named<QLineEdit>(name, text);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

void HoldPicture(QWidget* window, QWidget* picture) {
    auto* page = new QVBoxLayout(window);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(picture);
    // The window takes the layout's size, which with zero margins is the picture's, and cannot be
    // resized.
    page->setSizeConstraint(QLayout::SetFixedSize);
    CentreOnScreen(window);
}

}  // namespace setout::ui
