// The profile window's two spreadsheet outputs: the elevations of a series
// of stations and the vertical-curve table itself.
#pragma once

#include <string>

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"
#include "core/alignment/station_equations.h"
#include "core/formats/text_grid.h"

namespace setout {

// The texts of the profile window's batch fields, as typed.
struct ProfileBatchFields {
    std::string start = "2000";
    std::string end = "6000";
    std::string step = "10";
};

// "里程" and "高程" in row 1, then start + step × k and its elevation, for
// every k not beyond the end (a negative step runs downwards). Every failure
// ends the list with "输入数据错误"; a step of 0 before a workbook is
// started, a count below 1 after the heading row. With `equations` the
// table (ProfileTableInMeasures), start and end are measures, the stations
// step along the line and are written as design stations, a station at an
// equation as both of its stations ("K1+100.000=K1+080.000").
RunOutcome RunProfileBatchOutput(const TextGrid& profile, const ProfileBatchFields& fields, Spreadsheet& sheet,
                                 const RunHooks& hooks = {}, const StationEquations* equations = nullptr);

// The table as it stands, header and empty rows included, from row 2, under
// the title 竖曲线要素表 in A1 to F1. Raises SpreadsheetError when no
// workbook can be started.
RunOutcome RunProfileTableOutput(const TextGrid& profile, Spreadsheet& sheet);

}  // namespace setout
