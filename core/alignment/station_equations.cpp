/*
 * Converts between design stations, which station equations break and may repeat, and measures,
 * which run along the line without breaks. The constructor places each equation's back and ahead
 * station at a measure. Before finds the last equation at or before a measure, and Design,
 * Occurrence and Text build on it. Places, Measure and MeasureAfter go the other way and can find
 * one design station at two measures. The table rewriters use these to move element, profile and
 * range tables between the two, and StationsAtMultiples lists round stations across the breaks.
 */
#include "core/alignment/station_equations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/errors.h"

namespace setout {

AmbiguousStation::AmbiguousStation(double station, double first, double second)
    : std::runtime_error(ChainageText(station) + "位于长链范围内，有前段和后段两处"),
      station(station),
      first(first),
      second(second) {}

StationEquations::StationEquations(const TextGrid& table) {
    double shift = 0;  // measure minus design after the equations read so far
    for (int r = 1; r < table.rowCount(); ++r) {
        const std::string& backText = table.cell(0, r);
        const std::string& aheadText = table.cell(1, r);
        if (IsBlankCell(backText) && IsBlankCell(aheadText)) continue;
        const std::string where = "断链表第" + std::to_string(r) + "行";
        auto read = [&](const std::string& text, const char* column) {
            std::optional<double> v = TryParseStation(text);
            if (!v || !std::isfinite(*v)) throw DataError(where + column + "：“" + text + "”不是桩号");
            // Every equation is written as chainage text.
            if (!WritableStation(*v)) throw DataError(where + column + "：“" + text + "”超出范围");
            return *v;
        };
        StationEquation e;
        e.back = read(backText, "断链前桩号");
        e.ahead = read(aheadText, "断链后桩号");
        if (e.back == e.ahead) throw DataError(where + "：断链前后桩号相同");
        // Example: back 1000, ahead 1050 sits at measure 1000 and leaves shift −50, so design 1100
        // later lies at measure 1050. A following back 2000, ahead 1980 then sits at measure 1950,
        // and shift becomes −30.
        e.measure = e.back + shift;
        // Measures must strictly increase. This keeps every stretch between two equations
        // non-empty and lets Before use a binary search.
        if (!equations_.empty() && !(e.measure > equations_.back().measure))
            throw DataError(where + "：断链前桩号应大于上一行的断链后桩号");
        shift += e.back - e.ahead;
        equations_.push_back(e);
    }
}

int StationEquations::Before(double measure) const {
    auto it = std::upper_bound(equations_.begin(), equations_.end(), measure,
                               [](double m, const StationEquation& e) { return m < e.measure; });
    // upper_bound finds the first equation past the measure, so this is the index of the last one
    // at or before it, or −1 when the measure comes before all of them.
    return static_cast<int>(it - equations_.begin()) - 1;
}

const StationEquation* StationEquations::At(double measure) const {
    const int k = Before(measure);
    return k >= 0 && equations_[static_cast<size_t>(k)].measure == measure ? &equations_[static_cast<size_t>(k)]
                                                                           : nullptr;
}

double StationEquations::Design(double measure) const {
    const int k = Before(measure);
    if (k < 0) return measure;
    const StationEquation& e = equations_[static_cast<size_t>(k)];
    // In the example, measure 1050 after the equation at 1000 gives 1050 + 50 = 1100. At an
    // equation's own measure, this gives its ahead station.
    return e.ahead + (measure - e.measure);
}

int StationEquations::Occurrence(double measure) const {
    const int k = Before(measure);
    // After equation k: the second place when a long chain's range reaches here.
    if (k >= 0 && equations_[static_cast<size_t>(k)].longChain() &&
        Design(measure) <= equations_[static_cast<size_t>(k)].back)
        return 2;
    // Before equation k + 1: the first place when its long chain repeats this.
    if (static_cast<size_t>(k + 1) < equations_.size()) {
        const StationEquation& next = equations_[static_cast<size_t>(k + 1)];
        if (next.longChain() && Design(measure) >= next.ahead) return 1;
    }
    return 0;
}

std::string StationEquations::Text(double measure) const {
    if (const StationEquation* e = At(measure)) return ChainageText(e->back) + "=" + ChainageText(e->ahead);
    return ChainageText(Design(measure));
}

std::vector<double> StationEquations::Places(double station) const {
    // The stretch before the first equation, between each two, and after
    // the last: each holds the design stations from its start to its end.
    std::vector<double> places;
    for (size_t k = 0; k <= equations_.size(); ++k) {
        const double from = k == 0 ? -INFINITY : equations_[k - 1].ahead;
        const double to = k == equations_.size() ? INFINITY : equations_[k].back;
        // shift is measure minus design within stretch k. With a single equation back 2000, ahead
        // 1980 at measure 2000, station 1990 has two places: 1990 before it, and 1990 + 20 = 2010
        // after it. The places come in ascending measure.
        const double shift = k == 0 ? 0 : equations_[k - 1].measure - equations_[k - 1].ahead;
        if (from <= station && station <= to) {
            const double m = station + shift;
            // The equation point itself is one place under both names.
            if (places.empty() || places.back() != m) places.push_back(m);
        }
    }
    // No stretch holds the station. The first message names a short chain whose skipped range
    // contains it; the second covers any other case.
    if (places.empty()) {
        for (const StationEquation& e : equations_)
            if (!e.longChain() && e.back < station && station < e.ahead)
                throw DataError(ChainageText(e.back) + "～" + ChainageText(e.ahead) + "为短链，该桩号不存在");
        throw DataError(ChainageText(station) + "不存在");
    }
    return places;
}

StationPlace StationEquations::Measure(double station, std::optional<int> occurrence) const {
    const std::vector<double> places = Places(station);
    if (places.size() == 1) return {places[0], 0};
    // There are two places and no occurrence was given, so the caller receives both measures in
    // the exception. An occurrence outside 1 to 2 is clamped.
    if (!occurrence) throw AmbiguousStation(station, places[0], places[1]);
    const int which = std::clamp(*occurrence, 1, 2);
    return {places[static_cast<size_t>(which - 1)], which};
}

double StationEquations::MeasureAfter(double station, double from) const {
    for (double m : Places(station))
        if (m >= from) return m;
    throw DataError(ChainageText(station) + "应在" + Text(from) + "之后");
}

namespace {

// Rewrites the station cells of the rows in order: each at or after the
// place the one before it was read at.
TextGrid InMeasures(const TextGrid& grid, const StationEquations& equations, int rows,
                    const std::vector<int>& columns) {
    TextGrid out = grid;
    if (equations.empty()) return out;
    double from = -INFINITY;
    for (int r = 1; r <= rows; ++r) {
        bool blank = true;
        for (int c : columns) blank = blank && IsBlankCell(grid.cell(c, r));
        if (blank) continue;  // a row not filled in
        for (int c : columns) {
            const std::string& text = grid.cell(c, r);
            std::optional<double> station = TryParseStation(text);
            if (!station) throw ConversionError(text);
            // Each cell is read at or after the previous one, in row and then column order, so a
            // repeated station resolves by its position in the table. In the example, 1990
            // followed by 1990 becomes 1990 and then 2010.
            from = equations.MeasureAfter(*station, from);
            out.setCell(c, r, NumberText(from));
        }
    }
    return out;
}

}  // namespace

TextGrid ElementTableInMeasures(const TextGrid& grid, const StationEquations& equations) {
    return InMeasures(grid, equations, CountElementRows(grid), {1, 2});
}

TextGrid ProfileTableInMeasures(const TextGrid& grid, const StationEquations& equations) {
    return InMeasures(grid, equations, CountProfileRows(grid), {4});
}

namespace {

// Rewrites station cells given in measures as design stations; `ends` are
// the columns whose station closes a row.
TextGrid InDesignStations(const TextGrid& grid, const StationEquations& equations, int rows,
                          const std::vector<int>& columns, const std::vector<int>& ends) {
    TextGrid out = grid;
    if (equations.empty()) return out;
    for (int r = 1; r <= rows; ++r)
        for (int c : columns) {
            const double measure = ParseNumber(grid.cell(c, r));
            const StationEquation* at = equations.At(measure);
            const bool end = std::find(ends.begin(), ends.end(), c) != ends.end();
            // At an equation point, a column that closes a row gets the back station and any other
            // column gets the ahead station. An element ending at measure 2000 in the example
            // shows 2000, while the next one, starting there, shows 1980.
            out.setCell(c, r, NumberText(at && end ? at->back : equations.Design(measure)));
        }
    return out;
}

}  // namespace

TextGrid ElementTableInDesignStations(const TextGrid& grid, const StationEquations& equations) {
    return InDesignStations(grid, equations, CountElementRows(grid), {1, 2}, {2});
}

TextGrid ProfileTableInDesignStations(const TextGrid& grid, const StationEquations& equations) {
    return InDesignStations(grid, equations, CountProfileRows(grid), {4}, {});
}

TextGrid RangeTableInMeasures(const TextGrid& grid, const StationEquations& equations) {
    return InMeasures(grid, equations, grid.rowCount() - 1, {0, 1});
}

std::string ListStationText(const StationEquations& equations, double measure) {
    return ListStationText(equations, measure, NumberText(equations.Design(measure)));
}

std::string ListStationText(const StationEquations& equations, double measure, std::string designNumber) {
    // Only an equation point gets the back=ahead text; everywhere else the design number passed in
    // is used.
    return equations.At(measure) ? equations.Text(measure) : std::move(designNumber);
}

std::string PlaceText(const StationEquations& equations, double measure) {
    std::string text = equations.Text(measure);
    if (!equations.At(measure)) {
        // Equation points already show both names, so only a repeated station away from them gets
        // a first- or second-stretch suffix.
        if (const int occurrence = equations.Occurrence(measure)) text += occurrence == 1 ? "（前段）" : "（后段）";
    }
    return text;
}

std::vector<ListedStation> StationsAtMultiples(const StationEquations& equations, double first, double last,
                                               double step, size_t limit) {
    constexpr double kSlack = 1e-9;  // a multiple this close to the ends is still on the line
    const std::vector<StationEquation>& all = equations.equations();
    std::vector<ListedStation> out;
    // The loop stops once the list holds limit + 1 entries, so a list longer than limit means the
    // range was cut short.
    for (size_t k = 0; k <= all.size() && out.size() <= limit; ++k) {
        // Stretch k runs from equation k - 1 to equation k, both excluded.
        const StationEquation* from = k == 0 ? nullptr : &all[k - 1];
        const StationEquation* to = k == all.size() ? nullptr : &all[k];
        if (from && first <= from->measure && from->measure <= last) out.push_back({from->measure, from->ahead, from});
        const double shift = from ? from->measure - from->ahead : 0;
        const double lo = std::max(first, from ? from->measure : -INFINITY);
        const double hi = std::min(last, to ? to->measure : INFINITY);
        if (lo > hi) continue;
        // Multiples are counted on design stations (measure minus shift), and kSlack widens the
        // bounds by a billionth of a step. After back 2000, ahead 1980, with step 20 and lo 2000,
        // j0 is 99. Station 1980 is skipped below because it is the equation point, and 2000
        // follows at measure 2020.
        const double j0 = std::ceil((lo - shift) / step - kSlack), j1 = std::floor((hi - shift) / step + kSlack);
        // Past 2^53 steps j + 1 is j: the one station there ends the stretch.
        for (double j = j0; j <= j1 && out.size() <= limit; j = j + 1 > j ? j + 1 : NAN) {
            const double station = j * step;
            if ((from && station <= from->ahead) || (to && station >= to->back)) continue;
            out.push_back({station + shift, station, nullptr});
        }
    }
    return out;
}

std::string EquationKindText(const StationEquation& e) {
    // The break length is rounded to the millimetre, so back 2000, ahead 1980 gives 20.
    return std::string(e.longChain() ? "长链" : "短链") + NumberText(Round3(std::fabs(e.back - e.ahead))) + "m";
}

TextGrid EmptyEquationTable(int dataRows) {
    // Builds one heading row above dataRows blank rows, in the two columns the constructor reads.
    TextGrid g(2, dataRows + 1);
    g.setRow(0, {"断链前桩号", "断链后桩号"});
    return g;
}

}  // namespace setout
