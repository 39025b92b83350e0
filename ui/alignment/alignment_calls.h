// The point and elevation operations as the windows call them: the user is
// told when no point can be given, and the caller goes on.
#pragma once

#include <optional>

#include "core/alignment/alignment.h"
#include "core/formats/text_grid.h"

namespace setout::ui {

// PointAtStation on the line-element table; when no row holds the station
// the message "所求里程超出曲线起止里程范围" is shown and nothing returned.
// A cell that is not a number raises ConversionError to the caller.
std::optional<StationPoint> PointAtStationWithMessage(const TextGrid& table, double station);

// ElevationAtStation on the vertical-curve table; a faulty table shows
// "输入数据错误" and gives 0. Never throws.
double ElevationAtStationWithMessage(const TextGrid& profile, double x);

}  // namespace setout::ui
