// Reading the active sheet of an .xlsx workbook: the package is a zip file
// (libzip) of XML parts (pugixml). The workbook part names its sheets and
// which tab is active; its relationships lead to each sheet's part and to
// the table of shared strings; the sheet holds its cells and, in its view,
// the selected cell.
#include <zip.h>

#include <charconv>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "sheet.h"

namespace setout {

namespace {

// No part of a sheet we can show comes near this; a larger one is a damaged
// size field or a zip bomb, and would only exhaust memory.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t{1} << 30;

// The element's name without its namespace prefix: some writers spell the
// main namespace as "x:row".
const char* LocalName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}
// Compares local names only, so "row" matches both "row" and "x:row".
bool Is(const pugi::xml_node& node, const char* local) { return std::strcmp(LocalName(node), local) == 0; }
// Returns the first child with the local name, or a null node when none matches. Accessors of a
// pugixml null node return null nodes and empty values, so a chain such as Child(Child(a, "x"),
// "y") also yields null when "x" is missing, and the callers rely on that.
pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (Is(child, local)) return child;
    return {};
}
// The relationship id of a sheet entry: "r:id" under whatever prefix.
const char* RelationshipId(const pugi::xml_node& node) {
    // Takes the first attribute whose name has a prefix and ends in ":id". An unprefixed "id" does
    // not match, and "" comes back when nothing matches, which then finds no relationship.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* colon = std::strchr(a.name(), ':');
        if (colon && std::strcmp(colon + 1, "id") == 0) return a.value();
    }
    return "";
}

// Gives the value of one hex digit in either case, or -1. The -1 also ends a digit scan at a
// string's terminating zero.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes a code point below 0x10000 as one to three UTF-8 bytes, which covers the four hex digits
// of an escape; for example 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Cell texts spell characters that XML cannot hold as _xHHHH_ (a carriage
// return is "_x000D_"); "_x005F_" escapes an underscore.
std::string DecodeCellText(const char* text) {
    // An escape needs exactly four hex digits and a closing "_". "a_x000D_b" becomes a, carriage
    // return, b, while "_x12_" stops the scan at i == 4 and is copied as it stands, one character
    // at a time.
    std::string out;
    for (const char* p = text; *p;) {
        if (p[0] == '_' && p[1] == 'x') {
            unsigned code = 0;
            int i = 2;
            // Reads at most p[2] to p[5]. A zero byte is not a hex digit, so the scan never runs
            // past the string's end, and p[6] is read only after four digits.
            for (; i < 6 && HexValue(p[i]) >= 0; ++i) code = code * 16 + static_cast<unsigned>(HexValue(p[i]));
            if (i == 6 && p[6] == '_') {
                AppendUtf8(out, code);
                p += 7;
                continue;
            }
        }
        out += *p++;
    }
    return out;
}

// The text of a string item: its <t>, or the <t> of each rich-text run in
// turn; phonetic guides (<rPh>) are no part of it.
std::string StringItemText(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (Is(child, "t")) {
            // A plain item has one <t>; runs add theirs in document order.
            text += child.child_value();
        } else if (Is(child, "r")) {
            if (pugi::xml_node t = Child(child, "t")) text += t.child_value();
        }
    }
    // Decodes only when an escape could be present, which spares a second pass over most items.
    return text.find("_x") == std::string::npos ? text : DecodeCellText(text.c_str());
}

class Package {
public:
    explicit Package(const std::string& path) : path_(path) {
        int error = 0;
        // Opens read-only; zip_open reports a failure through `error`, and that code picks the
        // message below.
        zip_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (zip_) return;
        std::string why;
        switch (error) {
            case ZIP_ER_NOENT: why = "文件不存在"; break;
            case ZIP_ER_NOZIP:
            case ZIP_ER_INCONS: why = "不是 .xlsx 工作簿，或文件已损坏"; break;
            // Other codes take libzip's own text, through a temporary zip_error_t that has to be
            // finalised.
            default: {
                zip_error_t ze;
                zip_error_init_with_code(&ze, error);
                why = zip_error_strerror(&ze);
                zip_error_fini(&ze);
            }
        }
        throw SpreadsheetError("无法打开表格文件“" + path + "”：" + why);
    }
    // Discards rather than closes, since nothing was changed. A failed open throws from the
    // constructor, so the destructor never runs with a null zip_.
    ~Package() { zip_discard(zip_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Looks up the name case-insensitively, as Read does, so a part named with other capitals is
    // still found.
    bool Has(const std::string& part) const { return zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE) >= 0; }

    // The whole part, checked against its stored checksum.
    std::string Read(const std::string& part) const {
        zip_int64_t index = zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
        if (index < 0) Damaged("缺少 " + part);
        zip_stat_t st;
        // Without a known size the buffer cannot be allocated up front.
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            Damaged(part + " 无法读取");
        if (st.size > kMaxPartBytes) Damaged(part + " 过大");
        std::string bytes(static_cast<size_t>(st.size), '\0');
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!file) Damaged(part + " 无法解压（" + zip_strerror(zip_) + "）");
        zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
        char extra;
        // The part must fill the buffer exactly, and a further one-byte read must find nothing. A
        // short read and data beyond the stated size both count as damage.
        bool whole = got == static_cast<zip_int64_t>(bytes.size()) && zip_fread(file, &extra, 1) == 0;
        // The file's error text is taken before zip_fclose frees the file.
        std::string why = whole ? "" : zip_file_strerror(file);
        // zip_fclose can report a failed check only after the whole part has been read, so a read
        // that looked clean can still fail here.
        if (zip_fclose(file) != 0 && whole) why = "校验失败";
        if (!whole || !why.empty()) Damaged(part + " 无法解压（" + why + "）");
        return bytes;
    }

    // Never returns, so callers can use it in place of an else branch after a check.
    [[noreturn]] void Damaged(const std::string& what) const {
        throw SpreadsheetError("表格文件“" + path_ + "”已损坏：" + what);
    }

private:
    std::string path_;
    zip_t* zip_ = nullptr;
};

// One parsed XML part; the document points into `bytes`.
struct XmlPart {
    // Declared before doc so that it outlives doc: members are destroyed in reverse order, and
    // doc's nodes and strings live inside these bytes.
    std::string bytes;
    pugi::xml_document doc;

    XmlPart(const Package& package, const std::string& part) : bytes(package.Read(part)) {
        // Parses in place without copying. parse_ws_pcdata_single keeps a text that is only
        // whitespace, such as a <t> holding one space, which default parsing would drop.
        pugi::xml_parse_result parsed = doc.load_buffer_inplace(bytes.data(), bytes.size(),
                                                                pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!parsed) package.Damaged(part + " 无法解析（" + parsed.description() + "）");
    }
    pugi::xml_node root() const { return doc.document_element(); }
};

// Returns the folder of a part with its trailing slash: "xl/workbook.xml" gives "xl/", and a name
// without a slash gives "".
std::string Folder(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A relationship's target as a part name: relative to the source's folder,
// or from the package root when it begins with "/".
std::string ResolveTarget(const std::string& sourceFolder, const std::string& target) {
    // For example, folder "xl/" and target "worksheets/sheet1.xml" give
    // "xl/worksheets/sheet1.xml"; "../media/a.png" from "xl/worksheets/" gives "xl/media/a.png".
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : sourceFolder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    // The <= also visits the segment after the last slash, even when it is empty; end + 1 then
    // passes the size, which stops the loop. Empty and "." segments vanish, and ".." at the root
    // is ignored.
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string segment = joined.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string part;
    for (const std::string& s : segments) part += (part.empty() ? "" : "/") + s;
    return part;
}

// When ids or types repeat, the relationship read last is kept.
struct Relationships {
    std::map<std::string, std::string> targets;  // id -> part
    std::map<std::string, std::string> byType;   // last word of the type -> part
};

// The relationships of `source` ("" for the package's own).
Relationships ReadRelationships(const Package& package, const std::string& source) {
    // The relationships of "a/b.xml" live in "a/_rels/b.xml.rels"; the package's own, with source
    // "", live in "_rels/.rels".
    std::string folder = Folder(source);
    std::string file = source.substr(folder.size());
    std::string relsPart = folder + "_rels/" + file + ".rels";
    Relationships rels;
    // A part without relationships is valid; the result is then empty and callers use their
    // fallbacks.
    if (!package.Has(relsPart)) return rels;
    XmlPart xml(package, relsPart);
    for (pugi::xml_node rel = xml.root().first_child(); rel; rel = rel.next_sibling()) {
        // External targets are not parts of this package, so they are left out.
        if (!Is(rel, "Relationship") || std::strcmp(rel.attribute("TargetMode").value(), "External") == 0) continue;
        std::string part = ResolveTarget(folder, rel.attribute("Target").value());
        rels.targets[rel.attribute("Id").value()] = part;
        std::string type = rel.attribute("Type").value();
        // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so a type without a slash is
        // kept whole.
        rels.byType[type.substr(type.rfind('/') + 1)] = part;
    }
    return rels;
}

std::vector<std::string> ReadSharedStrings(const Package& package, const std::string& part) {
    std::vector<std::string> strings;
    // An empty part name means the workbook has no shared-strings relationship. The empty table
    // then makes any "s" cell fail its index check.
    if (part.empty() || !package.Has(part)) return strings;
    XmlPart xml(package, part);
    for (pugi::xml_node si = xml.root().first_child(); si; si = si.next_sibling())
        if (Is(si, "si")) strings.push_back(StringItemText(si));
    return strings;
}

// The selected cell of the sheet's first view: in a view split into panes,
// the selection of the active pane.
CellAddress ReadActiveCell(const pugi::xml_node& worksheet) {
    // A missing sheetViews or sheetView yields null nodes and no selection, and so a default
    // CellAddress.
    pugi::xml_node view = Child(Child(worksheet, "sheetViews"), "sheetView");
    std::string pane = Child(view, "pane").attribute("activePane").value();
    pugi::xml_node chosen;
    for (pugi::xml_node s = view.first_child(); s; s = s.next_sibling()) {
        if (!Is(s, "selection")) continue;
        std::string selectionPane = s.attribute("pane").as_string("topLeft");
        // The first selection is kept unless a later one belongs to the active pane, which is
        // topLeft when the view has no pane. A selection without a pane attribute counts as
        // topLeft.
        if (!chosen || selectionPane == (pane.empty() ? "topLeft" : pane)) chosen = s;
    }
    CellAddress cell;
    // An unreadable activeCell resets to the default rather than keeping a half-parsed address.
    if (chosen && !ParseCellName(chosen.attribute("activeCell").value(), cell)) cell = {};
    return cell;
}

// Skips leading spaces, but everything after them must parse, so "12 " or "1e" sets ok to false.
// from_chars ignores the locale and rejects a leading "+".
double ParseDouble(const char* text, bool& ok) {
    while (*text == ' ') ++text;
    double value = 0;
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    ok = ec == std::errc() && ptr == end;
    return value;
}

void ReadCells(const Package& package, const std::string& part, const pugi::xml_node& worksheet,
               const std::vector<std::string>& shared, Sheet& sheet) {
    SheetBuilder builder(sheet);
    // Stores one text per distinct shared string: the first cell that uses an index adds it to the
    // sheet, and later cells reuse its number.
    std::vector<std::uint32_t> sharedIndex(shared.size(), UINT32_MAX);  // shared string -> sheet text
    int rowNumber = 0;
    for (pugi::xml_node row = Child(worksheet, "sheetData").first_child(); row; row = row.next_sibling()) {
        if (!Is(row, "row")) continue;
        // A row without r follows the previous one; an r may jump ahead over empty rows.
        rowNumber = row.attribute("r").as_int(rowNumber + 1);
        int colNumber = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!Is(c, "c")) continue;
            // Likewise, a cell without r takes the column after the previous cell.
            CellAddress at{rowNumber, colNumber + 1};
            if (pugi::xml_attribute r = c.attribute("r"); r && !ParseCellName(r.value(), at))
                package.Damaged(part + " 中的单元格名称“" + r.value() + "”无效");
            colNumber = at.col;
            const char* type = c.attribute("t").value();
            pugi::xml_node v = Child(c, "v");
            const char* value = v.child_value();
            auto addText = [&](SheetCellKind kind, std::string text) {
                // Empty texts are not added, so the cell stays empty.
                if (!text.empty()) builder.Add(at, kind, 0, builder.AddText(std::move(text)));
            };
            if (std::strcmp(type, "inlineStr") == 0) {
                addText(SheetCellKind::Text, StringItemText(Child(c, "is")));
            } else if (!v || !*value) {
                if (pugi::xml_node f = Child(c, "f"))
                    addText(SheetCellKind::Uncomputed, std::string("=") + f.child_value());
            } else if (std::strcmp(type, "s") == 0) {
                bool ok;
                double index = ParseDouble(value, ok);
                // The index is range-checked before it subscripts either table.
                if (!ok || index < 0 || index >= static_cast<double>(shared.size()))
                    package.Damaged(part + " 中单元格" + CellName(at) + "的共享字符串编号无效");
                std::uint32_t& text = sharedIndex[static_cast<size_t>(index)];
                // An empty shared string leaves no cell, just as an empty inline text does.
                if (shared[static_cast<size_t>(index)].empty()) continue;
                if (text == UINT32_MAX) text = builder.AddText(shared[static_cast<size_t>(index)]);
                builder.Add(at, SheetCellKind::Text, 0, text);
            } else if (std::strcmp(type, "b") == 0) {
                // Any value but "0" is true.
                builder.Add(at, SheetCellKind::Boolean, std::strcmp(value, "0") == 0 ? 0 : 1);
            } else if (std::strcmp(type, "e") == 0) {
                addText(SheetCellKind::Error, value);
            } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "d") == 0) {
                addText(SheetCellKind::Text, DecodeCellText(value));
            } else {
                // Untyped and "n" cells are numbers; a value that does not parse whole is kept as
                // text.
                bool ok;
                double number = ParseDouble(value, ok);
                if (ok)
                    builder.Add(at, SheetCellKind::Number, number);
                else
                    addText(SheetCellKind::Text, value);
            }
        }
    }
}

}  // namespace

Sheet ReadXlsxSheet(const std::string& path) {
    Package package(path);
    Relationships packageRels = ReadRelationships(package, "");
    // Finds the main part through the package relationships, and uses the usual name when they
    // give none.
    std::string workbookPart = packageRels.byType.count("officeDocument") ? packageRels.byType["officeDocument"]
                                                                          : "xl/workbook.xml";
    XmlPart workbook(package, workbookPart);
    std::vector<pugi::xml_node> sheets;
    for (pugi::xml_node s = Child(workbook.root(), "sheets").first_child(); s; s = s.next_sibling())
        if (Is(s, "sheet")) sheets.push_back(s);
    if (sheets.empty()) throw SpreadsheetError("表格文件“" + path + "”中没有工作表");
    // activeTab is a position among the <sheet> entries and defaults to the first; an out-of-range
    // value falls back to the first as well.
    unsigned tab = Child(Child(workbook.root(), "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
    if (tab >= sheets.size()) tab = 0;

    Relationships workbookRels = ReadRelationships(package, workbookPart);
    // A sheet entry names its part only by relationship id, which is resolved through the
    // workbook's own relationships.
    auto sheetPart = workbookRels.targets.find(RelationshipId(sheets[tab]));
    if (sheetPart == workbookRels.targets.end()) package.Damaged("找不到工作表“" + std::string(sheets[tab].attribute("name").value()) + "”");
    // operator[] yields "" when the workbook has no shared strings, and ReadSharedStrings turns
    // that into an empty table.
    std::vector<std::string> shared = ReadSharedStrings(package, workbookRels.byType["sharedStrings"]);

    Sheet sheet;
    sheet.name = sheets[tab].attribute("name").value();
    // One parsed part serves both the view and the cells, and it stays alive until both have been
    // read.
    XmlPart xml(package, sheetPart->second);
    sheet.SetActiveCell(ReadActiveCell(xml.root()));
    ReadCells(package, sheetPart->second, xml.root(), shared, sheet);
    return sheet;
}

}  // namespace setout
