#include "workbook_output.h"

#include <iostream>

#include "messages.h"
#include "workbook_files.h"

namespace setout::cli {

void PrintNotice(const std::string& message) { std::cerr << message << '\n'; }

FileSheet::FileSheet(const std::string& out)
    : sheet(
          [out] {
              try {
                  return OpenWorkbookFile(out);
              } catch (const std::exception& e) {
                  PrintNotice(e.what());
                  throw;
              }
          },
          SpreadsheetHooks{PrintNotice, PrintNotice}) {}

Json Answer(const Spreadsheet& sheet, const RunOutcome& outcome, const std::string& failure) {
    if (!outcome.saveFailure.empty()) PrintNotice(outcome.saveFailure);
    if (!outcome.completed) {
        if (outcome.message != failure) PrintNotice(outcome.message);
        Fail(1, failure);
    }
    if (!outcome.saveFailure.empty()) Fail(1, failure);
    if (!sheet.writeFailure().empty())
        throw CliExit{1, Json{{"error", std::string(msg::kWriteCellFailed) + "：" + sheet.writeFailure()},
                              {"rows", outcome.rows},
                              {"out", outcome.saved}}};
    return Json{{"rows", outcome.rows}, {"out", outcome.saved}};
}

}  // namespace setout::cli
