// Numbers as the user types them and as the program shows them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace setout {

// Parses a decimal number: "." as the decimal point, an optional sign and
// exponent, blanks around it allowed. Anything else, the empty text and " "
// included, raises ConversionError quoting the input.
double ParseNumber(std::string_view text);
// The same rule without raising: nothing when the text is no number.
std::optional<double> TryParseNumber(std::string_view text);

// Raises ArithmeticError with the text "输入数据错误" unless every value is
// a finite number: a result that overflowed (a skew angle of 1e308, a
// coordinate of 1e200) is an error, never a number to show.
void RequireFinite(std::initializer_list<double> values);

// The general number text of a real: at most 15 significant digits rounded
// half away from zero, no trailing zeros, plain notation from 0.0001 up to
// below 1E15 and mantissa-"E"-exponent otherwise; "0" for zero.
std::string NumberText(double value);

// Decimal rounding, ties away from zero, of the value as shown with 15
// significant digits: RoundDecimals(1.0005, 3) is 1.001.
double RoundDecimals(double value, int places);
inline double Round3(double value) { return RoundDecimals(value, 3); }
// NumberText(Round3(value)) in one conversion: every coordinate a list or a
// report writes.
std::string MillimetreText(double value);
// Round3(value) × 1000 as a whole number without a decimal conversion, when
// |value| < 1e9 and the value lies far enough from a half millimetre
// (1e-6 m) that the 15-digit rounding Round3 starts from cannot move it
// across; nothing otherwise.
std::optional<long long> QuickMillimetres(double value);

// Rounding to `places` decimals, the value times 10^places taken to the
// nearest integer with an exact half going to the even one, as the tunnel and
// survey tools round their results.
double RoundHalfEven(double value, int places);

struct DmsAngle {
    double degrees = 0;  // whole number
    double minutes = 0;  // whole number
    double seconds = 0;  // one decimal
};

// Degrees, minutes and seconds to 0.1 (ties to even); every part is
// truncated toward zero, so negative angles give negative parts.
DmsAngle DegreesToDms(double degrees);

// The DMS text of the main window, e.g. "62度19分16.7秒".
std::string DmsText(const DmsAngle& dms);

}  // namespace setout
