/*
 * Registers the cross-section table options and builds a CrossSection from a road and the four
 * section tables, each from its file or its sample. A LoadedSection either owns a Road it built
 * from the same arguments or refers to one the caller keeps. Make holds the steps both
 * constructors share. The superelevation and widening tables are read in measures with the road's
 * equations before the section design is read.
 */
#include "section_options.h"

#include "cli_support.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"

namespace setout::cli {

void AddSectionTableOptions(CLI::App& command, SectionTableArgs& args, bool withRoad) {
    // With withRoad false the command registers its own alignment, profile, equation and
    // occurrence options.
    if (withRoad) {
        command.add_option("--alignment", args.alignment, "line-element table file (GBK)");
        command.add_option("--profile", args.profile, "vertical-curve table file (GBK)");
        command.add_option("--equations", args.equations,
                           "station-equation table file (GBK); the tables then hold design stations");
        command.add_option("--occurrence", args.occurrence, "1 or 2: which place of a station inside a long chain")
            ->check(CLI::Range(1, 2));
    }
    command.add_option("--template", args.templ, "roadway template table file (GBK): 侧别,名称,宽度,横坡(%),超高,加宽");
    command.add_option("--superelevation", args.superelevation, "superelevation table file (GBK)");
    command.add_option("--widening", args.widening, "widening table file (GBK)");
    command.add_option("--slopes", args.slopes, "side-slope table file (GBK)");
}

LoadedSection::LoadedSection(const SectionTableArgs& a)
    : ownRoad_(std::make_unique<Road>(RoadArgs{a.alignment, a.profile, a.equations, a.occurrence})) {
    Make(a, *ownRoad_);
}

// Only the road's address is kept, so the road must outlive this LoadedSection.
LoadedSection::LoadedSection(const SectionTableArgs& a, const Road& road) { Make(a, road); }

void LoadedSection::Make(const SectionTableArgs& a, const Road& road) {
    road_ = &road;
    const TextGrid templ = LoadTableOrSample(a.templ, SampleTemplate());
    const TextGrid superelevation = LoadTableOrSample(a.superelevation, SampleSuperelevation());
    const TextGrid widening = LoadTableOrSample(a.widening, SampleWidening());
    const TextGrid slopes = LoadTableOrSample(a.slopes, SampleSlopes());
    try {
        section_ = std::make_unique<CrossSection>(
            road.alignment(), road.profile(),
            ReadSectionDesign(templ, RangeTableInMeasures(superelevation, road.equations()),
                              RangeTableInMeasures(widening, road.equations()), slopes));
    } catch (const EmptyTableError&) {
        // An EmptyTableError is reported with the missing element table message instead of its own
        // text.
        Fail(1, msg::kElementTableMissing);
    } catch (const std::exception& e) {
        Fail(1, e.what());
    }
}

}  // namespace setout::cli
