// The spreadsheet operations of the program. A command starts a workbook
// with AttachSpreadsheet and fills its one sheet with WriteCell; where the
// cells go is up to the Workbook behind the session: an .xlsx or GBK .csv
// file, or a recording for tests.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace setout {

// A workbook that cannot be created, a cell that cannot be written, a file
// that cannot be finished. The text says what and why.
class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest sheet that spreadsheet programs open.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

// What a text typed into a cell becomes: a number when it parses as one, a
// formula when it begins with "=", text otherwise (the empty text leaves the
// cell empty).
enum class CellKind { Empty, Number, Formula, Text };
struct TypedCell {
    CellKind kind = CellKind::Empty;
    double number = 0;
};
TypedCell TypeCell(std::string_view text);

// Raises SpreadsheetError for a cell outside the sheet or a text longer than
// a cell holds.
void CheckCell(int row, int col, std::string_view text);

// One workbook being written. Rows and columns count from 1; cells may come
// in any order, a later write replacing an earlier one.
class Workbook {
public:
    virtual ~Workbook() = default;
    // Raises SpreadsheetError when the cell cannot be written.
    virtual void WriteCell(int row, int col, const std::string& text) = 0;
    // A formula ("=...") saved with the text it computes, for readers that
    // do not compute formulas; a workbook that keeps no results writes the
    // formula alone.
    virtual void WriteFormula(int row, int col, const std::string& formula, const std::string& result) {
        (void)result;
        WriteCell(row, col, formula);
    }
    // Finishes the workbook and returns the file it now lives in (empty when
    // it has none). Raises SpreadsheetError. A workbook destroyed without
    // being closed leaves no file behind.
    virtual std::string Close() = 0;
};

// Starts a new workbook. Raises SpreadsheetError when none can be created.
using WorkbookOpener = std::function<std::unique_ptr<Workbook>()>;

struct SpreadsheetHooks {
    // A cell could not be written: shown to the user, and the command goes on.
    std::function<void(const std::string& message)> writeFailed;
    // The workbook could not be finished when the session ended on its own.
    std::function<void(const std::string& message)> saveFailed;
};

// The spreadsheet of one command. A workbook holds a result when a row below
// its heading row (row 1) was written, or when the command marked it
// complete (a list that is empty by right): closing keeps such a workbook in
// its file and discards any other, so that a command that fails before its
// first row leaves no file (and an existing file as it was). When the
// session ends, whatever the way out, the workbook is closed by that rule.
class Spreadsheet {
public:
    explicit Spreadsheet(WorkbookOpener opener, SpreadsheetHooks hooks = {});
    ~Spreadsheet();
    Spreadsheet(const Spreadsheet&) = delete;
    Spreadsheet& operator=(const Spreadsheet&) = delete;

    // Starts a new workbook with one empty sheet; one started before is
    // closed first. Raises SpreadsheetError when it cannot be created.
    void AttachSpreadsheet();

    // Writes the text as if typed. A cell that cannot be written (or any
    // cell before a workbook was started) is reported through writeFailed
    // with "错误--写入Excel数据出错" -- once per workbook, so that a failing
    // file does not raise a message per cell -- and the caller goes on.
    void WriteCell(int row, int col, const std::string& text);
    // A formula with the text it computes (Workbook::WriteFormula), failing
    // as WriteCell does.
    void WriteFormula(int row, int col, const std::string& formula, const std::string& result);

    bool attached() const { return workbook_ != nullptr; }

    // The command has written all it had, which may be its heading row
    // alone: the workbook is kept when closed, rows or not.
    void MarkComplete() { complete_ = true; }

    // Closes the workbook now and returns its complete file; empty when none
    // was started or it held no row below the heading, was not marked
    // complete and was discarded.
    // Raises SpreadsheetError; the workbook is gone either way.
    std::string Close();

    // Drops the workbook without making or changing any file.
    void Discard();

    // Why the first cell that could not be written in the latest workbook
    // failed ("第2行第1列：单元格文本过长"); empty when every cell was written.
    const std::string& writeFailure() const { return writeFailure_; }

private:
    void CloseQuietly();
    // One write into the workbook, a failure kept and reported as WriteCell
    // says.
    template <class WriteTo>
    void Write(int row, int col, const WriteTo& write);

    WorkbookOpener opener_;
    SpreadsheetHooks hooks_;
    std::unique_ptr<Workbook> workbook_;
    bool hasRows_ = false;
    bool complete_ = false;
    std::string writeFailure_;
};

class TextGrid;

// Copies a table into the sheet as typed: the title one character a cell
// into row 1 from column `titleColumn`, then every cell of the grid, header
// and empty rows included, grid row r and column c (from 0) into sheet row
// r + 2 and column c + 1.
void WriteTableWithTitle(Spreadsheet& sheet, const TextGrid& grid, const std::string& title, int titleColumn);

// What a window tells the user after the workbook was saved; `openFailure`
// is why the desktop's spreadsheet program could not open it, when it could
// not.
std::string WorkbookSavedMessage(const std::string& path, const std::string& openFailure = {});

}  // namespace setout
