/*
 * Keeps the sheet the drawing assistant reads. OpenedWorkbook holds one sheet read from a file
 * together with that file's write time and size, and ReloadIfChanged compares these to decide
 * whether to read the file again. MemorySheetSource and TypedSheet give tests a sheet without any
 * file.
 */
#include "automation/spreadsheet/sheet_source.h"

#include <system_error>

namespace setout {

namespace {

[[noreturn]] void NotOpen() { throw SpreadsheetError(msg::kSpreadsheetNotOpen); }

}  // namespace

void OpenedWorkbook::Open(const std::string& path) {
    std::error_code ec;
    // The time and size are taken before reading, so a change made during the read shows up as a
    // change on the next check.
    auto time = std::filesystem::last_write_time(path, ec);
    auto size = std::filesystem::file_size(path, ec);
    // Everything is assigned only after reading succeeds, so a throw here keeps the workbook held
    // before.
    Sheet read = ReadWorkbookFile(path);
    savedActive_ = read.ActiveCellPosition();
    sheet_ = std::move(read);
    path_ = path;
    readTime_ = time;
    // ec carries only the file_size result here; a failed size is stored as 0.
    readSize_ = ec ? 0 : size;
}

void OpenedWorkbook::Close() {
    sheet_.reset();
    path_.clear();
}

bool OpenedWorkbook::ReloadIfChanged() {
    if (!sheet_) return false;
    std::error_code timeError, sizeError;
    auto time = std::filesystem::last_write_time(path_, timeError);
    auto size = std::filesystem::file_size(path_, sizeError);
    // A failed time or size counts as a change; the read that follows then raises for a file that
    // is gone.
    if (!timeError && !sizeError && time == readTime_ && size == readSize_) return false;
    const CellAddress selected = sheet_->ActiveCellPosition();
    const CellAddress savedBefore = savedActive_;
    Open(path_);
    // For example, if the user selected C5 here and the file still saves A1 as active, C5 stays;
    // if the file now saves B2, B2 wins.
    if (savedActive_ == savedBefore) sheet_->SetActiveCell(selected);
    return true;
}

void OpenedWorkbook::SelectCell(CellAddress cell) {
    if (!sheet_) NotOpen();
    sheet_->SetActiveCell(cell);
}

const Sheet& OpenedWorkbook::AttachActiveSheet() {
    if (!sheet_) NotOpen();
    return *sheet_;
}

const Sheet& MemorySheetSource::AttachActiveSheet() {
    ++attaches;
    if (!sheet) NotOpen();
    return *sheet;
}

Sheet TypedSheet(const std::vector<std::vector<std::string>>& rows, CellAddress active) {
    Sheet sheet;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            sheet.SetTyped({static_cast<int>(r + 1), static_cast<int>(c + 1)}, rows[r][c]);
    sheet.SetActiveCell(active);
    return sheet;
}

}  // namespace setout
