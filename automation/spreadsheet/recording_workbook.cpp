/*
 * A test double for workbooks: RecordingOpener hands out workbooks that write into a Recording
 * shared with the test instead of into a file. Each opening appends a RecordedWorkbook, and the
 * workbook it returns finds that entry again by its index, because later openings may reallocate
 * the vector. WriteCell logs every write in order and keeps the surviving cells. Close marks the
 * entry closed, and destroying it unclosed marks it discarded. RecordingSpreadsheet joins such an
 * opener to a Spreadsheet and collects both of its failure hooks into one message list.
 */
#include "automation/spreadsheet/recording_workbook.h"

namespace setout {

namespace {

class RecordingWorkbook : public Workbook {
public:
    RecordingWorkbook(std::shared_ptr<Recording> recording, size_t index, std::string path)
        : recording_(std::move(recording)), index_(index), path_(std::move(path)) {}
    // A workbook that was closed keeps closed alone; only one dropped without Close is flagged as
    // discarded.
    ~RecordingWorkbook() override {
        RecordedWorkbook& book = recording_->workbooks[index_];
        if (!book.closed) book.discarded = true;
    }

    void WriteCell(int row, int col, const std::string& text) override {
        CheckCell(row, col, text);
        // The planned failure is thrown before anything is recorded, so a failing cell leaves both
        // writes and cells untouched.
        if (recording_->failingCells.count({row, col})) throw SpreadsheetError("单元格无法写入");
        RecordedWorkbook& book = recording_->workbooks[index_];
        book.writes.push_back({row, col, text});
        // Writing the empty text removes the cell, so cell() gives "" and lastRow ignores it.
        if (text.empty()) book.cells.erase({row, col});
        else book.cells[{row, col}] = text;
    }

    std::string Close() override {
        recording_->workbooks[index_].closed = true;
        return path_;
    }

private:
    std::shared_ptr<Recording> recording_;
    size_t index_;
    std::string path_;
};

}  // namespace

std::string RecordedWorkbook::cell(int row, int col) const {
    auto it = cells.find({row, col});
    return it == cells.end() ? std::string() : it->second;
}

// The map orders by (row, col), so its last key holds the largest row.
int RecordedWorkbook::lastRow() const { return cells.empty() ? 0 : cells.rbegin()->first.first; }

std::vector<std::string> RecordedWorkbook::row(int r) const {
    std::vector<std::string> texts;
    // Starts at column 0 of row r and walks that row in column order; resizing to the column puts
    // column c at index c-1 and fills the gaps with "", e.g. (2,1)="a" and (2,3)="c" give
    // {"a","","c"}.
    for (auto it = cells.lower_bound({r, 0}); it != cells.end() && it->first.first == r; ++it) {
        texts.resize(static_cast<size_t>(it->first.second));
        texts.back() = it->second;
    }
    return texts;
}

WorkbookOpener RecordingOpener(std::shared_ptr<Recording> recording, std::string path) {
    // The closure shares the recording, so the recording lives as long as the opener does.
    return [recording = std::move(recording), path = std::move(path)]() -> std::unique_ptr<Workbook> {
        if (recording->failToStart) throw SpreadsheetError("无法创建工作簿");
        recording->workbooks.emplace_back();
        return std::make_unique<RecordingWorkbook>(recording, recording->workbooks.size() - 1, path);
    };
}

// recording is declared before sheet, so it already exists when the opener captures it here.
RecordingSpreadsheet::RecordingSpreadsheet(std::string path)
    : sheet(RecordingOpener(recording, std::move(path)),
            SpreadsheetHooks{[this](const std::string& m) { messages.push_back(m); },
                             [this](const std::string& m) { messages.push_back(m); }}) {}

}  // namespace setout
