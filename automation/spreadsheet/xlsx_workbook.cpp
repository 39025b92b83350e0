// The .xlsx workbook: one sheet, packed by our own zip writer. Cells are
// spooled in the order they come and written row by row when the workbook
// closes (a sheet's rows and each row's cells go in increasing order, and the
// batch writes J2 last). Numbers are written as the shortest text that reads
// back as the same double; texts inline, as a streamed sheet holds them;
// formulas with their saved result.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/spreadsheet/cell_spool.h"
#include "automation/spreadsheet/output_file.h"
#include "automation/spreadsheet/workbook_files.h"
#include "automation/spreadsheet/zip_writer.h"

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

// A width as the file stores it: the character width rounded to whole pixels
// of the default font (7 a digit, 5 of margins), as spreadsheet programs do.
double StoredWidth(double characters) {
    const int pixels = static_cast<int>(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7.0 * 256) / 256;
}

const char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Every part of the package but the sheet, which is written as it comes.
const std::pair<const char*, std::string> kPackageParts[] = {
    {"[Content_Types].xml",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
     R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
     R"(<Default Extension="xml" ContentType="application/xml"/>)"
     R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
     R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
     R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
     R"(</Types>)"},
    {"_rels/.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
     R"(</Relationships>)"},
    {"xl/workbook.xml",
     std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns=")") +
         kMain +
         R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<bookViews><workbookView/></bookViews><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>)"
         R"(</workbook>)"},
    {"xl/_rels/workbook.xml.rels",
     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
     R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
     R"(</Relationships>)"},
    {"xl/styles.xml",
     std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns=")") +
         kMain +
         R"(">)"
         R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
         R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
         R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
         R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
         R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
         R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
         R"(</styleSheet>)"},
};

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

void AppendCellName(std::string& out, int row, int col) {
    char letters[4];
    int n = 0;
    for (; col > 0; col = (col - 1) / 26) letters[n++] = static_cast<char>('A' + (col - 1) % 26);
    while (n > 0) out += letters[--n];
    out += std::to_string(row);
}

void AppendInlineText(std::string& out, std::string_view text) {
    out += NeedsPreserve(text) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" : "\" t=\"inlineStr\"><is><t>";
    AppendXmlText(out, text);
    out += "</t></is></c>";
}

// One cell's element from its spooled payload; nothing for an empty text.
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
    // the saved result is for readers that do not. Spooled as the
    // formula, a zero byte and the result.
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

class XlsxWorkbook : public Workbook {
public:
    XlsxWorkbook(const std::string& path, bool reserved) : file_(path, reserved), spool_(path) {}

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
        try {
            ZipWriter zip(file_.temporaryPath());
            for (const auto& [name, xml] : kPackageParts) zip.Add(name, xml);
            zip.Begin("xl/worksheets/sheet1.xml");
            writeSheet(zip);
            zip.End();
            zip.Finish();
        } catch (const SpreadsheetError&) {
            throw;
        } catch (const std::exception& e) {
            throw SpreadsheetError("无法写入工作簿“" + file_.target() + "”：" + e.what());
        }
        return file_.Commit();
    }

private:
    // The sheet part: column widths, then the rows. A row's cells are held
    // until the row is done: they must go out by column, and a later write
    // of a cell replaces an earlier one (an empty text writes nothing).
    void writeSheet(ZipWriter& zip) {
        std::string out = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns=")") + kMain +
                          R"("><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>)"
                          R"(<sheetFormatPr defaultRowHeight="15"/>)";
        bool anyWidth = false;
        for (size_t c = 0; c < widths_.size(); ++c) {
            if (widths_[c] <= kDefaultColumnWidth) continue;
            out += anyWidth ? "" : "<cols>";
            anyWidth = true;
            const std::string n = std::to_string(c + 1);
            char width[32];
            const std::string w(width, std::to_chars(width, width + sizeof width, StoredWidth(widths_[c])).ptr);
            out += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + w + "\" customWidth=\"1\"/>";
        }
        if (anyWidth) out += "</cols>";
        out += "<sheetData>";
        std::map<int, std::string> cells;
        int current = 0;
        auto flushRow = [&] {
            if (cells.empty()) return;
            out += "<row r=\"" + std::to_string(current) + "\">";
            for (const auto& [col, payload] : cells) AppendCell(out, current, col, payload);
            out += "</row>";
            cells.clear();
            if (out.size() >= kFlushBytes) {
                zip.Write(out);
                out.clear();
            }
        };
        spool_.Replay([&](int row, int col, std::string_view payload) {
            if (row != current) {
                flushRow();
                current = row;
            }
            if (!payload.empty()) cells[col].assign(payload);
        });
        flushRow();
        out +=
            R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";
        zip.Write(out);
    }

    static constexpr size_t kFlushBytes = 1 << 16;

    OutputFile file_;
    CellSpool spool_;
    std::vector<double> widths_;  // by column from 0
};

}  // namespace

std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::string& path, bool reserved) {
    return std::make_unique<XlsxWorkbook>(path, reserved);
}

}  // namespace setout
