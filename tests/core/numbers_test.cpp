#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "errors.h"
#include "numbers.h"

using namespace setout;

TEST(ParseNumber, AcceptsDecimalForms) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"120", 120},     {" 81.018 ", 81.018}, {"-2.5", -2.5},     {"+5", 5},      {"1e3", 1000},
        {"2.5E-2", 0.025}, {".5", 0.5},         {"5.", 5},         {"\t-0\t", 0},  {"1E+2", 100},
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
        {1.0005, 3, "1.001"},       {-2.0005, 3, "-2.001"},  {2.0004999, 3, "2"},
        {404424.4, 3, "404424.4"},  {0.0005, 3, "0.001"},    {0.0004, 3, "0"},
        {999.9995, 3, "1000"},      {86.57499536, 7, "86.5749954"}, {12.5, 0, "13"},
        {404485.53038698, 3, "404485.53"},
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
