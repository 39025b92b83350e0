// The tables every cross-section command reads: the alignment, the profile
// and the four section tables, each a file or the sample.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/text_grid.h"
#include "core/sections/cross_section.h"
#include "road_tables.h"

namespace setout::cli {

struct SectionTableArgs {
    std::optional<int> occurrence;
    std::string alignment, profile, templ, superelevation, widening, slopes, equations;
    std::vector<std::string> files() const {
        return {alignment, profile, templ, superelevation, widening, slopes, equations};
    }
    bool any() const { return !(templ.empty() && superelevation.empty() && widening.empty() && slopes.empty()); }
};

// --alignment, --profile and --equations (with --occurrence), unless
// `withRoad` is false (a command that has its own), and --template,
// --superelevation, --widening, --slopes.
void AddSectionTableOptions(CLI::App& command, SectionTableArgs& args, bool withRoad = true);

// The tables read and the section made from them: a file that cannot be
// read ends the command with status 2, a table that cannot be used with
// status 1 and the table's own reason.
class LoadedSection {
public:
    explicit LoadedSection(const SectionTableArgs& args);
    // On a road read already: the section's station ranges read in its
    // measures.
    LoadedSection(const SectionTableArgs& args, const Road& road);
    CrossSection& section() { return *section_; }
    const Road& road() const { return *road_; }

private:
    void Make(const SectionTableArgs& args, const Road& road);
    std::unique_ptr<Road> ownRoad_;
    const Road* road_ = nullptr;
    std::unique_ptr<CrossSection> section_;
};

}  // namespace setout::cli
