/*
 * Holds the element rows read from a grid and answers which row covers a station and the point on
 * it there. Find returns a 1-based row number, with 0 for none, and PointAt subtracts 1 from it to
 * index rows_.
 */
#include "element_table.h"

namespace setout {

ElementTable::ElementTable(const TextGrid& grid) {
    const int n = CountElementRows(grid);
    rows_.reserve(static_cast<size_t>(n));
    for (int row = 1; row <= n; ++row) rows_.push_back(ReadElementRow(grid, row));
}

int ElementTable::Find(double station) const {
    // The last row holding the station wins, as in FindElement.
    for (size_t i = rows_.size(); i-- > 0;)
        if (rows_[i].startStation <= station && station <= rows_[i].endStation) return static_cast<int>(i) + 1;
    return 0;
}

std::optional<StationPoint> ElementTable::PointAt(double station) const {
    int row = Find(station);
    if (row == 0) return std::nullopt;
    return PointOnElement(rows_[static_cast<size_t>(row) - 1], station);
}

}  // namespace setout
