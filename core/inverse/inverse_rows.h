// The inverse search's view of a line-element table: the rows parsed once,
// the point at a station as PointAtStation gives it, and lower bounds on the
// distance from a point to what the search of a row can evaluate.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/element_table.h"
#include "core/formats/text_grid.h"
#include "core/inverse/inverse_station.h"

namespace setout::detail {

// The rows of a line-element table with PointAtStation semantics: the point
// at a station is evaluated on the LAST counted row whose [start, end]
// holds it. Rows are parsed once, on the first point asked for (as
// FindElement would read every row then), and the owner of a station inside
// a row's range is found among that row's later overlapping rows.
class ElementRows {
public:
    explicit ElementRows(const TextGrid& grid) : grid_(grid), n_(CountElementRows(grid)) {}

    int count() const { return n_; }

    // One row as ReadElementRow gives it.
    const Tinput& row(int r) {
        if (table_ && r >= 1 && r <= n_) return table_->row(r);
        if (!single_ || singleRow_ != r) {
            single_ = ReadElementRow(grid_, r);
            singleRow_ = r;
        }
        return *single_;
    }

    // Parses every counted row in table order, as FindElement does.
    void LoadAll() {
        if (table_) return;
        table_.emplace(grid_);
        overlaps_.assign(static_cast<size_t>(n_) + 1, {});
        overlapsKnown_.assign(static_cast<size_t>(n_) + 1, false);
        // A table whose rows follow each other (every row of positive length,
        // each starting no earlier than the previous one ends) has at most
        // the next row overlapping a row, at their shared station.
        monotone_ = true;
        for (int r = 1; r <= n_ && monotone_; ++r) {
            const Tinput& t = table_->row(r);
            if (!(t.startStation < t.endStation)) monotone_ = false;
            if (r > 1 && !(t.startStation >= table_->row(r - 1).endStation)) monotone_ = false;
        }
    }

    bool Holds(int r, double s) const {
        const Tinput& t = table_->row(r);
        return t.startStation <= s && s <= t.endStation;
    }

    // Rows after r whose closed station range meets row r's (empty when row
    // r's own range is empty).
    const std::vector<int>& LaterOverlaps(int r) {
        LoadAll();
        if (!overlapsKnown_[static_cast<size_t>(r)]) {
            std::vector<int>& list = overlaps_[static_cast<size_t>(r)];
            const Tinput& t = table_->row(r);
            if (t.startStation <= t.endStation) {
                if (monotone_) {
                    if (r < n_ && table_->row(r + 1).startStation <= t.endStation) list.push_back(r + 1);
                } else {
                    for (int k = r + 1; k <= n_; ++k) {
                        const Tinput& u = table_->row(k);
                        if (u.startStation <= u.endStation && u.startStation <= t.endStation &&
                            u.endStation >= t.startStation)
                            list.push_back(k);
                    }
                }
            }
            overlapsKnown_[static_cast<size_t>(r)] = true;
        }
        return overlaps_[static_cast<size_t>(r)];
    }

    // FindElement of s: the last row holding it, 0 if none. `hint` is the
    // row being searched, which usually holds s.
    int Owner(double s, int hint) {
        LoadAll();
        if (hint >= 1 && hint <= n_ && Holds(hint, s)) {
            const std::vector<int>& later = LaterOverlaps(hint);
            for (auto it = later.rbegin(); it != later.rend(); ++it)
                if (Holds(*it, s)) return *it;
            return hint;
        }
        return table_->Find(s);
    }

    // PointAtStation of s; nothing when no row holds s (only possible for a
    // row whose start station lies beyond its end station). The search asks
    // for the same station several times (the foot found, its distance, the
    // final normal test): the latest points are kept.
    std::optional<StationPoint> At(double s, int hint) {
        int owner = Owner(s, hint);
        if (owner == 0) return std::nullopt;
        for (const Kept& k : kept_)
            if (k.owner == owner && k.point.station == s) return k.point;
        StationPoint p = PointOnElement(table_->row(owner), s);
        kept_[next_] = {owner, p};
        next_ = (next_ + 1) % kept_.size();
        return p;
    }

private:
    const TextGrid& grid_;
    int n_;
    std::optional<ElementTable> table_;  // every row, once one point is asked for
    bool monotone_ = false;
    std::vector<std::vector<int>> overlaps_;
    std::vector<bool> overlapsKnown_;
    std::optional<Tinput> single_;
    int singleRow_ = 0;
    struct Kept {
        int owner = 0;  // 0: empty
        StationPoint point;
    };
    std::array<Kept, 8> kept_{};
    size_t next_ = 0;
};

// |P − pt|, infinite when there is no point.
inline double DistanceTo(const std::optional<StationPoint>& p, double x, double y) {
    return p ? PointDistance(p->x, p->y, x, y) : std::numeric_limits<double>::infinity();
}

// A lower bound on the distance from pt to every point that the search of
// row r can evaluate: the points of row r over its range and of the later
// rows that own part of that range. A row that cannot be bounded (empty or
// zero-length range, itself or an owner) gets −∞ and is always searched.
double SearchBound(ElementRows& rows, int r, double x, double y);

// Refuses a row whose stations a millimetre step cannot walk
// (kStationTooLargeMessage, naming the row).
void RequireScannable(const Tinput& e, int r);

// What the search of one row gave.
struct RowOutcome {
    bool searched = false;
    Tcandidate candidate;
    double distance = std::numeric_limits<double>::infinity();  // |P(candidate) − pt| when found
};

// Searches row r for the foot from (x, y) into outcome[r].
void SearchInto(ElementRows& rows, std::vector<RowOutcome>& outcome, int r, double x, double y,
                const InverseHooks& hooks);

// Whether the point lies on the normal at p within a millimetre (left or
// right): the last test of every search.
bool OnNormal(const StationPoint& p, double x, double y);

// The models of a transition row's points that its fine passes use, fitted
// as points need them (transition_search.cpp).
class TransitionModels;

// The first pass of a transition row's search (a step of a metre from its
// start to its end) evaluated once for every point searched: the stations
// as the search reaches them and the point at each as PointAtStation gives
// it (NaN where no row holds the station), in blocks of consecutive steps
// with a circle around each block's points; and the row's models, kept
// from point to point.
struct TransitionSteps {
    std::vector<double> station, x, y;
    struct Block {
        size_t from = 0, to = 0;  // [from, to)
        double cx = 0, cy = 0, radius = 0;
    };
    std::vector<Block> blocks;
    std::shared_ptr<TransitionModels> models;
};

// Nothing for a row longer than is worth holding.
std::optional<TransitionSteps> TransitionFirstPass(ElementRows& rows, int r);

// What the fast transition search gave.
struct FastOutcome {
    enum Kind { Searched, CannotWin, Untrusted } kind = Untrusted;
    Tcandidate candidate;
};

// The search of transition row r that SearchTransition makes, from the
// first pass given and a polynomial model of the row's points around its
// best step, PointAtStation being evaluated only where the model cannot
// tell two stations apart: the same candidate. CannotWin when no station
// the fine passes reach can lie nearer than `upper`; Untrusted when the
// model cannot be held to its tolerance there (the caller then searches
// the row in full). Only for a table whose rows follow each other.
FastOutcome FastTransition(ElementRows& rows, int r, double x, double y, TransitionSteps& steps, double upper);

// The answer from the searched rows: the nearest candidate in table order
// (the first row's stored start point first), then the normal test there;
// `elevation` gives the design elevation at the station found.
InverseResult NearestSearched(ElementRows& rows, const std::vector<RowOutcome>& outcome, double x, double y,
                              const InverseHooks& hooks, const std::function<double(double)>& elevation);

}  // namespace setout::detail
