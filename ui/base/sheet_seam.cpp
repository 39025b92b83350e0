/*
 * Sheets() returns a test-installed source first, then the sheet window's registered workbook, and
 * otherwise a workbook object that was never opened.
 */
#include "ui/base/sheet_seam.h"

namespace setout::ui {

namespace {

OpenedWorkbook closed;  // never opened
OpenedWorkbook* window = nullptr;
SheetSource* installed = nullptr;

}  // namespace

SheetSource& Sheets() {
    if (installed) return *installed;
    return window ? *window : closed;
}

void InstallSheets(SheetSource* source) { installed = source; }

void SetOpenWorkbook(OpenedWorkbook* workbook) { window = workbook; }

}  // namespace setout::ui
