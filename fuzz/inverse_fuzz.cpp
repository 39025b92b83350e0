// The indexed inverse station against the search of every row: small
// tables of straights, arcs and transitions (chained, or with a gap,
// a misclosure or an overlap between rows) and points near and far,
// which must be answered bit for bit alike, or refused alike.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_search.h"
#include "core/inverse/inverse_station.h"
#include "fuzz_support.h"

using namespace setout;
using setout::fuzz::Check;

namespace {

// Each row starts at the end point and azimuth of the row before it, as computed by
// PointOnElement; origins at 0 or at large coordinates, with a jitter of up to 100 m, vary the
// size of the numbers.
TextGrid MakeTable(FuzzedDataProvider& in) {
    const int count = in.ConsumeIntegralInRange(1, 4);
    const double origins[] = {0, 404424.426, 3512345.678};
    double x = origins[in.ConsumeIntegralInRange(0, 2)] + in.ConsumeFloatingPointInRange(-100.0, 100.0);
    double y = origins[in.ConsumeIntegralInRange(0, 2)] + in.ConsumeFloatingPointInRange(-100.0, 100.0);
    double azimuth = in.ConsumeFloatingPointInRange(0.0, 360.0);
    double station = in.ConsumeFloatingPointInRange(-50.0, 5000.0);
    // Rows are filled from 1 to count; row 0 is left as the grid makes it.
    TextGrid grid(kElementColumns, count + 1);
    for (int r = 1; r <= count; ++r) {
        const int kind = in.ConsumeIntegralInRange(0, 2);
        const double length = in.ConsumeFloatingPointInRange(0.5, 400.0);
        const bool left = in.ConsumeBool();
        // A transition end is 0 half the time, and otherwise between 8 and 5000.
        auto radius = [&] { return in.ConsumeBool() ? 0.0 : in.ConsumeFloatingPointInRange(8.0, 5000.0); };
        double r1 = 0, r2 = 0;
        if (kind == 1) r1 = r2 = in.ConsumeFloatingPointInRange(8.0, 5000.0);
        if (kind == 2) {
            r1 = radius(), r2 = radius();
            // The two ends are forced to differ: two zeros become 0 and 60, and two equal radii R
            // become R and 0.
            if (r1 == r2) r2 = r1 == 0 ? 60 : 0;
        }
        grid.setRow(r, {"行" + std::to_string(r), NumberText(station), NumberText(station + length), NumberText(x),
                        NumberText(y), NumberText(azimuth), left ? "左" : "右", NumberText(r1), NumberText(r2)});
        // The end is computed from the row as read back from its texts, so the next row follows
        // what the searches will see.
        StationPoint end = PointOnElement(ReadElementRow(grid, r), station + length);
        x = end.x, y = end.y, azimuth = end.azimuth, station += length;
        // Now and then the next row does not quite follow.
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: x += in.ConsumeFloatingPointInRange(-0.05, 0.05); break;        // a misclosure
        case 1: station += in.ConsumeFloatingPointInRange(0.0, 3.0); break;     // a gap
        // An overlap of up to the whole length can move the next start back as far as this row's
        // start.
        case 2: station -= in.ConsumeFloatingPointInRange(0.0, length); break;  // an overlap
        default: break;
        }
    }
    return grid;
}

// The fields are compared with ==, bit for bit; two results that found nothing are equal whatever
// else they hold.
bool Same(const InverseResult& a, const InverseResult& b) {
    if (a.found != b.found) return false;
    return !a.found || (a.station == b.station && a.side == b.side && a.offset == b.offset && a.centreX == b.centreX &&
                        a.centreY == b.centreY && a.elevation == b.elevation);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    TextGrid table(kElementColumns, 1);
    try {
        table = MakeTable(in);
    } catch (const ArithmeticError&) {
        return 0;  // a row whose points cannot be computed
    }
    const TextGrid profile = SampleProfile();
    const Tinput first = ReadElementRow(table, 1);
    const Tinput last = ReadElementRow(table, CountElementRows(table));
    try {
        // A failure to build the index or an empty table is caught by the outer handlers and ends
        // the run.
        InverseSearch search(table, profile);
        for (int i = in.ConsumeIntegralInRange(1, 3); i > 0; --i) {
            // The range reaches 20 m past both ends, so points beyond the table are tried as well.
            const double s = in.ConsumeFloatingPointInRange(first.startStation - 20, last.endStation + 20);
            // Half the time the offset is within 1 cm, to land on or next to the centre line.
            const double offset = in.ConsumeBool() ? in.ConsumeFloatingPointInRange(-60.0, 60.0)
                                                   : in.ConsumeFloatingPointInRange(-0.01, 0.01);
            std::optional<StationPoint> p = PointAtStation(table, s);
            // For a station outside every row, the first row's start point and azimuth are used
            // with that station.
            if (!p) p = StationPoint{first.startX, first.startY, s, first.startAzimuth};
            // The point is moved across the line, at right angles to its azimuth, by the chosen
            // offset.
            const double a = (p->azimuth + 90) * std::numbers::pi / 180;
            const double x = p->x + offset * std::cos(a), y = p->y + offset * std::sin(a);
            std::string indexed, everyRow;
            InverseResult fromIndex, fromRows;
            try {
                fromIndex = search.Find(x, y, nullptr);
            } catch (const ArithmeticError& e) {
                indexed = e.what();
            }
            try {
                fromRows = detail::InverseStationAllRows(table, profile, x, y, nullptr);
            } catch (const ArithmeticError& e) {
                everyRow = e.what();
            }
            // The error texts must match, so either both searches fail with the same message or
            // neither fails.
            Check(indexed == everyRow, "the indexed search fails where the search of every row does");
            // The results are compared only when neither search failed.
            Check(!indexed.empty() || Same(fromIndex, fromRows),
                  "the indexed search answers as the search of every row");
        }
    } catch (const ArithmeticError&) {
    } catch (const EmptyTableError&) {}
    return 0;
}
