#include <gtest/gtest.h>

#include "alignment.h"
#include "element_table.h"
#include "errors.h"
#include "samples.h"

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
