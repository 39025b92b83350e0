// The inverse station of many points against one line-element table and
// one vertical-curve table, each read once: the answers of InverseStation,
// bit for bit, found from an index of the rows' bounding boxes.
//
// Why three paths give one answer. InverseStation (inverse_station.h) is
// the window's search: every row in table order, a transition scanned in
// millimetre steps with progress and cancel. detail::InverseStationAllRows
// is that search with nothing skipped: the reference. This class serves
// the batch commands and reports, where one point at a time would search
// every row again; it skips rows whose bounds cannot hold a nearer foot
// (row_bounds.cpp) and scans transitions by FastTransition
// (transition_search.cpp), which compares the same stations as the
// window's scan but models the points near the best step by polynomials,
// evaluating PointAtStation only where the model cannot tell two stations
// apart. Points are staked from whichever
// path answered, so all must agree to the bit: tests/core/
// inverse_station_test.cpp (InverseSearch.SameAsTheEveryRowSearch,
// TransitionsAsTheEveryRowSearch) and inverse_robustness_test.cpp
// (SteppedScanAgreesWithPointAtStationExactly) hold them to it.
#pragma once

#include <memory>

#include "core/alignment/profile.h"
#include "core/formats/text_grid.h"
#include "core/inverse/inverse_station.h"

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
