// The active sheet of a workbook read from a file: its cells, as the
// spreadsheet program shows them, and its active cell. This is what the
// drawing assistant reads coordinates and remarks from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/spreadsheet/myExcel.h"

namespace setout {

// Rows and columns count from 1, as in the spreadsheet program.
struct CellAddress {
    int row = 1;
    int col = 1;
    bool operator==(const CellAddress&) const = default;
};

// "A" for column 1, "Z" for 26, "AA" for 27.
std::string ColumnLetters(int col);
// "C5" for row 5, column 3.
std::string CellName(CellAddress cell);
// The address of a name such as "C5" or "$C$5"; false when it is none or
// lies outside the largest sheet.
bool ParseCellName(std::string_view name, CellAddress& cell);

// What a cell holds. A formula holds the result the spreadsheet program
// computed and saved with it; Uncomputed is a formula saved without one
// (its text is the formula).
enum class SheetCellKind : std::uint8_t { Empty, Number, Text, Boolean, Error, Uncomputed };

class Sheet {
public:
    // Filling the sheet: a later value of the same cell replaces the
    // earlier one. Cells outside the largest sheet raise SpreadsheetError.
    void SetNumber(CellAddress cell, double value);
    void SetText(CellAddress cell, std::string text);  // the empty text empties the cell
    void SetBoolean(CellAddress cell, bool value);
    void SetError(CellAddress cell, std::string text);          // "#DIV/0!"
    void SetUncomputed(CellAddress cell, std::string formula);  // "=A1+B1"
    // A text as if typed: a number text becomes a number, "=..." a formula
    // without a result, anything else text.
    void SetTyped(CellAddress cell, const std::string& text);

    // The cell as a number: an empty cell is 0, a text that reads as a
    // number is that number; anything else raises SpreadsheetError naming
    // the cell. Here and below, a cell outside the largest sheet raises
    // SpreadsheetError, as the spreadsheet program refuses it.
    double ReadCellValue(int row, int col) const;
    // The cell as text: a number in the general number text, TRUE/FALSE, a
    // text unchanged, an empty cell as the empty text.
    std::string ReadCellText(int row, int col) const;
    SheetCellKind Kind(int row, int col) const;

    CellAddress ActiveCellPosition() const { return active_; }
    // Cells outside the largest sheet raise SpreadsheetError.
    void SetActiveCell(CellAddress cell);

    // The last row and column holding a cell (0 for an empty sheet).
    int rowCount() const;
    int columnCount() const;
    std::size_t cellCount() const { return cells_.size(); }

    std::string name;  // the sheet's tab name

private:
    struct Cell {
        std::uint32_t row;
        std::uint32_t col;
        SheetCellKind kind;
        std::uint32_t text;  // index into texts_ for the kinds with a text
        double number;
    };
    void Put(CellAddress cell, SheetCellKind kind, double number, std::string text);
    const Cell* Find(int row, int col) const;
    void Order() const;

    mutable std::vector<Cell> cells_;  // kept in row, column order on reading
    mutable bool ordered_ = true;
    std::vector<std::string> texts_;
    CellAddress active_;
    int lastColumn_ = 0;

    friend class SheetBuilder;
};

// Fills a sheet in bulk: the readers add the cells as they come and shared
// texts once each.
class SheetBuilder {
public:
    explicit SheetBuilder(Sheet& sheet) : sheet_(sheet) {}
    std::uint32_t AddText(std::string text);
    void Add(CellAddress cell, SheetCellKind kind, double number, std::uint32_t text = 0);

private:
    Sheet& sheet_;
};

// The active sheet of an .xlsx workbook with its active cell, or of a .csv
// file (GBK as our own .csv workbooks hold, or UTF-8 with or without a
// byte-order mark; active cell A1). Raises SpreadsheetError with a Chinese
// text for a file that cannot be read, is damaged or is no workbook.
Sheet ReadXlsxSheet(const std::string& path);
Sheet ReadCsvSheet(const std::string& path);
// By the name's extension, .xlsx or .csv in any case.
Sheet ReadWorkbookFile(const std::string& path);

}  // namespace setout
