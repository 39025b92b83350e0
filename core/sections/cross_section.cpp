/*
 * Computes the design surface across a road and compares measured points with it. CrossSection
 * reads the alignment into an element table and the profile into a parsed profile, builds an
 * inverse search from both grids, and keeps its own copy of the section design. Side assembles one
 * side's segments at a station. Surface and BreakPoints add those widths times their per-cent
 * slopes to the profile's centre elevation. Stake and Check first locate a plane point with the
 * inverse search, then compare its elevation with the roadway or, beyond the edge, with a slope
 * outline built step by step outward from the edge.
 */
#include "core/sections/cross_section.h"

#include <algorithm>
#include <cmath>

#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/element_table.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/inverse/inverse_search.h"
#include "core/messages.h"

namespace setout {

namespace {

// An offset typed as the edge's own sum of widths is on the edge.
constexpr double kEdgeTolerance = 1e-7;
// The refusal raised when a slope's steps all have heights and run out before reaching the
// elevation or distance asked for.
constexpr const char* kSlopeEnds = "边坡各级坡高之和不足以到达该高程";

// Left offsets are negative and right offsets positive, throughout the section.
double Signed(SectionSide side, double distance) { return side == SectionSide::Left ? -distance : distance; }

// Linear interpolation of a value that runs from start at station from to end at station to. For
// from 81.018, to 131.884, start -2, end 4 and station 106.451, it gives 1. A range that does not
// run forward yields start.
double Along(double from, double to, double start, double end, double station) {
    return to > from ? start + (end - start) * (station - from) / (to - from) : start;
}

// A slope's outline from the edge outward: each step, then its berm. The
// last step of a slope without a height continues without end.
struct SlopeVertex {
    double distance, elevation;
};

// A step adds ratio × height across, and its height down for fill or up for cut; a berm of width w
// adds w across and w × bermSlope / 100 in elevation. Take the sample left fill (1.5 over 8 m, a 2
// m berm at -2 %, then 1.75 with no height) from an edge 7 m out at 100 m: it gives (7, 100), (19,
// 92), (21, 91.96) and sets endless at the second step.
std::vector<SlopeVertex> SlopeOutline(const std::vector<SlopeStep>& steps, SlopeKind kind, double edge,
                                      double edgeElevation, bool& endless) {
    const double sign = kind == SlopeKind::Fill ? -1 : 1;
    std::vector<SlopeVertex> v{{edge, edgeElevation}};
    endless = false;
    for (const SlopeStep& s : steps) {
        // A step without a height ends the outline; ReadSectionDesign allows this only on the last
        // step, so no later step is dropped.
        if (!s.height) {
            endless = true;
            break;
        }
        v.push_back({v.back().distance + s.ratio * *s.height, v.back().elevation + sign * *s.height});
        if (s.bermWidth > 0)
            v.push_back({v.back().distance + s.bermWidth, v.back().elevation + s.bermWidth * s.bermSlope / 100});
    }
    return v;
}

// The ratio of the step without a height (the outline ends at it).
double EndlessRatio(const std::vector<SlopeStep>& steps) {
    // Called only after the outline came back endless, so find_if always reaches a step without a
    // height.
    return std::find_if(steps.begin(), steps.end(), [](const SlopeStep& s) { return !s.height; })->ratio;
}

// The steps of the slope a point needs; DataError when the side has none.
const std::vector<SlopeStep>& NeededSlope(const SectionDesign& design, SectionSide side, SlopeKind kind) {
    const std::vector<SlopeStep>& steps = design.slope(side, kind);
    if (steps.empty())
        throw DataError(std::string(SectionSideName(side)) + "侧没有" + (kind == SlopeKind::Fill ? "填方" : "挖方") +
                        "边坡");
    return steps;
}

}  // namespace

double SideAtStation::edge() const {
    double sum = 0;
    for (double w : widths) sum += w;
    return sum;
}

double CatchDistance(const std::vector<SlopeStep>& steps, SlopeKind kind, double edge, double edgeElevation, double h) {
    bool endless = false;
    const std::vector<SlopeVertex> v = SlopeOutline(steps, kind, edge, edgeElevation, endless);
    // Returns at the first segment whose ends straddle h. A flat segment straddles only when it
    // lies at h, and the equality test returns before that, so the division never meets a zero
    // rise. When the first step is endless, the outline is the edge alone and the loop is skipped.
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double z0 = v[i].elevation, z1 = v[i + 1].elevation;
        if (z0 == h) return v[i].distance;
        if ((z0 - h) * (z1 - h) <= 0) return v[i].distance + (v[i + 1].distance - v[i].distance) * (h - z0) / (z1 - z0);
    }
    // Past the outline, only an endless last step can continue. rise is how far h lies beyond the
    // last vertex in the slope's own direction: below it for fill, above it for cut. On the sample
    // outline, h = 90 gives rise 1.96 and a distance of 21 + 1.75 × 1.96 = 24.43. An h on the
    // wrong side of the last vertex, or any h beyond a slope whose steps all have heights, is
    // refused.
    const SlopeVertex& last = v.back();
    if (std::fabs(last.elevation - h) <= kEdgeTolerance) return last.distance;  // the last step's foot, to rounding
    const double rise = kind == SlopeKind::Fill ? last.elevation - h : h - last.elevation;
    if (endless && rise >= 0) return last.distance + EndlessRatio(steps) * rise;
    throw DataError(kSlopeEnds);
}

double SlopeElevation(const std::vector<SlopeStep>& steps, SlopeKind kind, double edge, double edgeElevation,
                      double distance) {
    bool endless = false;
    const std::vector<SlopeVertex> v = SlopeOutline(steps, kind, edge, edgeElevation, endless);
    // Uses the first segment that ends at or beyond the distance. A vertical step (ratio 0) has
    // zero span and yields its outer elevation.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (distance <= v[i + 1].distance) {
            const double span = v[i + 1].distance - v[i].distance;
            if (span <= 0) return v[i + 1].elevation;
            return v[i].elevation + (v[i + 1].elevation - v[i].elevation) * (distance - v[i].distance) / span;
        }
    // Beyond the last vertex, the endless step goes on at 1 : ratio, falling for fill. At distance
    // 23 on the sample outline this gives 91.96 − 2 / 1.75 ≈ 90.817. A vertical endless step keeps
    // the last vertex's elevation.
    if (!endless) throw DataError(kSlopeEnds);
    const double ratio = EndlessRatio(steps);
    const double sign = kind == SlopeKind::Fill ? -1 : 1;
    if (ratio == 0) return v.back().elevation;
    return v.back().elevation + sign * (distance - v.back().distance) / ratio;
}

// The alignment grid feeds both the element table and the inverse search; members are built in
// declaration order, which matches this list.
CrossSection::CrossSection(const TextGrid& alignment, const TextGrid& profile, const SectionDesign& design)
    : elements_(std::make_unique<ElementTable>(alignment)),
      design_(design),
      profile_(std::make_unique<ParsedProfile>(profile)),
      search_(std::make_unique<InverseSearch>(alignment, profile)) {}

CrossSection::~CrossSection() = default;

SideAtStation CrossSection::Side(double station, SectionSide side) const {
    SideAtStation s;
    const SuperelevationRow* turn = nullptr;
    // The first superelevation row whose range holds the station wins, with both ends included, so
    // at a shared end the row listed earlier applies.
    for (const SuperelevationRow& r : design_.superelevation)
        if (r.from <= station && station <= r.to) {
            turn = &r;
            break;
        }
    double widening = 0;
    // Widening comes from the first row for this side that holds the station, and it is added only
    // to segments flagged as widened.
    for (const WideningRow& w : design_.widening)
        if (w.side == side && w.from <= station && station <= w.to) {
            widening = Along(w.from, w.to, w.start, w.end, station);
            break;
        }
    // Superelevated segments take the side's interpolated slope in place of their own. At station
    // 106.451 in the samples, the right lane becomes 3.75 + 0.3 = 4.05 m wide at -3 %.
    for (const TemplateSegment& seg : design_.segments(side)) {
        s.names.push_back(seg.name);
        s.widths.push_back(seg.width + (seg.widened ? widening : 0));
        double slope = seg.slope;
        if (seg.superelevated && turn)
            slope = side == SectionSide::Left ? Along(turn->from, turn->to, turn->leftStart, turn->leftEnd, station)
                                              : Along(turn->from, turn->to, turn->rightStart, turn->rightEnd, station);
        s.slopes.push_back(slope);
    }
    return s;
}

double CrossSection::CentreElevation(double station) const {
    std::optional<double> z = profile_->At(station);
    if (!z) throw DataError("纵断面在" + ChainageText(station) + "处没有设计高程");
    return *z;
}

SurfacePoint CrossSection::Surface(double station, double offset) const {
    SurfacePoint p;
    p.centreElevation = CentreElevation(station);
    p.elevation = p.centreElevation;
    p.segment = "中线";
    // Offset 0 is the centre line and needs no side; otherwise the sign picks the side.
    if (offset == 0) return p;
    const SectionSide side = offset < 0 ? SectionSide::Left : SectionSide::Right;
    const SideAtStation s = Side(station, side);
    double left = std::fabs(offset);
    // The tolerance admits an offset typed as the edge's summed widths; any rounding excess left
    // after the last segment adds nothing.
    if (left > s.edge() + kEdgeTolerance) throw DataError(kOffsetBeyondRoadway);
    // Consumes |offset| segment by segment from the centre line, each part rising or falling by
    // its slope. An offset exactly on a boundary stops the loop there, so it belongs to the inner
    // segment. Take the sample left side at a station outside the superelevation and widening
    // tables: offset -5 takes 3.75 m and 1.25 m at -2 %, lands 0.1 m below the centre, in 硬路肩.
    for (size_t i = 0; i < s.widths.size() && left > 0; ++i) {
        const double part = std::min(left, s.widths[i]);
        p.elevation += part * s.slopes[i] / 100;
        p.segment = s.names[i];
        left -= part;
    }
    return p;
}

namespace {

StationPoint CentreAt(const ElementTable& elements, double station) {
    std::optional<StationPoint> centre = elements.PointAt(station);
    if (!centre) throw DataError(msg::kStationNotInAlignment);
    return *centre;
}

std::pair<double, double> Beside(const StationPoint& centre, double offset) {
    // Takes the side stakes square to the centre line, both at |offset|, and keeps the one on the
    // offset's side.
    const SideStakePair stakes = SideStakes(centre, 90, std::fabs(offset), std::fabs(offset));
    return offset < 0 ? std::pair{stakes.leftX, stakes.leftY} : std::pair{stakes.rightX, stakes.rightY};
}

}  // namespace

std::pair<double, double> CrossSection::PlanePoint(double station, double offset) const {
    return Beside(CentreAt(*elements_, station), offset);
}

std::vector<BreakPoint> CrossSection::BreakPoints(double station) const {
    const StationPoint centre = CentreAt(*elements_, station);
    const double z0 = CentreElevation(station);
    auto at = [&](const std::string& name, double offset, double elevation) {
        auto [x, y] = Beside(centre, offset);
        return BreakPoint{name, offset, x, y, elevation};
    };
    std::vector<BreakPoint> points;
    for (SectionSide side : {SectionSide::Left, SectionSide::Right}) {
        const SideAtStation s = Side(station, side);
        std::vector<BreakPoint> edges;
        // Accumulates each side's edges outward from the centre elevation; a zero-width segment
        // adds no point.
        double distance = 0, z = z0;
        for (size_t i = 0; i < s.widths.size(); ++i) {
            if (s.widths[i] <= 0) continue;
            distance += s.widths[i];
            z += s.widths[i] * s.slopes[i] / 100;
            edges.push_back(at(s.names[i], Signed(side, distance), z));
        }
        // The left side is handled first and reversed, so the list runs from the outer left edge
        // through the centre line to the outer right edge. assign fills the list while it is still
        // empty.
        if (side == SectionSide::Left) {
            points.assign(edges.rbegin(), edges.rend());
            points.push_back({"中线", 0, centre.x, centre.y, z0});
        } else {
            points.insert(points.end(), edges.begin(), edges.end());
        }
    }
    return points;
}

CrossSection::Found CrossSection::Locate(double x, double y) {
    // Whatever text the inverse search passes to its callback is dropped. A left result becomes a
    // negative offset.
    const InverseResult r = search_->Find(x, y, [](const std::string&) {});
    if (!r.found) throw DataError(msg::kPointOffAlignment);
    return {r.station, r.side == Side::Left ? -r.offset : r.offset};
}

SlopeStake CrossSection::Stake(double x, double y, double h) {
    const Found f = Locate(x, y);
    SlopeStake s;
    s.station = f.station;
    s.offset = f.offset;
    // Offset 0 counts as the right side.
    s.side = f.offset < 0 ? SectionSide::Left : SectionSide::Right;
    const double edge = Side(f.station, s.side).edge();
    s.edgeOffset = Signed(s.side, edge);
    s.edgeElevation = Surface(f.station, s.edgeOffset).elevation;
    const bool fillExists = !design_.slope(s.side, SlopeKind::Fill).empty();
    // A point below the edge needs the fill slope and a point above it the cut slope. Exactly at
    // the edge it takes fill when that side has a fill slope, else cut, so a side with only a cut
    // slope can still be staked.
    s.kind = h < s.edgeElevation   ? SlopeKind::Fill
             : h > s.edgeElevation ? SlopeKind::Cut
                                   : (fillExists ? SlopeKind::Fill : SlopeKind::Cut);
    const std::vector<SlopeStep>& steps = NeededSlope(design_, s.side, s.kind);
    const double distance = CatchDistance(steps, s.kind, edge, s.edgeElevation, h);
    s.catchOffset = Signed(s.side, distance);
    // move is the distance outward from the measured point to the catch point. A point at offset
    // -20 with catch distance 24.43 gives catchOffset -24.43 and move 4.43; a negative move points
    // back toward the centre line.
    s.move = distance - std::fabs(f.offset);
    return s;
}

CutFill CrossSection::Check(double x, double y, double h) {
    // Not const because locating uses the inverse search; the comparison itself is done by
    // CheckAt.
    const Found f = Locate(x, y);
    return CheckAt(f.station, f.offset, h);
}

CutFill CrossSection::CheckAt(double station, double offset, double h) const {
    const Found f{station, offset};
    CutFill c;
    c.station = f.station;
    c.offset = f.offset;
    const SectionSide side = f.offset < 0 ? SectionSide::Left : SectionSide::Right;
    const double edge = Side(f.station, side).edge();
    // Within the edge, tolerance included, the point lies on the roadway and is compared with the
    // surface there.
    if (std::fabs(f.offset) <= edge + kEdgeTolerance) {
        c.designElevation = Surface(f.station, f.offset).elevation;
    } else {
        const double edgeElevation = Surface(f.station, Signed(side, edge)).elevation;
        c.onSlope = true;
        // Beyond the edge, the kind follows the point's elevation against the edge; a point level
        // with the edge counts as cut here, unlike in Stake.
        c.kind = h < edgeElevation ? SlopeKind::Fill : SlopeKind::Cut;
        const std::vector<SlopeStep>& steps = NeededSlope(design_, side, c.kind);
        c.designElevation = SlopeElevation(steps, c.kind, edge, edgeElevation, std::fabs(f.offset));
    }
    // A positive value means the point lies above the design, to be cut.
    c.cutFill = h - c.designElevation;
    return c;
}

}  // namespace setout
