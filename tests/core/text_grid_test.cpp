// Copying a range out of a table and pasting spreadsheet text into it.
#include <gtest/gtest.h>

#include "text_grid.h"

namespace setout {
namespace {

TextGrid Grid(std::vector<std::vector<std::string>> rows, int cols) {
    TextGrid g(cols, static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) g.setRow(r, rows[r]);
    return g;
}

TEST(TabText, RangeIsTabsWithinRowsAndLineFeedsAfterEach) {
    TextGrid g = Grid({{"h1", "h2", "h3"}, {"1", "2", "3"}, {"4", "", "6"}}, 3);
    EXPECT_EQ(RangeAsTabText(g, 1, 1, 2, 2), "2\t3\n\t6\n");
    EXPECT_EQ(RangeAsTabText(g, 0, 2, 0, 2), "4\n");
}

TEST(TabText, PasteFillsFromTheCellAddsRowsAndDropsOverflowingColumns) {
    struct Case {
        const char* name;
        std::string text;
        int col, row;
        std::vector<std::vector<std::string>> expected;
    };
    const Case cases[] = {
        {"spreadsheet range with CR LF", "7\t8\r\n9\t10\r\n", 1, 1, {{"h", "h", "h"}, {"a", "7", "8"}, {"b", "9", "10"}}},
        {"adds rows below", "x\ny\nz", 0, 2, {{"h", "h", "h"}, {"a", "", ""}, {"x", "", ""}, {"y", "", ""}, {"z", "", ""}}},
        {"cells past the last column dropped", "1\t2\t3\t4", 1, 1, {{"h", "h", "h"}, {"a", "1", "2"}, {"b", "", ""}}},
        {"empty cells overwrite", "\t\n", 0, 1, {{"h", "h", "h"}, {"", "", ""}, {"b", "", ""}}},
    };
    for (const Case& c : cases) {
        TextGrid g = Grid({{"h", "h", "h"}, {"a", "", ""}, {"b", "", ""}}, 3);
        PasteTabText(g, c.col, c.row, c.text);
        EXPECT_EQ(g, Grid(c.expected, 3)) << c.name;
    }
}

TEST(TabText, CopyThenPasteGivesTheSameCells) {
    TextGrid from = Grid({{"h", "h"}, {"K1+200", "404485.53"}, {"-6.0334", "5000"}}, 2);
    TextGrid to(2, 1);
    PasteTabText(to, 0, 1, RangeAsTabText(from, 0, 1, 1, 2));
    EXPECT_EQ(to.rowCount(), 3);
    EXPECT_EQ(to.row(2), from.row(2));
    EXPECT_EQ(to.row(1), from.row(1));
}

}  // namespace
}  // namespace setout
