/*
 * Turns a Drawing into flat 2D primitives in world coordinates (polylines, fills, points, texts,
 * rays and construction lines), each with its layer and colour resolved. Expander walks the model
 * entities and maps each one through its context's transform, adding the object coordinate system
 * for entities that have one. It descends into inserted and dimension blocks with a new context
 * for each grid cell, so that layer 0 and ByBlock colour inside a block take the insert's. Every
 * primitive passes emit(), which caps primitives and points, and every snap point passes snap();
 * reaching any cap sets truncated. Flatten keeps the primitives, snaps and extents, while
 * DrawingExtents keeps only the extents.
 */
#include "automation/dxf/flatten.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "automation/dxf/geometry.h"
#include "automation/dxf/spline.h"

namespace setout::drawing {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;
// One step per 5 degrees of sweep.
constexpr int kStepsPerTurn = 72;
// Half the angle of an arrowhead: its width is a third of its length.
const double kArrowHalfAngle = std::atan(1.0 / 6);

// Drops z: primitives and snaps lie in the world's XY plane.
Point2 Flat(const Vec3& p) { return {p.x, p.y}; }

// The curve is centre + u cos t + v sin t: a circle when u and v are equal in length and at right
// angles, otherwise an ellipse with u and v as conjugate half-diameters.
Vec3 CurvePoint(const Curve& c, double t) {
    return Add(c.centre, Add(Scale(c.u, std::cos(t)), Scale(c.v, std::sin(t))));
}

// The parameters inside the sweep where x or y of the curve is extreme, so
// the tessellation passes through the true extent. Start angles come within
// one turn of zero and sweeps are at most one turn, so eight half turns
// either way of the base reach every one.
std::vector<double> ExtremeParameters(const Curve& c) {
    std::vector<double> found;
    double lo = std::min(c.start, c.start + c.sweep), hi = std::max(c.start, c.start + c.sweep);
    // x(t) = cx + u.x cos t + v.x sin t is extreme where u.x sin t = v.x cos t, that is at
    // atan2(v.x, u.x) plus any multiple of pi; y follows the same rule.
    for (double base : {std::atan2(c.v.x, c.u.x), std::atan2(c.v.y, c.u.y)}) {
        for (int half = -8; half <= 8; ++half) {
            double t = base + half * kPi;
            // Only strictly inside, since both ends are drawn anyway.
            if (t > lo && t < hi) found.push_back(t);
        }
    }
    std::sort(found.begin(), found.end());
    // Sorted in the direction the sweep runs, so Tessellate can merge them with its steps.
    if (c.sweep < 0) std::reverse(found.begin(), found.end());
    return found;
}

void Tessellate(const Curve& c, std::vector<Point2>& out, bool skipFirst) {
    // At least four segments; for example, a sweep of pi/2 gives ceil(0.25 * 72) = 18.
    int n = std::max(4, static_cast<int>(std::ceil(std::abs(c.sweep) / (2 * kPi) * kStepsPerTurn)));
    std::vector<double> extremes = ExtremeParameters(c);
    size_t next = 0;
    // skipFirst leaves out t = start when that point is already the last one in out, as at the
    // joint between two segments.
    for (int i = skipFirst ? 1 : 0; i <= n; ++i) {
        double t = c.start + c.sweep * i / n;
        // Each extreme that comes before this step, in the sweep's direction, is put in first, so
        // the points stay in order along the curve.
        while (next < extremes.size() && (c.sweep > 0 ? extremes[next] < t : extremes[next] > t))
            out.push_back(Flat(CurvePoint(c, extremes[next++])));
        out.push_back(Flat(CurvePoint(c, t)));
    }
}

// The parameters of a curve's quadrant points within its sweep: for a
// circle (as the drawing's plane shows it) where it is due east, north, west
// and south of the centre; for an ellipse the ends of its axes.
std::vector<double> QuadrantParameters(const Curve& c) {
    const double ux = c.u.x, uy = c.u.y, vx = c.v.x, vy = c.v.y;
    const double uu = ux * ux + uy * uy;
    // Circular in the drawing's plane: u and v equal in length and at right angles, each to within
    // a relative 1e-9.
    const bool circular = std::abs(uu - (vx * vx + vy * vy)) <= 1e-9 * uu && std::abs(ux * vx + uy * vy) <= 1e-9 * uu;
    const double lo = std::min(c.start, c.start + c.sweep), hi = std::max(c.start, c.start + c.sweep);
    const bool full = std::abs(c.sweep) >= 2 * kPi - 1e-12;
    std::vector<double> found;
    for (int quarter = 0; quarter < 4; ++quarter) {
        double t = quarter * kPi / 2;
        if (circular) {
            // The curve runs counterclockwise from u when v is u turned left.
            const double toU = std::atan2(uy, ux);
            // The point at t lies at angle toU + t when the curve runs counterclockwise and at toU
            // - t otherwise; solving for the angle quarter * pi/2 gives this t.
            t = ux * vy - uy * vx > 0 ? t - toU : toU - t;
        }
        // A full sweep holds every quadrant point, whatever turn t falls in.
        if (full) {
            found.push_back(t);
            continue;
        }
        // Some turn of t within [lo, hi], the ends included.
        const double k = std::ceil((lo - t) / (2 * kPi) - 1e-12);
        const double within = t + k * 2 * kPi;
        if (within <= hi + 1e-12) found.push_back(within);
    }
    return found;
}

// The centre is mapped as a point and u and v as directions, so the parameters start and sweep
// keep their meaning in the world.
Curve MapCurve(const Affine& m, Vec3 centre, Vec3 u, Vec3 v, double start, double sweep) {
    return Curve{m.apply(centre), m.linear(u), m.linear(v), start, sweep};
}

// The arc of a polyline segment with a bulge, in the segment's own system;
// false when the segment is straight, or its arc is too vast to compute (a
// bulge of 1e200 puts the centre at infinity) and is drawn straight.
bool BulgeCurve(const Vertex& a, const Vertex& b, Vec3& centre, double& radius, double& start, double& sweep) {
    double dx = b.p.x - a.p.x, dy = b.p.y - a.p.y;
    if (a.bulge == 0 || (dx == 0 && dy == 0)) return false;
    // The bulge is tan(sweep / 4), and the centre lies off the chord's midpoint along its left
    // normal (-dy, dx), by f times the chord. For example, a bulge of 1 from (0,0) to (2,0) gives
    // f = 0, centre (1,0), radius 1, start pi and sweep pi: a half circle through (1,-1).
    double f = (1 - a.bulge * a.bulge) / (4 * a.bulge);
    centre = {(a.p.x + b.p.x) / 2 - f * dy, (a.p.y + b.p.y) / 2 + f * dx, a.p.z};
    radius = std::hypot(a.p.x - centre.x, a.p.y - centre.y);
    start = std::atan2(a.p.y - centre.y, a.p.x - centre.x);
    sweep = 4 * std::atan(a.bulge);
    // A non-finite result makes the caller draw the segment straight.
    return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(radius) && std::isfinite(sweep);
}

// Where a block's entities are drawn from: toWorld maps block coordinates to the world, layer and
// byBlock are what layer 0 and ByBlock colour resolve to, and depth counts nesting for
// kMaxBlockDepth.
struct Context {
    Affine toWorld;
    int layer = -1;  // the INSERT's resolved layer; -1 at the top
    Color byBlock;
    int depth = 0;
};

class Expander {
public:
    Expander(const Drawing& d, std::function<void(Primitive&&)> sink, std::vector<SnapPoint>* snaps)
        : d_(d), sink_(std::move(sink)), snaps_(snaps) {}

    // Set when a cap on primitives, points, snaps, block cells or depth cut the result short.
    bool truncated = false;

    void run() {
        Context top;
        for (const Entity& e : d_.entities) entity(e, top);
    }

private:
    const Drawing& d_;
    std::function<void(Primitive&&)> sink_;
    std::vector<SnapPoint>* snaps_;
    // emitted_ is also forced to kMaxPrimitives to stop all further output.
    size_t emitted_ = 0;
    size_t cells_ = 0;  // block cells visited, drawn or not
    size_t points_ = 0;

    // Layer index 0 inside a block takes the inserting entity's layer; at the top level c.layer is
    // -1, so every layer stays as it is.
    int resolveLayer(const Entity& e, const Context& c) const {
        return (e.layer == 0 && c.layer >= 0) ? c.layer : e.layer;
    }
    Color resolveColor(const Entity& e, int layer, const Context& c) const {
        // A true colour keeps an ACI beside it, which is 7 when the entity's own number lies
        // outside 1..255.
        if (e.trueColor != kNoTrueColor) return {e.color > 0 && e.color < 256 ? e.color : 7, e.trueColor};
        if (e.color == kColorByBlock) return c.byBlock;
        if (e.color == kColorByLayer) {
            const Layer& l = d_.layers[layer];
            return {l.color, l.trueColor};
        }
        // Any other number is a direct ACI with its sign dropped.
        return {std::abs(e.color), kNoTrueColor};
    }
    void snap(SnapPoint::Kind kind, const Vec3& p, int layer) {
        if (!snaps_) return;
        // Past kMaxSnaps, further snaps are dropped and truncated tells the caller.
        if (snaps_->size() >= kMaxSnaps) {
            truncated = true;
            return;
        }
        snaps_->push_back({kind, Flat(p), layer});
    }
    bool emit(Primitive&& p) {
        // A primitive that would pass either cap is refused, and so is everything after it.
        if (emitted_ >= kMaxPrimitives || points_ + p.points.size() > kMaxPoints) {
            truncated = true;
            emitted_ = kMaxPrimitives;  // nothing more: the block loops stop too
            // What fits of the last primitive is kept, so that a polyline of
            // millions of vertices shows, and counts toward the extents, as
            // far as it was read.
            const size_t room = kMaxPoints > points_ ? kMaxPoints - points_ : 0;
            // For example, with room for 10 more points, a polyline of 50 points keeps its first
            // 10 and is drawn open; room for one point makes no line, so the polyline is dropped.
            if (p.kind == Primitive::Kind::Polyline && room >= 2 && room < p.points.size()) {
                p.points.resize(room);
                p.closed = false;
                points_ = kMaxPoints;
                sink_(std::move(p));
            }
            return false;
        }
        ++emitted_;
        points_ += p.points.size();
        sink_(std::move(p));
        return true;
    }
    // A new primitive with the resolved layer and colour; the caller fills in its points.
    Primitive start(Primitive::Kind kind, const Entity& e, const Context& c, int layer) const {
        Primitive p;
        p.kind = kind;
        p.layer = layer;
        p.color = resolveColor(e, layer, c);
        return p;
    }

    void quadrants(const Curve& c, int layer) {
        if (!snaps_) return;
        for (double t : QuadrantParameters(c)) snap(SnapPoint::Kind::Quadrant, CurvePoint(c, t), layer);
    }

    void curve(Primitive& p, const Curve& c, int layer, bool full) {
        // When p already has points, it ends at the curve's start, so the first point is not
        // repeated.
        Tessellate(c, p.points, !p.points.empty());
        p.curves.push_back(c);
        snap(SnapPoint::Kind::Centre, c.centre, layer);
        quadrants(c, layer);
        if (!full) {
            snap(SnapPoint::Kind::End, CurvePoint(c, c.start), layer);
            snap(SnapPoint::Kind::End, CurvePoint(c, c.start + c.sweep), layer);
            snap(SnapPoint::Kind::Mid, CurvePoint(c, c.start + c.sweep / 2), layer);
        }
    }

    void vertices(Primitive& p, const Entity& e, const Affine& m, int layer) {
        vertices(p, e.vertices, e.closed, e.is3d, m, layer);
    }
    void vertices(Primitive& p, const std::vector<Vertex>& vs, bool closed, bool is3d, const Affine& m, int layer) {
        // A closed run of n vertices has n segments, the last one leading back to the first; an
        // open run has n - 1.
        size_t segments = closed ? vs.size() : (vs.empty() ? 0 : vs.size() - 1);
        if (!vs.empty()) p.points.push_back(Flat(m.apply(vs[0].p)));
        for (const Vertex& v : vs) snap(SnapPoint::Kind::End, m.apply(v.p), layer);
        for (size_t i = 0; i < segments; ++i) {
            const Vertex& a = vs[i];
            const Vertex& b = vs[(i + 1) % vs.size()];
            Vec3 centre;
            double r, a0, sweep;
            // 3D polylines have no bulges. A bulge arc is built in the vertex system and mapped
            // through m, just like the vertices.
            if (!is3d && BulgeCurve(a, b, centre, r, a0, sweep)) {
                Curve c = MapCurve(m, centre, {r, 0, 0}, {0, r, 0}, a0, sweep);
                Tessellate(c, p.points, true);
                p.points.back() = Flat(m.apply(b.p));  // the vertex itself, not the arc's end rounded
                p.curves.push_back(c);
                snap(SnapPoint::Kind::Centre, c.centre, layer);
                quadrants(c, layer);
                snap(SnapPoint::Kind::Mid, CurvePoint(c, a0 + sweep / 2), layer);
            } else {
                p.points.push_back(Flat(m.apply(b.p)));
                snap(SnapPoint::Kind::Mid, m.apply(Scale(Add(a.p, b.p), 0.5)), layer);
            }
        }
        if (closed && p.points.size() > 1) p.points.pop_back();  // the closing point repeats the first
        p.closed = closed;
    }

    // A polyline through world points, each an end point to snap to.
    void polyline(const Entity& e, const Context& c, int layer, const std::vector<Vec3>& pts, bool closed) {
        Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
        for (const Vec3& q : pts) {
            p.points.push_back(Flat(q));
            snap(SnapPoint::Kind::End, q, layer);
        }
        p.closed = closed;
        if (!p.points.empty()) emit(std::move(p));
    }

    // SOLID and TRACE go round their corners as 1, 2, 4, 3 and are filled;
    // a 3DFACE in order, an outline only. A repeated last corner makes a
    // triangle.
    void corners(const Entity& e, const Context& c, int layer, const Affine& m) {
        if (e.vertices.size() != 4) return;
        // Corners 3 and 4 of a SOLID lie across from each other, so the order 0, 1, 3, 2 walks
        // round the outline.
        static const int kSolidOrder[4] = {0, 1, 3, 2}, kFaceOrder[4] = {0, 1, 2, 3};
        const int* order = e.kind == EntityKind::Face3d ? kFaceOrder : kSolidOrder;
        std::vector<Vec3> pts;
        for (int i = 0; i < 4; ++i) {
            Vec3 q = m.apply(e.vertices[order[i]].p);
            // Repeated consecutive corners are dropped, so four corners whose last two are equal
            // give a triangle.
            if (pts.empty() || !(q == pts.back())) pts.push_back(q);
        }
        if (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
        // Only a SOLID or TRACE with at least three distinct corners is filled. The outline is
        // closed when it has three or more points, and is an open line or a single point
        // otherwise.
        if (e.kind != EntityKind::Face3d && pts.size() > 2) {
            Primitive fill = start(Primitive::Kind::Fill, e, c, layer);
            for (const Vec3& q : pts) fill.points.push_back(Flat(q));
            emit(std::move(fill));
        }
        polyline(e, c, layer, pts, pts.size() > 2);
    }

    void spline(const Entity& e, const Context& c, int layer) {
        if (!e.detail) return;
        const EntityDetail& d = *e.detail;
        // Control points come first. With fewer than two, the fit points stand in; with no fit
        // points either, the 0 or 1 control points are used.
        std::vector<Vec3> pts = d.control.size() >= 2 ? SplinePoints(d.degree, d.knots, d.control, d.weights) : d.fit;
        if (d.control.size() < 2 && d.fit.empty()) pts = d.control;
        // Spline points are in world coordinates, so only the context's transform applies.
        for (Vec3& q : pts) q = c.toWorld.apply(q);
        Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
        for (const Vec3& q : pts) p.points.push_back(Flat(q));
        // An empty spline draws nothing and adds no snaps.
        if (pts.empty()) return;
        snap(SnapPoint::Kind::End, pts.front(), layer);
        snap(SnapPoint::Kind::End, pts.back(), layer);
        for (const Vec3& q : d.fit) snap(SnapPoint::Kind::Node, c.toWorld.apply(q), layer);
        emit(std::move(p));
    }

    void hatch(const Entity& e, const Context& c, int layer, const Affine& ocs) {
        if (!e.detail) return;
        std::vector<Primitive> outlines;
        for (const std::vector<Vertex>& path : e.detail->paths) {
            Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
            // Each boundary path is closed and mapped through the object system.
            vertices(p, path, true, false, ocs, layer);
            if (!p.points.empty()) outlines.push_back(std::move(p));
        }
        // A solid fill: all paths as one area, under the boundaries.
        if (e.detail->solidFill && !outlines.empty()) {
            Primitive fill = start(Primitive::Kind::Fill, e, c, layer);
            for (const Primitive& p : outlines) {
                // rings holds the start of each path after the first within points; for example,
                // paths of 5 and 4 points give 9 points and rings {5}.
                if (!fill.points.empty()) fill.rings.push_back(static_cast<uint32_t>(fill.points.size()));
                fill.points.insert(fill.points.end(), p.points.begin(), p.points.end());
            }
            emit(std::move(fill));
        }
        for (Primitive& p : outlines) emit(std::move(p));
    }

    // The vertices, and at the first an arrowhead.
    void leader(const Entity& e, const Context& c, int layer) {
        std::vector<Vec3> pts;
        for (const Vertex& v : e.vertices) pts.push_back(c.toWorld.apply(v.p));
        polyline(e, c, layer, pts, false);
        // Bit 1 of the flags asks for an arrowhead. Its size is the leader's own, or the drawing's
        // default when that is not positive.
        if (e.detail && (e.detail->flags & 1))
            arrowhead(e, c, layer, pts, e.detail->arrowSize > 0 ? e.detail->arrowSize : d_.arrowSize);
    }

    // Each leader line with its arrowhead, then the text.
    void multileader(const Entity& e, const Context& c, int layer) {
        if (!e.detail) return;
        for (const std::vector<Vertex>& line : e.detail->paths) {
            std::vector<Vec3> pts;
            for (const Vertex& v : line) pts.push_back(c.toWorld.apply(v.p));
            polyline(e, c, layer, pts, false);
            if (e.detail->flags & 1) arrowhead(e, c, layer, pts, e.detail->arrowSize);
        }
        if (e.text.empty()) return;
        // An all-zero p1 means no direction was given, and the text then runs along x.
        bool given = e.p1.x != 0 || e.p1.y != 0 || e.p1.z != 0;
        text(e, c, layer, c.toWorld, given ? e.p1 : Vec3{1, 0, 0});
    }

    // An arrowhead at the first of `pts`: two lines of `size` back from the
    // tip, a third of it wide.
    void arrowhead(const Entity& e, const Context& c, int layer, const std::vector<Vec3>& pts, double size) {
        if (pts.size() < 2) return;
        Vec3 along = Sub(pts[1], pts[0]);
        double length = Length(along);
        if (length == 0) return;
        // The size follows the block's x scale, as measured through toWorld.
        size *= Length(c.toWorld.linear({1, 0, 0}));
        // Each barb is size / cos h long, so once turned by h it reaches size along the line and
        // size tan h = size / 6 sideways; the two barbs together are size / 3 wide.
        Vec3 back = Scale(along, size / std::cos(kArrowHalfAngle) / length);
        Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
        for (double turn : {kArrowHalfAngle, -kArrowHalfAngle}) {
            Vec3 side{back.x * std::cos(turn) - back.y * std::sin(turn),
                      back.x * std::sin(turn) + back.y * std::cos(turn), 0};
            p.points.push_back(Flat(Add(pts[0], side)));
            // The points run barb, tip, barb: the tip goes in after the first barb.
            if (p.points.size() == 1) p.points.push_back(Flat(pts[0]));
        }
        emit(std::move(p));
    }

    void text(const Entity& e, const Context& c, int layer, const Affine& m, Vec3 dir) {
        Primitive p = start(Primitive::Kind::Text, e, c, layer);
        Vec3 at = m.apply(e.p0);
        p.points.push_back(Flat(at));
        Vec3 wd = m.linear(dir);
        // The angle in degrees of the mapped direction, so a block's rotation or mirroring turns
        // the text with it.
        p.rotation = std::atan2(wd.y, wd.x) / kDeg;
        // The height scales with the length of the y unit under m, so a block scaled 2 in y
        // doubles it.
        p.height = e.size * Length(m.linear({0, 1, 0}));
        p.text = e.text;
        bool justified = e.kind == EntityKind::Text && (e.hAlign != 0 || e.vAlign != 0);
        // A justified TEXT is placed by its alignment point p1, so it snaps there.
        snap(SnapPoint::Kind::Insertion, justified ? m.apply(e.p1) : at, layer);
        emit(std::move(p));
    }

    void entity(const Entity& e, const Context& c) {
        int layer = resolveLayer(e, c);
        // ocs maps object coordinates, given by the extrusion, to the world; entities stored in
        // world coordinates use w alone.
        Affine ocs = c.toWorld * ObjectToWorld(e.extrusion);
        const Affine& w = c.toWorld;
        switch (e.kind) {
        case EntityKind::Line: {
            Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
            Vec3 a = w.apply(e.p0), b = w.apply(e.p1);
            p.points = {Flat(a), Flat(b)};
            snap(SnapPoint::Kind::End, a, layer);
            snap(SnapPoint::Kind::End, b, layer);
            snap(SnapPoint::Kind::Mid, Scale(Add(a, b), 0.5), layer);
            emit(std::move(p));
            break;
        }
        case EntityKind::Point: {
            Primitive p = start(Primitive::Kind::Point, e, c, layer);
            Vec3 a = w.apply(e.p0);
            p.points = {Flat(a)};
            snap(SnapPoint::Kind::Node, a, layer);
            emit(std::move(p));
            break;
        }
        case EntityKind::Circle:
        case EntityKind::Arc: {
            Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
            bool full = e.kind == EntityKind::Circle;
            // Angles are in degrees, reduced to one turn, and the sweep runs counterclockwise.
            // Start 350 and end 10 give fmod(-340, 360) + 360 = 20 degrees, and equal angles give
            // a full turn.
            double a0 = full ? 0 : std::fmod(e.start, 360.0) * kDeg;
            double sweep = 2 * kPi;
            if (!full) {
                sweep = std::fmod(e.end - e.start, 360.0);
                if (sweep <= 0) sweep += 360;
                sweep *= kDeg;
            }
            curve(p, MapCurve(ocs, e.p0, {e.size, 0, 0}, {0, e.size, 0}, a0, sweep), layer, full);
            p.closed = full;
            emit(std::move(p));
            break;
        }
        case EntityKind::Ellipse: {
            Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
            // The minor axis is normal x major axis, scaled by the axis ratio held in size.
            Vec3 minor = Scale(Cross(Normalized(e.extrusion), e.p1), e.size);
            // The angles are in radians and reduced as for arcs, so start 0 and end 2 pi give a
            // full ellipse.
            double sweep = std::fmod(e.end - e.start, 2 * kPi);
            if (sweep <= 0) sweep += 2 * kPi;
            bool full = std::abs(sweep - 2 * kPi) < 1e-12;
            curve(p, MapCurve(w, e.p0, e.p1, minor, std::fmod(e.start, 2 * kPi), sweep), layer, full);
            p.closed = full;
            emit(std::move(p));
            break;
        }
        case EntityKind::LwPolyline:
        case EntityKind::Polyline: {
            Primitive p = start(Primitive::Kind::Polyline, e, c, layer);
            // A 3D polyline has world vertices, while a 2D one lies in its object system.
            vertices(p, e, e.is3d ? w : ocs, layer);
            if (!p.points.empty()) emit(std::move(p));
            break;
        }
        case EntityKind::Text:
            text(e, c, layer, ocs, {std::cos(e.rotation * kDeg), std::sin(e.rotation * kDeg), 0});
            break;
        case EntityKind::MText: {
            bool given = e.p1.x != 0 || e.p1.y != 0 || e.p1.z != 0;
            // When given, p1 is the x direction in world coordinates; otherwise the rotation turns
            // in the extrusion's object system. In both cases the direction is then mapped through
            // w only.
            Vec3 dir =
                given
                    ? e.p1
                    : ObjectToWorld(e.extrusion).linear({std::cos(e.rotation * kDeg), std::sin(e.rotation * kDeg), 0});
            text(e, c, layer, w, dir);
            break;
        }
        case EntityKind::Insert: insert(e, c, layer, ocs); break;
        case EntityKind::Dimension:
            // Its block holds the picture in world coordinates already.
            if (e.block >= 0) {
                const Block& b = d_.blocks[e.block];
                // A single cell, placed by the context alone, with the block's base moved to the
                // origin.
                blockCopies(b, e, c, layer, w, Affine::Translation(Scale(b.base, -1)), 1, 1, 0, 0);
            }
            break;
        case EntityKind::Solid:
        case EntityKind::Trace: corners(e, c, layer, ocs); break;
        case EntityKind::Face3d: corners(e, c, layer, w); break;
        case EntityKind::Hatch: hatch(e, c, layer, ocs); break;
        case EntityKind::Spline: spline(e, c, layer); break;
        case EntityKind::Leader: leader(e, c, layer); break;
        case EntityKind::MLeader: multileader(e, c, layer); break;
        case EntityKind::XLine:
        case EntityKind::Ray: {
            // Only its base counts toward snaps; it has no extent.
            Vec3 base = w.apply(e.p0), along = w.linear(e.p1);
            double length = std::hypot(along.x, along.y);
            // A zero, NaN or infinite direction draws nothing.
            if (!(length > 0) || !std::isfinite(length)) break;
            Primitive p = start(e.kind == EntityKind::Ray ? Primitive::Kind::Ray : Primitive::Kind::XLine, e, c, layer);
            // The second point is one unit along the direction from the base, so it carries the
            // direction alone.
            p.points = {Flat(base), {base.x + along.x / length, base.y + along.y / length}};
            snap(SnapPoint::Kind::End, base, layer);
            emit(std::move(p));
            break;
        }
        }
    }

    // The attributes are drawn where they stand, on the layer an entity
    // beside the INSERT would take; colour by block is the INSERT's.
    void insert(const Entity& e, const Context& c, int layer, const Affine& ocs) {
        // The INSERT's point snaps even when its block is missing.
        snap(SnapPoint::Kind::Insertion, ocs.apply(e.p0), layer);
        if (e.detail) {
            Context beside = c;
            beside.byBlock = resolveColor(e, layer, c);
            for (const Attribute& a : e.detail->attributes) {
                if (a.invisible()) continue;
                const Entity& t = a.text;
                // Attributes are given in the outer context's coordinates, so they use c.toWorld
                // rather than the block's transform.
                text(t, beside, resolveLayer(t, c), c.toWorld * ObjectToWorld(t.extrusion),
                     {std::cos(t.rotation * kDeg), std::sin(t.rotation * kDeg), 0});
            }
        }
        // -1 marks a missing block; the attributes are still drawn.
        if (e.block < 0) return;
        const Block& b = d_.blocks[e.block];
        // place maps the block's frame into the world: turned about the insertion point, inside
        // the INSERT's object system.
        Affine place = ocs * Affine::Translation(e.p0) * Rotation(e.rotation * kDeg);
        // local first moves the block's base to the origin, then scales.
        Affine local = Affine::Scaling(e.scale) * Affine::Translation(Scale(b.base, -1));
        blockCopies(b, e, c, layer, place, local, e.rows, e.cols, e.rowSpacing, e.colSpacing);
    }

    // The block's entities at each cell of a grid: place (to the world) *
    // cell * local.
    void blockCopies(const Block& b, const Entity& e, const Context& c, int layer, const Affine& place,
                     const Affine& local, int rows, int cols, double rowSpacing, double colSpacing) {
        // Nesting deeper than kMaxBlockDepth is cut off, which also ends a block that inserts
        // itself.
        if (c.depth >= kMaxBlockDepth) {
            truncated = true;
            return;
        }
        if (b.entities.empty()) return;  // an array of nothing draws nothing, however large
        Context inner;
        inner.layer = layer;
        // Inside the block, the INSERT's own colour becomes the ByBlock colour and its layer takes
        // the place of layer 0.
        inner.byBlock = resolveColor(e, layer, c);
        inner.depth = c.depth + 1;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                // Cells count toward the cap as well as what they draw:
                // blocks that draw nothing, or only inserts of missing
                // blocks, arrayed and nested, would otherwise run for hours.
                if (++cells_ > kMaxBlockCells) {
                    truncated = true;
                    emitted_ = kMaxPrimitives;  // nothing more: the other loops stop too
                    return;
                }
                // Cells sit between local and place, so spacing is measured in the INSERT's
                // rotated frame and not scaled. For example, rows 2 and cols 3 give six copies,
                // the last at cell (2 colSpacing, rowSpacing).
                Vec3 cell{col * colSpacing, row * rowSpacing, 0};
                inner.toWorld = place * Affine::Translation(cell) * local;
                for (const Entity& child : b.entities) {
                    // Also catches the cap when a nested call reached it.
                    if (emitted_ >= kMaxPrimitives) {
                        truncated = true;
                        return;
                    }
                    entity(child, inner);
                }
            }
        }
    }
};

}  // namespace

// ACI colour numbers to 0xRRGGBB. A negative number, as for a layer that is off, gives the colour
// of its absolute value.
int32_t AciToRgb(int aci) {
    static const int32_t kFirst[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                       0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    static const int32_t kGreys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    if (aci < 0) aci = -aci;
    if (aci < 10) return kFirst[aci];
    // Numbers above 255 take the last grey.
    if (aci >= 250) return kGreys[std::min(aci, 255) - 250];
    // 10..249: 24 hues 15 degrees apart, five brightness steps, each strong
    // and pale.
    static const double kValue[5] = {255, 165, 127, 76, 38};
    // A worked case: 11 gives hue 0, v 255 and s 0.5, so c = 127.5, x = 0 and m = 127.5, which
    // yields red 255 and green and blue 127 (0xFF7F7F).
    double hue = (aci / 10 - 1) * 15.0;
    // The last digit in pairs (0-1, 2-3, ..., 8-9) picks the brightness, and an odd digit picks
    // the pale half.
    double v = kValue[(aci % 10) / 2];
    double s = (aci % 2) ? 0.5 : 1.0;
    // HSV to RGB: c is the chroma, x the middle component, and m is added to all three.
    double c = v * s, x = c * (1 - std::abs(std::fmod(hue / 60, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    // hue runs from 0 to 345, so the sector runs from 0 to 5.
    int sector = static_cast<int>(hue / 60);
    switch (sector) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    auto byte = [&](double q) { return static_cast<int32_t>(std::floor(q + m)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

void Extents::add(const Point2& p) {
    // The first point opens the box, and later ones widen it.
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

// The point of the primitive nearest to p: for a polyline, the nearest point on any of its
// segments; for other kinds, their first point; p itself when there are no points.
Point2 NearestOn(const Primitive& primitive, const Point2& p) {
    const std::vector<Point2>& pts = primitive.points;
    if (pts.empty()) return p;
    Point2 best = pts[0];
    double bestDistance = std::hypot(p.x - best.x, p.y - best.y);
    // A closed polyline adds the segment back to its first point, but only when it has more than
    // two points.
    size_t segments = pts.size() - 1 + (primitive.closed && pts.size() > 2 ? 1 : 0);
    if (primitive.kind != Primitive::Kind::Polyline) segments = 0;
    for (size_t i = 0; i < segments; ++i) {
        const Point2& a = pts[i];
        const Point2& b = pts[(i + 1) % pts.size()];
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // Projects p onto the segment and clamps the result to its ends. For example, on (0,0) to
        // (10,0) with p = (3,4), t = 0.3 and the nearest point is (3,0), 4 away.
        double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        Point2 q{a.x + t * dx, a.y + t * dy};
        double d = std::hypot(p.x - q.x, p.y - q.y);
        if (d < bestDistance) {
            best = q;
            bestDistance = d;
        }
    }
    return best;
}

Flattened Flatten(const Drawing& drawing) {
    Flattened f;
    Expander x(
        drawing,
        [&](Primitive&& p) {
            // Unbounded primitives are kept but do not widen the extents.
            if (!Unbounded(p))
                for (const Point2& q : p.points) f.extents.add(q);
            f.primitives.push_back(std::move(p));
        },
        &f.snaps);
    x.run();
    f.truncated = x.truncated;
    return f;
}

Extents DrawingExtents(const Drawing& drawing, bool* truncated) {
    Extents extents;
    // With no snap list, snap() returns at once, and each primitive is dropped once it has widened
    // the extents.
    Expander x(
        drawing,
        [&](Primitive&& p) {
            if (!Unbounded(p))
                for (const Point2& q : p.points) extents.add(q);
        },
        nullptr);
    x.run();
    // The caller may pass null when it does not need the flag.
    if (truncated) *truncated = x.truncated;
    return extents;
}

}  // namespace setout::drawing
