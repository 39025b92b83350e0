// Workbooks read as sheets, .xlsx or .csv (GBK or UTF-8) as the build picks
// by SHEET_EXTENSION: the active sheet or a SpreadsheetError, and every cell
// of what was read answers as text.
//
// An .xlsx input that does not begin with "PK" (a zip) is the XML of the
// sheet part, then after a NUL byte that of the shared strings, packed here
// into a workbook of one sheet: so the fuzzer and its dictionary of tags
// reach the parts' readers directly rather than through deflated bytes.
#include <string_view>

#include "automation/spreadsheet/sheet.h"
#include "automation/spreadsheet/zip_writer.h"
#include "fuzz_support.h"

using namespace setout;

namespace {

constexpr std::string_view kMain = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string PackedWorkbook(std::string_view parts) {
    std::string path = fuzz::InputFile({}, SHEET_EXTENSION);
    ZipWriter zip(path);
    zip.Add("xl/workbook.xml", "<workbook" + std::string(kMain) + " xmlns:r=\"" + std::string(kRel) +
                                   "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.Add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
                std::string(kRel) +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"" +
                std::string(kRel) +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                "</Relationships>");
    size_t nul = parts.find('\0');
    zip.Add("xl/worksheets/sheet1.xml", parts.substr(0, nul));
    if (nul != std::string_view::npos) zip.Add("xl/sharedStrings.xml", parts.substr(nul + 1));
    zip.Finish();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzz::Bytes(data, size);
    const bool parts = std::string_view(SHEET_EXTENSION) == ".xlsx" && !input.starts_with("PK");
    try {
        Sheet sheet = ReadWorkbookFile(parts ? PackedWorkbook(input) : fuzz::InputFile(input, SHEET_EXTENSION));
        for (int r = 1; r <= sheet.rowCount() && r <= 64; ++r)
            for (int c = 1; c <= sheet.columnCount() && c <= 64; ++c) (void)sheet.ReadCellText(r, c);
        CellAddress active = sheet.ActiveCellPosition();
        (void)sheet.ReadCellText(active.row, active.col);
    } catch (const SpreadsheetError&) {}
    return 0;
}
