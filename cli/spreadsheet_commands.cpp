// batch and elevations: the main window's coordinate list and the profile
// window's elevation list, written to an .xlsx workbook or a GBK .csv file.
#include <memory>
#include <string>

#include "automation/outputs/alignment_output.h"
#include "automation/outputs/profile_output.h"
#include "automation/spreadsheet/workbook_files.h"
#include "cli_support.h"
#include "commands.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/messages.h"
#include "road_tables.h"
#include "workbook_output.h"

namespace setout::cli {

namespace {

struct BatchArgs {
    BatchFields fields{"0", "0", "90", ""};
    bool whole = false;
    RoadArgs road;
    std::string out;
};

struct ElevationsArgs {
    ProfileBatchFields fields{"", "", ""};
    RoadArgs road;  // the profile and the equations
    std::string out;
};

Json RunBatch(BatchArgs a) {
    CheckOutputFiles({a.out}, {a.road.alignment, a.road.profile, a.road.equations});
    const Road road(a.road);
    TextGrid alignment = road.alignment();
    const TextGrid& profile = road.profile();
    const StationEquations* equations = road.equations().empty() ? nullptr : &road.equations();
    FileSheet file(a.out);
    RunHooks hooks;
    hooks.notify = PrintNotice;
    RunOutcome outcome;
    try {
        outcome = a.whole ? RunWholeStationOutput(alignment, profile, a.fields, file.sheet, hooks, {}, equations)
                          : RunBatchOutput(alignment, profile, a.fields, file.sheet, hooks, equations);
    } catch (const std::exception& e) {
        // The whole-station output's own failures before it starts.
        PrintNotice(e.what());
        outcome = {false, msg::kDataInputError, 0, {}, {}};
    }
    return Answer(file, outcome, msg::kDataInputError);
}

// The profile window's station fields take numbers; chainage text is handed
// on as the number it stands for, anything else as typed, to fail there.
std::string StationField(const std::string& text) {
    if (TryParseNumber(text)) return text;
    auto station = TryParseStation(text);
    return station ? NumberText(*station) : text;
}

Json RunElevations(ElevationsArgs a) {
    CheckOutputFiles({a.out}, {a.road.profile, a.road.equations});
    const Road road = Road::ProfileOnly(a.road);
    const StationEquations* equations = road.equations().empty() ? nullptr : &road.equations();
    // With equations the start and end are design stations, handed on as
    // their measures; the list steps along the line.
    for (std::string* field : {&a.fields.start, &a.fields.end})
        *field = equations ? NumberText(road.Measure(*field, msg::kInputDataError)) : StationField(*field);
    FileSheet file(a.out);
    RunHooks hooks;
    hooks.notify = PrintNotice;
    RunOutcome outcome = RunProfileBatchOutput(road.profile(), a.fields, file.sheet, hooks, equations);
    return Answer(file, outcome, msg::kInputDataError);
}

}  // namespace

void AddSpreadsheetCommands(CLI::App& app, CommandRuns& runs) {
    auto batch = std::make_shared<BatchArgs>();
    CLI::App* b =
        app.add_subcommand("batch", "Coordinates of stations at a spacing (or every whole metre) to a workbook");
    b->add_option("--spacing", batch->fields.spacing, "spacing in metres (ignored with --whole)");
    b->add_option("--left", batch->fields.left, "left stake distance (default 0)");
    b->add_option("--right", batch->fields.right, "right stake distance (default 0)");
    b->add_option("--angle", batch->fields.angle, "skew angle in degrees (default 90)");
    b->add_flag("--whole", batch->whole, "every whole-metre station");
    AddRoadOptions(*b, batch->road, false);
    b->add_option("--out", batch->out, "output file, .xlsx or .csv")->required();
    runs[b] = [batch] { return RunBatch(*batch); };

    auto elev = std::make_shared<ElevationsArgs>();
    CLI::App* e = app.add_subcommand("elevations", "Design elevations of stations from start to end to a workbook");
    e->add_option("--start", elev->fields.start, "first station (metres or chainage text)")->required();
    e->add_option("--end", elev->fields.end, "last station (metres or chainage text)")->required();
    e->add_option("--step", elev->fields.step, "step between stations")->required();
    AddProfileOptions(*e, elev->road, true);
    e->add_option("--out", elev->out, "output file, .xlsx or .csv")->required();
    runs[e] = [elev] { return RunElevations(*elev); };
}

}  // namespace setout::cli
