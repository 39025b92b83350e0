/*
 * Serializes a Drawing into DXF text in one pass over a single Out buffer. Writer::run first
 * reserves handles for the symbol tables and every block record. It then writes the TABLES,
 * BLOCKS, ENTITIES and OBJECTS sections in that order, and only afterwards builds HEADER and
 * CLASSES in a second buffer that goes in front. All body handles come from the counter in o_, so
 * $HANDSEED can be the next unused value. Names and user text pass through EncodeDxfText with
 * kCharset, while numbers use shortest round-trip formatting. FormatDxf returns the bytes and
 * WriteDxfFile hands them to WriteFileAtomically.
 */
#include "dxf_writer.h"

#include <charconv>
#include <cstdio>

#include "dxf_text.h"
#include "grid_file.h"

namespace setout::drawing {

namespace {

// Target charset for every encoded name and text; the MTEXT chunking below relies on multi-byte
// characters in it starting with a byte of 0x80 or above.
constexpr const char* kCharset = "GBK";

// Accumulates DXF group pairs in bytes and hands out handles from one counter; the Writer's single
// instance is shared by all body sections, so their handles never repeat.
class Out {
public:
    std::string bytes;

    // Writes the code right-aligned in three columns, then the value, each line ended by CR LF;
    // code 8 becomes "  8" and 330 stays "330".
    void put(int code, std::string_view value) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%3d", code);
        bytes += buf;
        bytes += "\r\n";
        bytes += value;
        bytes += "\r\n";
    }
    // Formats with std::to_chars in shortest round-trip form and appends ".0" when the result has
    // no point, exponent or 'n' (as in nan and inf), so 100 is written as 100.0 while 1.5 and
    // 1e+20 stay as they are.
    void put(int code, double value) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        std::string_view v(buf, end - buf);
        std::string text(v);
        if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
        put(code, std::string_view(text));
    }
    void put(int code, int value) { put(code, std::string_view(std::to_string(value))); }
    void put(int code, const char* value) { put(code, std::string_view(value)); }
    void put(int code, const std::string& value) { put(code, std::string_view(value)); }
    // Values that may hold user text are converted from UTF-8 to kCharset bytes before being
    // written.
    void text(int code, const std::string& utf8) { put(code, EncodeDxfText(utf8, kCharset)); }
    // Writes x, y and z under code, code+10 and code+20, so point(10, p) yields groups 10, 20 and
    // 30.
    void point(int code, const Vec3& p) {
        put(code, p.x);
        put(code + 10, p.y);
        put(code + 20, p.z);
    }
    // Returns the counter in uppercase hex and then advances it; the first handle is "20", the
    // next "21", so call order alone fixes each object's handle.
    std::string handle() {
        char buf[20];
        std::snprintf(buf, sizeof buf, "%X", next_++);
        return buf;
    }
    unsigned seed() const { return next_; }

private:
    unsigned next_ = 0x20;
};

// Exact comparison with (0,0,1): only the default extrusion counts as up, and any other vector,
// even a nearly equal one, is written out as group 210.
bool IsUp(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 1; }

// MTEXT content from plain text: line breaks as \P, backslashes and braces
// escaped; split into chunks of at most 250 bytes without cutting a GBK
// character (groups 3 first, the last as group 1).
void MTextGroups(Out& o, const std::string& plain) {
    std::string s;
    for (char c : plain) {
        if (c == '\n') s += "\\P";
        else if (c == '\\' || c == '{' || c == '}') (s += '\\') += c;
        else s += c;
    }
    std::string bytes = EncodeDxfText(s, kCharset);
    size_t i = 0;
    // Each chunk grows one character at a time until it reaches 248 bytes, so it ends at 248 or
    // 249 and never splits a two-byte character. For 600 bytes the loop emits 248 and 248 as group
    // 3, then the last 104 as group 1.
    while (bytes.size() - i > 250) {
        size_t n = 0;
        while (n < 248) n += (static_cast<unsigned char>(bytes[i + n]) >= 0x80) ? 2 : 1;
        o.put(3, std::string_view(bytes).substr(i, n));
        i += n;
    }
    o.put(1, std::string_view(bytes).substr(i));
}

// Holds a reference to the drawing, so the drawing must outlive run(); a second run() on the same
// Writer would continue the handle counter and append to the same buffer.
class Writer {
public:
    explicit Writer(const Drawing& d) : d_(d) {}

    // Body sections go into o_ before the header is built, because $HANDSEED must follow the last
    // handle used. The header uses its own Out, which takes no handles of its own.
    std::string run() {
        // Handles of the owners first, so that every object can name its owner.
        tablesHandle_ = o_.handle();
        layerTable_ = o_.handle();
        blockTable_ = o_.handle();
        modelRecord_ = o_.handle();
        paperRecord_ = o_.handle();
        // One record handle per block, in d_.blocks order, so blockRecords_[i] is both the
        // BLOCK_RECORD handle in TABLES and the owner of block i and its entities in BLOCKS; with
        // two blocks these are 25 and 26.
        for (size_t i = 0; i < d_.blocks.size(); ++i) blockRecords_.push_back(o_.handle());
        tables();
        blocks();
        entities();
        objects();
        Out head;
        head.put(0, "SECTION");
        head.put(2, "HEADER");
        head.put(9, "$ACADVER");
        head.put(1, "AC1015");
        head.put(9, "$DWGCODEPAGE");
        head.put(3, "ANSI_936");
        head.put(9, "$HANDSEED");
        // Takes one more handle from o_ after every object has its own, so the seed is the next
        // free value.
        head.put(5, o_.handle());
        head.put(9, "$INSUNITS");
        head.put(70, d_.insUnits);
        head.put(9, "$UCSORG");
        head.point(10, d_.ucs.origin);
        head.put(9, "$UCSXDIR");
        head.point(10, d_.ucs.xAxis);
        head.put(9, "$UCSYDIR");
        head.point(10, d_.ucs.yAxis);
        head.put(0, "ENDSEC");
        head.put(0, "SECTION");
        head.put(2, "CLASSES");
        head.put(0, "ENDSEC");
        // The end marker is appended by hand in the same three-column code format that put uses.
        return head.bytes + o_.bytes + "  0\r\nEOF\r\n";
    }

private:
    const Drawing& d_;
    Out o_;
    std::string tablesHandle_, layerTable_, blockTable_, modelRecord_, paperRecord_;
    std::vector<std::string> blockRecords_;

    // Starts a symbol table owned by "0"; group 70 is the record count, so callers must pass the
    // number of records they then write.
    void tableStart(const char* name, const std::string& handle, int count) {
        o_.put(0, "TABLE");
        o_.put(2, name);
        o_.put(5, handle);
        o_.put(330, "0");
        o_.put(100, "AcDbSymbolTable");
        o_.put(70, count);
    }
    // Common head of a table record: each call takes a fresh handle and names the table's handle
    // as owner.
    void record(const char* type, const std::string& table, const char* subclass) {
        o_.put(0, type);
        o_.put(5, o_.handle());
        o_.put(330, table);
        o_.put(100, "AcDbSymbolTableRecord");
        o_.put(100, subclass);
    }

    void tables() {
        Out& o = o_;
        o.put(0, "SECTION");
        o.put(2, "TABLES");

        // The table handle is taken before tableStart so the record written right after can name
        // it as owner.
        std::string vport = o.handle();
        tableStart("VPORT", vport, 1);
        record("VPORT", vport, "AcDbViewportTableRecord");
        o.put(2, "*ACTIVE");
        o.put(70, 0);
        o.put(10, 0.0), o.put(20, 0.0), o.put(11, 1.0), o.put(21, 1.0);
        o.put(12, 0.0), o.put(22, 0.0), o.put(40, 100.0), o.put(41, 1.5);
        o.put(0, "ENDTAB");

        std::string ltype = o.handle();
        tableStart("LTYPE", ltype, 3);
        // Three fixed linetypes with no dash elements; only Continuous gets a description text.
        for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
            record("LTYPE", ltype, "AcDbLinetypeTableRecord");
            o.put(2, name);
            o.put(70, 0);
            o.put(3, std::string_view(name) == "Continuous" ? "Solid line" : "");
            o.put(72, 65);
            o.put(73, 0);
            o.put(40, 0.0);
        }
        o.put(0, "ENDTAB");

        // The count is the number of layers, which always includes layer 0 because the Drawing
        // constructor registers it.
        tableStart("LAYER", layerTable_, static_cast<int>(d_.layers.size()));
        for (const Layer& l : d_.layers) {
            record("LAYER", layerTable_, "AcDbLayerTableRecord");
            o.text(2, l.name);
            o.put(70, l.frozen ? 1 : 0);
            // An off layer has its colour number negated, so colour 3 on an off layer is written
            // as -3; this needs color to be positive.
            o.put(62, l.on ? l.color : -l.color);
            if (l.trueColor != kNoTrueColor) o.put(420, l.trueColor);
            o.put(6, "Continuous");
            o.put(370, -3);
            o.put(390, "0");
        }
        o.put(0, "ENDTAB");

        std::string style = o.handle();
        tableStart("STYLE", style, 1);
        record("STYLE", style, "AcDbTextStyleTableRecord");
        o.put(2, "Standard");
        o.put(70, 0);
        o.put(40, 0.0), o.put(41, 1.0), o.put(50, 0.0), o.put(71, 0), o.put(42, 2.5);
        o.put(3, "txt");
        o.put(4, "");
        o.put(0, "ENDTAB");

        for (const char* empty : {"VIEW", "UCS"}) {
            tableStart(empty, o.handle(), 0);
            o.put(0, "ENDTAB");
        }

        std::string appid = o.handle();
        tableStart("APPID", appid, 1);
        record("APPID", appid, "AcDbRegAppTableRecord");
        o.put(2, "ACAD");
        o.put(70, 0);
        o.put(0, "ENDTAB");

        // Written by hand instead of through record() because this record's handle goes in group
        // 105.
        std::string dimstyle = o.handle();
        tableStart("DIMSTYLE", dimstyle, 1);
        o.put(100, "AcDbDimStyleTable");
        o.put(0, "DIMSTYLE");
        o.put(105, o.handle());
        o.put(330, dimstyle);
        o.put(100, "AcDbSymbolTableRecord");
        o.put(100, "AcDbDimStyleTableRecord");
        o.put(2, "Standard");
        o.put(70, 0);
        o.put(0, "ENDTAB");

        // Two more records than blocks: model space and paper space come first, using the handles
        // reserved in run().
        tableStart("BLOCK_RECORD", blockTable_, static_cast<int>(d_.blocks.size() + 2));
        auto blockRecord = [&](const std::string& handle, const std::string& name) {
            o.put(0, "BLOCK_RECORD");
            o.put(5, handle);
            o.put(330, blockTable_);
            o.put(100, "AcDbSymbolTableRecord");
            o.put(100, "AcDbBlockTableRecord");
            o.text(2, name);
        };
        blockRecord(modelRecord_, "*Model_Space");
        blockRecord(paperRecord_, "*Paper_Space");
        for (size_t i = 0; i < d_.blocks.size(); ++i) blockRecord(blockRecords_[i], d_.blocks[i].name);
        o.put(0, "ENDTAB");
        o.put(0, "ENDSEC");
    }

    // Writes one BLOCK ... ENDBLK pair; owner is the block record handle, and the content entities
    // get the same owner. A null content, as for model and paper space, gives an empty block.
    void block(const std::string& owner, const std::string& name, const Vec3& base, const std::vector<Entity>* content) {
        Out& o = o_;
        o.put(0, "BLOCK");
        o.put(5, o.handle());
        o.put(330, owner);
        o.put(100, "AcDbEntity");
        o.put(8, "0");
        o.put(100, "AcDbBlockBegin");
        o.text(2, name);
        o.put(70, 0);
        o.point(10, base);
        o.text(3, name);
        o.put(1, "");
        if (content)
            for (const Entity& e : *content) entity(e, owner);
        o.put(0, "ENDBLK");
        o.put(5, o.handle());
        o.put(330, owner);
        o.put(100, "AcDbEntity");
        o.put(8, "0");
        o.put(100, "AcDbBlockEnd");
    }

    void blocks() {
        o_.put(0, "SECTION");
        o_.put(2, "BLOCKS");
        // Both layout blocks are empty; model-space entities go to the ENTITIES section instead.
        block(modelRecord_, "*Model_Space", {}, nullptr);
        block(paperRecord_, "*Paper_Space", {}, nullptr);
        for (size_t i = 0; i < d_.blocks.size(); ++i)
            block(blockRecords_[i], d_.blocks[i].name, d_.blocks[i].base, &d_.blocks[i].entities);
        o_.put(0, "ENDSEC");
    }

    void entities() {
        o_.put(0, "SECTION");
        o_.put(2, "ENTITIES");
        // Top-level entities are owned by the model-space block record.
        for (const Entity& e : d_.entities) entity(e, modelRecord_);
        o_.put(0, "ENDSEC");
    }

    void objects() {
        Out& o = o_;
        // Both dictionary handles are taken first so each can refer to the other: root lists
        // groups under 350, and groups names root as its owner.
        std::string root = o.handle(), groups = o.handle();
        o.put(0, "SECTION");
        o.put(2, "OBJECTS");
        o.put(0, "DICTIONARY");
        o.put(5, root);
        o.put(330, "0");
        o.put(100, "AcDbDictionary");
        o.put(281, 1);
        o.put(3, "ACAD_GROUP");
        o.put(350, groups);
        o.put(0, "DICTIONARY");
        o.put(5, groups);
        o.put(330, root);
        o.put(100, "AcDbDictionary");
        o.put(281, 1);
        o.put(0, "ENDSEC");
    }

    // The layer name is looked up with at(), which throws std::out_of_range for an index outside
    // d_.layers; 62 is skipped for by-layer colour and 420 when no true colour is set.
    void head(const char* type, const Entity& e, const std::string& owner, const std::string& handle) {
        Out& o = o_;
        o.put(0, type);
        o.put(5, handle);
        o.put(330, owner);
        o.put(100, "AcDbEntity");
        o.text(8, d_.layers.at(e.layer).name);
        if (e.color != kColorByLayer) o.put(62, static_cast<int>(e.color));
        if (e.trueColor != kNoTrueColor) o.put(420, e.trueColor);
    }
    void extrusion(const Entity& e) {
        if (!IsUp(e.extrusion)) o_.point(210, e.extrusion);
    }

    void entity(const Entity& e, const std::string& owner) {
        Out& o = o_;
        // Taken before dispatch, so an entity's handle precedes those of its sub-objects, such as
        // a polyline's vertices and SEQEND.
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
            // Circle and Arc share the circle groups; an arc adds the AcDbArc subclass with its
            // start and end angles.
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
            // Unlike the other kinds, the ellipse always writes its extrusion, placed before the
            // axis ratio and parameters.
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
            // Group 38 is the elevation, taken from the first vertex's z and omitted when zero;
            // the other vertices' z values are not written.
            if (!e.vertices.empty() && e.vertices[0].p.z != 0) o.put(38, e.vertices[0].p.z);
            for (const Vertex& v : e.vertices) {
                o.put(10, v.p.x);
                o.put(20, v.p.y);
                // A bulge of 0 means a straight segment and is left out.
                if (v.bulge != 0) o.put(42, v.bulge);
            }
            extrusion(e);
            break;
        case EntityKind::Polyline:
            polyline(e, owner, handle);
            break;
        case EntityKind::Text:
            head("TEXT", e, owner, handle);
            o.put(100, "AcDbText");
            o.point(10, e.p0);
            o.put(40, e.size);
            o.text(1, e.text);
            if (e.rotation != 0) o.put(50, e.rotation);
            if (e.hAlign != 0) o.put(72, static_cast<int>(e.hAlign));
            // The second alignment point is written only when either alignment is set.
            if (e.hAlign != 0 || e.vAlign != 0) o.point(11, e.p1);
            extrusion(e);
            // The second AcDbText marker comes after the extrusion and carries the vertical
            // alignment.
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
            // A nonzero p1 gives the x-axis direction; only when it is zero is the rotation
            // written instead, so the two never appear together.
            if (e.p1.x != 0 || e.p1.y != 0 || e.p1.z != 0) o.point(11, e.p1);
            else if (e.rotation != 0) o.put(50, e.rotation);
            break;
        case EntityKind::Insert: {
            head("INSERT", e, owner, handle);
            // More than one row or column makes this a grid insert: the subclass changes and
            // counts and spacings follow, while a 1x1 insert writes neither.
            bool grid = e.rows > 1 || e.cols > 1;
            o.put(100, grid ? "AcDbMInsertBlock" : "AcDbBlockReference");
            o.text(2, e.text);
            o.point(10, e.p0);
            // Scales of 1 are the default and left out.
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
            break;
        }
        }
    }

    // Writes POLYLINE, one VERTEX per vertex, then SEQEND; the vertices and SEQEND name the
    // polyline's handle as owner, not the block or model space.
    void polyline(const Entity& e, const std::string& owner, const std::string& handle) {
        Out& o = o_;
        head("POLYLINE", e, owner, handle);
        o.put(100, e.is3d ? "AcDb3dPolyline" : "AcDb2dPolyline");
        o.put(66, 1);
        // A 2D polyline keeps its elevation in the z of the header point, taken from the first
        // vertex; a 3D one writes 0 there and full coordinates per vertex.
        double elevation = (!e.is3d && !e.vertices.empty()) ? e.vertices[0].p.z : 0;
        o.point(10, {0, 0, elevation});
        // Closed (1) and 3D (8) are ORed, so a closed 3D polyline gets 9.
        o.put(70, (e.closed ? 1 : 0) | (e.is3d ? 8 : 0));
        extrusion(e);
        for (const Vertex& v : e.vertices) {
            // Each vertex gets a fresh handle and repeats the polyline's layer and colour through
            // head.
            head("VERTEX", e, handle, o.handle());
            o.put(100, "AcDbVertex");
            o.put(100, e.is3d ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
            o.point(10, v.p);
            if (v.bulge != 0) o.put(42, v.bulge);
            o.put(70, e.is3d ? 32 : 0);
        }
        // SEQEND takes its own handle and repeats the polyline's layer but not its colour.
        o.put(0, "SEQEND");
        o.put(5, o.handle());
        o.put(330, handle);
        o.put(100, "AcDbEntity");
        o.text(8, d_.layers.at(e.layer).name);
    }
};

}  // namespace

// A fresh Writer per call, so each formatted drawing starts its handles at 20.
std::string FormatDxf(const Drawing& drawing) { return Writer(drawing).run(); }

void WriteDxfFile(const Drawing& drawing, const std::string& path) {
    WriteFileAtomically(path, FormatDxf(drawing));
}

}  // namespace setout::drawing
