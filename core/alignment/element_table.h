// The counted rows of a line-element table parsed once, for a run that
// evaluates many stations against one table (a batch list of a whole road
// would otherwise parse every row again for every station).
#pragma once

#include <optional>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/formats/text_grid.h"

namespace setout {

class ElementTable {
public:
    // Reads every counted row. Raises ConversionError on the first numeric
    // cell that does not parse, as FindElement would for any station.
    explicit ElementTable(const TextGrid& grid);

    // The same answers as FindElement and PointAtStation on the grid as it
    // was read, found by bisection: a list of a whole road asks once per
    // station, and a walk through every row each time would make it
    // quadratic in the rows.
    int Find(double station) const;
    std::optional<StationPoint> PointAt(double station) const;

    int count() const { return static_cast<int>(rows_.size()); }
    // Row r (1-based) as ReadElementRow gave it.
    const Tinput& row(int r) const { return rows_[static_cast<size_t>(r) - 1]; }

private:
    std::vector<Tinput> rows_;
    // Every distinct start and end station in increasing order; the answer
    // at each of them, and strictly between each and the next.
    std::vector<double> bounds_;
    std::vector<int> atBound_;
    std::vector<int> afterBound_;
};

}  // namespace setout
