// Workbooks that end up in files.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "automation/spreadsheet/myExcel.h"

namespace setout {

// An .xlsx workbook, written at `path` when closed. The sheet's rows are
// formatted and deflated in constant memory as the cells come, on a thread
// of their own unless `packOnThread` is false (the file's bytes are the same
// either way); formulas carry the result they were written with (none
// unless given), and the spreadsheet program computes them again on opening.
// `reserved`: `path` is an empty file that holds the name until then.
std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::string& path, bool reserved = false, bool packOnThread = true);

// A comma-separated GBK text file with the same rows and columns, one line
// per row, CR LF; a formula stays the text that was written.
std::unique_ptr<Workbook> OpenCsvWorkbook(const std::string& path);

// The name's extension from its last dot, in lower case (".xlsx"); empty
// when the name has none.
std::string LowerExtension(const std::string& path);

// By the name's extension, .xlsx or .csv in any case. Raises
// SpreadsheetError for another extension or a file that cannot be made.
std::unique_ptr<Workbook> OpenWorkbookFile(const std::string& path);

// What each command's workbook is called in a window's file name.
namespace workbook_name {
inline constexpr const char* kBatch = "批量坐标";
inline constexpr const char* kWholeStation = "整桩坐标";
inline constexpr const char* kElementTable = "线元要素表";
inline constexpr const char* kElevations = "批量高程";
inline constexpr const char* kProfileTable = "竖曲线要素表";
inline constexpr const char* kCurveList = "竖曲线高程";
inline constexpr const char* kGradeList = "直线坡高程";
}  // namespace workbook_name

// <documents>/Setout/<what>-<yyyymmdd>-<hhmmss>.xlsx in local time, with
// "-2", "-3", ... before the extension while the name is taken. Makes the
// folder and reserves the name with an empty file, so that two workbooks
// never share a file. Raises SpreadsheetError.
std::string ReserveDesktopWorkbookPath(const std::string& documents, const std::string& what, std::time_t when);

// The opener of a window's command: every workbook it starts goes to a new
// file named as above at the moment it is started.
WorkbookOpener DesktopWorkbookOpener(std::string documents, std::string what);

}  // namespace setout
