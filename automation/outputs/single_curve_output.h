// The single vertical curve calculator: the elements of one curve and the
// elevations along it or along one straight grade, listed into a workbook or
// given for one station.
#pragma once

#include <array>
#include <string>

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"

namespace setout {

// The curve half's fields, as typed.
struct SingleCurveFields {
    std::string station = "3030";  // grade-change point
    std::string elevation = "427.68";
    std::string i1 = "5";  // percent
    std::string i2 = "-4";
    std::string radius = "2000";
    std::string step = "10";  // in single-point mode: the wanted station
    bool singlePoint = false;
};

// The straight-grade half's fields, as typed.
struct GradeLineFields {
    std::string start = "3030";
    std::string elevation = "427.68";
    std::string grade = "5";  // percent
    std::string end = "4030";
    std::string step = "10";  // in single-point mode: the wanted station
    bool singlePoint = false;
};

// The five element captions of 显示参数, from the station, the grades and
// the radius (the elevation is not read). Raises ConversionError for a field
// that is not a number and ArithmeticError for a radius of 0.
std::array<std::string, 5> CurveElementCaptions(const SingleCurveFields& fields);

// List mode: "里程" and "高程" in row 1, then every station from the curve's
// start at the step over its length. Single-point mode: the message
// "里程：<station> 高程为：<elevation>" through notify, or the answer
// "所求里程不在曲线范围之内" when the station lies outside the curve; nothing
// is written. Completes with "坐标计算完成". Raises ConversionError,
// ArithmeticError (radius or step of 0, no station, more stations than a
// sheet has rows) or SpreadsheetError, which the window reports as they are.
// The window shows the captions (CurveElementCaptions) first.
RunOutcome RunSingleCurveList(const SingleCurveFields& fields, Spreadsheet& sheet, const RunHooks& hooks = {});

// The same for the straight grade from start to end; outside it the answer
// is "所求里程不在此单向坡度范围内".
RunOutcome RunGradeLineList(const GradeLineFields& fields, Spreadsheet& sheet, const RunHooks& hooks = {});

}  // namespace setout
