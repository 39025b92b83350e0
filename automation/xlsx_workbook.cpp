// The .xlsx workbook. Cells are spooled in the order they come and handed
// to libxlsxwriter row by row when the workbook closes: constant-memory mode
// only takes rows in increasing order, and the batch writes J2 last.
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "cell_spool.h"
#include "output_file.h"
#include "workbook_files.h"
#include "xlsx_hooks.h"

namespace setout {

namespace {

// The width, in the sheet's character units, of a column that shows `text`
// whole: a wide (CJK) character counts two, every other character one, plus
// the cell's margins. A spreadsheet program shows a number in a narrow
// column with fewer decimals, so a coordinate needs its column wide enough
// to show the millimetre.
double ColumnWidthFor(std::string_view text) {
    double units = 0;
    for (unsigned char c : text) {
        if (c < 0x80) units += 1;
        else if (c >= 0xE0) units += 2;  // lead byte of a character from U+0800 on
        else if (c >= 0xC0) units += 1;
    }
    return units + 2;
}

// The default width of a column and the widest one we make.
constexpr double kDefaultColumnWidth = 8.43;
constexpr double kMaxColumnWidth = 100;

class XlsxWorkbook : public Workbook {
public:
    XlsxWorkbook(const std::string& path, bool reserved) : file_(path, reserved) {}

    void WriteCell(int row, int col, const std::string& text) override {
        CheckCell(row, col, text);
        spool_.Add(row, col, text);
        // A formula's text is not what the cell shows.
        if (text.empty() || text.front() == '=') return;
        const size_t index = static_cast<size_t>(col) - 1;
        if (widths_.size() <= index) widths_.resize(index + 1, kDefaultColumnWidth);
        widths_[index] = std::max(widths_[index], std::min(ColumnWidthFor(text), kMaxColumnWidth));
    }

    // Spooled as the formula, a zero byte and the result.
    void WriteFormula(int row, int col, const std::string& formula, const std::string& result) override {
        CheckCell(row, col, formula);
        CheckCell(row, col, result);
        spool_.Add(row, col, formula + '\0' + result);
    }

    std::string Close() override {
        FastXlsxWriting fast;
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(file_.temporaryPath().c_str(), &options);
        if (!book) throw SpreadsheetError("无法创建工作簿");
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_error failed = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
        for (size_t c = 0; c < widths_.size() && failed == LXW_NO_ERROR; ++c)
            if (widths_[c] > kDefaultColumnWidth)
                failed = worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths_[c],
                                              nullptr);
        std::string text;
        try {
            spool_.Replay([&](int row, int col, std::string_view payload) {
                if (failed != LXW_NO_ERROR) return;
                lxw_row_t r = static_cast<lxw_row_t>(row - 1);
                lxw_col_t c = static_cast<lxw_col_t>(col - 1);
                text.assign(payload);
                TypedCell cell = TypeCell(text);
                switch (cell.kind) {
                    case CellKind::Empty: break;
                    case CellKind::Number: failed = worksheet_write_number(sheet, r, c, cell.number, nullptr); break;
                    // The spreadsheet program computes every formula again on
                    // opening; the saved result is for readers that do not.
                    case CellKind::Formula: {
                        const size_t end = text.find('\0');
                        const std::string result = end == std::string::npos ? std::string() : text.substr(end + 1);
                        if (end != std::string::npos) text.resize(end);
                        failed = worksheet_write_formula_str(sheet, r, c, text.c_str(), nullptr, result.c_str());
                        break;
                    }
                    case CellKind::Text: failed = worksheet_write_string(sheet, r, c, text.c_str(), nullptr); break;
                }
            });
        } catch (...) {
            workbook_close(book);
            throw;
        }
        // libxlsxwriter does not check its writes to the temporary file that
        // holds the streamed rows: where that file's disk is full, the
        // workbook would be packed from what fit and reported as written.
        const bool rowsLost = sheet && sheet->optimize_tmpfile &&
                              (std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile));
        const int rowsError = errno;
        const lxw_error closed = workbook_close(book);
        if (rowsLost)
            throw SpreadsheetError("无法写入工作簿“" + file_.target() + "”的临时文件：" + std::strerror(rowsError));
        if (failed == LXW_NO_ERROR) failed = closed;
        if (failed != LXW_NO_ERROR)
            throw SpreadsheetError("无法写入工作簿“" + file_.target() + "”：" + lxw_strerror(failed));
        return file_.Commit();
    }

private:
    OutputFile file_;
    CellSpool spool_;
    std::vector<double> widths_;  // by column from 0
};

}  // namespace

std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::string& path, bool reserved) {
    return std::make_unique<XlsxWorkbook>(path, reserved);
}

}  // namespace setout
