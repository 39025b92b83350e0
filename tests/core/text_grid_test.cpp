// Copying a range out of a table and pasting spreadsheet text into it.
#include <gtest/gtest.h>

#include "core/formats/text_grid.h"

namespace setout {
namespace {

// Every inner vector becomes one row in order, so the grid has as many rows as vectors and cols
// columns.
TextGrid Grid(std::vector<std::vector<std::string>> rows, int cols) {
    TextGrid g(cols, static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) g.setRow(r, rows[r]);
    return g;
}

TEST(TabText, RangeIsTabsWithinRowsAndLineFeedsAfterEach) {
    TextGrid g = Grid({{"h1", "h2", "h3"}, {"1", "2", "3"}, {"4", "", "6"}}, 3);
    // The range runs from column 1, row 1 to column 2, row 2, both ends included: cells "2","3"
    // then "","6". The empty cell leaves nothing before its tab, and every row, the last included,
    // ends in a line feed.
    EXPECT_EQ(RangeAsTabText(g, 1, 1, 2, 2), "2\t3\n\t6\n");
    EXPECT_EQ(RangeAsTabText(g, 0, 2, 0, 2), "4\n");
}

TEST(TabText, PasteFillsFromTheCellAddsRowsAndCountsTheCellsDroppedPastTheLastColumn) {
    struct Case {
        const char* name;
        std::string text;
        int col, row;
        std::vector<std::vector<std::string>> expected;
        int rows, dropped;
    };
    // In the CR LF case the carriage returns are stripped before the cells are placed.
    // "1\t2\t3\t4" pasted at column 1 fills columns 1 and 2 of the three-column grid and drops two
    // cells; pasted at column 2, each three-cell line drops two, four in all. Empty cells past the
    // end are not counted, and "\t\n" writes empty text over "a". Text without a final line feed
    // still pastes its last line, so x, y, z give three rows.
    const Case cases[] = {
        {"spreadsheet range with CR LF",
         "7\t8\r\n9\t10\r\n",
         1,
         1,
         {{"h", "h", "h"}, {"a", "7", "8"}, {"b", "9", "10"}},
         2,
         0},
        {"adds rows below",
         "x\ny\nz",
         0,
         2,
         {{"h", "h", "h"}, {"a", "", ""}, {"x", "", ""}, {"y", "", ""}, {"z", "", ""}},
         3,
         0},
        {"cells past the last column dropped",
         "1\t2\t3\t4",
         1,
         1,
         {{"h", "h", "h"}, {"a", "1", "2"}, {"b", "", ""}},
         1,
         2},
        {"dropped on every row", "1\t2\t3\n4\t5\t6\n", 2, 1, {{"h", "h", "h"}, {"a", "", "1"}, {"b", "", "4"}}, 2, 4},
        {"empty cells past the end lose nothing",
         "1\t\t\n",
         2,
         2,
         {{"h", "h", "h"}, {"a", "", ""}, {"b", "", "1"}},
         1,
         0},
        {"empty cells overwrite", "\t\n", 0, 1, {{"h", "h", "h"}, {"", "", ""}, {"b", "", ""}}, 1, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh grid, so no case sees cells changed by the one before it.
        TextGrid g = Grid({{"h", "h", "h"}, {"a", "", ""}, {"b", "", ""}}, 3);
        const PastedRange pasted = PasteTabText(g, c.col, c.row, c.text);
        EXPECT_EQ(g, Grid(c.expected, 3)) << c.name;
        EXPECT_EQ(pasted.rows, c.rows) << c.name;
        EXPECT_EQ(pasted.droppedCells, c.dropped) << c.name;
    }
}

TEST(TabText, CopyThenPasteGivesTheSameCells) {
    TextGrid from = Grid({{"h", "h"}, {"K1+200", "404485.53"}, {"-6.0334", "5000"}}, 2);
    TextGrid to(2, 1);
    // The target holds only its heading row, so the paste at row 1 grows it to three rows. Signs,
    // plus signs and decimals come back exactly as copied.
    PasteTabText(to, 0, 1, RangeAsTabText(from, 0, 1, 1, 2));
    EXPECT_EQ(to.rowCount(), 3);
    EXPECT_EQ(to.row(2), from.row(2));
    EXPECT_EQ(to.row(1), from.row(1));
}

}  // namespace
}  // namespace setout
