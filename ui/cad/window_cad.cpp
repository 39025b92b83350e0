/*
 * Implements the drawing-window CAD operations and the pick helper that other windows use. A pick
 * comes back as a point at zero height, and a cancelled one raises CadError. Lines and texts go
 * through the base CadOperations, and the window is then told of them so they show. attach opens a
 * new drawing only when none is open and the mode is not PickOnly.
 */
#include "ui/cad/window_cad.h"

#include <QApplication>
#include <QPushButton>

#include "ui/app/setout_app.h"
#include "ui/base/command_lock.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/cad/drawing_window.h"
#include "ui/cad/shiqu.h"
#include "ui/tools/fansuan.h"

namespace setout::ui {

PickedPoint PickForWindow(SetoutApp& app, const std::string& prompt) {
    TFormfansuan* azimuth = app.formfansuan();
    // The lock is a local, so the buttons it covers stay held until PickCadPoint returns or
    // throws.
    CommandLock waiting({azimuth->Button1, azimuth->Button2, app.formshiqu()->Button1});
    return PickCadPoint(app.cad(), prompt);
}

QString PickFailedMessage(const char* failed) { return Text(failed) + QStringLiteral("\n请在图形窗口中打开DXF图形"); }

void WindowCad::attach(CadAttach mode) {
    if (window_.hasDrawing()) return;
    if (mode == CadAttach::PickOnly) throw CadError("没有打开的图形");
    window_.newDrawing();
}

void WindowCad::show() {
    QWidget* caller = QApplication::activeWindow();
    // When the drawing window itself or no window is active, the main window is the one it is
    // presented beside.
    if (caller == &window_ || !caller) caller = MainWindow();
    window_.present(caller);
}

drawing::Drawing& WindowCad::activeDocument() { return window_.drawing(); }

CadPoint WindowCad::getPoint(const std::string& prompt) {
    const std::optional<drawing::Point2> p = window_.pick(Text(prompt));
    if (!p) throw CadError("拾取点已取消");
    return {p->x, p->y, 0};
}

void WindowCad::addLine(const CadPoint& start, const CadPoint& end) {
    CadOperations::addLine(start, end);
    window_.noteAdditions();
}

void WindowCad::addText(const std::string& text, const CadPoint& at, int height) {
    CadOperations::addText(text, at, height);
    window_.noteAdditions();
}

void WindowCad::refresh() { window_.refresh(); }

void WindowCad::zoomExtents() { window_.zoomExtents(); }

}  // namespace setout::ui
