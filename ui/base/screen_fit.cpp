/*
 * Keeps a top-level window wholly inside the available area of a screen. KeepOnScreen builds the
 * window's frame rectangle from its position and the margins ExpectedFrame gives, borrowing a
 * shown window's margins before the window manager has framed it. ScreenUnder then picks the
 * screen that frame overlaps most. The window is shrunk only when the frame is larger than that
 * area, and the frame is then shifted the least distance needed.
 */
#include "ui/base/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace setout::ui {

namespace {

// Each margin is the gap between the client geometry and the frame geometry, for example inner
// left 8 and outer left 0 give a left margin of 8; all four are zero while the window has no
// frame.
QMargins FrameMargins(const QWidget* window) {
    const QRect inner = window->geometry(), outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame the window has or, before it has one, the frame of a shown
// window of the program.
QMargins ExpectedFrame(const QWidget* window) {
    const QMargins own = FrameMargins(window);
    // A shown window keeps its own margins even when they are zero, and a hidden one that already
    // has a frame keeps that frame.
    if (window->isVisible() || !own.isNull()) return own;
    // A frameless window never gets a frame, so nothing is borrowed for it.
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    // The first visible, framed top-level window with non-zero margins gives the margins, in the
    // order QApplication lists them.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint)) continue;
        const QMargins margins = FrameMargins(other);
        if (!margins.isNull()) return margins;
    }
    return {};
}

QScreen* ScreenUnder(const QWidget* window, const QRect& frame) {
    QScreen* best = nullptr;
    long long bestArea = 0;
    // Areas are long long so that width times height cannot overflow int; only a strictly larger
    // overlap replaces the best, so on a tie the earlier screen wins.
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const long long area = static_cast<long long>(common.width()) * common.height();
        if (area > bestArea) best = screen, bestArea = area;
    }
    if (best) return best;
    // With no overlap at all the window's own screen is used, else the primary one; this can still
    // be null, which KeepOnScreen checks.
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void KeepOnScreen(QWidget* window) {
    const QMargins margins = ExpectedFrame(window);
    const QPoint framePos = window->pos();  // a window's position is its frame's
    QRect frame(framePos, window->size().grownBy(margins));
    QScreen* screen = ScreenUnder(window, frame);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (area.contains(frame)) return;

    // The client size is bounded by the area less the margins but never below minimumSize, e.g.
    // area 1920x1040 with margins 8,31,8,8 allows 1904x1001, so a 2000x900 window becomes
    // 1904x900.
    if (frame.width() > area.width() || frame.height() > area.height()) {
        const QSize fits = area.size().shrunkBy(margins);
        const QSize size = window->size().boundedTo(fits).expandedTo(window->minimumSize());
        if (size != window->size()) {
            window->resize(size);
            frame.setSize(size.grownBy(margins));
        }
    }
    // Right and bottom are pulled in before left and top are pushed out, so a frame still wider
    // than the area ends flush with the left or top edge; e.g. right edge 1919, frame x 1800 width
    // 300 moves to x 1620.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    if (frame.topLeft() != framePos) window->move(frame.topLeft());
}

}  // namespace setout::ui
