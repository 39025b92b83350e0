// Station equations (断链): where the design's stationing jumps. A designer
// writes every station in design stations; every computation uses the
// measure along the line (the continuous station). Before the first
// equation the two are equal; each equation shifts what follows by
// back - ahead. back > ahead is a long chain (长链: the design stations
// ahead…back occur twice), back < ahead a short chain (短链: the design
// stations between back and ahead do not exist).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/formats/text_grid.h"

namespace setout {

inline constexpr const char* kEquationHeader = "断链前桩号,断链后桩号";

struct StationEquation {
    double back = 0;     // the design station just before the jump
    double ahead = 0;    // the design station just after it
    double measure = 0;  // where it lies along the line
    bool longChain() const { return back > ahead; }
};

// A design station inside a long chain: it names two places. Raised when
// no occurrence was chosen; the windows ask which, the command line wants
// --occurrence.
class AmbiguousStation : public std::runtime_error {
public:
    AmbiguousStation(double station, double first, double second);
    double station, first, second;  // the design station and its two measures
};

// Where a design station lies: its measure and, inside a long chain, which
// of its two places (1 before the equation, 2 after it; 0 elsewhere).
struct StationPlace {
    double measure = 0;
    int occurrence = 0;
};

class StationEquations {
public:
    StationEquations() = default;  // none: design stations are measures
    // Reads the table (header row 0, blank rows skipped), equations in the
    // order they occur along the line. Raises DataError naming the row: a
    // cell that is neither metres nor chainage text, equal stations, an
    // equation whose back station is not beyond the previous one's ahead
    // station (the line between them would have no length).
    explicit StationEquations(const TextGrid& table);

    bool empty() const { return equations_.empty(); }
    const std::vector<StationEquation>& equations() const { return equations_; }

    // The measure of a design station. `occurrence` 1 or 2 picks the place
    // inside a long chain (and is ignored elsewhere); without it such a
    // station raises AmbiguousStation. A station in a short chain's gap
    // raises DataError ("K1+080～K1+100为短链，该桩号不存在").
    StationPlace Measure(double station, std::optional<int> occurrence = std::nullopt) const;
    // The first place of a design station at or after the measure `from`:
    // how a table's stations are read in order along the line (a row's
    // start after the previous row's end). DataError in a short chain's gap
    // or with no place at or after `from`.
    double MeasureAfter(double station, double from) const;
    // The design station of a measure; at an equation, the station ahead.
    double Design(double measure) const;
    // Inside a long chain's repeated range: 1 or 2; 0 elsewhere.
    int Occurrence(double measure) const;
    // ChainageText of the design station; at an equation both, as designers
    // write them: "K1+100=K1+080".
    std::string Text(double measure) const;
    // The equation at exactly this measure, if any.
    const StationEquation* At(double measure) const;

private:
    // Every measure that the design station names, in order.
    std::vector<double> Places(double station) const;
    // The index of the last equation at or before the measure; -1 before
    // the first. A binary search: a list asks once per station.
    int Before(double measure) const;
    std::vector<StationEquation> equations_;
};

// A line-element table whose station cells (起点桩号, 终点桩号) are design
// stations, written in measures: every row read in order along the line,
// each start at or after the previous row's end and each end at or after
// its start. The computations of the alignment then run on it unchanged.
// Rows beyond the counted ones are kept as they are. Raises DataError for
// a station that names no place there, and ConversionError for a station
// cell that does not parse.
TextGrid ElementTableInMeasures(const TextGrid& grid, const StationEquations& equations);

// The other way: a table in measures written in design stations. A row's
// start at an equation is its ahead station, a row's end there its back
// station, so that ElementTableInMeasures gives the table back.
TextGrid ElementTableInDesignStations(const TextGrid& grid, const StationEquations& equations);
TextGrid ProfileTableInDesignStations(const TextGrid& grid, const StationEquations& equations);

// The vertical-curve table's grade-change stations (变坡点里程) the same way.
TextGrid ProfileTableInMeasures(const TextGrid& grid, const StationEquations& equations);

// A table of station ranges in its first two columns (the superelevation
// and widening tables) the same way; rows not filled in are skipped.
TextGrid RangeTableInMeasures(const TextGrid& grid, const StationEquations& equations);

// How a list writes the station of a measure: the design station as a
// number ("1090"), at an equation both stations as Text gives them.
std::string ListStationText(const StationEquations& equations, double measure);
// The same, given the design station's number text the caller has made
// already (a list that writes that number in a column of its own).
std::string ListStationText(const StationEquations& equations, double measure, std::string designNumber);

// How a window answers the station of a measure: Text, and inside a long
// chain (not at the equation itself) "（前段）" or "（后段）" after it.
std::string PlaceText(const StationEquations& equations, double measure);

// A station a list or a drawing goes through: where it lies, its design
// station, and the equation there (null elsewhere).
struct ListedStation {
    double measure = 0;
    double station = 0;
    const StationEquation* equation = nullptr;
};

// Every design station that is a whole multiple of `step` between the
// measures `first` and `last`, stretch by stretch between the equations,
// and every equation there, in order along the line: through a long chain
// its stations twice, across a short chain none of its gap. An equation is
// listed once, as itself (its station the ahead station), never as a
// multiple. Stops after `limit` + 1 stations, so that a caller refuses a
// list too long before it is made.
std::vector<ListedStation> StationsAtMultiples(const StationEquations& equations, double first, double last,
                                               double step, size_t limit);

// "长链20m" or "短链12.5m": the kind and amount of an equation.
std::string EquationKindText(const StationEquation& equation);

// An empty table with its header row and `dataRows` empty rows.
TextGrid EmptyEquationTable(int dataRows);

}  // namespace setout
