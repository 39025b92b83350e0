// A flattened drawing with a spatial index: which primitives lie in a part
// of the world (for painting only what is on screen) and which snap point a
// cursor is near (for object snap). Built once per drawing change.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "automation/dxf/flatten.h"

namespace setout::ui {

struct Piece;
class BestSnap;

struct WorldBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool intersects(const WorldBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// What object snap found: the kinds of the snap points of a drawing, those
// found at the cursor (where curves cross; the foot of a perpendicular and
// the tangent points from the last picked point), and the nearest point on
// a primitive.
struct Snap {
    enum class Kind : uint8_t {
        End,
        Mid,
        Centre,
        Node,
        Insertion,
        Quadrant,
        Intersection,
        Perpendicular,
        Tangent,
        Nearest
    };
    static constexpr int kKinds = 10;
    Kind kind = Kind::End;
    drawing::Point2 p;
};

// The part of a ray or an xline within `box`; none when it passes by.
std::optional<std::pair<drawing::Point2, drawing::Point2>> ClipUnbounded(const drawing::Primitive& line,
                                                                         const WorldBox& box);

// The kinds object snap looks for, a bit for each Snap::Kind.
using SnapKinds = uint32_t;
constexpr SnapKinds SnapBit(Snap::Kind k) { return SnapKinds{1} << static_cast<int>(k); }
constexpr SnapKinds kAllSnapKinds = (SnapKinds{1} << Snap::kKinds) - 1;

struct SnapQuery {
    SnapKinds kinds = kAllSnapKinds;
    // The point picked before, from which perpendicular and tangent snaps
    // are drawn; without it there are none.
    std::optional<drawing::Point2> from;
};

// A uniform grid over the extents; each cell lists the items whose box
// touches it. Items whose box spans very many cells are kept apart and
// always visited.
class GridIndex {
public:
    void build(const std::vector<WorldBox>& boxes);
    // Calls visit(i) once for every item whose cell range meets `box`.
    template <class F>
    void visit(const WorldBox& box, F&& visit) const;

private:
    bool cellRange(const WorldBox& box, int& cx0, int& cy0, int& cx1, int& cy1) const;

    WorldBox bounds_;
    int nx_ = 0, ny_ = 0;
    double cellW_ = 1, cellH_ = 1;
    std::vector<uint32_t> start_;  // per cell, into items_ (nx*ny + 1)
    std::vector<uint32_t> items_;
    std::vector<uint32_t> large_;
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t stamp_ = 0;
};

// What painting needs of a primitive to draw it small, packed close so that
// a view of the whole drawing runs through a million of them quickly: where
// its dot goes (its first point less the scene's sketch origin, as floats
// that are at most sketchError() off), how big it is (the larger side of
// its box; a text's height; infinite for rays and xlines; NaN for one
// without points, which draws nothing) and its style.
struct Sketch {
    float x = 0, y = 0;
    float size = 0;
    uint32_t style = 0;
};

// A primitive's kind, colour (0xRRGGBB) and layer; a drawing has few of them.
struct SketchStyle {
    drawing::Primitive::Kind kind = drawing::Primitive::Kind::Polyline;
    int32_t rgb = 0;
    int32_t layer = 0;
};

class DrawingScene {
public:
    DrawingScene() = default;
    explicit DrawingScene(drawing::Flattened flat);

    // Adds what was flattened from entities appended to the drawing, without
    // indexing everything again each time: the newest items are searched one
    // by one until there are enough of them to be worth a new index.
    void append(drawing::Flattened more);

    const drawing::Flattened& flat() const { return flat_; }
    // A ray's or an xline's box is the whole plane.
    const std::vector<WorldBox>& boxes() const { return boxes_; }

    const std::vector<Sketch>& sketches() const { return sketches_; }
    const std::vector<SketchStyle>& styles() const { return styles_; }
    const drawing::Point2& sketchOrigin() const { return sketchOrigin_; }
    double sketchError() const { return sketchError_; }
    // The fills, in drawing order.
    const std::vector<uint32_t>& fills() const { return fills_; }

    // Whether `box` holds every bounded primitive.
    bool holdsAll(const WorldBox& box) const;
    // Primitives whose box meets `box`, each once, in drawing order.
    std::vector<uint32_t> primitivesIn(const WorldBox& box) const;

    // The snap within `radius` of `p` on visible layers, of the kinds asked
    // for. The closest of the first of these ranks wins: end points, nodes,
    // insertion points and crossings; mid points, centres, quadrant and
    // tangent points; the foot of a perpendicular; the nearest point.
    // Only what lies near the cursor is searched, through the index.
    std::optional<Snap> snapNear(const drawing::Point2& p, double radius, const std::vector<bool>& layerVisible,
                                 const SnapQuery& query = {}) const;

private:
    // Boxes, sketches and fills for the next primitive.
    void note(const drawing::Primitive& p);
    void buildIndex();
    template <class F>
    void visitPrimitives(const WorldBox& box, F&& visit) const;
    template <class F>
    void visitSnaps(const WorldBox& box, F&& visit) const;
    // The segments of visible polylines whose box meets `box`.
    std::vector<Piece> piecesIn(const WorldBox& box, const std::vector<bool>& layerVisible) const;
    void offerCrossings(const std::vector<Piece>& pieces, const drawing::Point2& cursor, double radius,
                        BestSnap& best) const;

    drawing::Flattened flat_;
    std::vector<WorldBox> boxes_;
    std::vector<Sketch> sketches_;
    std::vector<SketchStyle> styles_;
    std::vector<uint32_t> fills_;
    drawing::Point2 sketchOrigin_;
    double sketchError_ = 0;
    std::unordered_map<uint64_t, uint32_t> styleOf_;  // layer, kind and colour to the index in styles_
    GridIndex primitiveIndex_;
    GridIndex snapIndex_;
    WorldBox bounds_;  // of every primitive's box, rays and xlines left out
    bool hasBounds_ = false;
    uint32_t indexedPrimitives_ = 0;  // those after are not in the index yet
    uint32_t indexedSnaps_ = 0;
};

template <class F>
void GridIndex::visit(const WorldBox& box, F&& visit) const {
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    for (uint32_t i : large_) visit(i);
    int cx0, cy0, cx1, cy1;
    if (!cellRange(box, cx0, cy0, cx1, cy1)) return;
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * nx_ + cx;
            for (uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                uint32_t i = items_[k];
                if (seen_[i] == stamp_) continue;
                seen_[i] = stamp_;
                visit(i);
            }
        }
    }
}

}  // namespace setout::ui
