// point and elevation: the main window's single-point calculation and the
// profile window's single-point elevation.
#include <string>

#include "cli_support.h"
#include "commands.h"
#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/messages.h"
#include "road_tables.h"

namespace setout::cli {

namespace {

// Every field stays text until RunPoint parses it, so a bad number ends with status 1 and the
// input-incomplete message, not a CLI11 parse error; the defaults give stakes at 0 m on a square
// (90°) angle.
struct PointArgs {
    std::string station, left = "0", right = "0", angle = "90";
    RoadArgs road;
};

struct ElevationArgs {
    std::string station;
    RoadArgs road;  // the profile and the equations
};

Json RunPoint(const PointArgs& a) {
    const std::string bad = msg::kInputIncomplete;
    // Road is built from the parsed options before any number is read, so its tables are in hand
    // when the station is measured.
    const Road road(a.road);
    const TextGrid& alignment = road.alignment();
    const TextGrid& profile = road.profile();
    // Parsed in the window's order: left, right, angle, station.
    double left = ParseArgument(a.left, bad);
    double right = ParseArgument(a.right, bad);
    double angle = ParseArgument(a.angle, bad);
    double station = road.Measure(a.station, bad);
    try {
        // A FindElement result of 0 is taken as the station lying outside every row; checking it
        // first makes the dereference of PointAtStation below rest on a station inside the
        // alignment.
        if (FindElement(alignment, station) == 0) Fail(1, msg::kStationNotInAlignment);
        // PrintElevationFailure only writes the message to stderr, so a failed elevation still
        // lets the answer be built.
        double elevation = ElevationAtStation(profile, station, PrintElevationFailure);
        StationPoint p = *PointAtStation(alignment, station);
        SideStakePair s = SideStakes(p, angle, left, right);
        Json answer{{"station", road.Station(station)},
                    {"chainage", road.Chainage(station)},
                    {"x", p.x},
                    {"y", p.y},
                    {"azimuth", p.azimuth},
                    {"azimuth_dms", DmsText(DegreesToDms(p.azimuth))},
                    {"elevation", elevation},
                    {"left", {{"x", s.leftX}, {"y", s.leftY}}},
                    {"right", {{"x", s.rightX}, {"y", s.rightY}}},
                    {"text",
                     {{"left_x", MillimetreText(s.leftX)},
                      {"left_y", MillimetreText(s.leftY)},
                      {"right_x", MillimetreText(s.rightX)},
                      {"right_y", MillimetreText(s.rightY)},
                      {"elevation", MillimetreText(elevation)}}}};
        road.AddMeasure(answer, station);
        return answer;
    } catch (const CliFailure&) {
        throw;
    } catch (const std::exception&) {
        // Fail always throws, so control never runs off the end without a value.
        Fail(1, bad);
    }
}

// Reads only the profile and equations; unlike RunPoint, any elevation failure ends the command
// with status 1.
Json RunElevation(const ElevationArgs& a) {
    const Road road = Road::ProfileOnly(a.road);
    double station = road.Measure(a.station, msg::kInputDataError);
    bool failed = false;
    double elevation = ElevationAtStation(road.profile(), station, [&](const std::string&) { failed = true; });
    if (failed) Fail(1, msg::kInputDataError);
    Json answer{{"station", road.Station(station)}, {"chainage", road.Chainage(station)}, {"elevation", elevation}};
    road.AddMeasure(answer, station);
    return answer;
}

}  // namespace

void AddAlignmentCommands(CLI::App& app, CommandRuns& runs) {
    // The options write into members of this shared struct, and the lambda holds the pointer, so
    // they outlive this function until the command runs.
    auto point = std::make_shared<PointArgs>();
    CLI::App* p = app.add_subcommand("point", "Centre-line point, side stakes, azimuth and elevation at a station");
    p->add_option("--station", point->station, "station: metres or chainage text (K0+120)")->required();
    p->add_option("--left", point->left, "left stake distance (default 0)");
    p->add_option("--right", point->right, "right stake distance (default 0)");
    p->add_option("--angle", point->angle, "skew angle in degrees (default 90)");
    AddRoadOptions(*p, point->road, true);
    runs[p] = [point] { return RunPoint(*point); };

    auto elev = std::make_shared<ElevationArgs>();
    CLI::App* e = app.add_subcommand("elevation", "Design elevation at a station");
    e->add_option("--station", elev->station, "station: metres or chainage text (K0+120)")->required();
    AddProfileOptions(*e, elev->road, true);
    runs[e] = [elev] { return RunElevation(*elev); };
}

}  // namespace setout::cli
