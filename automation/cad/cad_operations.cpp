/*
 * Implements the shared CAD operations on the active document: translation through its user
 * coordinate system, and lines and texts added on layer 0. PickCadPoint runs attach, show,
 * activeDocument, getPoint and translate in order, and any exception becomes a failed pick.
 * RecordingCad logs every call first, then answers picks from its queue and leaves translating and
 * adding to the base class.
 */
#include "automation/cad/cad_operations.h"

namespace setout {

using drawing::Entity;
using drawing::EntityKind;

CadPoint TranslateCoordinates(const drawing::Ucs& ucs, const CadPoint& p, int from, int to) {
    auto known = [](int code) { return code == kCadWorld || code == kCadUser; };
    if (!known(from) || !known(to)) throw CadError("未知的坐标系代码");
    // Same system: the point comes back unchanged and the UCS is not used.
    if (from == to) return p;
    return from == kCadWorld ? drawing::WorldToUser(ucs, p) : drawing::UserToWorld(ucs, p);
}

namespace {

// A new entity in model space of the drawing, on layer "0".
Entity& AddOnLayerZero(drawing::Drawing& d, EntityKind kind, const CadPoint& at) {
    Entity e;
    e.kind = kind;
    e.layer = d.layerIndex("0");
    e.p0 = at;
    d.entities.push_back(std::move(e));
    // This reference is valid only until the next push_back into entities, so callers set its
    // fields at once.
    return d.entities.back();
}

}  // namespace

CadPoint CadOperations::translate(const CadPoint& p, int from, int to) {
    return TranslateCoordinates(activeDocument().ucs, p, from, to);
}

void CadOperations::addLine(const CadPoint& start, const CadPoint& end) {
    AddOnLayerZero(activeDocument(), EntityKind::Line, start).p1 = end;
}

void CadOperations::addText(const std::string& text, const CadPoint& at, int height) {
    Entity& e = AddOnLayerZero(activeDocument(), EntityKind::Text, at);
    e.size = height;
    e.text = text;
}

PickedPoint PickCadPoint(CadOperations& cad, const std::string& prompt) {
    try {
        cad.attach(CadAttach::PickOnly);
        cad.show();
        // Called only as a check: with no open drawing it raises, and the catch below reports the
        // failure.
        cad.activeDocument();
        CadPoint world = cad.getPoint(prompt);
        CadPoint user = cad.translate(world, kCadWorld, kCadUser);
        return {true, user.x, user.y};
    } catch (...) {
        return {};
    }
}

void RecordingCad::attach(CadAttach mode) {
    // Logged before the check below, so a failed attach still appears in calls.
    calls.push_back(mode == CadAttach::PickOnly ? "attach pick" : "attach draw");
    if (drawing) return;
    if (mode == CadAttach::PickOnly) throw CadError("没有打开的图形");
    drawing.emplace();
}

void RecordingCad::show() { calls.push_back("show"); }

drawing::Drawing& RecordingCad::activeDocument() {
    calls.push_back("activeDocument");
    if (!drawing) throw CadError("没有打开的图形");
    return *drawing;
}

CadPoint RecordingCad::getPoint(const std::string& prompt) {
    calls.push_back("getPoint " + prompt);
    prompts.push_back(prompt);
    // An empty queue and a nullopt entry both act as Esc; only a nullopt entry is consumed.
    if (picks.empty() || !picks.front()) {
        if (!picks.empty()) picks.pop_front();
        throw CadError("拾取点已取消");
    }
    CadPoint p = *picks.front();
    picks.pop_front();
    return p;
}

CadPoint RecordingCad::translate(const CadPoint& p, int from, int to) {
    // For example, user to world is logged as "translate 1 0".
    calls.push_back("translate " + std::to_string(from) + " " + std::to_string(to));
    return CadOperations::translate(p, from, to);
}

void RecordingCad::addLine(const CadPoint& start, const CadPoint& end) {
    calls.push_back("addLine");
    CadOperations::addLine(start, end);
}

void RecordingCad::addText(const std::string& text, const CadPoint& at, int height) {
    calls.push_back("addText " + text);
    CadOperations::addText(text, at, height);
}

void RecordingCad::refresh() { calls.push_back("refresh"); }

void RecordingCad::zoomExtents() { calls.push_back("zoomExtents"); }

}  // namespace setout
