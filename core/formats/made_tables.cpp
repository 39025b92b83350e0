/*
 * Turns parsed line elements and vertical-curve rows back into text tables. Each function starts
 * from an empty table that already has its header in row 0, then writes item i into row i+1 with
 * every value as number text.
 */
#include "core/formats/made_tables.h"

#include "core/alignment/numbers.h"
#include "core/formats/samples.h"

namespace setout {

namespace {

// All length columns go through this one helper, so stations, coordinates and radii get the same
// six-decimal rounding before they become text.
std::string Length(double v) { return NumberText(RoundDecimals(v, 6)); }

}  // namespace

TextGrid ElementTableOf(const std::vector<Tinput>& elements) {
    TextGrid grid = EmptyElementTable(static_cast<int>(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i) {
        const Tinput& e = elements[i];
        grid.setRow(
            static_cast<int>(i) + 1,
            {e.description, Length(e.startStation), Length(e.endStation), Length(e.startX), Length(e.startY),
             NumberText(RoundDecimals(e.startAzimuth, 10)), e.turn, Length(e.startRadius), Length(e.endRadius)});
    }
    return grid;
}

TextGrid ProfileTableOf(const std::vector<Tnewinput>& rows) {
    TextGrid grid = EmptyProfileTable(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Tnewinput& r = rows[i];
        // Grades are multiplied by 100 before rounding: an r.i2 of -0.04 is written as -4, the
        // form the typed sample profile uses.
        grid.setRow(static_cast<int>(i) + 1,
                    {r.description, NumberText(RoundDecimals(r.i1 * 100, 10)),
                     NumberText(RoundDecimals(r.i2 * 100, 10)), Length(r.R), Length(r.station), Length(r.elevation)});
    }
    return grid;
}

}  // namespace setout
