/*
 * Implements the Drawing model's lookups and the conversions between world and user coordinates.
 * Layers and blocks live in vectors with name-to-index maps beside them, and entities refer to
 * them by index.
 */
#include "automation/dxf/drawing.h"

#include "automation/dxf/geometry.h"

namespace setout::drawing {

const char* KindName(EntityKind kind) {
    switch (kind) {
    case EntityKind::Line: return "LINE";
    case EntityKind::Point: return "POINT";
    case EntityKind::Circle: return "CIRCLE";
    case EntityKind::Arc: return "ARC";
    case EntityKind::Ellipse: return "ELLIPSE";
    case EntityKind::LwPolyline: return "LWPOLYLINE";
    case EntityKind::Polyline: return "POLYLINE";
    case EntityKind::Text: return "TEXT";
    case EntityKind::MText: return "MTEXT";
    case EntityKind::Insert: return "INSERT";
    case EntityKind::Dimension: return "DIMENSION";
    case EntityKind::Solid: return "SOLID";
    case EntityKind::Trace: return "TRACE";
    case EntityKind::Face3d: return "3DFACE";
    case EntityKind::Hatch: return "HATCH";
    case EntityKind::Spline: return "SPLINE";
    case EntityKind::Leader: return "LEADER";
    case EntityKind::XLine: return "XLINE";
    case EntityKind::Ray: return "RAY";
    case EntityKind::MLeader: return "MULTILEADER";
    }
    // Reached only for a value outside the enumerators; counts() would then tally it under an
    // empty name.
    return "";
}

// Registers layer 0 first, so it always has index 0.
Drawing::Drawing() { layerIndex("0"); }

int Drawing::layerIndex(const std::string& name) {
    auto found = layerByName_.find(name);
    if (found != layerByName_.end()) return found->second;
    int index = static_cast<int>(layers.size());
    layers.push_back(Layer{name});
    layerByName_.emplace(name, index);
    return index;
}

int Drawing::blockIndex(const std::string& name) const {
    auto found = blockByName_.find(name);
    return found == blockByName_.end() ? -1 : found->second;
}

int Drawing::addBlock(Block block) {
    int index = static_cast<int>(blocks.size());
    // Assignment overwrites the map entry, so a later block of the same name shadows the earlier
    // one while both stay in blocks.
    blockByName_[block.name] = index;
    blocks.push_back(std::move(block));
    return index;
}

std::map<std::string, int> Drawing::counts() const {
    std::map<std::string, int> n;
    for (const Entity& e : entities) ++n[KindName(e.kind)];
    return n;
}

Vec3 WorldToUser(const Ucs& ucs, const Vec3& world) {
    Vec3 x = Normalized(ucs.xAxis), y = Normalized(ucs.yAxis);
    Vec3 d = Sub(world, ucs.origin);
    // Projects the offset from the origin onto the normalized axes; with origin (10,0,0) and
    // world-aligned axes, world (12,3,0) gives (2,3,0). This is the exact inverse of UserToWorld
    // only when the axes are perpendicular.
    return {Dot(d, x), Dot(d, y), Dot(d, Normalized(Cross(x, y)))};
}

Vec3 UserToWorld(const Ucs& ucs, const Vec3& user) {
    Vec3 x = Normalized(ucs.xAxis), y = Normalized(ucs.yAxis);
    Vec3 z = Normalized(Cross(x, y));
    return Add(ucs.origin, Add(Add(Scale(x, user.x), Scale(y, user.y)), Scale(z, user.z)));
}

}  // namespace setout::drawing
