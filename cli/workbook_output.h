// The commands that write a workbook file: the session on the file and the
// answer of a finished run.
#pragma once

#include <string>

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"
#include "cli_support.h"

namespace setout::cli {

// A message a run shows on its way, printed on stderr.
void PrintNotice(const std::string& message);

// A session on the output file that keeps why the file could not be made
// (and says it on stderr).
struct FileSheet {
    std::string out;
    std::string openFailure;
    Spreadsheet sheet;
    explicit FileSheet(const std::string& out);
};

// The answer of a finished run (its workbook already closed): the rows
// written, or the failure. A file that could not be made or finished (a
// folder, a folder that cannot be written, a full disk) ends with status 2
// and the file and reason; a run that failed, with status 1 and `failure`.
// A cell that could not be written fails the command after the rest was
// written, with the reason and what was kept.
Json Answer(const FileSheet& file, const RunOutcome& outcome, const std::string& failure);

}  // namespace setout::cli
