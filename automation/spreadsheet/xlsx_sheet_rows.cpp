#include "automation/spreadsheet/xlsx_sheet_rows.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "automation/spreadsheet/myExcel.h"

namespace setout {

namespace {

// Rows are gathered into a piece until it holds this much XML: large enough
// that starting each piece without history costs little of the packing.
constexpr size_t kPieceBytes = 256 * 1024;

// The widest column we make.
constexpr double kMaxColumnWidth = 100;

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

// Text as XML character data. Control characters, which XML cannot hold,
// are written as the sheet's own _xHHHH_ escape.
void AppendXmlText(std::string& out, std::string_view text) {
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                static const char kHex[] = "0123456789ABCDEF";
                out += "_x00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
                out += '_';
            } else {
                out += ch;
            }
        }
        }
    }
}

// A text keeps its leading and trailing blanks and its line breaks.
bool NeedsPreserve(std::string_view text) {
    return !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                             std::isspace(static_cast<unsigned char>(text.back())) ||
                             text.find_first_of("\t\n\r") != std::string_view::npos);
}

void AppendNumber(std::string& out, long long n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void AppendCellName(std::string& out, int row, int col) {
    char letters[4];
    int n = 0;
    for (; col > 0; col = (col - 1) / 26) letters[n++] = static_cast<char>('A' + (col - 1) % 26);
    while (n > 0) out += letters[--n];
    AppendNumber(out, row);
}

void AppendInlineText(std::string& out, std::string_view text) {
    out += NeedsPreserve(text) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" : "\" t=\"inlineStr\"><is><t>";
    AppendXmlText(out, text);
    out += "</t></is></c>";
}

// One cell's element from its payload; nothing for an empty text. Numbers
// are written as the shortest text that reads back as the same double;
// texts inline, as a streamed sheet holds them; formulas with their saved
// result.
void AppendCell(std::string& out, int row, int col, std::string_view payload) {
    const TypedCell cell = TypeCell(payload);
    if (cell.kind == CellKind::Empty) return;
    out += "<c r=\"";
    AppendCellName(out, row, col);
    switch (cell.kind) {
    case CellKind::Number:
        if (std::isfinite(cell.number)) {
            out += "\"><v>";
            char number[32];
            out.append(number, std::to_chars(number, number + sizeof number, cell.number).ptr);
            out += "</v></c>";
        } else {
            AppendInlineText(out, payload);  // no sheet holds an infinite number
        }
        break;
    // The spreadsheet program computes every formula again on opening;
    // the saved result is for readers that do not.
    case CellKind::Formula: {
        const size_t end = payload.find('\0');
        out += "\" t=\"str\"><f>";
        AppendXmlText(out, payload.substr(1, end == std::string_view::npos ? end : end - 1));
        out += "</f><v>";
        if (end != std::string_view::npos) AppendXmlText(out, payload.substr(end + 1));
        out += "</v></c>";
        break;
    }
    default: AppendInlineText(out, payload); break;
    }
}

void AppendRowStart(std::string& out, int row) {
    out += "<row r=\"";
    AppendNumber(out, row);
    out += "\">";
}

constexpr std::string_view kRowStart = "<row r=\"", kRowEnd = "</row>", kCellStart = "<c r=\"", kCellEnd = "</c>";

// The number of the row whose element begins at `at`.
int RowNumberAt(std::string_view xml, size_t at) {
    int row = 0;
    const char* first = xml.data() + at + kRowStart.size();
    std::from_chars(first, xml.data() + xml.size(), row);
    return row;
}

// The column of the cell whose element begins at `at`.
int ColumnAt(std::string_view xml, size_t at) {
    int col = 0;
    for (size_t i = at + kCellStart.size(); i < xml.size() && std::isupper(static_cast<unsigned char>(xml[i])); ++i)
        col = col * 26 + (xml[i] - 'A' + 1);
    return col;
}

}  // namespace

void XlsxSheetRows::fail(const char* what) const {
    throw SpreadsheetError("无法写入文件“" + target_ + "”：" + what + "：" + std::strerror(errno));
}

XlsxSheetRows::XlsxSheetRows(std::string target) : target_(std::move(target)) {
    file_ = std::tmpfile();
    if (!file_) fail("无法创建临时文件");
}

XlsxSheetRows::~XlsxSheetRows() { std::fclose(file_); }

void XlsxSheetRows::Add(int row, int col, std::string_view payload) {
    // A formula's text is not what the cell shows.
    if (!payload.empty() && payload.front() != '=') {
        const size_t index = static_cast<size_t>(col) - 1;
        if (widths_.size() <= index) widths_.resize(index + 1, kDefaultColumnWidth);
        widths_[index] = std::max(widths_[index], std::min(ColumnWidthFor(payload), kMaxColumnWidth));
    }
    if (row < row_) {
        if (!payload.empty()) late_[row].emplace_back(col, std::string(payload));
        return;
    }
    if (row > row_) {
        endRow();
        row_ = row;
        if (pieceRow_ == 0) pieceRow_ = row;
    }
    if (payload.empty()) return;
    cells_.push_back({col, rowText_.size(), payload.size()});
    rowText_.append(payload);
}

void XlsxSheetRows::endRow() {
    if (!cells_.empty()) {
        // By column; a column's cells in the order written, the last one kept.
        std::sort(cells_.begin(), cells_.end(),
                  [](const RowCell& a, const RowCell& b) { return a.col != b.col ? a.col < b.col : a.at < b.at; });
        AppendRowStart(xml_, row_);
        for (size_t i = 0; i < cells_.size(); ++i) {
            if (i + 1 < cells_.size() && cells_[i + 1].col == cells_[i].col) continue;
            AppendCell(xml_, row_, cells_[i].col, std::string_view(rowText_).substr(cells_[i].at, cells_[i].size));
        }
        xml_ += kRowEnd;
        cells_.clear();
        rowText_.clear();
    }
    if (xml_.size() >= kPieceBytes) endPiece();
}

void XlsxSheetRows::endPiece() {
    deflater_.Deflate(xml_, false, packed_);
    if (std::fwrite(packed_.packed.data(), 1, packed_.packed.size(), file_) != packed_.packed.size())
        fail("无法写入临时文件");
    pieces_.push_back({pieceRow_, packed_.crc, packed_.size, packed_.packed.size()});
    xml_.clear();
    pieceRow_ = 0;
}

void XlsxSheetRows::Finish() {
    endRow();
    // A piece without rows is kept only when it is the only one: late cells
    // need a piece to go into.
    if (pieceRow_ != 0 && (!xml_.empty() || pieces_.empty())) endPiece();
}

void XlsxSheetRows::AppendTo(ZipWriter& zip) {
    if (std::fflush(file_) != 0) fail("无法写入临时文件");
    if (std::fseek(file_, 0, SEEK_SET) != 0) fail("无法读取临时文件");
    std::string packed;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        packed.resize(piece.packed);
        if (piece.packed && std::fread(packed.data(), piece.packed, 1, file_) != 1) fail("无法读取临时文件");
        // The late rows this piece holds: from its first row (any row
        // before, for the first piece) up to the next piece's.
        const auto from = i == 0 ? late_.begin() : late_.lower_bound(piece.firstRow);
        const auto to = i + 1 < pieces_.size() ? late_.lower_bound(pieces_[i + 1].firstRow) : late_.end();
        if (from == to) {
            zip.AddPiece(packed, piece.crc, piece.size);
            continue;
        }
        deflater_.Deflate(withLateCells(InflatePiece(packed), from, to), false, packed_);
        zip.AddPiece(packed_.packed, packed_.crc, packed_.size);
    }
}

std::string XlsxSheetRows::withLateCells(std::string_view xml, LateCells::const_iterator from,
                                         LateCells::const_iterator to) const {
    std::string out;
    size_t at = 0;
    auto rowEnd = [&](size_t start) { return xml.find(kRowEnd, start) + kRowEnd.size(); };
    for (auto late = from; late != to; ++late) {
        const int row = late->first;
        while (at < xml.size() && RowNumberAt(xml, at) < row) {
            const size_t end = rowEnd(at);
            out.append(xml.substr(at, end - at));
            at = end;
        }
        // The row's cell elements by column, those it had and then the late
        // ones in the order written, each replacing its column's.
        std::vector<std::pair<int, std::string>> cells;
        if (at < xml.size() && RowNumberAt(xml, at) == row) {
            const size_t end = rowEnd(at);
            for (size_t c = xml.find(kCellStart, at); c < end; c = xml.find(kCellStart, c)) {
                const size_t cellEnd = xml.find(kCellEnd, c) + kCellEnd.size();
                cells.emplace_back(ColumnAt(xml, c), std::string(xml.substr(c, cellEnd - c)));
                c = cellEnd;
            }
            at = end;
        }
        for (const auto& [col, payload] : late->second) {
            std::string element;
            AppendCell(element, row, col, payload);
            auto it = std::lower_bound(cells.begin(), cells.end(), col,
                                       [](const auto& cell, int c) { return cell.first < c; });
            if (it != cells.end() && it->first == col) it->second = std::move(element);
            else cells.emplace(it, col, std::move(element));
        }
        AppendRowStart(out, row);
        for (const auto& cell : cells) out += cell.second;
        out += kRowEnd;
    }
    out.append(xml.substr(at));
    return out;
}

}  // namespace setout
