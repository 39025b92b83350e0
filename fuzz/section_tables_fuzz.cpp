// The cross-section tables: four table files (template, superelevation,
// widening, slopes) separated by form feeds, read as the commands read
// them, then the design surface across a station of the sample road, its
// break points, and slope stakes: a catch point must lie on its slope at
// the ground's height.
#include <cmath>
#include <vector>

#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/sections/cross_section.h"
#include "fuzz_support.h"

using namespace setout;
using setout::fuzz::Check;

namespace {

// This order matches the parts split from the input: template, superelevation, widening, slopes.
const char* const kHeaders[] = {kTemplateHeader, kSuperelevationHeader, kWideningHeader, kSlopeHeader};

// Each part is read into a table that starts with its own header and no rows.
TextGrid Parsed(const std::string& text, int index) {
    TextGrid g = EmptySectionTable(kHeaders[index], 0);
    ParseGridText(g, text);
    return g;
}

// Surfaces, edges and distances outside this range are skipped, not checked.
bool Moderate(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

void Walk(const SectionDesign& design) {
    // The sample tables are built once per process and shared by every run.
    static const TextGrid alignment = SampleAlignment(), profile = SampleProfile();
    CrossSection section(alignment, profile, design);
    for (double station : {0.0, 100.0, 150.0, 250.0}) {
        // Surface is evaluated at each break point only to see whether it raises.
        for (const BreakPoint& p : section.BreakPoints(station)) (void)section.Surface(station, p.offset);
        for (SectionSide side : {SectionSide::Left, SectionSide::Right}) {
            const double edge = section.Side(station, side).edge();
            if (!Moderate(edge)) continue;
            // A left edge lies at the negative offset.
            const double edgeZ = section.Surface(station, side == SectionSide::Left ? -edge : edge).elevation;
            for (SlopeKind kind : {SlopeKind::Fill, SlopeKind::Cut}) {
                const std::vector<SlopeStep>& steps = design.slope(side, kind);
                // A vertical step (1:0) has every elevation at one distance.
                bool vertical = false;
                // Any step with a ratio of 0 makes the whole slope of that kind skipped.
                for (const SlopeStep& s : steps) vertical = vertical || s.ratio == 0;
                if (steps.empty() || vertical || !Moderate(edgeZ)) continue;
                // Ground heights 0.5, 7 and 30 lie below the edge for fill and above it for cut.
                for (double dh : {0.5, 7.0, 30.0}) {
                    const double h = kind == SlopeKind::Fill ? edgeZ - dh : edgeZ + dh;
                    double distance;
                    try {
                        // DataError here means no catch point exists for that height, so only that
                        // height is skipped.
                        distance = CatchDistance(steps, kind, edge, edgeZ, h);
                    } catch (const DataError&) {
                        continue;
                    }
                    if (!Moderate(distance)) continue;
                    const double back = SlopeElevation(steps, kind, edge, edgeZ, distance);
                    // The tolerance grows with the height and the distance: h = 100 and a distance
                    // of 20 allow 1e-6 × 121 = 1.21e-4.
                    Check(std::fabs(back - h) <= 1e-6 * (1 + std::fabs(h) + distance),
                          "a catch point lies on its slope at the ground's height");
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> decoded = fuzz::FileText(fuzz::Bytes(data, size));
    if (!decoded) return 0;
    const std::string& text = *decoded;
    // The first three parts end at a form feed and the fourth takes the rest; with fewer form
    // feeds, the later parts come out empty.
    std::vector<std::string> parts(4);
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t end = i < 3 ? text.find('\f', at) : std::string::npos;
        parts[static_cast<size_t>(i)] =
            text.substr(std::min(at, text.size()), end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    SectionDesign design;
    try {
        // Tables that give no design end the run.
        design = ReadSectionDesign(Parsed(parts[0], 0), Parsed(parts[1], 1), Parsed(parts[2], 2), Parsed(parts[3], 3));
    } catch (const DataError&) {
        return 0;
    }
    try {
        // A design that fails on the sample road with DataError or ArithmeticError is an accepted
        // outcome.
        Walk(design);
    } catch (const DataError&) {
    } catch (const ArithmeticError&) {}
    return 0;
}
