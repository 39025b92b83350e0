// The plain reference of the whole-process figures, run as its own process:
// reads a line-element table file and computes every metre of it by the
// plain sin/cos integration (a sin/cos pair per midpoint), writing nothing
// but a checksum. What a user's run of a list or a report is held against.
// Run: plain_forward TABLE_FILE [SPACING]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/alignment/element_table.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/reports/batch_rows.h"
#include "support/plain_integration.h"

using namespace setout;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: plain_forward TABLE_FILE [SPACING]\n");
        return 2;
    }
    const double spacing = argc > 2 ? std::atof(argv[2]) : 1;
    TextGrid road = SampleAlignment();
    LoadGridFile(road, argv[1]);
    std::vector<Tinput> rows;
    for (int r = 1; r <= CountElementRows(road); ++r) rows.push_back(ReadElementRow(road, r));
    const long long count = StationCount(rows.front().startStation, rows.back().endStation, spacing);
    double sum = 0;
    size_t row = 0;
    for (long long i = 0; i < count; ++i) {
        const double s = rows.front().startStation + static_cast<double>(i) * spacing;
        while (row + 1 < rows.size() && rows[row + 1].startStation <= s) ++row;
        StationPoint p = test::PlainPointOnElement(rows[row], s);
        sum += p.x + p.y + p.azimuth;
    }
    std::printf("%lld stations, checksum %.6f\n", count, sum);
    return 0;
}
