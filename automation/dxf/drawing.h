// A CAD drawing held in memory: layers, blocks, the model-space entities,
// the user coordinate system, and what the reader could not draw.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace setout::drawing {

struct Vec3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

constexpr int kColorByBlock = 0;
constexpr int kColorByLayer = 256;
constexpr int32_t kNoTrueColor = -1;

struct Layer {
    std::string name;
    int color = 7;                     // colour number 1..255, always positive here
    int32_t trueColor = kNoTrueColor;  // 0xRRGGBB when the layer has one
    bool on = true;                    // a negative colour in the file means off
    bool frozen = false;
    bool visible() const { return on && !frozen; }
};

enum class EntityKind : uint8_t {
    Line,
    Point,
    Circle,
    Arc,
    Ellipse,
    LwPolyline,
    Polyline,
    Text,
    MText,
    Insert,
    Dimension,
    Solid,
    Trace,
    Face3d,
    Hatch,
    Spline,
    Leader,
    XLine,
    Ray,
    MLeader
};

// The DXF name of a kind ("LINE", "LWPOLYLINE", ...).
const char* KindName(EntityKind kind);

struct Vertex {
    Vec3 p;
    double bulge = 0;
};

struct EntityDetail;

// One entity as stored. Which fields count depends on the kind:
//   Line        p0 start, p1 end (world)
//   Point       p0 (world)
//   Circle/Arc  p0 centre (object system), size radius, start/end angles in degrees
//   Ellipse     p0 centre, p1 end of the major axis relative to the centre
//               (both world), size = minor/major ratio, start/end parameters in radians
//   LwPolyline  vertices (object system, z = elevation), closed
//   Polyline    vertices (object system for 2D, world for 3D), closed, is3d
//   Text        p0 insertion, p1 second alignment point (object system), size = height,
//               rotation in degrees, hAlign/vAlign (72/73), text already decoded
//   MText       p0 insertion (world), p1 direction of the x axis (world, zero when
//               the rotation gives it), size = height, text as plain text with "\n"
//   Insert      p0 insertion (object system), scale, rotation, block, MINSERT grid;
//               its attributes in detail->attributes
//   Dimension   block (the anonymous block of its picture, in world coordinates,
//               name in text), p0 definition point, p1 text midpoint (world),
//               detail: type (70), points 13..16, text override
//   Solid/Trace p0 unused; vertices: the four corners 10..13 (object system)
//   Face3d      vertices: the four corners 10..13 (world)
//   Hatch       detail: boundary paths (object system, z = elevation), solid fill,
//               pattern name and the groups after the boundary
//   Spline      detail: degree, knots, weights, control points, fit points (world)
//   Leader      vertices (world); detail: flags
//   XLine/Ray   p0 base point, p1 direction (world); a RAY runs from its base
//               along the direction, an XLINE both ways without end
//   MLeader     detail: its leader lines as drawn (paths, world: the line's
//               own points, then the landing point and the end of the
//               dogleg), flags 1 with an arrowhead at each line's first
//               point, arrowSize; p0 text location, p1 text direction
//               (world), size = text height, text as plain text (empty
//               without one)
// Every kind has its extrusion direction (0,0,1 unless the file says otherwise).
struct Entity {
    EntityKind kind = EntityKind::Line;
    bool closed = false;
    bool is3d = false;
    int8_t hAlign = 0, vAlign = 0;
    int16_t color = kColorByLayer;  // 0 by block, 256 by layer
    int32_t trueColor = kNoTrueColor;
    int32_t layer = 0;   // index into Drawing::layers
    int32_t block = -1;  // Insert: index into Drawing::blocks, -1 when the block is missing
    uint16_t rows = 1, cols = 1;
    Vec3 p0, p1;
    Vec3 extrusion{0, 0, 1};
    Vec3 scale{1, 1, 1};
    double size = 0;
    double start = 0, end = 0;
    double rotation = 0;
    double rowSpacing = 0, colSpacing = 0;
    std::string text;  // Text/MText: the plain text; Insert: the block name
    std::vector<Vertex> vertices;
    std::shared_ptr<const EntityDetail> detail;  // the rarer kinds' own data
};

// An attribute of an INSERT: a text with its tag, drawn where it stands
// (not moved with the block), unless invisible.
struct Attribute {
    Entity text;  // kind Text
    std::string tag;
    int flags = 0;  // 1 invisible, 2 constant, 4 verify, 8 preset
    bool invisible() const { return flags & 1; }
};

// A group passed through as read, for writing back what the model does not
// take apart (a hatch's pattern lines, seed points).
struct RawGroup {
    int code = 0;
    std::string value;  // texts (codes 0..9) decoded to UTF-8
};

struct EntityDetail {
    std::vector<Attribute> attributes;
    // Dimension
    int dimType = 0;
    Vec3 defPoints[4];  // 13, 14, 15, 16
    std::string textOverride;
    // Hatch: closed paths, each polyline-like with bulges
    std::vector<std::vector<Vertex>> paths;
    bool solidFill = false;
    std::string pattern;
    std::vector<RawGroup> tail;
    // Spline
    int degree = 3;
    int flags = 0;  // Spline: 70 (1 closed, 2 periodic, 4 rational); Leader, MLeader: 1 with an arrowhead
    // MLeader: its arrowheads' size; Leader: its own (the DIMASZ of its
    // style overrides), 0 for the drawing's
    double arrowSize = 0;
    std::vector<double> knots, weights;
    std::vector<Vec3> control, fit;
};

struct Block {
    std::string name;
    Vec3 base;
    std::vector<Entity> entities;
};

// The user coordinate system: origin and unit axes in world coordinates.
struct Ucs {
    Vec3 origin;
    Vec3 xAxis{1, 0, 0};
    Vec3 yAxis{0, 1, 0};
};

struct Drawing {
    std::string version = "AC1015";  // $ACADVER
    std::string codepage = "ANSI_936";
    int insUnits = 0;
    double arrowSize = 2.5;  // $DIMASZ x $DIMSCALE: the arrowheads of leaders
    Ucs ucs;
    std::vector<Layer> layers;  // "0" first
    std::vector<Block> blocks;
    std::vector<Entity> entities;        // model space, in file order
    std::map<std::string, int> skipped;  // model-space entities the reader does not draw, by type

    Drawing();
    // The index of the named layer, appended (colour 7, on) when it is new.
    int layerIndex(const std::string& name);
    // -1 when there is no such block.
    int blockIndex(const std::string& name) const;
    // Appends a block; a later block of the same name replaces the earlier one
    // for lookups.
    int addBlock(Block block);
    // Model-space entities by DXF type; an INSERT counts once.
    std::map<std::string, int> counts() const;

private:
    std::unordered_map<std::string, int> layerByName_;
    std::unordered_map<std::string, int> blockByName_;
};

// World <-> user coordinate system of a drawing.
Vec3 WorldToUser(const Ucs& ucs, const Vec3& world);
Vec3 UserToWorld(const Ucs& ucs, const Vec3& user);

}  // namespace setout::drawing
