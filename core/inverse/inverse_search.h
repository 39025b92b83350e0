// The inverse station of many points against one line-element table and
// one vertical-curve table, each read once: the answers of InverseStation,
// bit for bit, found from an index of the rows' bounding boxes.
#pragma once

#include <memory>

#include "core/inverse/inverse_station.h"
#include "core/alignment/profile.h"
#include "core/formats/text_grid.h"

namespace setout {

class InverseSearch {
public:
    // Reads both tables (the grids must outlive the search). Raises what
    // InverseStation raises for the tables themselves: EmptyTableError,
    // ConversionError for a bad cell of a counted row, ArithmeticError for a
    // station beyond kMaxInverseStation. The profile's failures come per
    // point, as with InverseStation.
    InverseSearch(const TextGrid& alignment, const TextGrid& profile);
    ~InverseSearch();
    InverseSearch(const InverseSearch&) = delete;
    InverseSearch& operator=(const InverseSearch&) = delete;

    // InverseStation(alignment, profile, x, y, elevationFailure).
    InverseResult Find(double x, double y, const FailureSink& elevationFailure);

    const ParsedProfile& profile() const;

private:
    // Searches the candidate rows; the nearest candidate's distance.
    double Search(double x, double y);
    // The answer from the rows searched.
    InverseResult Nearest(double x, double y, const FailureSink& elevationFailure);
    struct Index;
    std::unique_ptr<Index> index_;
};

}  // namespace setout
