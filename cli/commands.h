// The sub-commands of setout-cli, one group per file. Each adds its
// sub-commands to the app and what they run to RUNS.
#pragma once

#include <CLI/CLI.hpp>

#include "cli_support.h"

namespace setout::cli {

// point, elevation
void AddAlignmentCommands(CLI::App& app, CommandRuns& runs);

// inverse, section, tunnel
void AddInverseCommands(CLI::App& app, CommandRuns& runs);

// batch, elevations
void AddSpreadsheetCommands(CLI::App& app, CommandRuns& runs);

// landxml-import, landxml-export, jd
void AddExchangeCommands(CLI::App& app, CommandRuns& runs);
// dxf-info
void AddDrawingCommands(CLI::App& app, CommandRuns& runs);
// plan, draw
void AddPlanCommands(CLI::App& app, CommandRuns& runs);
// surface, sections, slope-stake
void AddSectionCommands(CLI::App& app, CommandRuns& runs);
// report, tunnel-report, profile-plot
void AddReportCommands(CLI::App& app, CommandRuns& runs);

}  // namespace setout::cli
