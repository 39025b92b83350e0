/*
 * Types and checks cells, and runs the one-workbook session. Spreadsheet opens a workbook through
 * its opener and routes every write through Write, which keeps the first failure and reports it
 * once. Close keeps the file only when a data row was written or the command marked the workbook
 * complete. WriteTableWithTitle lays a title and a grid into the session, and WorkbookSavedMessage
 * builds the user's notice.
 */
#include "automation/spreadsheet/myExcel.h"

#include <optional>

#include "core/alignment/numbers.h"
#include "core/formats/text_grid.h"
#include "core/messages.h"

namespace setout {

namespace {

// Characters (not bytes) of a UTF-8 text.
size_t CharacterCount(std::string_view text) {
    size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); "中" is three bytes but
    // counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

constexpr size_t kMaxCellText = 32767;
constexpr size_t kMaxFormula = 8192;

}  // namespace

TypedCell TypeCell(std::string_view text) {
    if (text.empty()) return {};
    // Any text starting with '=' is a formula, even "=" alone, and is never parsed as a number.
    if (text.front() == '=') return {CellKind::Formula, 0};
    if (std::optional<double> number = TryParseNumber(text)) return {CellKind::Number, *number};
    return {CellKind::Text, 0};
}

void CheckCell(int row, int col, std::string_view text) {
    if (row < 1 || row > kMaxSheetRows || col < 1 || col > kMaxSheetColumns)
        throw SpreadsheetError("单元格超出工作表范围");
    // The limit is counted in characters: 8192 for formulas, 32767 for anything else.
    size_t limit = !text.empty() && text.front() == '=' ? kMaxFormula : kMaxCellText;
    if (CharacterCount(text) > limit) throw SpreadsheetError("单元格文本过长");
}

Spreadsheet::Spreadsheet(WorkbookOpener opener, SpreadsheetHooks hooks)
    : opener_(std::move(opener)), hooks_(std::move(hooks)) {}

Spreadsheet::~Spreadsheet() { CloseQuietly(); }

void Spreadsheet::AttachSpreadsheet() {
    // The earlier workbook is closed by the keep-or-discard rule, and its save errors go to
    // saveFailed; the flags are then reset so the new workbook inherits none of them.
    CloseQuietly();
    writeFailure_.clear();
    hasRows_ = false;
    complete_ = false;
    workbook_ = opener_();
    if (!workbook_) throw SpreadsheetError("无法创建工作簿");
}

template <class WriteTo>
void Spreadsheet::Write(int row, int col, const WriteTo& write) {
    try {
        if (!workbook_) throw SpreadsheetError("没有打开的工作簿");
        write(*workbook_);
        // Set only after the write succeeded, and only for rows below the heading.
        if (row > 1) hasRows_ = true;
    } catch (const std::exception& e) {
        // Later failures in the same workbook are dropped, so writeFailure() names the first.
        if (!writeFailure_.empty()) return;
        writeFailure_ = "第" + std::to_string(row) + "行第" + std::to_string(col) + "列：" + e.what();
        if (hooks_.writeFailed) hooks_.writeFailed(msg::kWriteCellFailed);
    }
}

void Spreadsheet::WriteCell(int row, int col, const std::string& text) {
    Write(row, col, [&](Workbook& book) { book.WriteCell(row, col, text); });
}

void Spreadsheet::WriteFormula(int row, int col, const std::string& formula, const std::string& result) {
    Write(row, col, [&](Workbook& book) { book.WriteFormula(row, col, formula, result); });
}

std::string Spreadsheet::Close() {
    if (!workbook_) return {};
    // Moved out first, so the session has no workbook even if Close throws or the workbook is
    // discarded.
    std::unique_ptr<Workbook> book = std::move(workbook_);
    if (!hasRows_ && !complete_) return {};
    return book->Close();
}

void Spreadsheet::Discard() { workbook_.reset(); }

void Spreadsheet::CloseQuietly() {
    try {
        Close();
    } catch (const std::exception& e) {
        if (hooks_.saveFailed) hooks_.saveFailed(e.what());
    }
}

void WriteTableWithTitle(Spreadsheet& sheet, const TextGrid& grid, const std::string& title, int titleColumn) {
    int col = titleColumn;
    // Splits the title into UTF-8 characters, each a lead byte plus its continuation bytes; a
    // two-character title fills columns titleColumn and titleColumn + 1.
    for (size_t i = 0; i < title.size();) {
        size_t len = 1;
        while (i + len < title.size() && (static_cast<unsigned char>(title[i + len]) & 0xC0) == 0x80) ++len;
        sheet.WriteCell(1, col++, title.substr(i, len));
        i += len;
    }
    // grid.cell takes the column first, then the row.
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c) sheet.WriteCell(r + 2, c + 1, grid.cell(c, r));
}

std::string WorkbookSavedMessage(const std::string& path, const std::string& openFailure) {
    std::string text = "工作簿已保存到：" + path;
    if (!openFailure.empty()) text += "，但无法用表格程序打开：" + openFailure;
    return text;
}

}  // namespace setout
