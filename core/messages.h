// Fixed Chinese texts that core's callers show. Kept in one place so that
// the windows and the command line say exactly the same thing.
#pragma once

namespace setout::msg {

inline constexpr const char* kStationOutOfRange = "所求里程超出曲线起止里程范围";
inline constexpr const char* kStationNotInAlignment = "所求里程不在Qelvane范围内";
inline constexpr const char* kInputIncomplete = "数据输入错误或者不完整";
inline constexpr const char* kInputDataError = "输入数据错误";
inline constexpr const char* kDataInputError = "数据输入错误";
inline constexpr const char* kCalculationDone = "计算完成";
inline constexpr const char* kElementTableMissing = "线路要素表数据缺失，请补充完整";
inline constexpr const char* kPointOffAlignment = "点不在线路范围内";

// Survey tools.
inline constexpr const char* kInvalidDegrees = "无效输入";
inline constexpr const char* kInvalidEntry = "无效的输入";
inline constexpr const char* kResultInvalid = "结果无效";
inline constexpr const char* kInvalidSketch = "无效图形";
inline constexpr const char* kTriangleAnglesDone = "三角形内角计算完成";
inline constexpr const char* kNotATriangle = "三边不能构成三角形！";
inline constexpr const char* kThirdSideError = "数据错误！";
inline constexpr const char* kIntersectionInputError = "输入数据错误!!!";
inline constexpr const char* kSmallRadiusZero = "R小半径不可以为0";
inline constexpr const char* kLengthOrParameterZero = "Ls或者A数据不可为0";
inline constexpr const char* kRadiusInfinite = "等于0，表示半径无穷大";
inline constexpr const char* kCoincidentPoints = "两点坐标相同，无法计算方位角";
inline constexpr const char* kCrossingAlongTangent = "O点切线与涵轴右夹角不可为0或180度";

// Spreadsheet outputs.
inline constexpr const char* kWriteCellFailed = "错误--写入Excel数据出错";
inline constexpr const char* kCoordinatesDone = "坐标计算完成";
inline constexpr const char* kElementTableWritten = "线元要素表输出完毕！";
inline constexpr const char* kElevationsDone = "批量计算高程完成";
inline constexpr const char* kProfileTableWritten = "竖曲线要素表输出完成！";
inline constexpr const char* kStationNotOnCurve = "所求里程不在曲线范围之内";
inline constexpr const char* kStationNotOnGrade = "所求里程不在此单向坡度范围内";

// Inverse station and tunnel check: the offset box's prefixes and the kinds
// of break they stand for in a section outline.
inline constexpr const char* kLeftOffsetPrefix = "左边距=";
inline constexpr const char* kRightOffsetPrefix = "右边距=";
inline constexpr const char* kUnderBreak = "欠挖";
inline constexpr const char* kOverBreak = "超挖";

}  // namespace setout::msg
