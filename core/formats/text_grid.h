// A table of UTF-8 text cells: the one store of every table the user edits.
// Row 0 is the header; data rows start at 1. Cells are addressed
// (column, row), both from 0. Reading outside the grid gives the empty text,
// so "a row beyond the last reads as empty" needs no special case.
#pragma once

#include <string>
#include <vector>

namespace setout {

class TextGrid {
public:
    TextGrid() : TextGrid(1, 1) {}
    TextGrid(int colCount, int rowCount);

    int colCount() const { return cols_; }
    int rowCount() const { return static_cast<int>(cells_.size()); }

    // Rows added at the end are empty; rows removed are lost. A grid keeps
    // at least one row (the header).
    void setRowCount(int rows);
    void setColCount(int cols);

    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);

    const std::vector<std::string>& row(int row) const { return cells_.at(static_cast<size_t>(row)); }
    void setRow(int row, const std::vector<std::string>& texts);

    bool operator==(const TextGrid& other) const = default;

private:
    int cols_;
    std::vector<std::vector<std::string>> cells_;
};

// Empties every cell of rows 1 to the last; the header row and the row
// count stay.
void ClearTable(TextGrid& grid);

// True for the empty text and for the single space that a loaded empty
// field leaves in a cell.
bool IsBlankCell(const std::string& text);

// True when a cell below the header row holds more than spaces and tabs.
bool HasFilledCells(const TextGrid& grid);

// The cells of columns left..right and rows top..bottom (inclusive) as the
// clipboard text spreadsheet programs exchange: cells joined by tabs, rows
// ended by a line feed.
std::string RangeAsTabText(const TextGrid& grid, int left, int top, int right, int bottom);

// What a paste wrote: the rows it covered and the cells that fell beyond
// the last column and were left out (empty cells not counted).
struct PastedRange {
    int rows = 0;
    int droppedCells = 0;
};

// Writes tab-separated text (rows by line, CR LF or LF) into the grid with
// its first cell at (col, row): rows are added below as needed, cells past
// the last column are dropped.
PastedRange PasteTabText(TextGrid& grid, int col, int row, const std::string& text);

}  // namespace setout
