// The CAD operations over the drawing window: picks wait in the window,
// lines and texts go into its drawing and show at once. There is no running
// "AutoCAD.Application" to attach to on our users' machines; the drawing
// window is the CAD program here, and its open drawing the active document.
#pragma once

#include "cad_operations.h"

namespace setout::ui {

class DrawingWindow;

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
