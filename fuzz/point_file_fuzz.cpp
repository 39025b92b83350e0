// Point files: decoding, the lines read as points or reported as bad lines,
// and the first few points put through the station-offset and tunnel
// reports against the sample tables (coordinates of any size).
#include <algorithm>
#include <cmath>

#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/formats/point_file.h"
#include "core/formats/samples.h"
#include "core/reports/field_report.h"
#include "fuzz_support.h"

using namespace setout;
using setout::fuzz::Check;

namespace {

// At most this many points from each file go through the two reports.
constexpr size_t kReported = 3;

// Z is optional, so a point without Z needs only finite x and y.
bool Finite(const MeasuredPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && (!p.z || std::isfinite(*p.z));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> text = fuzz::FileText(fuzz::Bytes(data, size));
    if (!text) return 0;
    const PointFile file = ParsePointText(*text);
    // The same text is split into lines here, giving the upper bound for reported line numbers.
    const int lines = static_cast<int>(SplitLines(*text).size());

    // Every line is a point, a bad line or skipped, each once, in order.
    std::vector<int> seen;
    for (const MeasuredPoint& p : file.points) {
        Check(Finite(p), "a point's coordinates are finite");
        // An optional compares equal to a double only when it holds exactly that value.
        Check(TryParseNumber(p.xText) == p.x && TryParseNumber(p.yText) == p.y, "a coordinate reads as its text");
        seen.push_back(p.line);
    }
    for (const BadPointLine& b : file.badLines) {
        Check(!b.reason.empty(), "a bad line says why");
        seen.push_back(b.line);
    }
    // Sorting puts repeats next to each other, so adjacent_find catches any line recorded twice,
    // whether as two points, two bad lines or one of each.
    std::sort(seen.begin(), seen.end());
    Check(std::adjacent_find(seen.begin(), seen.end()) == seen.end(), "no line is both a point and a bad line");
    // Line numbers count from 1.
    Check(seen.empty() || (seen.front() >= 1 && seen.back() <= lines), "line numbers lie within the file");

    // The first points in file order, at most kReported of them.
    std::vector<MeasuredPoint> first(file.points.begin(),
                                     file.points.begin() + static_cast<long>(std::min(kReported, file.points.size())));
    try {
        const std::vector<StationOffsetRow> rows = StationOffsetReport(SampleAlignment(), SampleProfile(), first);
        Check(rows.size() == first.size(), "every point has a report row");
        // A found offset must be non-negative, because the side is carried separately in the
        // result.
        for (const StationOffsetRow& r : rows)
            if (r.result.found)
                Check(std::isfinite(r.result.station) && std::isfinite(r.result.offset) && r.result.offset >= 0,
                      "a found point has a finite station and offset");
        (void)SummarizeStationOffsets(rows);
    } catch (const ArithmeticError&) {}
    try {
        std::vector<MeasuredPoint> withZ;
        // Points without Z are left out before the tunnel report, which needs a height.
        for (const MeasuredPoint& p : first)
            if (p.z) withZ.push_back(p);
        const std::vector<TunnelReportRow> rows =
            TunnelReport(SampleAlignment(), SampleProfile(), SampleSection(), withZ);
        // One row per point with Z, whatever the row reports.
        Check(rows.size() == withZ.size(), "every point with Z has a tunnel row");
        (void)SummarizeTunnel(rows, kDefaultBreakTolerance);
    } catch (const ArithmeticError&) {
    } catch (const DataError&) {}
    return 0;
}
