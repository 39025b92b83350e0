#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "core/alignment/alignment.h"
#include "core/alignment/element_table.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/samples.h"

using namespace setout;

TEST(ElementTable, AnswersAsFindElementDoes) {
    // Overlapping rows, a shared boundary, a gap and a row out of order.
    TextGrid g(kElementColumns, 6);
    g.setRow(1, {"a", "0", "100", "0", "0", "0", "无", "0", "0"});
    g.setRow(2, {"b", "100", "200", "100", "0", "0", "无", "0", "0"});
    g.setRow(3, {"c", "150", "180", "500", "0", "90", "右", "300", "300"});
    g.setRow(4, {"d", "250", "300", "900", "0", "0", "左", "0", "400"});
    g.setRow(5, {"e", "20", "30", "700", "0", "45", "无", "0", "0"});
    const ElementTable table(g);
    for (double s : {-1.0, 0.0, 25.0, 99.999, 100.0, 150.0, 160.0, 180.0, 200.0, 220.0, 250.0, 300.0, 301.0}) {
        EXPECT_EQ(table.Find(s), FindElement(g, s)) << s;
        auto expected = PointAtStation(g, s);
        auto got = table.PointAt(s);
        ASSERT_EQ(got.has_value(), expected.has_value()) << s;
        if (got) {
            EXPECT_EQ(got->x, expected->x) << s;
            EXPECT_EQ(got->y, expected->y) << s;
            EXPECT_EQ(got->azimuth, expected->azimuth) << s;
        }
    }
    g.setCell(8, 4, "R");
    EXPECT_THROW(ElementTable{g}, ConversionError);
}

TEST(ElementTable, LastRowHoldingTheStationOnIrregularTables) {
    // Rows of random stations on a coarse grid, so that starts, ends and
    // queried stations often coincide: overlaps, nested rows, gaps, equal
    // and zero-length rows, rows ending before they start.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> tenth(0, 400);
    for (int table = 0; table < 40; ++table) {
        const int rows = 1 + table % 12;
        TextGrid g(kElementColumns, rows + 1);
        for (int r = 1; r <= rows; ++r) {
            const std::string start = NumberText(tenth(random) / 10.0);
            const std::string end = NumberText(tenth(random) / 10.0);
            g.setRow(r, {"x", start, end, "0", "0", "0", "无", "0", "0"});
        }
        const ElementTable index(g);
        for (int s = -5; s <= 405; ++s)
            for (double station : {s / 10.0, s / 10.0 + 0.05})
                EXPECT_EQ(index.Find(station), FindElement(g, station)) << "table " << table << " at " << station;
    }
}

TEST(ElementTable, ALongTableIsSearchedWithoutWalkingEveryRow) {
    // 10^5 one-metre rows asked at every metre: a walk through the rows per
    // station takes seconds, bisection milliseconds.
    const int rows = 100000;
    TextGrid g(kElementColumns, rows + 1);
    for (int r = 1; r <= rows; ++r)
        g.setRow(r,
                 {"直线", std::to_string(r - 1), std::to_string(r), "0", std::to_string(r - 1), "90", "无", "0", "0"});
    const ElementTable table(g);
    long sum = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s <= rows; ++s) sum += table.Find(s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Every whole metre but the first is the end of one row and the start of
    // the next: the later row holds it, and the last metre only the last row.
    EXPECT_EQ(sum, static_cast<long>(rows) * (rows + 1) / 2 + rows);
    EXPECT_LT(seconds, 1.0);
}
