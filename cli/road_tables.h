// The road a command computes on: the line-element and vertical-curve tables
// (files, or the samples) and the station equations of --equations. With
// equations the tables hold design stations; they are read here in measures
// (the continuous station every computation uses), and every station a
// command takes or answers is a design station.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "cli_support.h"
#include "core/alignment/station_equations.h"
#include "core/formats/text_grid.h"

namespace setout::cli {

struct RoadArgs {
    std::string alignment, profile, equations;
    std::optional<int> occurrence;  // which place of a station inside a long chain
};

// --alignment, --profile and --equations; --occurrence too for a command
// that takes a station.
void AddRoadOptions(CLI::App& command, RoadArgs& args, bool takesStation);
// --profile and --equations (and --occurrence): the profile's commands,
// which read no line-element table.
void AddProfileOptions(CLI::App& command, RoadArgs& args, bool takesStation);

class Road {
public:
    // A table that cannot be read ends the command with status 2; an
    // equation table that cannot be used, or tables whose stations name no
    // place along the line, with status 1 and the reason.
    explicit Road(const RoadArgs& args);
    // The vertical-curve table and the equations only; alignment() is empty.
    static Road ProfileOnly(const RoadArgs& args);

    const TextGrid& alignment() const { return alignment_; }
    const TextGrid& profile() const { return profile_; }
    const StationEquations& equations() const { return equations_; }

    // The measure of a station argument (metres or chainage text, a design
    // station). Ends the command with status 1 and `failure` for a text that
    // is no station, and with the reason for a station in a short chain's
    // gap or inside a long chain without --occurrence.
    double Measure(const std::string& text, const std::string& failure) const;
    // The design station of a measure, and its text ("K1+100=K1+080" at an
    // equation).
    double Station(double measure) const { return equations_.Design(measure); }
    std::string Chainage(double measure) const { return equations_.Text(measure); }
    // With equations: "measure" and, inside a long chain, "occurrence".
    void AddMeasure(Json& answer, double measure) const;

private:
    Road(const RoadArgs& args, bool withAlignment);
    RoadArgs args_;
    StationEquations equations_;
    TextGrid alignment_, profile_;
};

}  // namespace setout::cli
