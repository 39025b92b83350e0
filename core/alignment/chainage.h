// Chainage text: stations written the way road drawings write them,
// "K12+345.678" for 12345.678 m.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace setout {

// A station typed either as a plain number (exactly as ParseNumber takes
// it) or as chainage text: an optional "-", an optional run of letters
// ending in K (K, AK, ZK, YK, ...), whole kilometres, "+", and metres below
// 1000 with optional decimals. Blanks around the text are allowed. Anything
// else raises ConversionError quoting the input.
double ParseStation(std::string_view text);
std::optional<double> TryParseStation(std::string_view text);

// "K0+120.000": K, whole kilometres, "+", metres to 3 decimals with at
// least 3 integer digits; a "-" in front of a negative station. The station
// is rounded to the millimetre first (ties away from zero), so 999.9996
// gives "K1+000.000". Raises ArithmeticError ("输入数据错误") for a station
// too large for whole millimetres (beyond 9e12 m) or not finite.
std::string ChainageText(double station);
// Whether ChainageText can write the station: finite, and within 9e12 m.
bool WritableStation(double station);

}  // namespace setout
