// Workbooks read as sheets, .xlsx or .csv (GBK or UTF-8) as the build picks
// by SHEET_EXTENSION: the active sheet or a SpreadsheetError, and every cell
// of what was read answers as text.
#include "fuzz_support.h"
#include "automation/spreadsheet/sheet.h"

using namespace setout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Sheet sheet = ReadWorkbookFile(fuzz::InputFile(fuzz::Bytes(data, size), SHEET_EXTENSION));
        for (int r = 1; r <= sheet.rowCount() && r <= 64; ++r)
            for (int c = 1; c <= sheet.columnCount() && c <= 64; ++c) (void)sheet.ReadCellText(r, c);
        CellAddress active = sheet.ActiveCellPosition();
        (void)sheet.ReadCellText(active.row, active.col);
    } catch (const SpreadsheetError&) {
    }
    return 0;
}
