/*
 * Keeps a table of text cells as rows of equal length, with at least one row and one column, and
 * exchanges cell ranges as tab-separated clipboard text. Reads outside the grid return a shared
 * empty string, while setCell and setRow throw on a position outside it. PasteTabText grows the
 * row count before writing so its writes stay inside, and drops what falls past the last column.
 */
#include "core/formats/text_grid.h"

#include <algorithm>
#include <vector>

namespace setout {

namespace {
// Static so that cell() can return a reference to it for any out-of-range read.
const std::string kEmpty;
}

TextGrid::TextGrid(int colCount, int rowCount) : cols_(std::max(1, colCount)) { setRowCount(rowCount); }

void TextGrid::setRowCount(int rows) {
    // resize keeps the existing rows and gives each added row cols_ empty cells; a count below 1
    // still keeps the header row.
    cells_.resize(static_cast<size_t>(std::max(1, rows)), std::vector<std::string>(static_cast<size_t>(cols_)));
}

void TextGrid::setColCount(int cols) {
    cols_ = std::max(1, cols);
    for (auto& r : cells_) r.resize(static_cast<size_t>(cols_));
}

const std::string& TextGrid::cell(int col, int row) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= cols_) return kEmpty;
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TextGrid::setCell(int col, int row, std::string text) {
    // Unlike cell(), at() throws std::out_of_range for a position outside the grid.
    cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(col)) = std::move(text);
}

void TextGrid::setRow(int row, const std::vector<std::string>& texts) {
    auto& r = cells_.at(static_cast<size_t>(row));
    // Missing texts clear their cells and texts past the last column are ignored, so the row keeps
    // its length.
    for (size_t c = 0; c < r.size(); ++c) r[c] = c < texts.size() ? texts[c] : std::string();
}

void ClearTable(TextGrid& grid) {
    // The empty list clears every cell of the row through setRow's padding.
    for (int r = 1; r < grid.rowCount(); ++r) grid.setRow(r, {});
}

bool IsBlankCell(const std::string& text) { return text.empty() || text == " "; }

bool HasFilledCells(const TextGrid& grid) {
    // Tabs count as blank here as well as spaces, so a cell holding any mix of the two is not
    // filled.
    for (int row = 1; row < grid.rowCount(); ++row)
        for (int col = 0; col < grid.colCount(); ++col)
            if (grid.cell(col, row).find_first_not_of(" \t") != std::string::npos) return true;
    return false;
}

std::string RangeAsTabText(const TextGrid& grid, int left, int top, int right, int bottom) {
    std::string text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left) text += '\t';
            // cell() gives empty text outside the grid, so a range past the edge yields empty
            // fields instead of failing.
            text += grid.cell(c, r);
        }
        text += '\n';
    }
    return text;
}

PastedRange PasteTabText(TextGrid& grid, int col, int row, const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Strips the CR of a CR LF ending; a text ending in a line feed adds no empty last line,
        // since the loop stops once start reaches the end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // Empty text or a negative start writes nothing and reports zero rows.
    if (lines.empty() || col < 0 || row < 0) return {};
    if (row + static_cast<int>(lines.size()) > grid.rowCount()) grid.setRowCount(row + static_cast<int>(lines.size()));
    PastedRange pasted{static_cast<int>(lines.size()), 0};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int c = col;
        size_t from = 0;
        for (;;) {
            size_t tab = line.find('\t', from);
            // With no tab left, tab is npos and substr takes the rest of the line. Example: lines
            // "a<tab>b" and "c" pasted at column 1 of a two-column grid write a and c into column
            // 1 and count b as dropped, giving {2, 1}.
            std::string cell = line.substr(from, tab - from);
            if (c < grid.colCount()) grid.setCell(c, row + static_cast<int>(i), std::move(cell));
            else if (!cell.empty()) ++pasted.droppedCells;
            ++c;
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
    }
    return pasted;
}

}  // namespace setout
