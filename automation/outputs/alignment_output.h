// The main window's three spreadsheet outputs of the line-element table: the
// batch list of stations at a spacing, the list of every whole metre, and
// the table itself.
#pragma once

#include <functional>
#include <string>

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"
#include "core/alignment/station_equations.h"
#include "core/formats/text_grid.h"

namespace setout {

// The texts of the main window's fields, as typed.
struct BatchFields {
    std::string left = "0";    // left stake distance
    std::string right = "0";   // right stake distance
    std::string angle = "90";  // skew angle, degrees
    std::string spacing = "10";
};

// The batch list: row 1 the ten headings, then one row per station from the
// first element's start at the spacing up to the last element's end
// (columns written in the order F G D E B C A H I), and the station formula
// in J2 after all rows, saved with the text it shows ("K8+505.991"), so that
// a reader that computes no formulas shows it too. A station that no
// element holds gets its station and elevation and no coordinates. Every
// failure ends the list with "数据输入错误"; the rows written stay. With
// `equations` the tables are in measures (ElementTableInMeasures) and the
// stations written (A and H) are the design stations, a station at an
// equation both of its stations ("K1+100=K1+080").
RunOutcome RunBatchOutput(const TextGrid& alignment, const TextGrid& profile, const BatchFields& fields,
                          Spreadsheet& sheet, const RunHooks& hooks = {}, const StationEquations* equations = nullptr);

struct WholeStationHooks {
    // The spacing field's text: "1" while the list runs, then what it was.
    std::function<void(const std::string& text)> showSpacing;
    // Row 1 of the table was moved to its first whole metre, or put back.
    std::function<void()> tableChanged;
};

// The batch list at every whole metre: row 1 of the table is moved forward
// to its first whole-metre station for the run and put back afterwards in
// every case. When no element holds that station the answer is
// "所求里程超出曲线起止里程范围" and nothing is written. Raises
// ConversionError or ArithmeticError, before anything changed, when row 1's
// start or a counted row does not parse or a zero-length row is evaluated.
//
// With `equations` (the tables in measures) the list goes through every
// whole metre of design station instead, from the table as it stands (row 1
// is not moved): through a long chain its stations twice, in order along
// the line, across a short chain none of its gap, and each equation as a
// row of its own labelled "K1+100=K1+080" in A and H. The answer is
// "所求里程超出曲线起止里程范围" when no element holds the first of them.
RunOutcome RunWholeStationOutput(TextGrid& alignment, const TextGrid& profile, const BatchFields& fields,
                                 Spreadsheet& sheet, const RunHooks& hooks = {},
                                 const WholeStationHooks& wholeHooks = {}, const StationEquations* equations = nullptr);

// The table as it stands, header and empty rows included, from row 2, under
// the title 线元要素表 in C1 to G1. Raises SpreadsheetError when no workbook
// can be started.
RunOutcome RunElementTableOutput(const TextGrid& alignment, Spreadsheet& sheet);

}  // namespace setout
