#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"

using namespace setout;

TEST(ParseNumber, AcceptsDecimalForms) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"120", 120},      {" 81.018 ", 81.018}, {"-2.5", -2.5}, {"+5", 5},     {"1e3", 1000},
        {"2.5E-2", 0.025}, {".5", 0.5},          {"5.", 5},      {"\t-0\t", 0}, {"1E+2", 100},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(ParseNumber, RejectsAnythingElseQuotingTheInput) {
    for (const char* text : {"", " ", "abc", "5%", "1,5", "1e", "--1", "1 2", "0x10", "inf", "nan", "K8+505", "."}) {
        try {
            ParseNumber(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(NumberText, FifteenDigitsHalfAwayNoTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {59, "59"},
        {404424.4, "404424.4"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456789.0, "1.23456789012346E18"},
        // An exact tie at the 15th digit goes away from zero.
        {1000000000000005.0, "1.00000000000001E15"},
        {-1000000000000005.0, "-1.00000000000001E15"},
        {999999999999999.9, "1E15"},
        {404485.53038698, "404485.53038698"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
}

TEST(RoundDecimals, RoundsTheShownValueHalfAwayFromZero) {
    struct Case {
        double value;
        int places;
        const char* text;
    } cases[] = {
        {1.0005, 3, "1.001"},  {-2.0005, 3, "-2.001"},
        {2.0004999, 3, "2"},   {404424.4, 3, "404424.4"},
        {0.0005, 3, "0.001"},  {0.0004, 3, "0"},
        {999.9995, 3, "1000"}, {86.57499536, 7, "86.5749954"},
        {12.5, 0, "13"},       {404485.53038698, 3, "404485.53"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(RoundDecimals(c.value, c.places)), c.text) << c.value;
    EXPECT_EQ(Round3(598090.7544993), 598090.754);
}

TEST(RoundHalfEven, ExactHalvesGoToEven) {
    EXPECT_EQ(RoundHalfEven(0.0125, 3), 0.012);  // 0.0125 is not exact: below the half
    EXPECT_EQ(RoundHalfEven(2.5, 0), 2);
    EXPECT_EQ(RoundHalfEven(3.5, 0), 4);
    EXPECT_EQ(RoundHalfEven(7.000222, 3), 7);
}

TEST(DegreesToDms, TruncatesAndCarries) {
    struct Case {
        double degrees;
        const char* text;
    } cases[] = {
        {62.32130864, "62度19分16.7秒"},
        {86.5749444, "86度34分29.8秒"},
        {59.999999999, "60度0分0秒"},
        {0, "0度0分0秒"},
        {45, "45度0分0秒"},
        {-30.5, "-30度-30分0秒"},
        {359.99999, "360度0分0秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(DmsText(DegreesToDms(c.degrees)), c.text) << c.degrees;
}

TEST(ParseNumber, EveryDecimalTextReadsAsTheFullConversionDoes) {
    // Coordinates, stations and long fractions, near and past the limits of
    // exact arithmetic (2^53 units, 22 decimals).
    std::mt19937_64 random(11);
    std::vector<std::string> texts = {"9007199254740992",
                                      "9007199254740993",
                                      "0.1",
                                      "0.30000000000000004",
                                      "3345678.123",
                                      "-38512345.678",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "123456789012345678901234",
                                      "-0",
                                      ".5",
                                      "5."};
    for (int i = 0; i < 20000; ++i) {
        char buf[64];
        const double v = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60));
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(random() % 18), v);
        texts.push_back(buf);
    }
    for (const std::string& t : texts) {
        const double want = std::strtod(t.c_str(), nullptr);
        const double got = ParseNumber(t);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t;
    }
}

TEST(NumberText, FifteenDigitsOfAnyValue) {
    // Values with short and with full-length digits, from tiny to huge: the
    // text holds the value rounded to 15 significant digits (printf's
    // rounding, which differs only on exact ties).
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        double v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 90);
        // A millimetre value, as Round3 gives, of up to 15 digits (longer
        // ones can be exact ties, which printf rounds to even).
        if (i % 2 && std::fabs(v) < 1e11) v = std::round(v * 1000) / 1000;
        if (i % 3 == 0) v = -v;
        char exact[96], want[64];
        std::snprintf(exact, sizeof exact, "%.60e", v);
        const std::string beyond = std::string(exact).substr(v < 0 ? 17 : 16, 60 - 14);
        if (beyond.find_first_not_of('0', 1) == std::string::npos && beyond[0] == '5') continue;  // a tie
        std::snprintf(want, sizeof want, "%.14e", v);
        EXPECT_EQ(ParseNumber(NumberText(v)), std::strtod(want, nullptr)) << want;
        EXPECT_EQ(RoundDecimals(v, 3), std::strtod(NumberText(RoundDecimals(v, 3)).c_str(), nullptr)) << want;
    }
}

TEST(MillimetreText, IsTheTextOfTheRoundedValue) {
    // The one-conversion text against the two steps it stands for: ties at
    // the half millimetre, carries into a new digit, values that round to
    // zero from either side, the largest millimetre values a double holds
    // exactly and beyond, and a sweep of magnitudes and signs.
    std::vector<double> values = {0,
                                  -0.0,
                                  0.0005,
                                  -0.0005,
                                  0.0004,
                                  -0.0004999,
                                  999.9995,
                                  -999.9995,
                                  1.0005,
                                  404485.53038698,
                                  1e-300,
                                  -1e-7,
                                  1e12,
                                  9007199254.7409915,
                                  9.0071992547409915e12,
                                  1e15,
                                  123456789012.3456,
                                  1e22,
                                  1e300,
                                  -1e300,
                                  2.5e-3,
                                  0.1 + 0.2};
    std::mt19937_64 random(11);
    for (int i = 0; i < 50000; ++i) {
        double v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 110) - 90);
        if (i % 4 == 0) v = std::round(v * 2000) / 2000;  // on a half millimetre
        values.push_back(i % 3 ? v : -v);
    }
    // Around half millimetres, where the quick rounding gives way to the
    // decimal one, at every magnitude it takes.
    for (double whole : {0.0, 1.0, 404485.0, 3385002.0, 39497996.0, 999999999.0})
        for (double half : {0.0005, 0.1235, 0.9995})
            for (double off : {0.0, 1e-12, -1e-12, 4e-7, -4e-7, 9e-7, -9e-7, 1.1e-6, -1.1e-6, 2e-6, -2e-6})
                for (double sign : {1.0, -1.0}) values.push_back(sign * (whole + half + off));
    for (double v : values) {
        ASSERT_EQ(MillimetreText(v), NumberText(Round3(v))) << std::hexfloat << v;
        if (std::fabs(v) < 1e12) {
            // The chainage text's millimetres are the same rounding.
            const long long mm = std::llround(std::fabs(Round3(v)) * 1000);
            char want[64];
            std::snprintf(want, sizeof want, "%sK%lld+%03lld.%03lld", mm > 0 && v < 0 ? "-" : "", mm / 1000000,
                          mm / 1000 % 1000, mm % 1000);
            ASSERT_EQ(ChainageText(v), want) << std::hexfloat << v;
        }
    }
}
