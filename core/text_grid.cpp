/*
 * Keeps a table of text cells as rows of equal width, with at least one row and one column, where
 * row 0 is the header that ClearTable keeps while blanking every other row. Reading outside the
 * grid gives an empty string; writing outside it throws std::out_of_range.
 */
#include "text_grid.h"

#include <algorithm>

namespace setout {

namespace {
const std::string kEmpty;
}

TextGrid::TextGrid(int colCount, int rowCount) : cols_(std::max(1, colCount)) {
    setRowCount(rowCount);
}

void TextGrid::setRowCount(int rows) {
    // Growing adds rows of cols_ empty cells; shrinking drops rows from the end.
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
    cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(col)) = std::move(text);
}

void TextGrid::setRow(int row, const std::vector<std::string>& texts) {
    auto& r = cells_.at(static_cast<size_t>(row));
    for (size_t c = 0; c < r.size(); ++c) r[c] = c < texts.size() ? texts[c] : std::string();
}

void ClearTable(TextGrid& grid) {
    for (int r = 1; r < grid.rowCount(); ++r) grid.setRow(r, {});
}

bool IsBlankCell(const std::string& text) { return text.empty() || text == " "; }

}  // namespace setout
