// Fixed Chinese texts that core's callers show. Kept in one place so that
// the windows and the command line say exactly the same thing.
#pragma once

namespace setout::msg {

inline constexpr const char* kStationOutOfRange = "所求里程超出曲线起止里程范围";
inline constexpr const char* kStationNotInAlignment = "所求里程不在Qelvane范围内";
inline constexpr const char* kInputIncomplete = "数据输入错误或者不完整";
inline constexpr const char* kProfileInputError = "输入数据错误";
inline constexpr const char* kDataInputError = "数据输入错误";
inline constexpr const char* kCalculationDone = "计算完成";
inline constexpr const char* kElementTableMissing = "线路要素表数据缺失，请补充完整";
inline constexpr const char* kPointOffAlignment = "点不在线路范围内";

}  // namespace setout::msg
