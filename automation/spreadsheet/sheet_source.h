// Where the drawing assistant reads its sheet: the one workbook held open by
// the program (the sheet window, standing in for a running spreadsheet
// program), or a sheet in memory for tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "automation/spreadsheet/sheet.h"

namespace setout {

namespace msg {
// What every reader of the open workbook says when none is open, or when a
// cell cannot be read from it.
inline constexpr const char* kSpreadsheetNotOpen = "错误--未打开Excel";
}  // namespace msg

class SheetSource {
public:
    virtual ~SheetSource() = default;
    // The active sheet of the open workbook; raises SpreadsheetError when
    // no workbook is open. The sheet stays valid until the source changes
    // its workbook.
    virtual const Sheet& AttachActiveSheet() = 0;
};

// One workbook read from its file: what the sheet window holds.
class OpenedWorkbook : public SheetSource {
public:
    // Reads the file (ReadWorkbookFile) and holds it in place of the one
    // before; a file that cannot be read raises SpreadsheetError and leaves
    // the one before open.
    void Open(const std::string& path);
    void Close();

    // Reads the file again when it changed on disk since it was read.
    // The active cell saved in the file wins when it differs from the one
    // the file held before (the user selected a cell in the spreadsheet
    // program and saved); otherwise the cell selected here is kept.
    // Returns whether it was read again; raises SpreadsheetError when it
    // cannot be, and keeps what it held.
    bool ReloadIfChanged();

    bool isOpen() const { return sheet_.has_value(); }
    const std::string& path() const { return path_; }
    // The open sheet, or nothing.
    const Sheet* sheet() const { return sheet_ ? &*sheet_ : nullptr; }
    // Selects the active cell (a click in the window). Raises
    // SpreadsheetError when no workbook is open or the cell lies outside
    // the largest sheet.
    void SelectCell(CellAddress cell);

    const Sheet& AttachActiveSheet() override;

private:
    std::string path_;
    std::optional<Sheet> sheet_;
    CellAddress savedActive_;  // the active cell as the file held it
    std::filesystem::file_time_type readTime_;
    std::uintmax_t readSize_ = 0;
};

// A sheet held in memory, for tests: `sheet` empty means no workbook is
// open. Counts the attaches, so a test sees that each operation attached.
class MemorySheetSource : public SheetSource {
public:
    std::optional<Sheet> sheet;
    int attaches = 0;

    const Sheet& AttachActiveSheet() override;
};

// A sheet from rows of texts typed from A1 on (Sheet::SetTyped); ""
// leaves the cell empty.
Sheet TypedSheet(const std::vector<std::vector<std::string>>& rows, CellAddress active = {});

}  // namespace setout
