// Workbooks kept in memory, for the tests of the commands and windows that
// write to a spreadsheet.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "automation/spreadsheet/myExcel.h"

namespace setout {

struct RecordedWrite {
    int row = 0;
    int col = 0;
    std::string text;
    bool operator==(const RecordedWrite&) const = default;
};

// One workbook as written: every write in order and the cells it left.
struct RecordedWorkbook {
    std::vector<RecordedWrite> writes;
    std::map<std::pair<int, int>, std::string> cells;  // (row, col) -> text
    bool closed = false;                               // closed into its file
    bool discarded = false;                            // dropped without being closed

    // The text of a cell; empty when nothing was written there.
    std::string cell(int row, int col) const;
    CellKind kind(int row, int col) const { return TypeCell(cell(row, col)).kind; }
    // The last row holding a cell, 0 for an empty sheet.
    int lastRow() const;
    // The texts of one row from column 1 to its last written column.
    std::vector<std::string> row(int row) const;
};

// What the tests look at and the failures they set up.
struct Recording {
    std::vector<RecordedWorkbook> workbooks;     // in the order they were started
    bool failToStart = false;                    // AttachSpreadsheet fails
    std::set<std::pair<int, int>> failingCells;  // (row, col) whose writes fail

    RecordedWorkbook& last() { return workbooks.back(); }
};

// Every workbook started through this opener is appended to the recording;
// Close gives the file name `path` (empty: no file).
WorkbookOpener RecordingOpener(std::shared_ptr<Recording> recording, std::string path = {});

// A session over a recording, with the messages it reported.
struct RecordingSpreadsheet {
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    std::vector<std::string> messages;  // writeFailed and saveFailed, in order
    Spreadsheet sheet;

    explicit RecordingSpreadsheet(std::string path = {});
    RecordedWorkbook& book() { return recording->last(); }
};

}  // namespace setout
