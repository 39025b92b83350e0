// Reading the active sheet of an .xlsx workbook. The workbook part names its
// sheets and which tab is active; its relationships lead to each sheet's
// part and to the table of shared strings; the sheet holds its view (with
// the selected cell) and then its rows. A sheet's rows are parsed a few
// hundred kilobytes at a time as they are unpacked, so that a large sheet
// never stands in memory as one XML tree beside its cells.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "automation/spreadsheet/sheet.h"
#include "automation/spreadsheet/xlsx_package.h"

namespace setout {

namespace {

using xlsx::Child;
using xlsx::Is;
using xlsx::Package;

// Far more cells than any sheet of coordinates holds (about 1.2 GB in
// memory); a file that declares more is refused before memory runs out.
constexpr long kMaxCells = 50'000'000;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
std::string DecodeCellText(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, 2) == "_x" && i + 7 <= text.size() && text[i + 6] == '_') {
            unsigned code = 0;
            int k = 2;
            for (; k < 6 && HexValue(text[i + k]) >= 0; ++k) code = code * 16 + static_cast<unsigned>(HexValue(text[i + k]));
            if (k == 6) {
                AppendUtf8(out, code);
                i += 7;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The text of a string item: its <t>, or the <t> of each rich-text run in
// turn; phonetic guides (<rPh>) are no part of it.
std::string StringItemText(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (Is(child, "t")) {
            text += child.child_value();
        } else if (Is(child, "r")) {
            if (pugi::xml_node t = Child(child, "t")) text += t.child_value();
        }
    }
    return DecodeCellText(text);
}

std::vector<std::string> ReadSharedStrings(const Package& package, const std::string& part) {
    std::vector<std::string> strings;
    if (part.empty() || !package.Has(part)) return strings;
    xlsx::XmlPart xml(package, part);
    for (pugi::xml_node si = xml.root().first_child(); si; si = si.next_sibling())
        if (Is(si, "si")) strings.push_back(StringItemText(si));
    return strings;
}

// The selected cell of the sheet's first view: in a view split into panes,
// the selection of the active pane.
CellAddress ActiveCellOfViews(const pugi::xml_node& sheetViews) {
    pugi::xml_node view = Child(sheetViews, "sheetView");
    std::string pane = Child(view, "pane").attribute("activePane").as_string("topLeft");
    pugi::xml_node chosen;
    for (pugi::xml_node s = view.first_child(); s; s = s.next_sibling()) {
        if (!Is(s, "selection")) continue;
        if (!chosen || pane == s.attribute("pane").as_string("topLeft")) chosen = s;
    }
    CellAddress cell;
    if (chosen && !ParseCellName(chosen.attribute("activeCell").value(), cell)) cell = {};
    return cell;
}

// A finite number written out whole; "nan" and "inf" are no numbers here.
bool ParseDouble(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The cells of one sheet part, taken row by row. The rows' elements carry
// the prefix of the sheet's root element, and are matched by their whole
// names: there are millions of them.
class CellReader {
public:
    CellReader(const Package& package, const std::string& part, const std::string& prefix,
               const std::vector<std::string>& shared, Sheet& sheet)
        : package_(package), part_(part), row_(prefix + "row"), c_(prefix + "c"), v_(prefix + "v"), f_(prefix + "f"),
          shared_(shared), sharedText_(shared.size(), UINT32_MAX), builder_(sheet) {}

    void Rows(const pugi::xml_node& parent) {
        for (pugi::xml_node row = parent.first_child(); row; row = row.next_sibling()) {
            if (row_ != row.name()) continue;
            rowNumber_ = row.attribute("r").as_int(rowNumber_ + 1);
            int col = 0;
            for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
                if (c_ != c.name()) continue;
                if (++cells_ > kMaxCells)
                    throw SpreadsheetError("表格文件“" + package_.path() + "”过大：单元格超过5000万个");
                CellAddress at{rowNumber_, col + 1};
                if (pugi::xml_attribute r = c.attribute("r"); r && !ParseCellName(r.value(), at))
                    package_.Damaged(part_ + " 中的单元格名称“" + r.value() + "”无效");
                col = at.col;
                Cell(c, at);
            }
        }
    }

private:
    void AddText(CellAddress at, SheetCellKind kind, std::string text) {
        if (!text.empty()) builder_.Add(at, kind, 0, builder_.AddText(std::move(text)));
    }

    static pugi::xml_node Named(const pugi::xml_node& node, const std::string& name) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (name == child.name()) return child;
        return {};
    }

    void Cell(const pugi::xml_node& c, CellAddress at) {
        std::string_view type = c.attribute("t").value();
        std::string_view value = Named(c, v_).child_value();
        if (type == "inlineStr") {
            AddText(at, SheetCellKind::Text, StringItemText(Child(c, "is")));
        } else if (value.empty()) {
            if (pugi::xml_node f = Named(c, f_)) AddText(at, SheetCellKind::Uncomputed, std::string("=") + f.child_value());
        } else if (type == "s") {
            double index = -1;
            if (!ParseDouble(value, index) || index < 0 || index >= static_cast<double>(shared_.size()) ||
                index != std::floor(index))
                package_.Damaged(part_ + " 中单元格" + CellName(at) + "的共享字符串编号无效");
            size_t i = static_cast<size_t>(index);
            if (shared_[i].empty()) return;
            if (sharedText_[i] == UINT32_MAX) sharedText_[i] = builder_.AddText(shared_[i]);
            builder_.Add(at, SheetCellKind::Text, 0, sharedText_[i]);
        } else if (type == "b") {
            builder_.Add(at, SheetCellKind::Boolean, value == "0" ? 0 : 1);
        } else if (type == "e") {
            AddText(at, SheetCellKind::Error, std::string(value));
        } else if (type == "str" || type == "d") {
            AddText(at, SheetCellKind::Text, DecodeCellText(value));
        } else if (double number; ParseDouble(value, number)) {
            builder_.Add(at, SheetCellKind::Number, number);
        } else {
            AddText(at, SheetCellKind::Text, std::string(value));
        }
    }

    const Package& package_;
    const std::string& part_;
    const std::string row_, c_, v_, f_;
    const std::vector<std::string>& shared_;
    std::vector<std::uint32_t> sharedText_;  // shared string -> the sheet's text, once added
    SheetBuilder builder_;
    int rowNumber_ = 0;
    long cells_ = 0;
};

// Where markup that is no element, beginning at `at`, ends: a comment, a
// processing instruction, a CDATA section or a DOCTYPE (whose internal
// subset holds declarations of its own). `at` itself when an element or
// end tag begins there; npos when the markup runs past the end of `xml`.
size_t SkipMarkup(std::string_view xml, size_t at) {
    auto after = [&](std::string_view close, size_t from) {
        size_t end = xml.find(close, from);
        return end == std::string_view::npos ? end : end + close.size();
    };
    std::string_view rest = xml.substr(at);
    if (rest.substr(0, 4) == "<!--") return after("-->", at + 4);
    if (rest.substr(0, 2) == "<?") return after("?>", at + 2);
    if (rest.substr(0, 9) == "<![CDATA[") return after("]]>", at + 9);
    if (rest.substr(0, 2) != "<!") return at;
    for (size_t i = at + 2; i < xml.size(); ++i) {
        if (xml[i] == '>') return i + 1;
        if (xml[i] == '"' || xml[i] == '\'') {
            i = xml.find(xml[i], i + 1);
            if (i == std::string_view::npos) return i;
        } else if (xml[i] == '[') {  // the internal subset, up to its "]"
            for (++i; i < xml.size() && xml[i] != ']'; ++i) {
                if (xml[i] != '<') continue;
                size_t end = SkipMarkup(xml, i);
                if (end == i) end = xml.find('>', i);
                if (end == std::string_view::npos) return end;
                i = end - 1;
            }
        }
    }
    return std::string_view::npos;
}

// Where the tag `<prefix+name` (or `</prefix+name`) begins at or after
// `from`, outside comments and the like, by its whole name: "<row" does not
// match "<rowBreaks". npos when it is not there, or not yet: the markup
// before it is cut off.
size_t FindTag(std::string_view xml, std::string_view tag, size_t from = 0) {
    for (size_t at = xml.find('<', from); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        if (size_t end = SkipMarkup(xml, at); end != at) {
            if (end == std::string_view::npos) return end;
            at = end - 1;
            continue;
        }
        if (xml.compare(at, tag.size(), tag) != 0) continue;
        char next = at + tag.size() < xml.size() ? xml[at + tag.size()] : '\0';
        if (next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\r' || next == '\n') return at;
    }
    return std::string_view::npos;
}

size_t FindLastTag(std::string_view xml, std::string_view tag) {
    size_t last = std::string_view::npos;
    for (size_t at = FindTag(xml, tag); at != std::string_view::npos; at = FindTag(xml, tag, at + 1)) last = at;
    return last;
}

// The namespace prefix of the part's root element ("x:" or "").
std::string RootPrefix(std::string_view xml) {
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        if (size_t end = SkipMarkup(xml, at); end != at) {
            if (end == std::string_view::npos) return "";
            at = end - 1;
            continue;
        }
        size_t end = xml.find_first_of(" \t\r\n/>", at);
        std::string_view name = xml.substr(at + 1, end == std::string_view::npos ? 0 : end - at - 1);
        size_t colon = name.find(':');
        return colon == std::string_view::npos ? "" : std::string(name.substr(0, colon + 1));
    }
    return "";
}

void ReadSheetPart(const Package& package, const std::string& part, const std::vector<std::string>& shared,
                   Sheet& sheet) {
    constexpr size_t kPiece = 256 * 1024;
    Package::Stream stream(package, part);
    std::string xml;
    bool more = true;
    auto readMore = [&] { return more = more && stream.ReadMore(xml, kPiece); };

    // The head, up to the rows: the view with the active cell.
    std::string prefix;
    size_t data = std::string::npos;
    while (readMore() || !xml.empty()) {
        prefix = RootPrefix(xml);
        data = FindTag(xml, "<" + prefix + "sheetData");
        if (data != std::string::npos || !more) break;
    }
    std::string head = xml.substr(0, data == std::string::npos ? xml.size() : data);
    size_t views = FindTag(head, "<" + prefix + "sheetViews");
    size_t viewsEnd = views == std::string::npos ? views : FindTag(head, "</" + prefix + "sheetViews", views);
    if (views != std::string::npos && viewsEnd != std::string::npos) {
        pugi::xml_document doc;
        std::string fragment = head.substr(views, viewsEnd - views) + "</" + prefix + "sheetViews>";
        xlsx::ParseXml(package, part, fragment.data(), fragment.size(), doc);
        sheet.SetActiveCell(ActiveCellOfViews(doc.document_element()));
    }
    if (data == std::string::npos) return;
    size_t rowsStart = xml.find('>', data);
    if (rowsStart == std::string::npos || xml[rowsStart - 1] == '/') return;  // <sheetData/>
    xml.erase(0, rowsStart + 1);

    // The rows: each piece up to the last row begun is whole rows.
    CellReader cells(package, part, prefix, shared, sheet);
    const std::string rowTag = "<" + prefix + "row";
    const std::string dataEnd = "</" + prefix + "sheetData";
    pugi::xml_document doc;
    auto parseRows = [&](size_t length) {
        xlsx::ParseXml(package, part, xml.data(), length, doc, pugi::parse_fragment);
        cells.Rows(doc);
        xml.erase(0, length);
    };
    while (readMore()) {
        size_t lastRow = FindLastTag(xml, rowTag);
        if (lastRow != std::string::npos && lastRow > 0) parseRows(lastRow);
    }
    size_t end = FindTag(xml, dataEnd);
    if (end == std::string::npos) package.Damaged(part + " 不完整");
    parseRows(end);
}

}  // namespace

Sheet ReadXlsxSheet(const std::string& path) {
    Package package(path);
    xlsx::Relationships packageRels = xlsx::ReadRelationships(package, "");
    std::string workbookPart =
        packageRels.byType.count("officeDocument") ? packageRels.byType["officeDocument"] : "xl/workbook.xml";
    xlsx::XmlPart workbook(package, workbookPart);
    std::vector<pugi::xml_node> sheets;
    for (pugi::xml_node s = Child(workbook.root(), "sheets").first_child(); s; s = s.next_sibling())
        if (Is(s, "sheet")) sheets.push_back(s);
    if (sheets.empty()) throw SpreadsheetError("表格文件“" + path + "”中没有工作表");
    unsigned tab = Child(Child(workbook.root(), "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
    if (tab >= sheets.size()) tab = 0;

    // The sheet's relationship id is "r:id", under whatever prefix.
    std::string id;
    for (pugi::xml_attribute a = sheets[tab].first_attribute(); a; a = a.next_attribute())
        if (const char* colon = std::strchr(a.name(), ':'); colon && std::strcmp(colon + 1, "id") == 0) id = a.value();
    xlsx::Relationships workbookRels = xlsx::ReadRelationships(package, workbookPart);
    auto sheetPart = workbookRels.targets.find(id);
    std::string name = sheets[tab].attribute("name").value();
    if (sheetPart == workbookRels.targets.end()) package.Damaged("找不到工作表“" + name + "”");

    Sheet sheet;
    sheet.name = name;
    ReadSheetPart(package, sheetPart->second, ReadSharedStrings(package, workbookRels.byType["sharedStrings"]), sheet);
    return sheet;
}

}  // namespace setout
