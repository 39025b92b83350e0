/*
 * Builds the start-up sample tables and the empty headed tables, all through MakeGrid. MakeGrid
 * sizes a TextGrid and fills its first rows from literal text. Row 0 always holds the element or
 * profile header, and rows past the given ones stay empty.
 */
#include "core/formats/samples.h"

#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/profile.h"

namespace setout {

namespace {

using Rows = std::vector<std::vector<std::string>>;

// rowCount is the full height including the header. rows may be fewer, as when SampleProfile asks
// for 7 rows but gives only the header and three data rows.
TextGrid MakeGrid(int cols, int rowCount, const Rows& rows) {
    TextGrid g(cols, rowCount);
    for (size_t r = 0; r < rows.size(); ++r) g.setRow(static_cast<int>(r), rows[r]);
    return g;
}

// The column order matches the fields ElementTableOf writes: description, start and end station,
// start X and Y, azimuth, turn, start and end radius.
const std::vector<std::string> kElementHeader = {"   曲线说明",  "   起点桩号",  "   终点桩号",
                                                 "       起点X", "       起点Y", "   切线角(度)",
                                                 "     转向",    "  起点半径",   "  终点半径"};

const std::vector<std::string> kProfileHeader = {"   竖曲线要素说明", "   前坡坡度i1%", "   后坡坡度i2%",
                                                 "   曲线半径R",      "   变坡点里程",  "   变坡点高程"};

}  // namespace

// Each element starts at the station where the one before it ends (row 2 starts at 81.018, where
// row 1 ends), and the transition radii run 0 to 260 and 260 to 0 around the 260 circle.
TextGrid SampleAlignment() {
    return MakeGrid(kElementColumns, 6,
                    {kElementHeader,
                     {"1示例直线", "0", "81.018", "404424.426", "597987.49", "59.029611", "无", "0", "0"},
                     {"2示例缓和1", "81.018", "131.884", "404466.117", "598056.957", "59.029611", "右", "0", "260"},
                     {"3示例圆", "131.884", "203.755", "404490.846", "598101.382", "64.634194", "右", "260", "260"},
                     {"4示例缓和2", "203.755", "259.14", "404512.326", "598169.73", "80.472444", "右", "260", "0"},
                     {"5示例缓和1", "259.14", "357.14", "404517.593", "598224.835", "86.5749444", "左", "800", "200"}});
}

TextGrid SampleProfile() {
    return MakeGrid(kProfileColumns, 7,
                    {kProfileHeader,
                     {"竖曲线要素1", "5", "-4", "2000", "3030", "427.68"},
                     {"竖曲线要素2", "-4", "3", "1800", "3830", "395.68"},
                     {"竖曲线要素3", "3", "-2.5", "3000", "4830", "425.68"}});
}

// The outline uses the element layout. The first and last arcs share radius 3.6439 and the second
// and fourth share 11.0635. The fourth and fifth start points mirror the third and second in Y.
TextGrid SampleSection() {
    return MakeGrid(
        kElementColumns, 6,
        {kElementHeader,
         {"1断面圆弧", "0", "2.5034", "-6.0334", "5.9480", "61.7340735", "左", "3.6439", "3.6439"},
         {"2断面圆弧", "2.5034", "14.3052", "-4.2109", "7.5920", "22.3717823", "左", "11.0635", "11.0635"},
         {"3断面圆弧", "14.3052", "28.0451", "6.9245", "5.9897", "321.2524661", "左", "7.68", "7.68"},
         {"4断面圆弧", "28.0451", "39.8469", "6.9245", "-5.9897", "218.7475207", "左", "11.0635", "11.0635"},
         {"5断面圆弧", "39.8469", "42.3503", "-4.2109", "-7.5920", "157.6282236", "左", "3.6439", "3.6439"}});
}

// dataRows + 1 leaves room for the header in row 0, so row i+1 holds item i. A dataRows of 0 gives
// a table with only the header.
TextGrid EmptyElementTable(int dataRows) { return MakeGrid(kElementColumns, dataRows + 1, {kElementHeader}); }

TextGrid EmptyProfileTable(int dataRows) { return MakeGrid(kProfileColumns, dataRows + 1, {kProfileHeader}); }

}  // namespace setout
