#include "core/alignment/element_table.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>

namespace setout {

ElementTable::ElementTable(const TextGrid& grid) {
    const int n = CountElementRows(grid);
    rows_.reserve(static_cast<size_t>(n));
    for (int row = 1; row <= n; ++row) rows_.push_back(ReadElementRow(grid, row));

    // Rows by start station; a row that ends before it starts holds nothing.
    std::vector<int> byStart;
    for (int i = 0; i < n; ++i) {
        const Tinput& t = rows_[static_cast<size_t>(i)];
        if (!(t.startStation <= t.endStation)) continue;
        byStart.push_back(i);
        bounds_.push_back(t.startStation);
        bounds_.push_back(t.endStation);
    }
    std::sort(bounds_.begin(), bounds_.end());
    bounds_.erase(std::unique(bounds_.begin(), bounds_.end()), bounds_.end());
    std::stable_sort(byStart.begin(), byStart.end(), [&](int a, int b) {
        return rows_[static_cast<size_t>(a)].startStation < rows_[static_cast<size_t>(b)].startStation;
    });

    // Sweep the bounds upwards keeping the rows begun so far, the latest row
    // on top; a row is dropped once the sweep has passed its end.
    std::priority_queue<int> open;
    auto dropEndedBefore = [&](double station) {
        while (!open.empty() && rows_[static_cast<size_t>(open.top())].endStation < station) open.pop();
    };
    auto latest = [&] { return open.empty() ? 0 : open.top() + 1; };
    atBound_.resize(bounds_.size());
    afterBound_.resize(bounds_.size());
    size_t next = 0;
    for (size_t b = 0; b < bounds_.size(); ++b) {
        while (next < byStart.size() && rows_[static_cast<size_t>(byStart[next])].startStation <= bounds_[b])
            open.push(byStart[next++]);
        dropEndedBefore(bounds_[b]);
        atBound_[b] = latest();
        // Strictly between this bound and the next: rows that reach the next.
        if (b + 1 < bounds_.size()) {
            dropEndedBefore(bounds_[b + 1]);
            afterBound_[b] = latest();
        }
    }
}

int ElementTable::Find(double station) const {
    if (std::isnan(station)) return 0;
    auto it = std::lower_bound(bounds_.begin(), bounds_.end(), station);
    const size_t b = static_cast<size_t>(it - bounds_.begin());
    if (it != bounds_.end() && *it == station) return atBound_[b];
    if (it == bounds_.begin() || it == bounds_.end()) return 0;
    return afterBound_[b - 1];
}

std::optional<StationPoint> ElementTable::PointAt(double station) const {
    int row = Find(station);
    if (row == 0) return std::nullopt;
    return PointOnElement(rows_[static_cast<size_t>(row) - 1], station);
}

}  // namespace setout
