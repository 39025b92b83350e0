#include "core/alignment/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/messages.h"

namespace setout {

ConversionError::ConversionError(const std::string& input)
    : std::runtime_error("'" + input + "' 不是有效的数值"), input_(input) {}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal value with 15 significant digits: value = 0.d1d2...d15 x 10^exp10
// (digits without trailing zeros; empty for zero).
struct Decimal15 {
    bool negative = false;
    std::string digits;
    int exp10 = 0;  // position of the decimal point relative to the digits
};

// printf's "%.<precision>e" of a value, by to_chars: the same digits, many
// times faster, and this runs for every number a list writes.
void Scientific(char (&buf)[96], double value, int precision) {
    auto result = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, precision);
    *result.ptr = '\0';
}

// units x 10^power when one multiplication or division gives it exactly
// rounded: units of at most 2^53 and a power of ten that a double holds
// exactly. The same double as a full decimal conversion, at a fraction of
// its cost; a list of a whole road converts millions of numbers.
std::optional<double> ExactlyScaled(std::uint64_t units, int power) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (units > (std::uint64_t{1} << 53) || power < -22 || power > 22) return std::nullopt;
    const double u = static_cast<double>(units);
    return power < 0 ? u / kPowers[-power] : u * kPowers[power];
}

// The shortest digits that read back as the value, and the exponent of the
// first: "%.<n>e" without a fixed precision.
void ShortestScientific(double value, std::string& digits, int& exp) {
    char buf[64];
    const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const char* e = std::find(static_cast<const char*>(buf), end, 'e');
    digits.clear();
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits += *p;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp);
}

// Rounds the exact binary value half away from zero to 15 significant
// digits. printf rounds to even on an exact tie, so a tie is detected from a
// longer exact expansion and resolved away from zero here.
Decimal15 ToDecimal15(double value) {
    Decimal15 d;
    if (value == 0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    // When the shortest digits that read back as the value are at most 15,
    // they are the rounding: every other 15-digit decimal lies further than
    // half a unit in the last place from the value, and these lie closer.
    std::string shortest;
    int shortestExp = 0;
    ShortestScientific(std::fabs(value), shortest, shortestExp);
    if (shortest.size() <= 15) {
        while (!shortest.empty() && shortest.back() == '0') shortest.pop_back();
        d.digits = shortest;
        d.exp10 = shortestExp + 1;
        return d;
    }
    char buf[96];
    Scientific(buf, std::fabs(value), 16);  // 17 digits
    std::string mant;
    mant += buf[0];
    mant.append(buf + 2, 16);
    int exp = std::atoi(std::strchr(buf, 'e') + 1);
    bool up = false;
    if (mant[15] > '5' || (mant[15] == '5' && mant[16] != '0')) {
        up = true;
    } else if (mant[15] == '5' && mant[16] == '0') {
        // Possibly an exact tie, possibly rounded up to look like one.
        Scientific(buf, std::fabs(value), 60);
        std::string longer(buf + 2, 60);
        longer.insert(longer.begin(), buf[0]);
        if (longer[15] >= '5') up = true;  // exactly half or above: away from zero
    }
    std::string digits = mant.substr(0, 15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exp;
        } else {
            ++digits[static_cast<size_t>(i)];
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    d.digits = digits;
    d.exp10 = exp + 1;
    return d;
}

// Plain notation of digits x 10^(exp10 - len) without trailing zeros.
std::string PlainText(const std::string& digits, int exp10) {
    std::string s;
    if (exp10 <= 0) {
        s = "0." + std::string(static_cast<size_t>(-exp10), '0') + digits;
    } else if (static_cast<size_t>(exp10) >= digits.size()) {
        s = digits + std::string(static_cast<size_t>(exp10) - digits.size(), '0');
    } else {
        s = digits.substr(0, static_cast<size_t>(exp10)) + "." + digits.substr(static_cast<size_t>(exp10));
    }
    return s;
}

// The value of a plain decimal text (digits with at most one point, no sign
// or exponent) when ExactlyScaled gives it.
std::optional<double> ExactDecimal(std::string_view digits) {
    std::uint64_t units = 0;
    int scale = 0;
    bool point = false;
    for (char c : digits) {
        if (c == '.') {
            point = true;
            continue;
        }
        if (units > (std::uint64_t{1} << 53) / 10) return std::nullopt;
        units = units * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) ++scale;
    }
    return ExactlyScaled(units, -scale);
}

}  // namespace

std::optional<double> TryParseNumber(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    // sign? (digits [. digits?] | . digits) ([eE] sign? digits)?
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    size_t mantStart = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++intDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++fracDigits;
    }
    bool ok = intDigits + fracDigits > 0;
    if (ok && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        ok = expDigits > 0;
    }
    if (!ok || i != t.size()) return std::nullopt;
    std::string_view body = t.substr(mantStart);
    if (body.find_first_of("eE") == std::string_view::npos)
        if (std::optional<double> exact = ExactDecimal(body)) return negative ? -*exact : *exact;
    double value = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no usable number.
        if (std::strtod(std::string(body).c_str(), nullptr) == 0) return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
    return negative ? -value : value;
}

double ParseNumber(std::string_view text) {
    if (std::optional<double> value = TryParseNumber(text)) return *value;
    throw ConversionError(std::string(text));
}

namespace {

// The text NumberText gives the decimal digits x 10^(exp10 - len).
std::string DecimalText(bool negative, const std::string& digits, int exp10) {
    if (digits.empty()) return "0";
    std::string sign = negative ? "-" : "";
    int sciExp = exp10 - 1;  // exponent of the leading digit
    if (sciExp >= -4 && sciExp < 15) return sign + PlainText(digits, exp10);
    std::string mant = digits.substr(0, 1);
    if (digits.size() > 1) mant += "." + digits.substr(1);
    return sign + mant + "E" + std::to_string(sciExp);
}

// The value rounded half away from zero to `places` decimals, as decimal
// digits (no trailing zeros; empty for zero): its 15 significant digits cut
// at the place.
Decimal15 RoundedDecimal(double value, int places) {
    Decimal15 d = ToDecimal15(value);
    if (d.digits.empty()) return d;
    // Digits kept: everything before the point plus `places` after it.
    int keep = d.exp10 + places;
    if (keep < 0) return {};
    std::string& digits = d.digits;
    if (static_cast<size_t>(keep) < digits.size()) {
        bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++d.exp10;
            } else {
                ++digits[static_cast<size_t>(i)];
            }
        }
    }
    return d;
}

// The double of rounded digits: exactly scaled where one operation does it.
double DecimalValue(const Decimal15& d, bool& exact) {
    exact = true;
    if (d.digits.empty()) return 0;
    std::uint64_t units = 0;
    for (char c : d.digits) units = units * 10 + static_cast<std::uint64_t>(c - '0');
    if (std::optional<double> scaled = ExactlyScaled(units, d.exp10 - static_cast<int>(d.digits.size())))
        return d.negative ? -*scaled : *scaled;
    exact = false;
    std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exp10);
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

std::string NumberText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    Decimal15 d = ToDecimal15(value);
    return DecimalText(d.negative, d.digits, d.exp10);
}

double RoundDecimals(double value, int places) {
    bool exact;
    return DecimalValue(RoundedDecimal(value, places), exact);
}

std::optional<long long> QuickMillimetres(double value) {
    // |value| × 1000 is off by under 1.2e-4 (one rounding below 1e12), and
    // the 15-digit rounding moves the value by under 5e-7 m: 6.2e-4 in all,
    // so a fraction more than 1e-3 from a half decides as the exact one.
    if (!(std::fabs(value) < 1e9)) return std::nullopt;
    const double t = std::fabs(value) * 1000;
    const double whole = std::floor(t), fraction = t - whole;
    if (std::fabs(fraction - 0.5) < 1e-3) return std::nullopt;
    const long long mm = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
    return value < 0 ? -mm : mm;
}

std::string MillimetreText(double value) {
    if (std::optional<long long> mm = QuickMillimetres(value)) {
        if (*mm == 0) return "0";
        const unsigned long long a = static_cast<unsigned long long>(*mm < 0 ? -*mm : *mm);
        char buf[32];
        char* p = buf;
        if (*mm < 0) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, a / 1000).ptr;
        if (const unsigned part = static_cast<unsigned>(a % 1000)) {
            const char digits[3] = {static_cast<char>('0' + part / 100), static_cast<char>('0' + part / 10 % 10),
                                    static_cast<char>('0' + part % 10)};
            int kept = 3;
            while (digits[kept - 1] == '0') --kept;
            *p++ = '.';
            for (int i = 0; i < kept; ++i) *p++ = digits[i];
        }
        return std::string(buf, p);
    }
    Decimal15 d = RoundedDecimal(value, 3);
    bool exact;
    const double rounded = DecimalValue(d, exact);
    // At most 15 digits scaled exactly: the rounded double's own 15 digits
    // are these (no other decimal of 15 digits reads as the same double).
    if (!exact) return NumberText(rounded);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return DecimalText(d.negative, d.digits, d.exp10);
}

double RoundHalfEven(double value, int places) {
    double scale = std::pow(10.0, places);
    return std::nearbyint(value * scale) / scale;
}

DmsAngle DegreesToDms(double a) {
    DmsAngle r;
    r.degrees = std::trunc(a);
    r.minutes = std::trunc((a - r.degrees) * 60);
    r.seconds = std::nearbyint((a * 3600 - r.degrees * 3600 - r.minutes * 60) * 10) / 10;
    if (r.seconds == 60) {
        r.seconds = 0;
        r.minutes += 1;
    }
    if (r.minutes == 60) {
        r.minutes = 0;
        r.degrees += 1;
    }
    return r;
}

std::string DmsText(const DmsAngle& dms) {
    return NumberText(dms.degrees) + "度" + NumberText(dms.minutes) + "分" + NumberText(dms.seconds) + "秒";
}

void RequireFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) throw ArithmeticError(msg::kInputDataError);
}

}  // namespace setout
