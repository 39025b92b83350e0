// The sheet the windows read from: the sheet window's open workbook (our
// stand-in for the running spreadsheet program, "Excel.Application" to the
// windows that attach to it), unless a test installed a sheet of its own.
#pragma once

#include "automation/spreadsheet/sheet_source.h"

namespace setout::ui {

// The source in use; with neither a sheet window nor an installed source,
// every attach raises "错误--未打开Excel".
SheetSource& Sheets();
// Installs `source` (not owned); nullptr puts the sheet window back.
void InstallSheets(SheetSource* source);
// The sheet window's workbook (set by the sheet window itself).
void SetOpenWorkbook(OpenedWorkbook* workbook);

}  // namespace setout::ui
