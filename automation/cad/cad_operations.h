// The CAD operations of the program: attach to the open drawing, pick a
// point with a prompt, translate between the world and the user coordinate
// system, add lines and texts to model space, refresh, zoom to extents.
// The real backend is the drawing window; RecordingCad serves the tests.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/dxf/drawing.h"

namespace setout {

// Any failure of a CAD operation: no drawing to attach to, a cancelled
// pick, an unknown coordinate system.
class CadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using CadPoint = drawing::Vec3;

// Picking attaches only; drawing attaches or starts a new empty drawing.
enum class CadAttach { PickOnly, Draw };

// Coordinate system codes of Translate.
inline constexpr int kCadWorld = 0;
inline constexpr int kCadUser = 1;

class CadOperations {
public:
    virtual ~CadOperations() = default;
    // Raises CadError when mode is PickOnly and no drawing is open.
    virtual void attach(CadAttach mode) = 0;
    // Shows (and raises) the drawing.
    virtual void show() = 0;
    // The open drawing; every later call goes to it. Raises CadError when
    // none is open.
    virtual drawing::Drawing& activeDocument() = 0;
    // A point in world coordinates; Esc, a closed window or any failure
    // raise CadError.
    virtual CadPoint getPoint(const std::string& prompt) = 0;
    // From and to are kCadWorld or kCadUser; the drawing's user coordinate
    // system decides. Raises CadError for other codes.
    virtual CadPoint translate(const CadPoint& p, int from, int to);
    // Into model space of the active drawing, on layer "0"; points in world
    // coordinates.
    virtual void addLine(const CadPoint& start, const CadPoint& end);
    virtual void addText(const std::string& text, const CadPoint& at, int height);
    // Shows what was added.
    virtual void refresh() = 0;
    // Fits every entity into the view.
    virtual void zoomExtents() = 0;
};

// Translation with a user coordinate system, as CadOperations::translate does.
CadPoint TranslateCoordinates(const drawing::Ucs& ucs, const CadPoint& p, int from, int to);

struct PickedPoint {
    bool ok = false;
    double x = 0, y = 0;  // in the user coordinate system
};

// Attach (without starting), show, pick with the prompt, translate to the
// user coordinate system. Every failure gives ok = false and x = y = 0; no
// message is shown here.
PickedPoint PickCadPoint(CadOperations& cad, const std::string& prompt);

// A CAD for tests: a drawing that is open or not, a queue of answers to
// picks (nullopt: the user pressed Esc), and every call written down.
class RecordingCad : public CadOperations {
public:
    std::optional<drawing::Drawing> drawing;  // the open drawing, if any
    std::deque<std::optional<CadPoint>> picks;
    std::vector<std::string> calls;    // "attach pick", "show", "getPoint <prompt>", ...
    std::vector<std::string> prompts;  // the prompts of getPoint, in order

    void attach(CadAttach mode) override;
    void show() override;
    drawing::Drawing& activeDocument() override;
    CadPoint getPoint(const std::string& prompt) override;
    CadPoint translate(const CadPoint& p, int from, int to) override;
    void addLine(const CadPoint& start, const CadPoint& end) override;
    void addText(const std::string& text, const CadPoint& at, int height) override;
    void refresh() override;
    void zoomExtents() override;
};

}  // namespace setout
