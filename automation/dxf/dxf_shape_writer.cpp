// The groups of the entity kinds drawn from their own data (dimensions,
// filled corners, hatches, splines, leaders, xlines and rays) and of the
// attributes of an INSERT.
#include <string>

#include "automation/dxf/dxf_out.h"

namespace setout::drawing {

namespace {

// Group 210 is written only when the extrusion differs from +Z (0, 0, 1), so flat entities carry
// no extrusion group.
void Extrusion(Out& o, const Entity& e) {
    if (!(e.extrusion == Vec3{0, 0, 1})) o.point(210, e.extrusion);
}

void Corners(Out& o, const Entity& e) {
    // Corners go out as points 10 to 13, at most four of them; ReadCorners always pushes four,
    // copying the third into a missing fourth, so a read entity comes back with four.
    for (size_t i = 0; i < e.vertices.size() && i < 4; ++i) o.point(10 + static_cast<int>(i), e.vertices[i].p);
}

// The subclass of each dimension type (70 & 7) and the definition points
// (13..16) it holds.
void Dimension(Out& o, const Entity& e, const EntityDetail& d) {
    o.put(100, "AcDbDimension");
    o.name(2, e.text);
    o.point(10, e.p0);
    o.point(11, e.p1);
    // The whole type value is written, but only its low three bits choose the subclass below: for
    // 70 = 33 the case is 1, aligned.
    o.put(70, d.dimType);
    if (!d.textOverride.empty()) o.text(1, d.textOverride);
    o.put(3, "Standard");
    Extrusion(o, e);
    auto points = [&](int first, int last) {
        // Definition point codes 13 to 16 map to defPoints[0] to [3], the same offset
        // ReadDimension uses (the code's last digit minus 3).
        for (int i = first; i <= last; ++i) o.point(i, d.defPoints[i - 13]);
    };
    switch (d.dimType & 7) {
    case 0:
        o.put(100, "AcDbAlignedDimension");
        points(13, 14);
        o.put(50, e.rotation);
        o.put(100, "AcDbRotatedDimension");
        break;
    case 1:
        o.put(100, "AcDbAlignedDimension");
        points(13, 14);
        break;
    case 2:
        o.put(100, "AcDb2LineAngularDimension");
        points(13, 16);
        break;
    case 3:
    case 4:
        o.put(100, (d.dimType & 7) == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
        points(15, 15);
        o.put(40, e.size);
        break;
    case 5:
        o.put(100, "AcDb3PointAngularDimension");
        points(13, 15);
        break;
    default:
        o.put(100, "AcDbOrdinateDimension");
        points(13, 14);
        break;
    }
}

// Every boundary path as a closed polyline path; the groups after the
// boundary as they were read.
void Hatch(Out& o, const Entity& e, const EntityDetail& d) {
    o.put(100, "AcDbHatch");
    // ReadHatch gives every vertex the hatch's elevation, so the first vertex of the first path
    // supplies it back; with no vertices the elevation is 0.
    double z = d.paths.empty() || d.paths[0].empty() ? 0 : d.paths[0][0].p.z;
    o.point(10, {0, 0, z});
    o.point(210, e.extrusion);
    o.name(2, d.pattern.empty() ? std::string("SOLID") : d.pattern);
    o.put(70, d.solidFill ? 1 : 0);
    o.put(71, 0);
    o.put(91, static_cast<int>(d.paths.size()));
    // Every path goes out as a polyline (92 = 2) marked closed (73 = 1); edge paths of lines,
    // arcs, ellipses and splines were flattened to vertices on reading, so they stay polylines
    // here.
    for (const std::vector<Vertex>& path : d.paths) {
        bool bulges = false;
        for (const Vertex& v : path) bulges |= v.bulge != 0;
        o.put(92, 2);
        // Once any vertex has a bulge, every vertex gets a 42, zeros included, because the 72 flag
        // covers the whole path.
        o.put(72, bulges ? 1 : 0);
        o.put(73, 1);
        o.put(93, static_cast<int>(path.size()));
        for (const Vertex& v : path) {
            o.put(10, v.p.x);
            o.put(20, v.p.y);
            if (bulges) o.put(42, v.bulge);
        }
        o.put(97, 0);
    }
    // When no groups were kept after the boundary, a minimal style, pattern type and zero seed
    // count are written instead.
    if (d.tail.empty()) {
        o.put(75, 0);
        o.put(76, 1);
        o.put(98, 0);
    }
    for (const RawGroup& g : d.tail) {
        // Codes below 10 were decoded to UTF-8 on reading and go back through text(); the others
        // are written as read.
        if (g.code < 10) o.text(g.code, g.value);
        else o.put(g.code, g.value);
    }
}

void Spline(Out& o, const Entity& e, const EntityDetail& d) {
    o.put(100, "AcDbSpline");
    o.point(210, e.extrusion);
    // Weights count only when there is one per control point, and bit 4 of 70 is set or cleared to
    // match: 3 control points with 2 weights give no 41 groups and a cleared bit.
    bool weighted = !d.weights.empty() && d.weights.size() == d.control.size();
    o.put(70, weighted ? d.flags | 4 : d.flags & ~4);
    o.put(71, d.degree);
    o.put(72, static_cast<int>(d.knots.size()));
    o.put(73, static_cast<int>(d.control.size()));
    o.put(74, static_cast<int>(d.fit.size()));
    for (double k : d.knots) o.put(40, k);
    if (weighted)
        for (double w : d.weights) o.put(41, w);
    for (const Vec3& p : d.control) o.point(10, p);
    for (const Vec3& p : d.fit) o.point(11, p);
}

void Leader(Out& o, const Entity& e, const EntityDetail& d) {
    o.put(100, "AcDbLeader");
    o.put(3, "Standard");
    o.put(71, d.flags & 1);
    o.put(72, 0);
    o.put(73, 3);  // no annotation
    o.put(76, static_cast<int>(e.vertices.size()));
    for (const Vertex& v : e.vertices) o.point(10, v.p);
    Extrusion(o, e);
    if (d.arrowSize > 0) {  // its own arrow size, as a style override
        // This is the same 1070 41, then 1040 pair that ReadLeader looks for, so the arrow size
        // survives a round trip.
        o.put(1001, "ACAD");
        o.put(1000, "DSTYLE");
        o.put(1002, "{");
        o.put(1070, 41);
        o.put(1040, d.arrowSize);
        o.put(1002, "}");
    }
}

}  // namespace

void WriteShape(Out& o, const Drawing& d, const Entity& e, const std::string& owner, const std::string& handle) {
    // Kinds read without detail (SOLID, TRACE, 3DFACE, XLINE, RAY) have a null detail, and this
    // shared default stands in for it.
    static const EntityDetail kNone;
    const EntityDetail& detail = e.detail ? *e.detail : kNone;
    WriteEntityHead(o, d, KindName(e.kind), e, owner, handle);
    switch (e.kind) {
    case EntityKind::Solid:
    case EntityKind::Trace:
        o.put(100, "AcDbTrace");
        Corners(o, e);
        Extrusion(o, e);
        break;
    case EntityKind::Face3d:
        o.put(100, "AcDbFace");
        Corners(o, e);
        break;
    case EntityKind::Dimension: Dimension(o, e, detail); break;
    case EntityKind::Hatch: Hatch(o, e, detail); break;
    case EntityKind::Spline: Spline(o, e, detail); break;
    case EntityKind::Leader: Leader(o, e, detail); break;
    case EntityKind::XLine:
    case EntityKind::Ray:
        o.put(100, e.kind == EntityKind::Ray ? "AcDbRay" : "AcDbXline");
        o.point(10, e.p0);
        o.point(11, e.p1);
        break;
    default: break;
    }
}

void WriteAttributes(Out& o, const Drawing& d, const Entity& insert, const std::string& handle) {
    // Each ATTRIB is owned by the INSERT's handle and takes the next fresh handle from the writer.
    for (const Attribute& a : insert.detail->attributes) {
        const Entity& t = a.text;
        WriteEntityHead(o, d, "ATTRIB", t, handle, o.handle());
        WriteTextGroups(o, t);
        o.put(100, "AcDbAttribute");
        o.name(2, a.tag);
        o.put(70, a.flags);
        if (t.vAlign != 0) o.put(74, static_cast<int>(t.vAlign));
    }
    // SEQEND closes the attribute list, owned by the INSERT and on its layer; layers.at throws if
    // the layer index is out of range.
    o.put(0, "SEQEND");
    o.put(5, o.handle());
    o.put(330, handle);
    o.put(100, "AcDbEntity");
    o.name(8, d.layers.at(insert.layer).name);
}

}  // namespace setout::drawing
