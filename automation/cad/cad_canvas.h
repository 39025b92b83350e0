// The drawing assistant's canvas on the CAD operations: every point is
// taken from the user coordinate system to world before it is added, and
// every entity is followed by a refresh. The window draws through the
// drawing window's operations, the command line through a drawing in memory.
#pragma once

#include <string>

#include "automation/cad/cad_operations.h"
#include "automation/cad/drawing_assistant.h"

namespace setout {

class CadCanvas : public DrawingTarget {
public:
    explicit CadCanvas(CadOperations& cad) : cad_(cad) {}

    // Attach, or start a new drawing; show it; take the active document.
    void Open() override;
    void AddLine(const CadPoint& from, const CadPoint& to) override;
    void AddText(const std::string& text, const CadPoint& at, double height) override;
    void ZoomExtents() override { cad_.zoomExtents(); }

private:
    CadOperations& cad_;
};

// A CAD without a window: one drawing in memory, started empty on the first
// attach for drawing, for commands that write the drawing to a file. It has
// nobody to pick a point.
class MemoryCad : public CadOperations {
public:
    std::optional<drawing::Drawing> drawing;

    void attach(CadAttach mode) override;
    void show() override {}
    drawing::Drawing& activeDocument() override;
    CadPoint getPoint(const std::string& prompt) override;
    void refresh() override {}
    void zoomExtents() override {}
};

}  // namespace setout
