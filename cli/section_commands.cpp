// surface, sections and slope-stake: the road's design surface across the
// centre line, the list of its sections' break points, and the slope stake
// of a ground shot.
#include <memory>
#include <string>

#include "automation/outputs/section_output.h"
#include "cli_support.h"
#include "commands.h"
#include "core/alignment/chainage.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/messages.h"
#include "section_options.h"
#include "workbook_output.h"

namespace setout::cli {

namespace {

// Option values are kept as strings and parsed in the Run functions, so a text that is no number
// ends the command through ParseArgument with msg::kInputDataError.
struct SurfaceArgs {
    SectionTableArgs tables;
    std::string station, offset;
};

struct SectionsArgs {
    SectionTableArgs tables;
    std::string start, end, spacing, out;
};

struct SlopeStakeArgs {
    SectionTableArgs tables;
    std::string x, y, h;
};

Json RunSurface(const SurfaceArgs& a) {
    // The tables are loaded before the station and offset are parsed, so a table failure is
    // reported even when the arguments are also bad.
    LoadedSection loaded(a.tables);
    const Road& road = loaded.road();
    const double station = road.Measure(a.station, msg::kInputDataError);
    const double offset = ParseArgument(a.offset, msg::kInputDataError);
    try {
        // The station handed to the section is a measure; the answer turns it back into a design
        // station and its text through Road::Station and Chainage.
        SurfacePoint p = loaded.section().Surface(station, offset);
        auto [x, y] = loaded.section().PlanePoint(station, offset);
        Json answer{{"station", road.Station(station)},
                    {"chainage", road.Chainage(station)},
                    {"offset", offset},
                    {"x", x},
                    {"y", y},
                    {"elevation", p.elevation},
                    {"centre_elevation", p.centreElevation},
                    {"segment", p.segment}};
        road.AddMeasure(answer, station);
        return answer;
    } catch (const DataError& e) {
        // Only a DataError from the section computation becomes status 1 here; other exceptions
        // leave this function.
        Fail(1, e.what());
    }
}

Json RunSections(const SectionsArgs& a) {
    // The output file is checked before any table is read.
    CheckOutputFiles({a.out}, a.tables.files());
    LoadedSection loaded(a.tables);
    const double start = loaded.road().Measure(a.start, msg::kInputDataError);
    const double end = loaded.road().Measure(a.end, msg::kInputDataError);
    const double spacing = ParseArgument(a.spacing, msg::kInputDataError);
    long long stations = 0;
    try {
        // ListStationCount checks start, end and spacing up front, so its exception ends the
        // command with status 1 before the output file is opened.
        stations = ListStationCount(start, end, spacing);
    } catch (const std::exception& e) {
        Fail(1, e.what());
    }
    FileSheet file(a.out);
    RunHooks hooks;
    hooks.notify = PrintNotice;
    const StationEquations& equations = loaded.road().equations();
    // The equations are passed only when there are any, and nullptr otherwise.
    RunOutcome outcome = RunSectionListOutput(loaded.section(), start, end, spacing, file.sheet, hooks,
                                              equations.empty() ? nullptr : &equations);
    Json done = Answer(file, outcome, msg::kDataInputError);
    // The answer renames Answer's "out" to "file" and adds the station count worked out above.
    return Json{{"stations", stations}, {"rows", done["rows"]}, {"file", done["out"]}};
}

Json RunSlopeStake(const SlopeStakeArgs& a) {
    // Unlike surface, the shot's numbers are parsed before the tables are loaded, so a bad number
    // fails without reading any file.
    const double x = ParseArgument(a.x, msg::kInputDataError);
    const double y = ParseArgument(a.y, msg::kInputDataError);
    const double h = ParseArgument(a.h, msg::kInputDataError);
    LoadedSection loaded(a.tables);
    try {
        SlopeStake s = loaded.section().Stake(x, y, h);
        const Road& road = loaded.road();
        // s.station is a measure, reported as a design station like surface's.
        Json answer{{"station", road.Station(s.station)},
                    {"chainage", road.Chainage(s.station)},
                    {"side", s.side == SectionSide::Left ? "left" : "right"},
                    {"offset", s.offset},
                    {"edge_offset", s.edgeOffset},
                    {"edge_elevation", s.edgeElevation},
                    {"kind", s.kind == SlopeKind::Fill ? "fill" : "cut"},
                    {"catch_offset", s.catchOffset},
                    {"move", s.move}};
        road.AddMeasure(answer, s.station);
        return answer;
    } catch (const DataError& e) {
        Fail(1, e.what());
    }
}

}  // namespace

void AddSectionCommands(CLI::App& app, CommandRuns& runs) {
    // Each command's arguments are held in a shared_ptr that its run lambda captures, so the
    // strings CLI11 writes into stay alive until the command runs.
    auto surface = std::make_shared<SurfaceArgs>();
    CLI::App* s = app.add_subcommand("surface", "Design elevation of the road surface at a station and offset");
    // Required options make CLI11 refuse a call that omits them before any Run function starts.
    s->add_option("--station", surface->station, "station: metres or chainage text")->required();
    s->add_option("--offset", surface->offset, "offset from the centre line: left negative, right positive")
        ->required();
    AddSectionTableOptions(*s, surface->tables);
    runs[s] = [surface] { return RunSurface(*surface); };

    auto sections = std::make_shared<SectionsArgs>();
    CLI::App* l = app.add_subcommand("sections", "Break points of the cross-sections at a spacing to a workbook");
    l->add_option("--start", sections->start, "first station (metres or chainage text)")->required();
    l->add_option("--end", sections->end, "last station (metres or chainage text)")->required();
    l->add_option("--spacing", sections->spacing, "spacing in metres")->required();
    l->add_option("--out", sections->out, "output file, .xlsx or .csv")->required();
    AddSectionTableOptions(*l, sections->tables);
    runs[l] = [sections] { return RunSections(*sections); };

    auto stake = std::make_shared<SlopeStakeArgs>();
    CLI::App* k = app.add_subcommand("slope-stake", "Where the side slope meets the ground of a shot (X, Y, H)");
    k->add_option("--x", stake->x, "X of the ground shot")->required();
    k->add_option("--y", stake->y, "Y of the ground shot")->required();
    k->add_option("--h", stake->h, "elevation of the ground shot")->required();
    AddSectionTableOptions(*k, stake->tables);
    runs[k] = [stake] { return RunSlopeStake(*stake); };
}

}  // namespace setout::cli
