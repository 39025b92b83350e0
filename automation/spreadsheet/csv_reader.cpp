// Reading a comma-separated sheet: our own GBK .csv workbooks, and the UTF-8
// files that spreadsheet programs save (with or without a byte-order mark).
// Fields follow the usual quoting: a quoted field may hold commas, line
// breaks and doubled quotes; a blank is part of its field.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/spreadsheet/sheet.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/errors.h"
#include "core/formats/gbk.h"

namespace setout {

namespace {

bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The file's text in UTF-8. Text that is valid UTF-8 is taken as such: GBK
// Chinese text practically never is.
std::string DecodeCsv(const std::string& path, std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (IsUtf8(bytes)) return bytes;
    try {
        return GbkToUtf8(bytes);
    } catch (const FileError&) {
        throw SpreadsheetError("无法读取表格文件“" + path + "”：内容既不是GBK也不是UTF-8文本");
    }
}

}  // namespace

Sheet ReadCsvSheet(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SpreadsheetError("无法打开表格文件“" + path + "”：" + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw SpreadsheetError("无法读取表格文件“" + path + "”");
    const std::string text = DecodeCsv(path, bytes.str());

    Sheet sheet;
    sheet.name = std::filesystem::path(path).stem().string();  // as spreadsheet programs name it
    int row = 1, col = 1;
    std::string field;
    bool quoted = false;  // the field began with a quote
    // A cell beyond the largest sheet raises SpreadsheetError.
    auto endField = [&] {
        if (!field.empty()) sheet.SetTyped({row, col}, field);
        field.clear();
        quoted = false;
        ++col;
    };
    auto endRow = [&] {
        endField();
        ++row;
        col = 1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;  // the closing quote; what follows up to the comma joins the field
                for (; i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '\r' && text[i + 1] != '\n'; ++i)
                    field += text[i + 1];
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
        } else {
            field += c;
        }
    }
    if (!field.empty() || col > 1) endField();
    return sheet;
}

Sheet ReadWorkbookFile(const std::string& path) {
    std::string ext = LowerExtension(path);
    if (ext == ".xlsx") return ReadXlsxSheet(path);
    if (ext == ".csv") return ReadCsvSheet(path);
    throw SpreadsheetError("“" + path + "”不是 .xlsx 或 .csv 文件");
}

}  // namespace setout
