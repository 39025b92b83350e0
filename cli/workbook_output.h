// The commands that write a workbook file: the session on the file and the
// answer of a finished run.
#pragma once

#include <string>

#include "cli_support.h"
#include "myExcel.h"
#include "run_hooks.h"

namespace setout::cli {

// A message a run shows on its way, printed on stderr.
void PrintNotice(const std::string& message);

// A session on the output file that says on stderr why the file could not
// be made, since the answer itself is only the command's failure text.
struct FileSheet {
    Spreadsheet sheet;
    explicit FileSheet(const std::string& out);
};

// The answer of a finished run (its workbook already closed): the rows
// written, or the failure. A cell that could not be written fails the
// command after the rest was written, with the reason and what was kept.
Json Answer(const Spreadsheet& sheet, const RunOutcome& outcome, const std::string& failure);

}  // namespace setout::cli
