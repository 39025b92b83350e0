/*
 * ParseStation reads chainage text (an optional letter prefix, K, kilometres, "+", metres below
 * 1000) as well as plain numbers. It rejects malformed forms with an error that quotes the input.
 * ChainageText rounds to whole millimetres, with three-digit metres and a leading minus. Stations
 * beyond what it can format raise ArithmeticError, and the two functions round-trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/alignment/chainage.h"
#include "core/errors.h"

using namespace setout;

// The metres may have fewer than three digits ("K1+5" is 1005) or a leading zero ("0999.5"), as
// long as they stay below 1000.
TEST(ParseStation, ChainageAndPlainNumbers) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"K12+345.678", 12345.678},
        {"K0+120", 120},
        {"AK3+005.5", 3005.5},
        {"ZK1+999.999", 1999.999},
        {"YK0+000", 0},
        {" k8+505.991 ", 8505.991},
        {"12+345.678", 12345.678},
        {"K1+5", 1005},
        {"K1+005.", 1005},
        {"-K0+050", -50},
        {"K2+0999.5", 2999.5},
        // Plain numbers exactly as before, exponents with "+" included.
        {"8505.991", 8505.991},
        {"-2.5", -2.5},
        {"1e+3", 1000},
        {" 120 ", 120},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseStation(c.text), c.value) << c.text;
}

TEST(ParseStation, RejectsBadFormsQuotingTheInput) {
    // "K1+1000" fails because the metres reach 1000. "K1+.5" fails because the metres need a digit
    // before the point.
    for (const char* text : {"K1+", "K+5", "K1+2+3", "", " ", "K", "KA1+5", "1K+5", "K1+1000", "K1+2.3.4", "K1 +2",
                             "K1+-2", "A1+5", "K1+.5", "abc"}) {
        try {
            ParseStation(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(ParseStation, KilometresBeyondADoubleAreNoStation) {
    // 400 sevens of kilometres overflow a double, so TryParseStation gives no station rather than
    // infinity.
    const std::string text = "K" + std::string(400, '7') + "+078.0";
    EXPECT_EQ(TryParseStation(text), std::nullopt);
    EXPECT_THROW(ParseStation(text), ConversionError);
}

TEST(ChainageText, KilometresPlusThreeDigitMetres) {
    struct Case {
        double station;
        const char* text;
    } cases[] = {
        {120, "K0+120.000"},      {0, "K0+000.000"},        {12345.678, "K12+345.678"},         {5.5, "K0+005.500"},
        {999.9996, "K1+000.000"}, {999.9994, "K0+999.999"}, {1000.0005, "K1+000.001"},          {-50, "-K0+050.000"},
        {-1234.5, "-K1+234.500"}, {-0.0004, "K0+000.000"},  {123456789.125, "K123456+789.125"},
    };
    // 999.9996 rounds up to 1000.000 and carries into K1. -0.0004 rounds to zero and prints
    // without a minus sign.
    for (const auto& c : cases) EXPECT_EQ(ChainageText(c.station), c.text) << c.station;
}

TEST(ChainageText, StationsBeyondWholeMillimetresAreAnError) {
    // Magnitudes from 1e13 up, infinity and NaN are refused, while 9e12 is still formatted.
    for (double s : {1e13, -1e13, 1e308, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(ChainageText(s), ArithmeticError) << s;
    EXPECT_EQ(ChainageText(9e12), "K9000000000+000.000");
}

TEST(ChainageText, RoundTripsThroughParseStation) {
    for (double s : {0.0, 0.001, 81.018, 999.999, 1000.0, 8505.991, 12345.678, -50.25, 203755.5})
        EXPECT_NEAR(ParseStation(ChainageText(s)), s, 1e-9) << s;
}
