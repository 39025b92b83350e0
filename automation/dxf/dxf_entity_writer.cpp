/*
 * Writes single drawing entities as DXF groups into a caller's Out. WriteEntity builds a
 * short-lived EntityWriter that dispatches on the entity kind: the common kinds are written here,
 * and every other kind goes to WriteShape. The entity head and text groups are exposed as
 * WriteEntityHead and WriteTextGroups for use by other writers. A MULTILEADER is not written as
 * such but split into LEADER entities and an MTEXT, each passed back through the same dispatch.
 */
#include <memory>
#include <string>

#include "automation/dxf/dxf_out.h"

namespace setout::drawing {

namespace {

bool IsUp(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 1; }

// MTEXT content from plain text: line breaks (LF, CR or CR LF) as \P,
// backslashes and braces escaped, a caret as "^ ", the other control
// characters as ^X (^I a tab, ^@ to ^_ the codes 0 to 31; DEL, which has no
// such form, goes); split into chunks of at most 250 bytes without cutting a
// GBK character (groups 3 first, the last as group 1).
void MTextGroups(Out& o, const std::string& plain) {
    std::string s;
    for (size_t i = 0; i < plain.size(); ++i) {
        char c = plain[i];
        // A CR directly followed by LF is dropped, so the pair gives one \P, while a lone CR or LF
        // each give one; "a\r\nb" becomes a\Pb.
        if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') s += "\\P";
        else if (c == '\\' || c == '{' || c == '}') (s += '\\') += c;
        else if (c == '^') s += "^ ";
        else if (static_cast<unsigned char>(c) < 0x20) (s += '^') += static_cast<char>(c + 0x40);
        else if (c != 0x7F) s += c;
    }
    // Escaping happens before encoding, so a tab becomes ^I (0x09 plus 0x40) and a caret becomes
    // "^ "; the chunking below works on the encoded bytes.
    std::string bytes = EncodeDxfText(s, kDxfCharset);
    size_t i = 0;
    // Chunks grow one character at a time to 248 bytes, treating a byte of 0x80 or above as the
    // first of two, so each ends at 248 or 249 bytes; only the remainder of at most 250 goes out
    // as group 1.
    while (bytes.size() - i > 250) {
        size_t n = 0;
        while (n < 248) n += (static_cast<unsigned char>(bytes[i + n]) >= 0x80) ? 2 : 1;
        o.put(3, std::string_view(bytes).substr(i, n));
        i += n;
    }
    o.put(1, std::string_view(bytes).substr(i));
}

// Holds references to the caller's Out and Drawing, so both must outlive it; multileader re-enters
// entity() on the same instance.
class EntityWriter {
public:
    EntityWriter(Out& o, const Drawing& d) : o_(o), d_(d) {}

    void head(const char* type, const Entity& e, const std::string& owner, const std::string& handle) {
        WriteEntityHead(o_, d_, type, e, owner, handle);
    }
    void extrusion(const Entity& e) {
        if (!IsUp(e.extrusion)) o_.point(210, e.extrusion);
    }

    void entity(const Entity& e, const std::string& owner) {
        Out& o = o_;
        std::string handle = o.handle();
        switch (e.kind) {
        case EntityKind::Line:
            head("LINE", e, owner, handle);
            o.put(100, "AcDbLine");
            o.point(10, e.p0);
            o.point(11, e.p1);
            extrusion(e);
            break;
        case EntityKind::Point:
            head("POINT", e, owner, handle);
            o.put(100, "AcDbPoint");
            o.point(10, e.p0);
            extrusion(e);
            break;
        case EntityKind::Circle:
        case EntityKind::Arc:
            head(KindName(e.kind), e, owner, handle);
            o.put(100, "AcDbCircle");
            o.point(10, e.p0);
            o.put(40, e.size);
            extrusion(e);
            if (e.kind == EntityKind::Arc) {
                o.put(100, "AcDbArc");
                o.put(50, e.start);
                o.put(51, e.end);
            }
            break;
        case EntityKind::Ellipse:
            head("ELLIPSE", e, owner, handle);
            o.put(100, "AcDbEllipse");
            o.point(10, e.p0);
            o.point(11, e.p1);
            o.point(210, e.extrusion);
            o.put(40, e.size);
            o.put(41, e.start);
            o.put(42, e.end);
            break;
        case EntityKind::LwPolyline:
            head("LWPOLYLINE", e, owner, handle);
            o.put(100, "AcDbPolyline");
            o.put(90, static_cast<int>(e.vertices.size()));
            o.put(70, e.closed ? 1 : 0);
            if (!e.vertices.empty() && e.vertices[0].p.z != 0) o.put(38, e.vertices[0].p.z);
            for (const Vertex& v : e.vertices) {
                o.put(10, v.p.x);
                o.put(20, v.p.y);
                if (v.bulge != 0) o.put(42, v.bulge);
            }
            extrusion(e);
            break;
        case EntityKind::Polyline: polyline(e, owner, handle); break;
        case EntityKind::Text:
            head("TEXT", e, owner, handle);
            // WriteTextGroups writes the first AcDbText subclass, including the extrusion; the
            // second marker and the vertical alignment follow here.
            WriteTextGroups(o, e);
            o.put(100, "AcDbText");
            if (e.vAlign != 0) o.put(73, static_cast<int>(e.vAlign));
            break;
        case EntityKind::MText:
            head("MTEXT", e, owner, handle);
            o.put(100, "AcDbMText");
            o.point(10, e.p0);
            o.put(40, e.size);
            o.put(71, 7);  // attachment: bottom left, like a TEXT
            MTextGroups(o, e.text);
            extrusion(e);
            // A nonzero p1 gives the text direction and replaces the rotation; a zero p1 falls
            // back to group 50 when a rotation is set.
            if (e.p1.x != 0 || e.p1.y != 0 || e.p1.z != 0) o.point(11, e.p1);
            else if (e.rotation != 0) o.put(50, e.rotation);
            break;
        case EntityKind::Insert: {
            head("INSERT", e, owner, handle);
            bool grid = e.rows > 1 || e.cols > 1;
            // Attributes are written only when detail exists and lists at least one; group 66 = 1
            // then flags that they follow, and WriteAttributes receives the INSERT's handle.
            bool attributes = e.detail && !e.detail->attributes.empty();
            o.put(100, grid ? "AcDbMInsertBlock" : "AcDbBlockReference");
            if (attributes) o.put(66, 1);
            o.name(2, e.text);
            o.point(10, e.p0);
            if (e.scale.x != 1) o.put(41, e.scale.x);
            if (e.scale.y != 1) o.put(42, e.scale.y);
            if (e.scale.z != 1) o.put(43, e.scale.z);
            if (e.rotation != 0) o.put(50, e.rotation);
            if (grid) {
                o.put(70, static_cast<int>(e.cols));
                o.put(71, static_cast<int>(e.rows));
                o.put(44, e.colSpacing);
                o.put(45, e.rowSpacing);
            }
            extrusion(e);
            if (attributes) WriteAttributes(o, d_, e, handle);
            break;
        }
        case EntityKind::MLeader: multileader(e, owner); break;
        // Every kind without its own case, Leader included, goes to WriteShape with the handle
        // already taken.
        default: WriteShape(o, d_, e, owner, handle); break;
        }
    }

    // A MULTILEADER as what it shows: each leader line a LEADER with its
    // arrowhead, the text an MTEXT.
    void multileader(const Entity& e, const std::string& owner) {
        // Each part starts as a copy, so layer, colour, points and size carry over; detail, text
        // and extrusion are reset first so they do not leak into the LEADER parts.
        Entity part = e;
        part.detail.reset();
        part.text.clear();
        part.extrusion = {0, 0, 1};
        if (e.detail) {
            // The LEADERs share one fresh detail holding only the arrowhead flag bit and the arrow
            // size; each path replaces the vertices and goes through entity(), which sends a
            // Leader to WriteShape.
            auto arrow = std::make_shared<EntityDetail>();
            arrow->flags = e.detail->flags & 1;
            arrow->arrowSize = e.detail->arrowSize;
            part.kind = EntityKind::Leader;
            part.detail = arrow;
            for (const std::vector<Vertex>& line : e.detail->paths) {
                part.vertices = line;
                entity(part, owner);
            }
        }
        // Without text only the leader lines are written; with neither detail nor text, nothing
        // is.
        if (e.text.empty()) return;
        // The MTEXT part reuses p0 as its insertion and p1 as its direction, as an MText entity
        // reads them.
        part.kind = EntityKind::MText;
        part.detail.reset();
        part.vertices.clear();
        part.text = e.text;
        entity(part, owner);
    }

    void polyline(const Entity& e, const std::string& owner, const std::string& handle) {
        Out& o = o_;
        head("POLYLINE", e, owner, handle);
        o.put(100, e.is3d ? "AcDb3dPolyline" : "AcDb2dPolyline");
        o.put(66, 1);
        double elevation = (!e.is3d && !e.vertices.empty()) ? e.vertices[0].p.z : 0;
        o.point(10, {0, 0, elevation});
        o.put(70, (e.closed ? 1 : 0) | (e.is3d ? 8 : 0));
        extrusion(e);
        for (const Vertex& v : e.vertices) {
            head("VERTEX", e, handle, o.handle());
            o.put(100, "AcDbVertex");
            o.put(100, e.is3d ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
            o.point(10, v.p);
            if (v.bulge != 0) o.put(42, v.bulge);
            o.put(70, e.is3d ? 32 : 0);
        }
        o.put(0, "SEQEND");
        o.put(5, o.handle());
        o.put(330, handle);
        o.put(100, "AcDbEntity");
        // SEQEND repeats the polyline's layer but not its colour.
        o.name(8, d_.layers.at(e.layer).name);
    }

private:
    Out& o_;
    const Drawing& d_;
};

}  // namespace

// Writes the AcDbText groups of a text entity, with the alignment point only when an alignment is
// set; the Text case in this file then adds the second AcDbText marker and group 73.
void WriteTextGroups(Out& o, const Entity& t) {
    o.put(100, "AcDbText");
    o.point(10, t.p0);
    o.put(40, t.size);
    o.text(1, t.text);
    if (t.rotation != 0) o.put(50, t.rotation);
    if (t.hAlign != 0) o.put(72, static_cast<int>(t.hAlign));
    if (t.hAlign != 0 || t.vAlign != 0) o.point(11, t.p1);
    if (!IsUp(t.extrusion)) o.point(210, t.extrusion);
}

// The layer is looked up with at(), which throws std::out_of_range for an index outside the
// drawing's layers; 62 is skipped for by-layer colour and 420 when no true colour is set.
void WriteEntityHead(Out& o, const Drawing& d, const char* type, const Entity& e, const std::string& owner,
                     const std::string& handle) {
    o.put(0, type);
    o.put(5, handle);
    o.put(330, owner);
    o.put(100, "AcDbEntity");
    o.name(8, d.layers.at(e.layer).name);
    if (e.color != kColorByLayer) o.put(62, static_cast<int>(e.color));
    if (e.trueColor != kNoTrueColor) o.put(420, e.trueColor);
}

// A new EntityWriter per call, so no state is kept between entities other than what o itself
// holds.
void WriteEntity(Out& o, const Drawing& d, const Entity& e, const std::string& owner) {
    EntityWriter(o, d).entity(e, owner);
}

}  // namespace setout::drawing
