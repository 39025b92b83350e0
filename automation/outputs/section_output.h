// The list of a road's cross-sections: every break point of the stations at
// a spacing, one row each, to a workbook.
#pragma once

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"
#include "core/alignment/station_equations.h"
#include "core/sections/cross_section.h"

namespace setout {

inline constexpr const char* kSectionListDone = "横断面计算完成";

// "左土路肩", "中线", "右行车道": where a break point lies.
std::string BreakPointPlace(const BreakPoint& point);

// Starts a workbook with 里程, 桩号, 位置, 偏距, X, Y and 设计高程 in row 1,
// then the break points of the stations start, start + step, … not beyond
// end, from the left edge to the right, with events and gauge once a
// station. Raises ArithmeticError before anything is written for a spacing
// ListStationCount refuses and for a list that might not fit one sheet; a
// station the section cannot be made at ends the run with "数据输入错误" and
// the rows before it kept. The stations are measures; with `equations` the
// rows are labelled with their design stations.
RunOutcome RunSectionListOutput(const CrossSection& section, double start, double end, double step, Spreadsheet& sheet,
                                const RunHooks& hooks = {}, const StationEquations* equations = nullptr);

}  // namespace setout
