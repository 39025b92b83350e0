/*
 * Opens a command's output workbook and turns a run's outcome into the command's answer or its
 * exit status. FileSheet gives the Spreadsheet a function that opens the file and records in
 * openFailure why an .xlsx or .csv file could not be opened. Answer then checks the open failure,
 * the save failure, completion and cell-write failures in that order, and each ends the command
 * differently.
 */
#include "workbook_output.h"

#include <iostream>

#include "automation/spreadsheet/workbook_files.h"
#include "core/messages.h"

namespace setout::cli {

void PrintNotice(const std::string& message) { std::cerr << message << '\n'; }

FileSheet::FileSheet(const std::string& out)
    : out(out),
      sheet(
          [this, out] {
              try {
                  return OpenWorkbookFile(out);
              } catch (const std::exception& e) {
                  PrintNotice(e.what());
                  // A name that is not a workbook's is the command's fault,
                  // not the file's.
                  const std::string ext = LowerExtension(out);
                  // Other extensions leave openFailure empty, so Answer does not report them with
                  // status 2.
                  if (ext == ".xlsx" || ext == ".csv") openFailure = e.what();
                  throw;
              }
          },
          SpreadsheetHooks{PrintNotice, PrintNotice}) {}

Json Answer(const FileSheet& file, const RunOutcome& outcome, const std::string& failure) {
    const Spreadsheet& sheet = file.sheet;
    if (!file.openFailure.empty()) Fail(2, file.openFailure);
    // The failure message itself is printed later only when a save failure comes before the Fail
    // below.
    if (!outcome.completed && outcome.message != failure) PrintNotice(outcome.message);
    if (!outcome.saveFailure.empty()) {
        if (!outcome.completed) PrintNotice(failure);
        // A temporary file of the run that failed does not name the output.
        const bool named = outcome.saveFailure.find("“" + file.out + "”") != std::string::npos;
        Fail(2, named ? outcome.saveFailure : "无法写入文件“" + file.out + "”：" + outcome.saveFailure);
    }
    if (!outcome.completed) Fail(1, failure);
    if (!sheet.writeFailure().empty())
        throw CliFailure{1, Json{{"error", std::string(msg::kWriteCellFailed) + "：" + sheet.writeFailure()},
                                 {"rows", outcome.rows},
                                 {"out", outcome.saved}}};
    return Json{{"rows", outcome.rows}, {"out", outcome.saved}};
}

}  // namespace setout::cli
