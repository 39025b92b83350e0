// Reading the active sheet of an .xlsx workbook. The workbook part names its
// sheets and which tab is active; its relationships lead to each sheet's
// part and to the table of shared strings; the sheet holds its view (with
// the selected cell) and then its rows. A sheet's rows are parsed a few
// hundred kilobytes at a time as they are unpacked, and so are the shared
// strings, so that a large part never stands in memory as one XML tree; a
// row or a table of shared strings too large for memory is refused.
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "automation/spreadsheet/sheet.h"
#include "automation/spreadsheet/xlsx_package.h"
#include "automation/spreadsheet/xlsx_tags.h"

namespace setout {

namespace {

using xlsx::Child;
using xlsx::FindTag;
using xlsx::Is;
using xlsx::NameAt;
using xlsx::Package;
using xlsx::PrefixAt;
using xlsx::TagAt;
using xlsx::TagWalk;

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
            for (; k < 6 && HexValue(text[i + k]) >= 0; ++k)
                code = code * 16 + static_cast<unsigned>(HexValue(text[i + k]));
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

// A row or a shared string past this is no sheet of coordinates but a zip
// bomb or a damaged file. A row as the spreadsheet program writes it, its
// texts shared, takes well under a megabyte for all 16384 columns; this
// leaves room for long texts written inline. Parsed, an element of small
// elements takes about sixteen times its size.
constexpr size_t kMaxElementBytes = size_t{32} << 20;
const std::string kMaxElementText = "32 MB";
// The shared strings stand in memory, decoded, beside the cells.
constexpr size_t kMaxSharedStrings = 10'000'000;
constexpr size_t kMaxSharedTextBytes = size_t{256} << 20;
static_assert(kMaxSharedTextBytes <= UINT32_MAX);

[[noreturn]] void TooLarge(const Package& package, const std::string& what) {
    throw SpreadsheetError("表格文件“" + package.path() + "”过大：" + what);
}

// The next tag of the walk, reading on as needed; npos at the end of the
// part. More than kMaxElementBytes held before it calls tooLong, which
// raises.
size_t NextTag(TagWalk& walk, const std::function<void()>& tooLong) {
    for (;;) {
        if (size_t at = walk.Next(); at != std::string::npos) return at;
        if (walk.ended()) return std::string::npos;
        if (walk.text().size() > kMaxElementBytes) tooLong();
        walk.Read();
    }
}

// Reads on to the end of the start tag at `at` and drops it with all before
// it; false when the element is empty ("<x/>") or the part ends first.
bool Enter(TagWalk& walk, size_t at, const std::function<void()>& tooLong) {
    size_t end = walk.text().find('>', at);
    while (end == std::string::npos) {
        size_t from = walk.text().size();
        if (from > kMaxElementBytes) tooLong();
        if (!walk.Read()) return false;
        end = walk.text().find('>', from);
    }
    bool empty = walk.text()[end - 1] == '/';
    walk.Drop(end + 1);
    return !empty;
}

// The content of the element just entered, up to its end tag `endTag`, in
// pieces of whole `item` elements: `whole(n)` takes the first n bytes of
// walk.text(), which are then dropped. An item longer than kMaxElementBytes
// is left at the start of walk.text() for tooLong, which raises; a part that
// ends before `endTag` is damaged.
void WalkItems(const Package& package, const std::string& part, TagWalk& walk, const std::string& item,
               const std::string& endTag, const std::function<void(size_t)>& whole,
               const std::function<void()>& tooLong) {
    size_t last = std::string::npos;  // where the last item begun starts
    auto take = [&](size_t n) {
        whole(n);
        walk.Drop(n);
    };
    auto check = [&](size_t end) {  // the item begun last ends at `end`
        size_t begin = last == std::string::npos ? 0 : last;
        if (end - begin <= kMaxElementBytes) return;
        if (begin > 0) take(begin);
        tooLong();
    };
    for (;;) {
        size_t at = walk.Next();
        if (at == std::string::npos) {
            if (walk.ended()) package.Damaged(part + " 不完整");
            if (last != std::string::npos && last > 0) {
                take(last);
                last = 0;
            }
            check(walk.text().size());
            walk.Read();
        } else if (TagAt(walk.text(), at, item)) {
            check(at);
            last = at;
        } else if (TagAt(walk.text(), at, endTag)) {
            check(at);
            take(at);
            return;
        }
    }
}

// The workbook's shared strings, decoded, end to end in one buffer.
class SharedStrings {
public:
    size_t size() const { return ends_.size(); }
    size_t bytes() const { return text_.size(); }
    std::string_view operator[](size_t i) const {
        size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    void Add(std::string_view text) {
        text_ += text;
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

SharedStrings ReadSharedStrings(const Package& package, const std::string& part) {
    SharedStrings strings;
    if (part.empty() || !package.Has(part)) return strings;
    TagWalk walk(package, part);
    auto tooLong = [&] {
        TooLarge(package, "第" + std::to_string(strings.size() + 1) + "个共享字符串超过" + kMaxElementText);
    };
    size_t root = NextTag(walk, tooLong);
    if (root == std::string::npos) return strings;
    std::string prefix = PrefixAt(walk.text(), root);
    std::string endTag = "</" + NameAt(walk.text(), root);
    if (!Enter(walk, root, tooLong)) return strings;
    pugi::xml_document doc;
    auto take = [&](size_t n) {
        xlsx::ParseXml(package, part, walk.text().data(), n, doc, pugi::parse_fragment);
        for (pugi::xml_node si = doc.first_child(); si; si = si.next_sibling()) {
            if (!Is(si, "si")) continue;
            if (strings.size() == kMaxSharedStrings) TooLarge(package, "共享字符串超过1000万个");
            std::string text = StringItemText(si);
            if (strings.bytes() + text.size() > kMaxSharedTextBytes) TooLarge(package, "共享字符串合计超过256 MB");
            strings.Add(text);
        }
    };
    WalkItems(package, part, walk, "<" + prefix + "si", endTag, take, tooLong);
    walk.Finish();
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
    CellReader(const Package& package, const std::string& part, const std::string& prefix, const SharedStrings& shared,
               Sheet& sheet)
        : package_(package),
          part_(part),
          row_(prefix + "row"),
          c_(prefix + "c"),
          v_(prefix + "v"),
          f_(prefix + "f"),
          shared_(shared),
          sharedText_(shared.size(), UINT32_MAX),
          builder_(sheet) {}

    int nextRow() const { return rowNumber_ + 1; }

    void Rows(const pugi::xml_node& parent) {
        for (pugi::xml_node row = parent.first_child(); row; row = row.next_sibling()) {
            if (row_ != row.name()) continue;
            // A row's number, given or counted on from the last, names a row
            // of the sheet; a damaged file can give any number.
            pugi::xml_attribute r = row.attribute("r");
            long long number = r.as_llong(rowNumber_ + 1LL);
            if (number < 1 || number > kMaxSheetRows)
                package_.Damaged(part_ + " 中的行号“" + (r ? std::string(r.value()) : std::to_string(number)) +
                                 "”超出表格范围");
            rowNumber_ = static_cast<int>(number);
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
            if (pugi::xml_node f = Named(c, f_))
                AddText(at, SheetCellKind::Uncomputed, std::string("=") + f.child_value());
        } else if (type == "s") {
            double index = -1;
            if (!ParseDouble(value, index) || index < 0 || index >= static_cast<double>(shared_.size()) ||
                index != std::floor(index))
                package_.Damaged(part_ + " 中单元格" + CellName(at) + "的共享字符串编号无效");
            size_t i = static_cast<size_t>(index);
            if (shared_[i].empty()) return;
            if (sharedText_[i] == UINT32_MAX) sharedText_[i] = builder_.AddText(std::string(shared_[i]));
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
    const SharedStrings& shared_;
    std::vector<std::uint32_t> sharedText_;  // shared string -> the sheet's text, once added
    SheetBuilder builder_;
    int rowNumber_ = 0;
    long cells_ = 0;
};

// The number of the row whose start tag begins `xml`: its "r", or `next`.
int RowNumberAt(std::string_view xml, int next) {
    size_t end = xml.find('>');
    if (end == std::string_view::npos) return next;
    std::string tag(xml.substr(0, end));
    if (tag.back() == '/') tag.pop_back();
    tag += "/>";
    pugi::xml_document doc;
    if (!doc.load_string(tag.c_str())) return next;
    return doc.document_element().attribute("r").as_int(next);
}

void ReadSheetPart(const Package& package, const std::string& part, const SharedStrings& shared, Sheet& sheet) {
    TagWalk walk(package, part);

    // The head, up to the rows: the view with the active cell.
    auto headTooLong = [&] { TooLarge(package, part + " 在表格数据之前超过" + kMaxElementText); };
    size_t data = NextTag(walk, headTooLong);
    const std::string prefix = data == std::string::npos ? "" : PrefixAt(walk.text(), data);
    while (data != std::string::npos && !TagAt(walk.text(), data, "<" + prefix + "sheetData"))
        data = NextTag(walk, headTooLong);
    std::string_view head = std::string_view(walk.text()).substr(0, data);
    size_t views = FindTag(head, "<" + prefix + "sheetViews");
    size_t viewsEnd = views == std::string::npos ? views : FindTag(head, "</" + prefix + "sheetViews", views);
    if (views != std::string::npos && viewsEnd != std::string::npos) {
        pugi::xml_document doc;
        std::string fragment = std::string(head.substr(views, viewsEnd - views)) + "</" + prefix + "sheetViews>";
        xlsx::ParseXml(package, part, fragment.data(), fragment.size(), doc);
        sheet.SetActiveCell(ActiveCellOfViews(doc.document_element()));
    }
    if (data == std::string::npos || !Enter(walk, data, headTooLong)) return;  // no rows, or <sheetData/>

    // The rows, a piece of whole rows at a time.
    CellReader cells(package, part, prefix, shared, sheet);
    pugi::xml_document doc;
    auto take = [&](size_t n) {
        xlsx::ParseXml(package, part, walk.text().data(), n, doc, pugi::parse_fragment);
        cells.Rows(doc);
    };
    auto rowTooLong = [&] {
        int row = RowNumberAt(walk.text(), cells.nextRow());
        TooLarge(package, "第" + std::to_string(row) + "行超过" + kMaxElementText);
    };
    WalkItems(package, part, walk, "<" + prefix + "row", "</" + prefix + "sheetData", take, rowTooLong);
    walk.Finish();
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
