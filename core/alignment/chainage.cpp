#include "core/alignment/chainage.h"

#include <cmath>
#include <cstdio>

#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/messages.h"

namespace setout {

namespace {

// 2^53: whole millimetres below it are exact in a double.
constexpr double kWholeMillimetres = 9007199254740992.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view Trimmed(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
}

// Takes a run of digits from the front of `t`; false when there is none.
bool TakeDigits(std::string_view& t, std::string& digits) {
    size_t n = 0;
    while (n < t.size() && IsDigit(t[n])) ++n;
    if (n == 0) return false;
    digits.assign(t.substr(0, n));
    t.remove_prefix(n);
    return true;
}

std::optional<double> ParseChainage(std::string_view t) {
    t = Trimmed(t);
    bool negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    size_t letters = 0;
    while (letters < t.size() && IsLetter(t[letters])) ++letters;
    if (letters > 0) {
        if (t[letters - 1] != 'K' && t[letters - 1] != 'k') return std::nullopt;
        t.remove_prefix(letters);
    }
    std::string km, whole, fraction;
    if (!TakeDigits(t, km) || t.empty() || t.front() != '+') return std::nullopt;
    t.remove_prefix(1);
    if (!TakeDigits(t, whole)) return std::nullopt;
    if (!t.empty() && t.front() == '.') {
        t.remove_prefix(1);
        TakeDigits(t, fraction);
    }
    if (!t.empty()) return std::nullopt;
    // Metres below 1000 only: "K1+1200" is a typing slip, not 2200 m.
    while (whole.size() > 3 && whole.front() == '0') whole.erase(0, 1);
    if (whole.size() > 3) return std::nullopt;
    whole.insert(0, 3 - whole.size(), '0');
    // One decimal text, so the station is the nearest double to what was typed.
    // Too many kilometres for a double is no station either.
    std::optional<double> station = TryParseNumber(km + whole + "." + fraction + "0");
    if (!station) return std::nullopt;
    return negative ? -*station : *station;
}

}  // namespace

std::optional<double> TryParseStation(std::string_view text) {
    if (auto plain = TryParseNumber(text)) return plain;
    return ParseChainage(text);
}

double ParseStation(std::string_view text) {
    if (auto station = TryParseStation(text)) return *station;
    throw ConversionError(std::string(text));
}

bool WritableStation(double station) {
    return std::isfinite(station) && std::round(std::fabs(station) * 1000) < kWholeMillimetres;
}

std::string ChainageText(double station) {
    const std::optional<long long> quick = QuickMillimetres(station);
    double mm =
        quick ? static_cast<double>(*quick < 0 ? -*quick : *quick) : std::round(std::fabs(Round3(station)) * 1000);
    // Whole millimetres are exact below 2^53; beyond, and for a station that
    // is no number, there is no chainage to write.
    if (!std::isfinite(station) || !(mm < kWholeMillimetres)) throw ArithmeticError(msg::kInputDataError);
    long long total = static_cast<long long>(mm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%sK%lld+%03lld.%03lld", total > 0 && station < 0 ? "-" : "", total / 1000000,
                  total / 1000 % 1000, total % 1000);
    return buf;
}

}  // namespace setout
