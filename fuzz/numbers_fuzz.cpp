// Numbers and stations as typed: parsing never fails other than by its own
// error, both parsers agree, and a station's chainage text reads back as the
// station to the millimetre.
#include <cmath>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "fuzz_support.h"

using namespace setout;
using setout::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Bytes(data, size);

    std::optional<double> number = TryParseNumber(text);
    try {
        double parsed = ParseNumber(text);
        Check(number && *number == parsed, "ParseNumber takes what TryParseNumber takes");
    } catch (const ConversionError&) {
        Check(!number, "ParseNumber refuses what TryParseNumber refuses");
    }
    if (number) {
        Check(std::isfinite(*number), "a parsed number is finite");
        // The general number text reads back within its 15 significant digits.
        std::optional<double> again = TryParseNumber(NumberText(*number));
        Check(again && std::fabs(*again - *number) <= std::fabs(*number) * 1e-14, "NumberText reads back");
    }

    std::optional<double> station = TryParseStation(text);
    if (number) Check(station && *station == *number, "a plain number is a station");
    if (!station) return 0;
    Check(std::isfinite(*station), "a parsed station is finite");
    std::string chainage;
    try {
        chainage = ChainageText(*station);
    } catch (const ArithmeticError&) {
        Check(std::fabs(*station) > 9e12, "a chainage text for every station below 9e12 m");
        return 0;
    }
    std::optional<double> back = TryParseStation(chainage);
    Check(back.has_value(), "a chainage text parses as a station");
    Check(std::fabs(*back - Round3(*station)) <= 0.0005 + std::fabs(*station) * 1e-15,
          "a chainage text reads back as its station to the millimetre");
    return 0;
}
