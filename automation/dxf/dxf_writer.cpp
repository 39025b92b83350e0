/*
 * Writes a Drawing as the text of an ASCII DXF file, one group code and value at a time through
 * Out. Writer::run first takes the handles of the layer table, the block table and every block
 * record, so that records and blocks written later can name their owners. It then writes tables,
 * blocks, entities and objects into one buffer. The header is built last in a second buffer,
 * because $HANDSEED must come after every handle already taken, and is then put in front.
 * FormatDxf returns the text, and WriteDxfFile writes it to disk through WriteFileAtomically.
 */
#include "automation/dxf/dxf_writer.h"

#include <string>
#include <vector>

#include "automation/dxf/dxf_out.h"
#include "core/formats/grid_file.h"

namespace setout::drawing {

namespace {

// The document around the entities: header, tables, blocks, objects.
class Writer {
public:
    // Holds the drawing by reference, so the drawing must outlive the Writer; FormatDxf creates
    // and runs one within a single expression.
    explicit Writer(const Drawing& d) : d_(d) {}

    // Returns the whole file: the header, an empty CLASSES section, the tables, blocks, entities
    // and objects, and the EOF group.
    std::string run() {
        // Handles of the owners first, so that every object can name its owner.
        tablesHandle_ = o_.handle();
        layerTable_ = o_.handle();
        blockTable_ = o_.handle();
        modelRecord_ = o_.handle();
        paperRecord_ = o_.handle();
        // One record handle per block, in the order of d_.blocks; tables() and blocks() index
        // blockRecords_ with the same i, so each BLOCK_RECORD and its BLOCK share a handle.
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
        // Taken only now, after every section has taken its handles, so the seed lies past all of
        // them.
        head.put(5, o_.handle());
        head.put(9, "$INSUNITS");
        head.put(70, d_.insUnits);
        head.put(9, "$DIMASZ");
        head.put(40, d_.arrowSize);
        head.put(9, "$DIMSCALE");
        head.put(40, 1.0);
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
        // The header was built last but goes first.
        return head.bytes + o_.bytes + "  0\r\nEOF\r\n";
    }

private:
    const Drawing& d_;
    Out o_;
    std::string tablesHandle_, layerTable_, blockTable_, modelRecord_, paperRecord_;
    std::vector<std::string> blockRecords_;

    // Opens a symbol table: 330 "0" gives it no owner, and 70 is the number of records that
    // follow, which each caller passes to match what it writes.
    void tableStart(const char* name, const std::string& handle, int count) {
        o_.put(0, "TABLE");
        o_.put(2, name);
        o_.put(5, handle);
        o_.put(330, "0");
        o_.put(100, "AcDbSymbolTable");
        o_.put(70, count);
    }
    // A record with a fresh handle, owned by `table` through 330; the caller then adds the name
    // and flags.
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

        std::string vport = o.handle();
        tableStart("VPORT", vport, 1);
        record("VPORT", vport, "AcDbViewportTableRecord");
        o.put(2, "*ACTIVE");
        o.put(70, 0);
        // Lower-left and upper-right corners (10/20, 11/21), then centre (12/22), view height (40)
        // and aspect ratio (41) of the one viewport.
        o.put(10, 0.0), o.put(20, 0.0), o.put(11, 1.0), o.put(21, 1.0);
        o.put(12, 0.0), o.put(22, 0.0), o.put(40, 100.0), o.put(41, 1.5);
        o.put(0, "ENDTAB");

        std::string ltype = o.handle();
        tableStart("LTYPE", ltype, 3);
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

        // The count is the number of layers, one record each.
        tableStart("LAYER", layerTable_, static_cast<int>(d_.layers.size()));
        for (const Layer& l : d_.layers) {
            record("LAYER", layerTable_, "AcDbLayerTableRecord");
            o.name(2, l.name);
            // Bit 1 of 70 marks a frozen layer, and a layer that is off is written with its colour
            // number negated.
            o.put(70, l.frozen ? 1 : 0);
            o.put(62, l.on ? l.color : -l.color);
            if (l.trueColor != kNoTrueColor) o.put(420, l.trueColor);
            o.put(6, "Continuous");
            // 370 is the lineweight, with -3 meaning the default.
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

        // DIMSTYLE records carry their handle in group 105 rather than 5, so record() is not used
        // here.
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

        // Two more than the blocks: *Model_Space and *Paper_Space, which come first.
        tableStart("BLOCK_RECORD", blockTable_, static_cast<int>(d_.blocks.size() + 2));
        auto blockRecord = [&](const std::string& handle, const std::string& name) {
            o.put(0, "BLOCK_RECORD");
            o.put(5, handle);
            o.put(330, blockTable_);
            o.put(100, "AcDbSymbolTableRecord");
            o.put(100, "AcDbBlockTableRecord");
            o.name(2, name);
        };
        blockRecord(modelRecord_, "*Model_Space");
        blockRecord(paperRecord_, "*Paper_Space");
        for (size_t i = 0; i < d_.blocks.size(); ++i) blockRecord(blockRecords_[i], d_.blocks[i].name);
        o.put(0, "ENDTAB");
        o.put(0, "ENDSEC");
    }

    void block(const std::string& owner, const std::string& name, const Vec3& base,
               const std::vector<Entity>* content) {
        Out& o = o_;
        o.put(0, "BLOCK");
        o.put(5, o.handle());
        o.put(330, owner);
        o.put(100, "AcDbEntity");
        o.put(8, "0");
        o.put(100, "AcDbBlockBegin");
        o.name(2, name);
        // Model and paper space have no content, so they keep flag 0 despite their leading '*'.
        o.put(70, content && name.starts_with('*') ? 1 : 0);  // anonymous: the pictures of dimensions
        o.point(10, base);
        o.name(3, name);
        o.put(1, "");
        // Each entity of a block is owned by the block record's handle, the same handle that BLOCK
        // and ENDBLK name.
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
        // Model and paper space are written as empty blocks; the model entities go to the ENTITIES
        // section, still owned by modelRecord_.
        block(modelRecord_, "*Model_Space", {}, nullptr);
        block(paperRecord_, "*Paper_Space", {}, nullptr);
        for (size_t i = 0; i < d_.blocks.size(); ++i)
            block(blockRecords_[i], d_.blocks[i].name, d_.blocks[i].base, &d_.blocks[i].entities);
        o_.put(0, "ENDSEC");
    }

    void entities() {
        o_.put(0, "SECTION");
        o_.put(2, "ENTITIES");
        for (const Entity& e : d_.entities) entity(e, modelRecord_);
        o_.put(0, "ENDSEC");
    }

    // A root dictionary holding an empty ACAD_GROUP dictionary. Both handles are taken before
    // either is written, so the root can point at the child (350) and the child back at the root
    // (330).
    void objects() {
        Out& o = o_;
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

    // Owner is the handle of the block record the entity belongs to.
    void entity(const Entity& e, const std::string& owner) { WriteEntity(o_, d_, e, owner); }
};

}  // namespace

// A fresh Writer, and with it a fresh Out, for each call.
std::string FormatDxf(const Drawing& drawing) { return Writer(drawing).run(); }

// The text is built completely before the file is touched, so a failure while formatting leaves
// the old file as it was.
void WriteDxfFile(const Drawing& drawing, const std::string& path) { WriteFileAtomically(path, FormatDxf(drawing)); }

}  // namespace setout::drawing
