// setout-cli: the computations of Setout from a shell, JSON on stdout.
#include <iostream>

#include "cli_support.h"
#include "commands.h"
#include "core/formats/temporary_files.h"

int main(int argc, char** argv) {
    // A command stopped with Ctrl+C leaves no half-written output.
    setout::RemoveTemporariesOnSignal();
    CLI::App app{"Setout: road and tunnel setting-out calculations"};
    app.require_subcommand(1);
    setout::cli::CommandRuns runs;
    setout::cli::AddAlignmentCommands(app, runs);
    setout::cli::AddSpreadsheetCommands(app, runs);
    setout::cli::AddInverseCommands(app, runs);
    setout::cli::AddExchangeCommands(app, runs);
    setout::cli::AddDrawingCommands(app, runs);
    setout::cli::AddPlanCommands(app, runs);
    setout::cli::AddReportCommands(app, runs);
    setout::cli::AddSectionCommands(app, runs);
    return setout::cli::RunCommand(app, runs, argc, argv);
}
