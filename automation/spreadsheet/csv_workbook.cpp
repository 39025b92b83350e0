// The GBK comma-separated workbook and the choice of file kind by extension.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "automation/spreadsheet/cell_spool.h"
#include "automation/spreadsheet/output_file.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"

namespace setout {

namespace {

class CsvWorkbook : public Workbook {
public:
    // The spool is given the path so its errors name the target file.
    explicit CsvWorkbook(const std::string& path) : file_(path), spool_(path) {}

    // Cells are spooled as GBK, so that a character without a GBK form
    // fails at its own cell.
    void WriteCell(int row, int col, const std::string& text) override {
        // Range and length are checked on the UTF-8 text before conversion, so those errors come
        // first.
        CheckCell(row, col, text);
        std::string gbk;
        try {
            gbk = Utf8ToGbk(text);
        } catch (const std::exception& e) {
            // Rewrapped so callers get the SpreadsheetError that Workbook::WriteCell promises.
            throw SpreadsheetError(e.what());
        }
        spool_.Add(row, col, gbk);
    }

    std::string Close() override {
        // Closed exactly once, on every path.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file_.temporaryPath().c_str(), "wb"),
                                                            &std::fclose);
        if (!out) Fail(errno);
        int written = 0;  // rows whose line is out
        std::vector<std::string> cells;
        // Writes the pending cells as line written+1, then empty lines up to row upTo. With cells
        // in rows 1 and 4, endLines(3) writes row 1's line and then two empty ones.
        auto endLines = [&](int upTo) {
            for (; written < upTo; ++written) {
                std::string line = JoinGridLine(cells) + "\r\n";
                cells.clear();
                if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size()) Fail(errno);
            }
        };
        spool_.Replay([&](int row, int col, std::string_view payload) {
            endLines(row - 1);
            // The row grows to its highest column; a repeat of a cell overwrites it, since Replay
            // keeps the order cells were added in.
            if (cells.size() < static_cast<size_t>(col)) cells.resize(static_cast<size_t>(col));
            cells[static_cast<size_t>(col) - 1] = payload;
        });
        // The last row has no following cell to end it.
        if (!cells.empty()) endLines(written + 1);
        // release hands the stream over so the deleter cannot close it a second time; buffered
        // write errors show up in this fclose.
        if (std::fclose(out.release()) != 0) Fail(errno);
        return file_.Commit();
    }

private:
    [[noreturn]] void Fail(int err) {
        throw SpreadsheetError("无法写入文件“" + file_.target() + "”：" + std::strerror(err));
    }

    OutputFile file_;
    CellSpool spool_;
};

}  // namespace

// A dot before the last slash belongs to a directory: "a.b/c" has no extension.
std::string LowerExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::unique_ptr<Workbook> OpenCsvWorkbook(const std::string& path) { return std::make_unique<CsvWorkbook>(path); }

std::unique_ptr<Workbook> OpenWorkbookFile(const std::string& path) {
    std::string ext = LowerExtension(path);
    if (ext == ".xlsx") return OpenXlsxWorkbook(path);
    if (ext == ".csv") return OpenCsvWorkbook(path);
    throw SpreadsheetError("“" + path + "”不是 .xlsx 或 .csv 文件");
}

}  // namespace setout
