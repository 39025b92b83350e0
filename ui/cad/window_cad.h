// The CAD operations over the drawing window: picks wait in the window,
// lines and texts go into its drawing and show at once. There is no running
// "AutoCAD.Application" to attach to on our users' machines; the drawing
// window is the CAD program here, and its open drawing the active document.
#pragma once

#include <QString>

#include "automation/cad/cad_operations.h"

namespace setout::ui {

class DrawingWindow;
class SetoutApp;

// A pick asked for by a window of the program, through the application's
// CAD operations (PickCadPoint). While it waits, every button that starts a
// pick (the azimuth tool's two, the point picker's) is off, so that no
// second pick can start over it and change other fields.
PickedPoint PickForWindow(SetoutApp& app, const std::string& prompt);

// The message of a failed pick: `failed` and a line saying where a drawing
// to pick in is opened in this program. Messages after a pick are owned by
// the window that asked for it: the drawing window is still the active one
// then, and no longer stays on top, so a box of its own could be hidden
// under a main window that does.
QString PickFailedMessage(const char* failed);

class WindowCad : public CadOperations {
public:
    explicit WindowCad(DrawingWindow& window) : window_(window) {}

    void attach(CadAttach mode) override;
    // Beside the window the user works in, the first time.
    void show() override;
    drawing::Drawing& activeDocument() override;
    CadPoint getPoint(const std::string& prompt) override;
    void addLine(const CadPoint& start, const CadPoint& end) override;
    void addText(const std::string& text, const CadPoint& at, int height) override;
    void refresh() override;
    void zoomExtents() override;

private:
    DrawingWindow& window_;
};

}  // namespace setout::ui
