// The tables every cross-section command reads: the alignment, the profile
// and the four section tables, each a file or the sample.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/formats/text_grid.h"
#include "core/sections/cross_section.h"

namespace setout::cli {

struct SectionTableArgs {
    std::string alignment, profile, templ, superelevation, widening, slopes;
    std::vector<std::string> files() const { return {alignment, profile, templ, superelevation, widening, slopes}; }
    bool any() const { return !(templ.empty() && superelevation.empty() && widening.empty() && slopes.empty()); }
};

// --alignment and --profile, unless `withRoad` is false (a command that has
// its own), and --template, --superelevation, --widening, --slopes.
void AddSectionTableOptions(CLI::App& command, SectionTableArgs& args, bool withRoad = true);

// The tables read and the section made from them: a file that cannot be
// read ends the command with status 2, a table that cannot be used with
// status 1 and the table's own reason.
class LoadedSection {
public:
    explicit LoadedSection(const SectionTableArgs& args);
    CrossSection& section() { return *section_; }

private:
    TextGrid alignment_, profile_;
    std::unique_ptr<CrossSection> section_;
};

}  // namespace setout::cli
