/*
 * Registers the road's table options on a command and builds a Road from them. Each table is read
 * from its file or else from a sample. The equation table is parsed only when --equations was
 * given, and the alignment and profile are then read in measures through those equations. Measure
 * and AddMeasure later use the same equations to turn a station argument into a measure and to add
 * that measure to an answer.
 */
#include "road_tables.h"

#include "core/errors.h"
#include "core/formats/samples.h"

namespace setout::cli {

namespace {

// --occurrence is added only when takesStation is set, and CLI::Range limits it to 1 or 2.
void AddEquationOptions(CLI::App& command, RoadArgs& args, bool takesStation) {
    command.add_option(
        "--equations", args.equations,
        "station-equation table file (GBK): 断链前桩号,断链后桩号; the tables then hold design stations");
    if (takesStation)
        command
            .add_option("--occurrence", args.occurrence,
                        "1 or 2: which place of a station inside a long chain (before or after the equation)")
            ->check(CLI::Range(1, 2));
}

}  // namespace

void AddRoadOptions(CLI::App& command, RoadArgs& args, bool takesStation) {
    command.add_option("--alignment", args.alignment, "line-element table file (GBK)");
    command.add_option("--profile", args.profile, "vertical-curve table file (GBK)");
    AddEquationOptions(command, args, takesStation);
}

void AddProfileOptions(CLI::App& command, RoadArgs& args, bool takesStation) {
    command.add_option("--profile", args.profile, "vertical-curve table file (GBK)");
    AddEquationOptions(command, args, takesStation);
}

Road::Road(const RoadArgs& args) : Road(args, true) {}

Road Road::ProfileOnly(const RoadArgs& args) { return Road(args, false); }

Road::Road(const RoadArgs& args, bool withAlignment) : args_(args) {
    // All three tables are loaded outside the try, so their read failures keep their own exit path
    // and are not turned into status 1 by the catch below.
    const TextGrid table = LoadTableOrSample(args.equations, EmptyEquationTable(0));
    const TextGrid alignment = withAlignment ? LoadTableOrSample(args.alignment, SampleAlignment()) : TextGrid();
    const TextGrid profile = LoadTableOrSample(args.profile, SampleProfile());
    try {
        // The equations must exist before the alignment and profile are read, because both are
        // converted with them; without --equations, equations_ stays default-constructed.
        if (!args.equations.empty()) equations_ = StationEquations(table);
        if (withAlignment) alignment_ = ElementTableInMeasures(alignment, equations_);
        profile_ = ProfileTableInMeasures(profile, equations_);
    } catch (const std::exception& e) {
        Fail(1, e.what());
    }
}

double Road::Measure(const std::string& text, const std::string& failure) const {
    const double station = ParseStationArgument(text, failure);
    try {
        // With no --occurrence, a station inside a long chain raises AmbiguousStation, and the
        // failure text then names the option to use.
        return equations_.Measure(station, args_.occurrence).measure;
    } catch (const AmbiguousStation& e) {
        Fail(1, std::string(e.what()) + "，请用 --occurrence 1 或 2 指定");
    } catch (const DataError& e) {
        Fail(1, e.what());
    }
}

void Road::AddMeasure(Json& answer, double measure) const {
    if (equations_.empty()) return;
    answer["measure"] = measure;
    // Occurrence yields 0 outside a long chain, so "occurrence" is written only for a nonzero
    // result.
    if (const int occurrence = equations_.Occurrence(measure)) answer["occurrence"] = occurrence;
}

}  // namespace setout::cli
