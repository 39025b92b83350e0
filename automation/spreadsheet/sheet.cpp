// The cells of a read sheet, and the names of cells.
#include "automation/spreadsheet/sheet.h"

#include <algorithm>

#include "core/alignment/numbers.h"

namespace setout {

std::string ColumnLetters(int col) {
    std::string letters;
    // Counts in base 26 with digits 1..26 rather than 0..25, building from the right. For example
    // 28: (27 % 26) gives 'B' and 27 / 26 leaves 1, then 0 % 26 gives 'A' and leaves 0, so the
    // result is "AB". Zero or a negative column gives "".
    for (; col > 0; col = (col - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
    return letters;
}

std::string CellName(CellAddress cell) { return ColumnLetters(cell.col) + std::to_string(cell.row); }

// Accepts only upper-case letters then digits, each optionally preceded by '$'. For example "$C$5"
// gives column 3, row 5, while "c5", "C" or "C5x" give false and leave cell unchanged.
bool ParseCellName(std::string_view name, CellAddress& cell) {
    size_t i = 0;
    auto skipDollar = [&] {
        if (i < name.size() && name[i] == '$') ++i;
    };
    skipDollar();
    long col = 0, row = 0;
    size_t letters = i;
    // The bound stops the sum once it passes the largest column, so it cannot overflow; letters
    // left over then fail the digit test below.
    for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z' && col <= kMaxSheetColumns; ++i)
        col = col * 26 + (name[i] - 'A' + 1);
    if (i == letters) return false;
    skipDollar();
    size_t digits = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && row <= kMaxSheetRows; ++i)
        row = row * 10 + (name[i] - '0');
    // Digits are required, and nothing may follow them.
    if (i == digits || i != name.size()) return false;
    if (col < 1 || col > kMaxSheetColumns || row < 1 || row > kMaxSheetRows) return false;
    cell = {static_cast<int>(row), static_cast<int>(col)};
    return true;
}

namespace {

void CheckAddress(CellAddress cell) {
    if (cell.row < 1 || cell.row > kMaxSheetRows || cell.col < 1 || cell.col > kMaxSheetColumns)
        throw SpreadsheetError("单元格超出表格范围：第" + std::to_string(cell.row) + "行第" + std::to_string(cell.col) +
                               "列");
}

// These are the kinds whose Cell::text indexes texts_; for the others the index is unused.
bool HasText(SheetCellKind kind) {
    return kind == SheetCellKind::Text || kind == SheetCellKind::Error || kind == SheetCellKind::Uncomputed;
}

}  // namespace

std::uint32_t SheetBuilder::AddText(std::string text) {
    sheet_.texts_.push_back(std::move(text));
    // The returned index may be given to several cells, so a repeated text is stored once.
    return static_cast<std::uint32_t>(sheet_.texts_.size() - 1);
}

void SheetBuilder::Add(CellAddress cell, SheetCellKind kind, double number, std::uint32_t text) {
    CheckAddress(cell);
    auto& cells = sheet_.cells_;
    Sheet::Cell added{static_cast<std::uint32_t>(cell.row), static_cast<std::uint32_t>(cell.col), kind, text, number};
    if (!cells.empty()) {
        const Sheet::Cell& last = cells.back();
        // A cell that is not strictly after the last one, including a second value for the same
        // cell, marks the vector for Order to sort and merge before the next read.
        if (added.row < last.row || (added.row == last.row && added.col <= last.col)) sheet_.ordered_ = false;
    }
    cells.push_back(added);
    sheet_.lastColumn_ = std::max(sheet_.lastColumn_, cell.col);
}

void Sheet::Put(CellAddress cell, SheetCellKind kind, double number, std::string text) {
    SheetBuilder builder(*this);
    // A blank text is stored as an Empty cell rather than dropped, so it still replaces an earlier
    // value of the cell once Order keeps the later entry.
    if (kind == SheetCellKind::Text && text.empty()) kind = SheetCellKind::Empty;
    builder.Add(cell, kind, number, HasText(kind) ? builder.AddText(std::move(text)) : 0);
}

void Sheet::SetNumber(CellAddress cell, double value) { Put(cell, SheetCellKind::Number, value, {}); }
void Sheet::SetText(CellAddress cell, std::string text) { Put(cell, SheetCellKind::Text, 0, std::move(text)); }
void Sheet::SetBoolean(CellAddress cell, bool value) { Put(cell, SheetCellKind::Boolean, value ? 1 : 0, {}); }
void Sheet::SetError(CellAddress cell, std::string text) { Put(cell, SheetCellKind::Error, 0, std::move(text)); }
void Sheet::SetUncomputed(CellAddress cell, std::string formula) {
    Put(cell, SheetCellKind::Uncomputed, 0, std::move(formula));
}

void Sheet::SetTyped(CellAddress cell, const std::string& text) {
    TypedCell typed = TypeCell(text);
    switch (typed.kind) {
    case CellKind::Empty: Put(cell, SheetCellKind::Empty, 0, {}); break;
    case CellKind::Number: SetNumber(cell, typed.number); break;
    // The formula keeps its full text, leading "=" included.
    case CellKind::Formula: SetUncomputed(cell, text); break;
    case CellKind::Text: SetText(cell, text); break;
    }
}

void Sheet::SetActiveCell(CellAddress cell) {
    CheckAddress(cell);
    active_ = cell;
}

// Sorts the cells by row and column; of two values of one cell the later
// one stays.
void Sheet::Order() const {
    // Readers are const, which is why cells_ and ordered_ are mutable.
    if (ordered_) return;
    auto before = [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
    // A stable sort keeps equal addresses in the order they were added, so the merge below can
    // keep the last one.
    std::stable_sort(cells_.begin(), cells_.end(), before);
    auto same = [](const Cell& a, const Cell& b) { return a.row == b.row && a.col == b.col; };
    size_t kept = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        // Each later entry of the same address overwrites the kept one. For example A1=1 then A1=2
        // sort to [A1:1, A1:2] and leave A1:2.
        if (kept > 0 && same(cells_[kept - 1], cells_[i])) cells_[kept - 1] = cells_[i];
        else cells_[kept++] = cells_[i];
    }
    cells_.resize(kept);
    ordered_ = true;
}

const Sheet::Cell* Sheet::Find(int row, int col) const {
    CheckAddress({row, col});
    Order();
    // Only row and column matter to the comparison; kind, text and number are filler.
    Cell key{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), SheetCellKind::Empty, 0, 0};
    auto it = std::lower_bound(cells_.begin(), cells_.end(), key, [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    // An Empty entry is a value that emptied the cell and reads as no cell.
    if (it == cells_.end() || it->row != key.row || it->col != key.col || it->kind == SheetCellKind::Empty)
        return nullptr;
    return &*it;
}

SheetCellKind Sheet::Kind(int row, int col) const {
    const Cell* cell = Find(row, col);
    return cell ? cell->kind : SheetCellKind::Empty;
}

double Sheet::ReadCellValue(int row, int col) const {
    const Cell* cell = Find(row, col);
    if (!cell) return 0;
    // Boolean, Error and Uncomputed cells, and text that does not read as a number, all reach the
    // throw below.
    if (cell->kind == SheetCellKind::Number) return cell->number;
    if (cell->kind == SheetCellKind::Text) {
        if (auto number = TryParseNumber(texts_[cell->text])) return *number;
    }
    throw SpreadsheetError("单元格" + CellName({row, col}) + "不是数值：" + ReadCellText(row, col));
}

std::string Sheet::ReadCellText(int row, int col) const {
    const Cell* cell = Find(row, col);
    if (!cell) return {};
    switch (cell->kind) {
    case SheetCellKind::Number: return NumberText(cell->number);
    // A Boolean keeps its value in number, as 1 or 0.
    case SheetCellKind::Boolean: return cell->number != 0 ? "TRUE" : "FALSE";
    default: return texts_[cell->text];
    }
}

int Sheet::rowCount() const {
    Order();
    // Scans from the last row back past Empty entries, so a row emptied by SetText("") does not
    // count.
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it)
        if (it->kind != SheetCellKind::Empty) return static_cast<int>(it->row);
    return 0;
}

int Sheet::columnCount() const { return lastColumn_; }

}  // namespace setout
