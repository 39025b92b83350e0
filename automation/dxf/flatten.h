// A drawing reduced to what a window paints and snaps to: every drawable
// entity in world coordinates (blocks expanded, extrusions applied, curves
// tessellated finely), with its resolved layer and colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/dxf/drawing.h"

namespace setout::drawing {

struct Point2 {
    double x = 0, y = 0;
    bool operator==(const Point2&) const = default;
};

// A colour as the window shows it: a colour number (1..255; 7 is white on a
// dark ground) or, when `rgb` is not kNoTrueColor, that true colour.
struct Color {
    int aci = 7;
    int32_t rgb = kNoTrueColor;
    bool operator==(const Color&) const = default;
};

// 0xRRGGBB of a colour number from the usual CAD palette.
int32_t AciToRgb(int aci);

// A curve in world coordinates, c + u*cos(t) + v*sin(t) for t from `start`
// over `sweep` radians (negative: clockwise in its own system). Circles,
// arcs, bulges and ellipses after any block transform are all of this form.
struct Curve {
    Vec3 centre, u, v;
    double start = 0, sweep = 0;
};

// Fill: an area filled in its colour, the rings of its boundary one after
// another in `points`, `rings` the index where each ring after the first
// starts; where rings overlap, the even-odd rule makes holes. Its boundary
// is drawn (and snapped to) as polylines of their own.
// Ray and XLine: a line without end, points[0] its base and points[1] one
// unit further along; a Ray runs from its base on, an XLine both ways. They
// are left out of the extents.
struct Primitive {
    enum class Kind : uint8_t { Polyline, Point, Text, Fill, Ray, XLine };
    Kind kind = Kind::Polyline;
    bool closed = false;
    int32_t layer = 0;  // resolved: an entity of layer "0" in a block takes the INSERT's
    Color color;
    std::vector<Point2> points;   // Polyline: tessellated; Point/Text: one point
    std::vector<uint32_t> rings;  // Fill
    std::vector<Curve> curves;    // the true curves behind a tessellated polyline
    // Text: plain text ("\n" between lines), height and rotation in the world
    double height = 0, rotation = 0;
    std::string text;
};

struct SnapPoint {
    // Quadrant: where a circle or arc is furthest east, north, west or
    // south of its centre, or an end of an ellipse's axes.
    enum class Kind : uint8_t { End, Mid, Centre, Node, Insertion, Quadrant };
    Kind kind = Kind::End;
    Point2 p;
    int32_t layer = 0;
};

struct Extents {
    bool empty = true;
    Point2 min, max;
    void add(const Point2& p);
};

struct Flattened {
    std::vector<Primitive> primitives;
    std::vector<SnapPoint> snaps;
    // Over all geometry: curves by their true extent, texts by their
    // insertion point only, rays and xlines not at all.
    Extents extents;
    // Block nesting deeper than kMaxBlockDepth (or a block that inserts
    // itself) and expansions beyond kMaxPrimitives, kMaxPoints,
    // kMaxBlockCells or kMaxSnaps are cut off: a few blocks of circles
    // inserted as large arrays would otherwise tessellate into gigabytes,
    // and arrays of blocks that draw nothing would run for hours. The limits leave room for twenty times the
    // entities of a large site plan, at about 150 MB.
    bool truncated = false;
};

constexpr int kMaxBlockDepth = 32;
constexpr size_t kMaxPrimitives = 2'000'000;
constexpr size_t kMaxPoints = 4'000'000;
// Block cells (an INSERT, or one cell of an arrayed INSERT) expanded at most.
constexpr size_t kMaxBlockCells = 4'000'000;
// Snap points kept at most.
constexpr size_t kMaxSnaps = 4'000'000;

Flattened Flatten(const Drawing& drawing);

// The point of a primitive nearest to `p` (for the "nearest" snap): on the
// tessellated polyline (with its closing segment when closed), or the one
// point of a Point or Text.
Point2 NearestOn(const Primitive& primitive, const Point2& p);

// Rays and xlines reach without end.
inline bool Unbounded(const Primitive& p) { return p.kind == Primitive::Kind::Ray || p.kind == Primitive::Kind::XLine; }

// Extents only, without keeping the primitives; `truncated` as in Flattened.
Extents DrawingExtents(const Drawing& drawing, bool* truncated = nullptr);

}  // namespace setout::drawing
