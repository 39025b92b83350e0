// The sub-commands of setout-cli, one group per file.
#pragma once

#include <CLI/CLI.hpp>

namespace setout::cli {

// point, elevation
void AddAlignmentCommands(CLI::App& app);

// inverse, section, tunnel
void AddInverseCommands(CLI::App& app);

// batch, elevations
void AddSpreadsheetCommands(CLI::App& app);

// landxml-import, landxml-export, jd
void AddExchangeCommands(CLI::App& app);
// dxf-info
void AddDrawingCommands(CLI::App& app);
// plan, draw
void AddPlanCommands(CLI::App& app);
// report, tunnel-report, profile-plot
void AddReportCommands(CLI::App& app);

}  // namespace setout::cli
