/*
 * Carries the assistant's drawing onto a CAD backend, taking each point from user to world
 * coordinates and refreshing after each entity. MemoryCad keeps one in-memory drawing and cannot
 * pick.
 */
#include "automation/cad/cad_canvas.h"

namespace setout {

void CadCanvas::Open() {
    cad_.attach(CadAttach::Draw);
    cad_.show();
    // Kept for its check: with no drawing it raises CadError, so Open fails before any entity is
    // added.
    cad_.activeDocument();
}

void CadCanvas::AddLine(const CadPoint& from, const CadPoint& to) {
    CadPoint p = cad_.translate(from, kCadUser, kCadWorld);
    CadPoint q = cad_.translate(to, kCadUser, kCadWorld);
    cad_.addLine(p, q);
    cad_.refresh();
}

// The cast truncates toward zero, so a height of 2.9 becomes 2.
void CadCanvas::AddText(const std::string& text, const CadPoint& at, double height) {
    // The heights come from an integer field.
    cad_.addText(text, cad_.translate(at, kCadUser, kCadWorld), static_cast<int>(height));
    cad_.refresh();
}

void MemoryCad::attach(CadAttach mode) {
    // An open drawing is kept, so repeated attaches never discard its entities.
    if (drawing) return;
    if (mode == CadAttach::PickOnly) throw CadError("没有打开的图形");
    drawing.emplace();
}

drawing::Drawing& MemoryCad::activeDocument() {
    if (!drawing) throw CadError("没有打开的图形");
    return *drawing;
}

CadPoint MemoryCad::getPoint(const std::string&) { throw CadError("没有可拾取的图形窗口"); }

}  // namespace setout
