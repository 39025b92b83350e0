// The .xlsx workbook: one sheet, packed by our own zip writer. The sheet's
// rows are made as the cells come (XlsxSheetRows), the package around them
// when the workbook closes.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/spreadsheet/cell_hand_off.h"
#include "automation/spreadsheet/output_file.h"
#include "automation/spreadsheet/workbook_files.h"
#include "automation/spreadsheet/xlsx_sheet_rows.h"
#include "automation/spreadsheet/zip_writer.h"

namespace setout {

namespace {

// A width as the file stores it: the character width rounded to whole pixels
// of the default font (7 a digit, 5 of margins), as spreadsheet programs do.
double StoredWidth(double characters) {
    // Example: 20 characters give 20 * 7 + 0.5 = 140.5, truncated to 140, plus 5 = 145 pixels.
    const int pixels = static_cast<int>(characters * 7 + 0.5) + 5;
    // 145 / 7 = 20.714..., times 256 is 5302.86, floored to 5302, over 256 is 20.7109375: a
    // multiple of 1/256, which to_chars writes as a short exact decimal.
    return std::floor(pixels / 7.0 * 256) / 256;
}

// The namespace shared by workbook.xml, styles.xml and the sheet's root element.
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

// The sheet part around its rows: column widths before them, page margins
// after.
std::string SheetHead(const std::vector<double>& widths) {
    std::string out = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns=")") +
                      kMain +
                      R"("><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>)"
                      R"(<sheetFormatPr defaultRowHeight="15"/>)";
    // <cols> is opened only at the first column wider than the default, so a sheet with no widened
    // column has no empty <cols> element.
    bool anyWidth = false;
    for (size_t c = 0; c < widths.size(); ++c) {
        // Columns at or below the default width get no <col>. widths is indexed from 0 while
        // column numbers start at 1, so index 2 is written min="3" max="3".
        if (widths[c] <= kDefaultColumnWidth) continue;
        out += anyWidth ? "" : "<cols>";
        anyWidth = true;
        const std::string n = std::to_string(c + 1);
        char width[32];
        // to_chars writes the shortest text that reads back as the same double, independent of the
        // locale.
        const std::string w(width, std::to_chars(width, width + sizeof width, StoredWidth(widths[c])).ptr);
        out += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + w + "\" customWidth=\"1\"/>";
    }
    if (anyWidth) out += "</cols>";
    // The sheetData element opened here is closed by kSheetTail; the rows between come from
    // XlsxSheetRows.
    return out + "<sheetData>";
}

// Must come after every row piece: it closes the sheetData opened by SheetHead, then the
// worksheet.
const char kSheetTail[] =
    R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";

// The cells are checked as they are written, then formatted and deflated
// on a packing thread while the caller computes the next ones.
class XlsxWorkbook : public Workbook {
public:
    // rows_ takes the path to name it in its errors; the hand-off's callback feeds each cell to
    // rows_.Add, and packOnThread goes to CellHandOff unchanged.
    XlsxWorkbook(const std::string& path, bool reserved, bool packOnThread)
        : file_(path, reserved),
          rows_(path),
          handOff_([this](int row, int col, std::string_view payload) { rows_.Add(row, col, payload); }, packOnThread) {
    }

    void WriteCell(int row, int col, const std::string& text) override {
        // Checked before Put hands the cell on to be formatted.
        CheckCell(row, col, text);
        handOff_.Put(row, col, text);
    }

    // Handed on as the formula, a zero byte and the result.
    void WriteFormula(int row, int col, const std::string& formula, const std::string& result) override {
        CheckCell(row, col, formula);
        CheckCell(row, col, result);
        // Example: formula "SUM(A1:A3)" with result "6" is handed on as "SUM(A1:A3)", one zero
        // byte, then "6". Each half is checked on its own above.
        handOff_.Put(row, col, formula + '\0' + result);
    }

    std::string Close() override {
        try {
            // Order matters: the hand-off is drained first so every cell has reached rows_, then
            // rows_.Finish ends the last row and piece; only after that are the widths final for
            // SheetHead.
            handOff_.Finish();
            rows_.Finish();
            // The package is written to the output file's temporary path; Commit runs only once
            // this block finishes without an exception.
            ZipWriter zip(file_.temporaryPath());
            for (const auto& [name, xml] : kPackageParts) zip.Add(name, xml);
            // The sheet is the last member and is made of pieces: the head, every row piece from
            // rows_, then the tail deflated with last set, which ends the deflate stream.
            zip.BeginPieces("xl/worksheets/sheet1.xml");
            // A deflater of its own for head and tail; each Deflate resets it, so these pieces do
            // not depend on the row pieces between them.
            PieceDeflater deflater;
            DeflatedPiece piece;
            deflater.Deflate(SheetHead(rows_.widths()), false, piece);
            zip.AddPiece(piece.packed, piece.crc, piece.size);
            // The row pieces, none of them last, go between the head and the tail.
            rows_.AppendTo(zip);
            deflater.Deflate(kSheetTail, true, piece);
            zip.AddPiece(piece.packed, piece.crc, piece.size);
            // End writes the sheet's data descriptor from the CRC and sizes that AddPiece
            // gathered; Finish writes the directory and closes the file.
            zip.End();
            zip.Finish();
        } catch (const SpreadsheetError&) {
            throw;
        } catch (const std::exception& e) {
            throw SpreadsheetError("无法写入工作簿“" + file_.target() + "”：" + e.what());
        }
        // Reached only when packing succeeded; Commit's result becomes Close's.
        return file_.Commit();
    }

private:
    // Declared first, so it is built before rows_ and handOff_ and destroyed after both.
    OutputFile file_;
    XlsxSheetRows rows_;
    CellHandOff handOff_;  // after rows_: its thread ends before rows_ goes
};

}  // namespace

// The only way to make the workbook, which stays in this file's unnamed namespace; callers see it
// only as a Workbook.
std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::string& path, bool reserved, bool packOnThread) {
    return std::make_unique<XlsxWorkbook>(path, reserved, packOnThread);
}

}  // namespace setout
