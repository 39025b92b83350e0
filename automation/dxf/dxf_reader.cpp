/*
 * Builds a Drawing from a GroupReader. ReadDrawing refuses binary DXF, passes over a UTF-8 byte
 * order mark and runs a Reader, which handles the HEADER, TABLES, BLOCKS and ENTITIES sections and
 * skips any other section to its ENDSEC. The section loops take groups with next, while fields,
 * startsNext and putBack leave each code 0 for the loop that starts the next object. The header
 * sets the version and code page that decode every later text and name. Block names of INSERT and
 * DIMENSION become indices only after all sections, in resolve. ParseDxf reads from memory and
 * ReadDxfFile from a file in chunks.
 */
#include "automation/dxf/dxf_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "automation/dxf/dxf_groups.h"
#include "automation/dxf/dxf_shapes.h"
#include "automation/dxf/dxf_text.h"

namespace setout::drawing {

namespace {

// Strips spaces and tabs only; readLine has already removed the line's '\r'.
std::string_view Word(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// An exact, case-sensitive linear search; MULTILEADER and MLEADER both give MLeader. False for
// types not drawn, which the caller counts or passes over.
bool KindOf(std::string_view type, EntityKind& kind) {
    using namespace std::string_view_literals;
    static constexpr std::pair<std::string_view, EntityKind> kKinds[] = {{"LINE"sv, EntityKind::Line},
                                                                         {"POINT"sv, EntityKind::Point},
                                                                         {"CIRCLE"sv, EntityKind::Circle},
                                                                         {"ARC"sv, EntityKind::Arc},
                                                                         {"ELLIPSE"sv, EntityKind::Ellipse},
                                                                         {"LWPOLYLINE"sv, EntityKind::LwPolyline},
                                                                         {"POLYLINE"sv, EntityKind::Polyline},
                                                                         {"TEXT"sv, EntityKind::Text},
                                                                         {"MTEXT"sv, EntityKind::MText},
                                                                         {"INSERT"sv, EntityKind::Insert},
                                                                         {"DIMENSION"sv, EntityKind::Dimension},
                                                                         {"SOLID"sv, EntityKind::Solid},
                                                                         {"TRACE"sv, EntityKind::Trace},
                                                                         {"3DFACE"sv, EntityKind::Face3d},
                                                                         {"HATCH"sv, EntityKind::Hatch},
                                                                         {"SPLINE"sv, EntityKind::Spline},
                                                                         {"LEADER"sv, EntityKind::Leader},
                                                                         {"XLINE"sv, EntityKind::XLine},
                                                                         {"RAY"sv, EntityKind::Ray},
                                                                         {"MULTILEADER"sv, EntityKind::MLeader},
                                                                         {"MLEADER"sv, EntityKind::MLeader}};
    for (const auto& [name, k] : kKinds) {
        if (type == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

// At most 4194304 entities are reserved, whatever the file's size.
constexpr size_t kMostEntitiesReserved = 1 << 22;

// Callers pass only 0, 1 or 2; any other axis would set z.
void SetCoord(Vec3& v, int axis, double value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

class Reader {
public:
    explicit Reader(GroupReader& in) : in_(in) {
        // Room for as many entities as the file could hold at 128 bytes
        // each (few drawings have smaller ones): the list then seldom grows,
        // and growing would hold its old and new copies at once. Room not
        // filled costs address space, not memory.
        d_.entities.reserve(std::min<size_t>(in.size() / 128, kMostEntitiesReserved));
        // Cleared so that an empty value after reading means the file gave none; run then gives
        // the version its default.
        d_.version.clear();
        d_.codepage.clear();
    }

    Drawing run() {
        Group g;
        bool sawSection = false;
        while (true) {
            // The 0/EOF marker is required; running out of groups before it is an error.
            if (!in_.next(g)) FailAt(in_.line() + 1, "文件在此中断，缺少结尾的 0/EOF，文件不完整");
            if (g.code == 999) continue;  // comment
            std::string_view w = Word(g.value);
            if (g.code == 0 && w == "EOF") break;
            // Apart from comments, only 0/SECTION or 0/EOF may stand between sections; the message
            // tells a file that never began a section from one broken later.
            if (g.code != 0 || w != "SECTION")
                FailAt(g.line, sawSection ? "此处应为 0/SECTION 或 0/EOF" : "此处应为 0/SECTION，这不是DXF文件");
            sawSection = true;
            // The section's name must follow directly as a code 2 group.
            if (!in_.next(g) || g.code != 2) FailAt(g.line, "SECTION 之后应为组码2的段名");
            std::string_view name = Word(g.value);
            if (name == "HEADER") header();
            else if (name == "TABLES") tables();
            else if (name == "BLOCKS") blocks();
            else if (name == "ENTITIES") entities(d_.entities, "ENDSEC", true);
            else skipTo("ENDSEC");
        }
        if (d_.version.empty()) d_.version = "AC1009";
        // Runs after every section, so an INSERT may name a block defined after it.
        for (Entity& e : d_.entities) resolve(e);
        for (Block& b : d_.blocks)
            for (Entity& e : b.entities) resolve(e);
        return std::move(d_);
    }

private:
    GroupReader& in_;
    Drawing d_;
    // Until the header is read, texts are decoded with the AC1009 default and no code page.
    CodePage codePage_{"AC1009", ""};
    // Layer indices by the bytes of their names as the entities give them.
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    // Keyed by the raw bytes so that a layer named by many entities is decoded and looked up once;
    // the transparent hash and equal_to<> allow a lookup with a string_view without building a
    // std::string.
    std::unordered_map<std::string, int, Hash, std::equal_to<>> layerByBytes_;

    std::string text(std::string_view bytes) const { return codePage_.decode(bytes); }
    // Layer and block names: characters the file's code page lacks come as
    // \U+XXXX.
    std::string name(std::string_view bytes) const { return DecodeCharacterEscapes(text(bytes)); }

    // Whether the next group is (0, word).
    bool startsNext(const char* word) {
        // peek leaves the group unconsumed, so the caller takes it with next only when it matches.
        const Group* g = in_.peek();
        return g && g->code == 0 && Word(g->value) == word;
    }

    // Reads to the next (0, word) group and consumes it.
    void skipTo(const char* word) {
        Group g;
        while (in_.next(g))
            if (g.code == 0 && Word(g.value) == word) return;
        // The marker is required; reaching the end first is an error.
        FailAt(in_.line() + 1, std::string("文件在此中断，缺少 0/") + word + "，文件不完整");
    }

    // The groups up to (not including) the next code 0.
    template <class F>
    void fields(F&& each) {
        Group g;
        while (in_.next(g)) {
            if (g.code == 0) {
                // Put back so the caller's loop sees the next object's start. Every object is
                // followed by another code 0, at least 0/EOF, so ending the input here is an
                // error.
                in_.putBack(g);
                return;
            }
            each(g);
        }
        FailAt(in_.line() + 1, "文件在此中断，文件不完整");
    }

    void header() {
        // var holds the last variable named by code 9; the groups after it belong to it until the
        // next 9.
        std::string var;
        // Defaults used when the header lacks these variables.
        double dimasz = 2.5, dimscale = 1;
        Group g;
        while (true) {
            if (!in_.next(g)) FailAt(in_.line() + 1, "文件在此中断，缺少 0/ENDSEC，文件不完整");
            if (g.code == 0 && Word(g.value) == "ENDSEC") break;
            if (g.code == 9) {
                var = std::string(Word(g.value));
                continue;
            }
            // Codes 10, 20 and 30 give axes 0, 1 and 2: code 20 gives axis 1, the y.
            int axis = g.code / 10 - 1;
            bool coord = (g.code % 10 == 0) && axis >= 0 && axis <= 2;
            // Version and code page are sanitised rather than decoded, since they decide the
            // decoding themselves.
            if (var == "$ACADVER" && g.code == 1) d_.version = SanitizeUtf8(Word(g.value));
            else if (var == "$DWGCODEPAGE" && g.code == 3) d_.codepage = SanitizeUtf8(Word(g.value));
            else if (var == "$INSUNITS" && g.code == 70) d_.insUnits = in_.integer(g);
            else if (var == "$DIMASZ" && g.code == 40) dimasz = in_.real(g);
            else if (var == "$DIMSCALE" && g.code == 40) dimscale = in_.real(g);
            else if (var == "$UCSORG" && coord) SetCoord(d_.ucs.origin, axis, in_.real(g));
            else if (var == "$UCSXDIR" && coord) SetCoord(d_.ucs.xAxis, axis, in_.real(g));
            else if (var == "$UCSYDIR" && coord) SetCoord(d_.ucs.yAxis, axis, in_.real(g));
        }
        codePage_ = CodePage(d_.version.empty() ? "AC1009" : d_.version, d_.codepage);
        // Keys cached before the header were decoded with the default code page, so they are
        // dropped.
        layerByBytes_.clear();  // names read before the header decode afresh
        // DIMASZ 2.5 with DIMSCALE 100 gives 250; a DIMSCALE of 0 or less counts as 1, and a
        // result that is not finite and positive leaves arrowSize as it was.
        double arrow = dimasz * (dimscale > 0 ? dimscale : 1);
        if (std::isfinite(arrow) && arrow > 0) d_.arrowSize = arrow;
    }

    void tables() {
        Group g;
        bool inLayers = false;
        while (true) {
            if (!in_.next(g)) FailAt(in_.line() + 1, "文件在此中断，缺少 0/ENDSEC，文件不完整");
            // Only code 0 groups matter here; the fields of other tables' entries pass unread.
            if (g.code != 0) continue;
            std::string_view w = Word(g.value);
            if (w == "ENDSEC") return;
            if (w == "TABLE") {
                const Group* name = in_.peek();
                // The table's name follows 0/TABLE as code 2, so a LAYER entry counts only inside
                // the LAYER table.
                inLayers = name && name->code == 2 && Word(name->value) == "LAYER";
            } else if (inLayers && w == "LAYER") {
                layer();
            }
        }
    }

    void layer() {
        Layer l;
        fields([&](const Group& f) {
            if (f.code == 2) {
                l.name = name(f.value);
            } else if (f.code == 62) {
                int c = in_.integer(f);
                // A negative colour means the layer is off; the colour keeps its magnitude within
                // 1 to 255, so -7 gives off and 7, and 0 gives 1.
                l.on = c >= 0;
                l.color = std::clamp(std::abs(c), 1, 255);
            } else if (f.code == 70) {
                // Flag bit 1 marks a frozen layer.
                l.frozen = in_.integer(f) & 1;
            } else if (f.code == 420) {
                // Only the low 24 bits, the RGB, are kept.
                l.trueColor = in_.integer(f) & 0xFFFFFF;
            }
        });
        // Nameless entries are dropped; a later entry with the same name replaces the earlier one
        // at its index.
        if (!l.name.empty()) d_.layers[d_.layerIndex(l.name)] = l;
    }

    void blocks() {
        Group g;
        while (true) {
            if (!in_.next(g)) FailAt(in_.line() + 1, "文件在此中断，缺少 0/ENDSEC，文件不完整");
            std::string_view w = Word(g.value);
            if (g.code != 0) continue;
            if (w == "ENDSEC") return;
            if (w != "BLOCK") continue;
            // A BLOCK's own groups give its name and base point; its entities follow up to ENDBLK.
            Block b;
            fields([&](const Group& f) {
                if (f.code == 2) b.name = name(f.value);
                else if (f.code >= 10 && f.code <= 30 && f.code % 10 == 0)
                    SetCoord(b.base, f.code / 10 - 1, in_.real(f));
            });
            // Entities inside a block are neither filtered by space nor counted as skipped.
            entities(b.entities, "ENDBLK", false);
            d_.addBlock(std::move(b));
        }
    }

    int layerOf(std::string_view bytes) {
        auto found = layerByBytes_.find(bytes);
        if (found != layerByBytes_.end()) return found->second;
        // First sight of these bytes: decoded, indexed and cached for the next entity on the same
        // layer.
        int index = d_.layerIndex(name(bytes));
        layerByBytes_.emplace(std::string(bytes), index);
        return index;
    }

    // Entities up to the (0, end) group. In the ENTITIES section, entities of
    // paper space are left out and the types not drawn are counted.
    void entities(std::vector<Entity>& out, const char* end, bool modelSpace) {
        Group g;
        while (true) {
            if (!in_.next(g)) FailAt(in_.line() + 1, std::string("文件在此中断，缺少 0/") + end + "，文件不完整");
            if (g.code != 0) continue;  // stray groups between entities
            std::string_view type = Word(g.value);
            if (type == end) {
                // Any groups of the end marker itself are consumed so the caller resumes at the
                // next code 0.
                fields([](const Group&) {});
                return;
            }
            EntityKind kind;
            if (!KindOf(type, kind)) {
                // ATTRIB, VERTEX and SEQEND outside their owners belong to no
                // entity of their own.
                bool paper = false;
                // Code 67 with value 1 marks an entity of paper space.
                fields([&](const Group& f) { paper |= f.code == 67 && in_.integer(f) == 1; });
                bool part = type == "ATTRIB" || type == "SEQEND" || type == "VERTEX";
                // Only model-space entities of the ENTITIES section are counted, by type name.
                if (modelSpace && !paper && !part) ++d_.skipped[SanitizeUtf8(type)];
                continue;
            }
            Entity e;
            e.kind = kind;
            bool paper = false;
            bool drawn = entity(e, paper);
            // In ENTITIES, paper-space entities are dropped whether drawn or not; in a block, code
            // 67 is ignored.
            if (modelSpace && paper) continue;
            if (drawn) out.push_back(std::move(e));
            else if (modelSpace) ++d_.skipped[SanitizeUtf8(type)];
        }
    }

    // Reads the groups of one entity (and the vertices of a POLYLINE);
    // false when it is of a form not drawn (polygon and polyface meshes).
    // The groups after a 101 marker belong to an object embedded in the
    // entity (the columns of an MTEXT) and repeat codes of the entity's own,
    // the insertion point among them: they are passed over.
    bool entity(Entity& e, bool& paper) {
        std::string mtext;
        int polylineFlags = 0;
        bool embedded = false;
        std::vector<Group> shape;
        // For the kinds IsShape selects, each group not handled in the switch below is kept in
        // order and given to ReadShape after the entity's end.
        bool isShape = IsShape(e.kind);
        fields([&](const Group& g) {
            int c = g.code;
            // Once a 101 is seen, every later group of this entity is ignored.
            embedded |= c == 101;
            if (embedded) return;
            switch (c) {
            case 8: e.layer = layerOf(g.value); return;
            // Clamped to -256 to 256 so that any file value fits the 16-bit field.
            case 62: e.color = static_cast<int16_t>(std::clamp(in_.integer(g), -256, 256)); return;
            case 420: e.trueColor = in_.integer(g) & 0xFFFFFF; return;
            case 67: paper = in_.integer(g) == 1; return;
            case 210:
            case 220:
            case 230: SetCoord(e.extrusion, c / 10 - 21, in_.real(g)); return;
            }
            if (isShape) shape.push_back(g);
            else common(e, g, mtext, polylineFlags);
        });
        if (isShape) ReadShape(e, shape, in_, codePage_);
        // The ATTRIB entities follow the INSERT's own groups in the stream, so they are read now.
        if (e.kind == EntityKind::Insert) attributes(e);
        // The raw chunks are joined and decoded once, then passed through DecodeCarets, PlainMText
        // and ExpandSpecialCodes in that order.
        if (e.kind == EntityKind::MText) e.text = ExpandSpecialCodes(PlainMText(DecodeCarets(text(mtext))));
        if (e.kind == EntityKind::Polyline) {
            vertices(e);
            // The vertices are read even for meshes so the stream stays in step; flags 17 give
            // false, and 9, a closed 3D polyline, gives true.
            return (polylineFlags & (16 | 64)) == 0;
        }
        return true;
    }

    void common(Entity& e, const Group& g, std::string& mtext, int& polylineFlags) {
        int c = g.code;
        // Codes ending in 0 set p0 and those ending in 1 set p1, tens 1 to 3 giving the axis: 21
        // sets p1.y. LWPOLYLINE is left out because its 10 and 20 belong to each vertex.
        if (c >= 10 && c <= 31 && c % 10 <= 1 && !(e.kind == EntityKind::LwPolyline)) {
            Vec3& v = c % 10 == 0 ? e.p0 : e.p1;
            SetCoord(v, c / 10 - 1, in_.real(g));
            return;
        }
        switch (e.kind) {
        case EntityKind::Circle:
        case EntityKind::Arc:
            if (c == 40) e.size = in_.real(g);
            else if (c == 50) e.start = in_.real(g);
            else if (c == 51) e.end = in_.real(g);
            break;
        case EntityKind::Ellipse:
            if (c == 40) e.size = in_.real(g);
            else if (c == 41) e.start = in_.real(g);
            else if (c == 42) e.end = in_.real(g);
            break;
        case EntityKind::LwPolyline:
            if (c == 70) e.closed = in_.integer(g) & 1;
            else if (c == 38) e.p0.z = in_.real(g);
            else if (c == 10) e.vertices.push_back({{in_.real(g), 0, e.p0.z}, 0});
            else if (c == 20 && !e.vertices.empty()) e.vertices.back().p.y = in_.real(g);
            else if (c == 42 && !e.vertices.empty()) e.vertices.back().bulge = in_.real(g);
            break;
        case EntityKind::Polyline:
            if (c == 70) {
                polylineFlags = in_.integer(g);
                e.closed = polylineFlags & 1;
                // Flag bit 1 closes the polyline and bit 8 makes it 3D.
                e.is3d = polylineFlags & 8;
            }
            break;
        case EntityKind::Text:
            if (c == 1) e.text = ExpandSpecialCodes(text(g.value));
            else if (c == 40) e.size = in_.real(g);
            else if (c == 50) e.rotation = in_.real(g);
            else if (c == 72) e.hAlign = static_cast<int8_t>(in_.integer(g));
            else if (c == 73) e.vAlign = static_cast<int8_t>(in_.integer(g));
            break;
        case EntityKind::MText:
            if (c == 3 || c == 1) mtext.append(std::string_view(g.value));  // 3: leading chunks, 1: the last
            else if (c == 40) e.size = in_.real(g);
            else if (c == 50) e.rotation = in_.real(g);
            break;
        case EntityKind::Insert:
            if (c == 2) e.text = name(g.value);
            else if (c >= 41 && c <= 43) SetCoord(e.scale, c - 41, in_.real(g));
            else if (c == 50) e.rotation = in_.real(g);
            else if (c == 70) e.cols = static_cast<uint16_t>(std::clamp(in_.integer(g), 1, 65535));
            else if (c == 71) e.rows = static_cast<uint16_t>(std::clamp(in_.integer(g), 1, 65535));
            else if (c == 44) e.colSpacing = in_.real(g);
            else if (c == 45) e.rowSpacing = in_.real(g);
            break;
        default: break;
        }
    }

    // VERTEX entities up to SEQEND; control points of a spline fit are left
    // out, the fitted vertices drawn.
    void vertices(Entity& e) {
        // The POLYLINE's own code 30 is the elevation of a 2D polyline.
        double elevation = e.p0.z;
        Group g;
        while (startsNext("VERTEX")) {
            in_.next(g);
            Vertex v;
            int flags = 0;
            fields([&](const Group& f) {
                if (f.code >= 10 && f.code <= 30 && f.code % 10 == 0) SetCoord(v.p, f.code / 10 - 1, in_.real(f));
                else if (f.code == 42) v.bulge = in_.real(f);
                else if (f.code == 70) flags = in_.integer(f);
            });
            // Flag 16 marks a control point of the spline fit.
            if (flags & 16) continue;
            // A 2D polyline's vertices take its elevation; a 3D one keeps their own z.
            if (!e.is3d) v.p.z = elevation;
            e.vertices.push_back(v);
        }
        // A missing SEQEND is tolerated; when present, it is consumed with its groups.
        if (startsNext("SEQEND")) {
            in_.next(g);
            fields([](const Group&) {});
        }
    }

    // The ATTRIB entities after an INSERT, up to SEQEND. An attribute
    // spanning several lines (a 101 embedded MTEXT) keeps its one-line text.
    void attributes(Entity& insert) {
        Group g;
        std::vector<Attribute> found;
        while (startsNext("ATTRIB")) {
            in_.next(g);
            Attribute a;
            // Marked as TEXT so that common reads the attribute's groups as it does a TEXT's.
            a.text.kind = EntityKind::Text;
            bool embedded = false;
            std::string unused;
            int flags = 0;
            fields([&](const Group& f) {
                int c = f.code;
                embedded |= c == 101;
                if (embedded) return;
                switch (c) {
                case 8: a.text.layer = layerOf(f.value); return;
                case 62: a.text.color = static_cast<int16_t>(std::clamp(in_.integer(f), -256, 256)); return;
                case 420: a.text.trueColor = in_.integer(f) & 0xFFFFFF; return;
                case 210:
                case 220:
                case 230: SetCoord(a.text.extrusion, c / 10 - 21, in_.real(f)); return;
                case 2: a.tag = text(f.value); return;
                case 70: a.flags = in_.integer(f); return;
                case 73: return;  // field length
                // ATTRIB gives the vertical alignment as 74, where TEXT uses 73.
                case 74: a.text.vAlign = static_cast<int8_t>(in_.integer(f)); return;
                }
                // unused and flags only fill common's parameters; common's MTEXT and POLYLINE
                // cases never apply to a TEXT.
                common(a.text, f, unused, flags);
            });
            found.push_back(std::move(a));
        }
        if (startsNext("SEQEND")) {
            in_.next(g);
            fields([](const Group&) {});
        }
        // An INSERT with no attributes gets no detail.
        if (found.empty()) return;
        auto detail = std::make_shared<EntityDetail>();
        detail->attributes = std::move(found);
        insert.detail = std::move(detail);
    }

    void resolve(Entity& e) const {
        // The block name was kept in e.text; blockIndex turns it into the block's index.
        if (e.kind == EntityKind::Insert || e.kind == EntityKind::Dimension) e.block = d_.blockIndex(e.text);
        // An ellipse whose start and end are both 0 is taken as whole, from 0 to 2π.
        if (e.kind == EntityKind::Ellipse && e.start == 0 && e.end == 0) e.end = 2 * std::numbers::pi;
    }
};

}  // namespace

Drawing ReadDrawing(GroupReader& in) {
    // Checked before anything else, so a binary file is refused with its own message instead of a
    // group-code error.
    if (in.skipPrefix("AutoCAD Binary DXF"))
        FailAt(1, "这是二进制DXF文件，只能读取文本(ASCII)格式的DXF，请在CAD程序中另存为文本格式的DXF");
    in.skipPrefix("\xEF\xBB\xBF");  // a UTF-8 byte order mark
    return Reader(in).run();
}

Drawing ParseDxf(std::string_view bytes, const ReadProgress& progress) {
    // The bytes are not copied and must outlive the reading.
    GroupReader in(bytes, progress);
    return ReadDrawing(in);
}

Drawing ReadDxfFile(const std::string& path, const ReadProgress& progress) {
    // Opened as every file of the program is: a FIFO does not block it, and
    // a folder or device is refused as no file. Read a chunk at a time: a
    // drawing of millions of entities does not hold its file besides.
    auto reason = [&path](const char* what, int err) {
        return std::string(what) + "“" + path + "”：" + std::strerror(err);
    };
    // O_NONBLOCK keeps the open from blocking on a FIFO, and O_CLOEXEC keeps the descriptor from
    // child processes.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw DxfError(0, reason("无法打开文件", errno));
    // Closes the descriptor on every exit, the throws included.
    std::unique_ptr<int, void (*)(int*)> guard(&fd, [](int* f) { ::close(*f); });
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw DxfError(0, reason("无法打开文件", errno));
    if (S_ISDIR(st.st_mode)) throw DxfError(0, reason("无法打开文件", EISDIR));
    // Devices, FIFOs and sockets are refused here.
    if (!S_ISREG(st.st_mode)) throw DxfError(0, "无法打开文件“" + path + "”：不是普通文件");
    // Captures fd and the error lambda by reference; both live until ReadDrawing below returns.
    ByteSource source = [&](char* into, size_t most) -> size_t {
        for (;;) {
            ssize_t got = ::read(fd, into, most);
            if (got >= 0) return static_cast<size_t>(got);
            // A read interrupted by a signal is retried; any other failure ends the reading.
            if (errno != EINTR) throw DxfError(0, reason("无法读取文件", errno));
        }
    };
    // The file's size at fstat sets the progress scale.
    GroupReader in(std::move(source), static_cast<size_t>(st.st_size), progress);
    return ReadDrawing(in);
}

}  // namespace setout::drawing
