// The rows of an .xlsx sheet, formatted and deflated while the cells come,
// in pieces held in a temporary file until the workbook is packed. The sheet
// part needs its column widths before its rows, and the widths are known
// only once every cell is: the pieces are deflated apart from what goes
// before them (PieceDeflater) and copied into the package at the end.
//
// A row's cells are held until the row is done: they go out by column, and
// a later write of a cell replaces an earlier one (an empty text writes
// nothing). A cell of a row already passed (the batch list's J2, written
// after every row) waits in memory; the piece that holds its row is made
// again with it when the workbook is packed. Where pieces end depends on
// the cells alone, so the same cells always give the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/spreadsheet/zip_writer.h"

namespace setout {

// The width of a column no text widened.
inline constexpr double kDefaultColumnWidth = 8.43;

class XlsxSheetRows {
public:
    // Raises SpreadsheetError, naming `target` (the workbook's file), when
    // no temporary file can be made.
    explicit XlsxSheetRows(std::string target);
    ~XlsxSheetRows();
    XlsxSheetRows(const XlsxSheetRows&) = delete;
    XlsxSheetRows& operator=(const XlsxSheetRows&) = delete;

    // One cell in the order written: its text, or for a formula the formula,
    // a zero byte and its result. Raises SpreadsheetError when the temporary
    // file cannot be written.
    void Add(int row, int col, std::string_view payload);

    // Ends the last row and piece, after the last Add.
    void Finish();

    // The width in characters each column needs for the texts it was given
    // (formulas aside), by column from 0; kDefaultColumnWidth at least.
    const std::vector<double>& widths() const { return widths_; }

    // Appends the rows, every piece in order, to the member being written
    // (ZipWriter::BeginPieces), none of them the last. Raises
    // SpreadsheetError or std::runtime_error.
    void AppendTo(ZipWriter& zip);

private:
    struct Piece {
        int firstRow;  // the first row begun in it
        uint32_t crc;
        uint64_t size;
        uint64_t packed;
    };
    // A cell of the row being written: its payload in rowText_.
    struct RowCell {
        int col;
        size_t at, size;
    };
    using LateCells = std::map<int, std::vector<std::pair<int, std::string>>>;

    void endRow();
    void endPiece();
    // The piece's rows with the late cells of [from, to) written into them.
    std::string withLateCells(std::string_view xml, LateCells::const_iterator from, LateCells::const_iterator to) const;
    [[noreturn]] void fail(const char* what) const;

    std::string target_;
    std::FILE* file_ = nullptr;
    PieceDeflater deflater_;
    DeflatedPiece packed_;
    std::vector<Piece> pieces_;
    std::string xml_;   // the open piece's rows
    int pieceRow_ = 0;  // the open piece's first row; 0 when none is open
    int row_ = 0;       // the row being written
    std::vector<RowCell> cells_;
    std::string rowText_;
    LateCells late_;
    std::vector<double> widths_;
};

}  // namespace setout
