// Vectors and affine maps for placing entities in the world: the object
// coordinate system of an extrusion direction and the transforms of blocks.
#pragma once

#include <cmath>

#include "automation/dxf/drawing.h"

namespace setout::drawing {

inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 Scale(const Vec3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
// A zero vector stays zero.
inline Vec3 Normalized(const Vec3& a) {
    double l = Length(a);
    return l > 0 ? Scale(a, 1 / l) : a;
}

// p -> M p + t, M given by its columns.
struct Affine {
    Vec3 cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1};
    Vec3 t;

    Vec3 linear(const Vec3& v) const { return Add(Add(Scale(cx, v.x), Scale(cy, v.y)), Scale(cz, v.z)); }
    Vec3 apply(const Vec3& p) const { return Add(linear(p), t); }
    Affine operator*(const Affine& o) const { return {linear(o.cx), linear(o.cy), linear(o.cz), apply(o.t)}; }

    static Affine Translation(const Vec3& d) { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, d}; }
    static Affine Scaling(const Vec3& s) { return {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, {}}; }
};

// Rotation about z by `radians`.
inline Affine Rotation(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {}};
}

// The object coordinate system of an extrusion direction (the arbitrary
// axis algorithm): its x axis is world y x N when N is within 1/64 of the
// world z axis, world z x N otherwise.
inline Affine ObjectToWorld(const Vec3& extrusion) {
    Vec3 n = Normalized(extrusion);
    if (Length(n) == 0 || (n.x == 0 && n.y == 0 && n.z == 1)) return {};
    constexpr double kLimit = 1.0 / 64;
    Vec3 ax = (std::abs(n.x) < kLimit && std::abs(n.y) < kLimit) ? Cross({0, 1, 0}, n) : Cross({0, 0, 1}, n);
    ax = Normalized(ax);
    Vec3 ay = Normalized(Cross(n, ax));
    return {ax, ay, n, {}};
}

}  // namespace setout::drawing
