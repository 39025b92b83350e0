/*
 * Reads the template, superelevation, widening and slope tables from text grids into a
 * SectionDesign, and builds the empty and sample grids for them. ForEachDataRow walks each table,
 * skipping the header row and blank rows, and hands a RowReader to a per-table lambda. The reader
 * parses and checks one cell at a time and raises a DataError naming the table, the row and the
 * header's column. Range tables are then sorted by start station and refused on overlap. Slope
 * steps are grouped by side and kind, ordered by level and checked for their numbering.
 */
#include "core/sections/section_tables.h"

#include <algorithm>
#include <cmath>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"

namespace setout {

namespace {

// Splits on commas and keeps empty cells, so "a,,b" gives three cells and an empty header gives
// one empty cell. The cell count sets how many columns a row is read across and how wide a built
// table is.
std::vector<std::string> SplitHeader(const char* header) {
    std::vector<std::string> cells;
    std::string cell;
    for (const char* p = header;; ++p) {
        if (*p == ',' || *p == '\0') {
            cells.push_back(cell);
            cell.clear();
            if (*p == '\0') break;
        } else {
            cell += *p;
        }
    }
    return cells;
}

// Only spaces and tabs are trimmed; all-blank text gives an empty string.
std::string Trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

// The cells of one data row, with what a refusal names.
class RowReader {
public:
    RowReader(const char* table, const char* header, const TextGrid& grid, int row)
        : table_(table), header_(SplitHeader(header)), grid_(grid), row_(row) {}

    // A row is blank when every column named by the header is blank; cells beyond the header are
    // not looked at.
    bool blank() const {
        for (int c = 0; c < static_cast<int>(header_.size()); ++c)
            if (!IsBlankCell(grid_.cell(c, row_))) return false;
        return true;
    }
    std::string Text(int col) const { return Trimmed(grid_.cell(col, row_)); }
    // The row number is the grid row, with the header as row 0, so the first data row reads as 1.
    [[noreturn]] void Refuse(int col, const std::string& why) const {
        throw DataError(std::string(table_) + "第" + std::to_string(row_) + "行" + header_[static_cast<size_t>(col)] +
                        "：" + why);
    }
    double Number(int col) const {
        const std::string text = Text(col);
        std::optional<double> v = TryParseNumber(text);
        // Empty text and unparsable text are refused with different reasons.
        if (!v) Refuse(col, text.empty() ? "缺少数值" : "“" + text + "”不是数值");
        return *v;
    }
    std::optional<double> OptionalNumber(int col) const {
        // Only an empty cell counts as absent; text that is present must still parse as a number.
        if (Text(col).empty()) return std::nullopt;
        return Number(col);
    }
    double NonNegative(int col) const {
        double v = Number(col);
        if (v < 0) Refuse(col, "不能为负数");
        return v;
    }
    double Station(int col) const {
        const std::string text = Text(col);
        std::optional<double> v = TryParseStation(text);
        if (!v) Refuse(col, text.empty() ? "缺少桩号" : "“" + text + "”不是桩号");
        // Every refusal and list names its stations as chainage text.
        if (!WritableStation(*v)) Refuse(col, "“" + text + "”超出范围");
        return *v;
    }
    SectionSide Side(int col) const {
        const std::string text = Text(col);
        if (text == "左") return SectionSide::Left;
        if (text == "右") return SectionSide::Right;
        // Refuse never returns, so the end of the function is never reached.
        Refuse(col, "应为“左”或“右”");
    }
    bool YesNo(int col) const {
        const std::string text = Text(col);
        if (text == "是") return true;
        // An empty cell reads as no.
        if (text == "否" || text.empty()) return false;
        Refuse(col, "应为“是”或“否”");
    }
    // A station range that runs forward.
    void Range(double& from, double& to) const {
        from = Station(0);
        to = Station(1);
        // Equal stations are refused too, so every range has length.
        if (!(to > from)) Refuse(1, "终点桩号应大于起点桩号");
    }

private:
    const char* table_;
    std::vector<std::string> header_;
    const TextGrid& grid_;
    int row_;
};

template <typename Row>
void ForEachDataRow(const char* table, const char* header, const TextGrid& grid, Row&& read) {
    // Row 0 holds the header; the grid's own row index is passed on for messages.
    for (int r = 1; r < grid.rowCount(); ++r) {
        RowReader row(table, header, grid, r);
        if (!row.blank()) read(row, r);
    }
}

// Ranges in station order must not overlap (one may start where another ends).
template <typename Rows>
void RefuseOverlaps(const char* table, Rows& rows) {
    // The sort is in place, so the caller's rows stay in start order. After sorting, checking
    // neighbours catches any overlap: a range that overlaps a later one also overlaps the range
    // right after it, since that range starts no later. Touching ranges pass: 0–100 then 100–200
    // is allowed, but 0–100 then 90–200 is refused.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].from < rows[i - 1].to)
            throw DataError(std::string(table) + "的桩号范围重叠：" + ChainageText(rows[i - 1].from) + "～" +
                            ChainageText(rows[i - 1].to) + "与" + ChainageText(rows[i].from) + "～" +
                            ChainageText(rows[i].to));
}

}  // namespace

const char* SectionSideName(SectionSide side) { return side == SectionSide::Left ? "左" : "右"; }

const std::vector<SlopeStep>& SectionDesign::slope(SectionSide side, SlopeKind kind) const {
    if (side == SectionSide::Left) return kind == SlopeKind::Fill ? leftFill : leftCut;
    return kind == SlopeKind::Fill ? rightFill : rightCut;
}

SectionDesign ReadSectionDesign(const TextGrid& templ, const TextGrid& superelevation, const TextGrid& widening,
                                const TextGrid& slopes) {
    SectionDesign d;
    ForEachDataRow("路幅表", kTemplateHeader, templ, [&](const RowReader& row, int) {
        SectionSide side = row.Side(0);
        // Braced initialisers run left to right, so a row's refusals come in column order.
        // Segments keep their row order, which Surface walks outward from the centre line.
        TemplateSegment s{row.Text(1), row.NonNegative(2), row.Number(3), row.YesNo(4), row.YesNo(5)};
        auto& list = side == SectionSide::Left ? d.left : d.right;
        // Column 5 is the widened flag, and each side may set it on only one segment, so a
        // widening row's width goes to that segment alone.
        if (s.widened && std::any_of(list.begin(), list.end(), [](const TemplateSegment& t) { return t.widened; }))
            row.Refuse(5, "每侧只能有一段加宽");
        list.push_back(s);
    });
    ForEachDataRow("超高表", kSuperelevationHeader, superelevation, [&](const RowReader& row, int) {
        SuperelevationRow s;
        row.Range(s.from, s.to);
        s.leftStart = row.Number(2), s.leftEnd = row.Number(3);
        s.rightStart = row.Number(4), s.rightEnd = row.Number(5);
        d.superelevation.push_back(s);
    });
    // Leaves the superelevation rows sorted by start station, the order CrossSection::Side
    // searches them in.
    RefuseOverlaps("超高表", d.superelevation);
    ForEachDataRow("加宽表", kWideningHeader, widening, [&](const RowReader& row, int) {
        WideningRow w;
        row.Range(w.from, w.to);
        w.side = row.Side(2);
        w.start = row.NonNegative(3), w.end = row.NonNegative(4);
        d.widening.push_back(w);
    });
    // Each side's widening is checked separately, so left and right may cover the same stations.
    // Only the copies are sorted; d.widening stays in file order.
    for (SectionSide side : {SectionSide::Left, SectionSide::Right}) {
        std::vector<WideningRow> one;
        for (const WideningRow& w : d.widening)
            if (w.side == side) one.push_back(w);
        RefuseOverlaps(side == SectionSide::Left ? "加宽表（左侧）" : "加宽表（右侧）", one);
    }
    struct Numbered {
        int level;
        int row;
        SlopeStep step;
    };
    // Index 0 is left or fill and index 1 right or cut; each entry keeps its grid row for the
    // messages below.
    std::vector<Numbered> steps[2][2];  // [side][kind]
    ForEachDataRow("边坡表", kSlopeHeader, slopes, [&](const RowReader& row, int r) {
        SectionSide side = row.Side(0);
        const std::string kind = row.Text(1);
        if (kind != "填方" && kind != "挖方") row.Refuse(1, "应为“填方”或“挖方”");
        const double level = row.Number(2);
        // The level must be a whole number from 1 to 100.
        if (level < 1 || level != std::floor(level) || level > 100) row.Refuse(2, "应为1、2、3…");
        SlopeStep s{row.NonNegative(3), row.OptionalNumber(4), 0, 0};
        // A height, when given, must be positive; an absent height marks the endless last step.
        if (s.height && !(*s.height > 0)) row.Refuse(4, "应大于零");
        s.bermWidth = row.OptionalNumber(5).value_or(0);
        if (s.bermWidth < 0) row.Refuse(5, "不能为负数");
        s.bermSlope = row.OptionalNumber(6).value_or(0);
        // A berm is a bench: one steeper than 45° is a mistyped value, and
        // the catch point found across it would be lost in its drop.
        if (!(std::fabs(s.bermSlope) <= 100)) row.Refuse(6, "应在-100～100之间");
        steps[side == SectionSide::Left ? 0 : 1][kind == "填方" ? 0 : 1].push_back({static_cast<int>(level), r, s});
    });
    // After a stable sort by level, the levels must run 1, 2, 3… exactly. A duplicate or a gap
    // shows as the first entry whose level differs from its position: levels 1, 1, 2 refuse the
    // later 1, and levels 1, 3 refuse the 3.
    for (int side = 0; side < 2; ++side)
        for (int kind = 0; kind < 2; ++kind) {
            auto& list = steps[side][kind];
            std::stable_sort(list.begin(), list.end(),
                             [](const Numbered& a, const Numbered& b) { return a.level < b.level; });
            std::vector<SlopeStep>& out =
                kind == 0 ? (side == 0 ? d.leftFill : d.rightFill) : (side == 0 ? d.leftCut : d.rightCut);
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string where = "边坡表第" + std::to_string(list[i].row) + "行";
                if (list[i].level != static_cast<int>(i) + 1)
                    throw DataError(where + "级：" + (side == 0 ? "左侧" : "右侧") + (kind == 0 ? "填方" : "挖方") +
                                    "的级应从1起依次编号");
                // Only the last step may lack a height, because the slope outline stops at the
                // first step without one.
                if (i + 1 < list.size() && !list[i].step.height)
                    throw DataError(where + "坡高：只有最后一级可以不填坡高");
                out.push_back(list[i].step);
            }
        }
    return d;
}

namespace {

TextGrid TableOf(const char* header, int dataRows, const std::vector<std::vector<std::string>>& rows) {
    const std::vector<std::string> head = SplitHeader(header);
    // One extra row holds the header; dataRows sets how many rows are offered for input.
    TextGrid g(static_cast<int>(head.size()), dataRows + 1);
    g.setRow(0, head);
    for (size_t r = 0; r < rows.size(); ++r) g.setRow(static_cast<int>(r) + 1, rows[r]);
    return g;
}

}  // namespace

TextGrid EmptySectionTable(const char* header, int dataRows) { return TableOf(header, dataRows, {}); }

// Each side sums to 7 m: a 3.75 m lane and a 2.5 m hard shoulder at -2 % that take superelevation,
// and a 0.75 m earth shoulder at -4 %. Only the right lane is widened.
TextGrid SampleTemplate() {
    return TableOf(kTemplateHeader, 8,
                   {{"左", "行车道", "3.75", "-2", "是", "否"},
                    {"左", "硬路肩", "2.5", "-2", "是", "否"},
                    {"左", "土路肩", "0.75", "-4", "否", "否"},
                    {"右", "行车道", "3.75", "-2", "是", "是"},
                    {"右", "硬路肩", "2.5", "-2", "是", "否"},
                    {"右", "土路肩", "0.75", "-4", "否", "否"}});
}

TextGrid SampleSuperelevation() {
    // The sample alignment's right-hand curve: the crown turned to 4 % in
    // the first transition, held on the arc, turned back in the second.
    return TableOf(kSuperelevationHeader, 5,
                   {{"81.018", "131.884", "-2", "4", "-2", "-4"},
                    {"131.884", "203.755", "4", "4", "-4", "-4"},
                    {"203.755", "259.14", "4", "-2", "-4", "-2"}});
}

// The right side widens by up to 0.6 m over the same stations as the superelevation, growing
// through the first transition and shrinking through the second.
TextGrid SampleWidening() {
    return TableOf(kWideningHeader, 5,
                   {{"81.018", "131.884", "右", "0", "0.6"},
                    {"131.884", "203.755", "右", "0.6", "0.6"},
                    {"203.755", "259.14", "右", "0.6", "0"}});
}

TextGrid SampleSlopes() {
    return TableOf(kSlopeHeader, 8,
                   {{"左", "填方", "1", "1.5", "8", "2", "-2"},
                    {"左", "填方", "2", "1.75", "", "", ""},
                    {"左", "挖方", "1", "1", "", "", ""},
                    {"右", "填方", "1", "1.5", "8", "2", "-2"},
                    {"右", "填方", "2", "1.75", "", "", ""},
                    {"右", "挖方", "1", "1", "", "", ""}});
}

}  // namespace setout
