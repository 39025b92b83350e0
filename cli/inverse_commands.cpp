// inverse, section and tunnel: the inverse-station window, the manual tunnel
// window's conversion and the one-key tunnel check.
#include <string>

#include "cli_support.h"
#include "commands.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "core/tools/tunnel_section.h"
#include "road_tables.h"

namespace setout::cli {

namespace {

struct InverseArgs {
    std::string x, y;
    RoadArgs road;
};

struct SectionArgs {
    std::string x0, y0, z0, xa, ya, za, side;
};

struct TunnelArgs {
    std::string x, y, z, section;
    RoadArgs road;
};

// Any side that is not Left is named "right".
const char* SideName(Side side) { return side == Side::Left ? "left" : "right"; }

// The inverse-station window lets a conversion error reach the general
// error report, which shows the error's own text.
double ParseOrReport(const std::string& text) {
    try {
        // Only a ConversionError becomes status 1 with its text here. Other exceptions from
        // ParseNumber go on to RunCommand.
        return ParseNumber(text);
    } catch (const ConversionError& e) {
        Fail(1, e.what());
    }
}

Json RunInverse(const InverseArgs& a) {
    // The road's tables are loaded before X and Y are parsed, so a table that cannot be read is
    // reported ahead of a bad number.
    const Road road(a.road);
    const TextGrid& alignment = road.alignment();
    const TextGrid& profile = road.profile();
    double x = ParseOrReport(a.x);
    double y = ParseOrReport(a.y);
    InverseResult r;
    try {
        // Elevation failures go to PrintElevationFailure on stderr while the search carries on and
        // still answers.
        r = InverseStation(alignment, profile, x, y, PrintElevationFailure);
    } catch (const EmptyTableError&) {
        // An empty element table gets the fixed missing-table message instead of the exception's
        // text. This catch must stay ahead of std::exception, which would otherwise take it.
        Fail(1, msg::kElementTableMissing);
    } catch (const std::exception& e) {
        Fail(1, e.what());  // a bad cell or a zero-length row: the general error report
    }
    // A point off the alignment is an answer with status 0, not a failure: found is false and the
    // fixed message is attached.
    if (!r.found) return Json{{"found", false}, {"text", msg::kPointOffAlignment}};
    InverseResultTexts t = InverseTexts(r);
    // With station equations, the station text is replaced by the design station to millimetres.
    // Without them, InverseTexts' own text stays.
    if (!road.equations().empty()) t.station = MillimetreText(road.Station(r.station));
    Json answer{
        {"found", true},
        {"station", road.Station(r.station)},
        {"chainage", road.Chainage(r.station)},
        {"side", SideName(r.side)},
        {"offset", r.offset},
        {"x", r.centreX},
        {"y", r.centreY},
        {"elevation", r.elevation},
        {"text", {{"station", t.station}, {"offset", t.offset}, {"x", t.x}, {"y", t.y}, {"elevation", t.elevation}}}};
    // AddMeasure lets Road add its own fields for the continuous station r.station to the answer.
    road.AddMeasure(answer, r.station);
    return answer;
}

Json RunSection(const SectionArgs& a) {
    // The manual window answers any input that is no number with its own
    // message.
    const std::string bad = msg::kDataInputError;
    // All six values are parsed before any computation, so the first one that is not a number ends
    // the command with status 1 and the window's message.
    double x0 = ParseArgument(a.x0, bad);
    double y0 = ParseArgument(a.y0, bad);
    double z0 = ParseArgument(a.z0, bad);
    double xa = ParseArgument(a.xa, bad);
    double ya = ParseArgument(a.ya, bad);
    double za = ParseArgument(a.za, bad);
    // The option check limits --side to left or right, so every value but "left" means Right here.
    SectionPoint p = SectionCoordinates(x0, y0, z0, xa, ya, za, a.side == "left" ? Side::Left : Side::Right);
    return Json{{"xn", p.xn}, {"yn", p.yn}};
}

// tunnel passes X, Y and Z to OneKeyTunnelCheck as text and lets it parse them. Any failure in its
// steps, a bad number included, gives the one-key window's single message.
Json RunTunnel(const TunnelArgs& a) {
    const Road road(a.road);
    // With no --section, the built-in sample section is checked against.
    TextGrid section = LoadTableOrSample(a.section, SampleSection());
    TunnelCheck c;
    try {
        c = OneKeyTunnelCheck(road.alignment(), road.profile(), section, a.x, a.y, a.z, PrintElevationFailure);
    } catch (const EmptyTableError&) {
        Fail(1, msg::kElementTableMissing);
    } catch (const std::exception&) {
        // The one-key window's message for any failure of its steps.
        Fail(1, msg::kInputDataError);
    }
    // Fields a step did not reach are null: amount when none was computed, and side, base and
    // section when no base point was found.
    Json amount = c.amount ? Json(*c.amount) : Json(nullptr);
    Json side = c.baseFound ? Json(SideName(c.side)) : Json(nullptr);
    Json base = c.baseFound ? Json{{"x", c.baseX}, {"y", c.baseY}, {"z", c.baseZ}} : Json(nullptr);
    Json outline = nullptr;
    if (c.baseFound) {
        // The section's station and chainage can still be null when the base was found but the
        // outline found no station.
        Json station = c.outline.found ? Json(c.outline.station) : Json(nullptr);
        Json chainage = c.outline.found ? Json(ChainageText(c.outline.station)) : Json(nullptr);
        outline = Json{{"xn", c.xn}, {"yn", c.yn}, {"station", station}, {"chainage", chainage}};
    }
    // The station as the window shows it, and as chainage text when it is one;
    // with equations the design station.
    const bool design = c.baseFound && !road.equations().empty();
    // c.station is replaced only when a base was found and equations are given. The continuous
    // station c.road.station becomes the design station in millimetre text.
    if (design) c.station = MillimetreText(road.Station(c.road.station));
    // c.station is text. A text that reads as a number, such as "12345.678", also gets chainage
    // text; any other text keeps a null chainage.
    auto station = TryParseNumber(c.station);
    Json chainage = design    ? Json(road.Chainage(c.road.station))
                    : station ? Json(ChainageText(*station))
                              : Json(nullptr);
    Json answer{{"result", c.result},     {"kind", c.kind},       {"amount", amount},
                {"position", c.position}, {"station", c.station}, {"chainage", chainage},
                {"side", side},           {"base", base},         {"section", outline}};
    // The measure is added only when the station shown is a design station.
    if (design) road.AddMeasure(answer, c.road.station);
    return answer;
}

}  // namespace

void AddInverseCommands(CLI::App& app, CommandRuns& runs) {
    auto inv = std::make_shared<InverseArgs>();
    CLI::App* i = app.add_subcommand("inverse", "Station, side and offset of a plane point (inverse station)");
    i->add_option("--x", inv->x, "X (northing) of the point")->required();
    i->add_option("--y", inv->y, "Y (easting) of the point")->required();
    // The road table options are shared with the other road commands through AddRoadOptions.
    AddRoadOptions(*i, inv->road, false);
    runs[i] = [inv] { return RunInverse(*inv); };

    auto sec = std::make_shared<SectionArgs>();
    CLI::App* s = app.add_subcommand("section", "Section coordinates Xn, Yn of a measured point");
    s->add_option("--x0", sec->x0, "base point X0")->required();
    s->add_option("--y0", sec->y0, "base point Y0")->required();
    s->add_option("--z0", sec->z0, "base point Z0")->required();
    s->add_option("--xa", sec->xa, "measured Xa")->required();
    s->add_option("--ya", sec->ya, "measured Ya")->required();
    s->add_option("--za", sec->za, "measured Za")->required();
    s->add_option("--side", sec->side, "side of the road centre line")
        ->required()
        ->check(CLI::IsMember({"left", "right"}));
    runs[s] = [sec] { return RunSection(*sec); };

    auto tun = std::make_shared<TunnelArgs>();
    CLI::App* t = app.add_subcommand("tunnel", "One-key tunnel over/under-break check of a measured point");
    t->add_option("--x", tun->x, "measured Xa")->required();
    t->add_option("--y", tun->y, "measured Ya")->required();
    t->add_option("--z", tun->z, "measured Za")->required();
    AddRoadOptions(*t, tun->road, false);
    t->add_option("--section", tun->section, "tunnel section table file (GBK)");
    runs[t] = [tun] { return RunTunnel(*tun); };
}

}  // namespace setout::cli
