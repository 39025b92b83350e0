// setout-cli: the computations of Setout from a shell, JSON on stdout.
#include <iostream>

#include "cli_support.h"
#include "commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Setout: road and tunnel setting-out calculations"};
    app.require_subcommand(1);
    setout::cli::AddAlignmentCommands(app);
    setout::cli::AddSpreadsheetCommands(app);
    setout::cli::AddInverseCommands(app);
    setout::cli::AddExchangeCommands(app);
    setout::cli::AddDrawingCommands(app);
    setout::cli::AddPlanCommands(app);
    setout::cli::AddReportCommands(app);
    return setout::cli::RunCommand(app, argc, argv);
}
