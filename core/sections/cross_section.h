// The design surface of a road across its centre line: the elevation at any
// offset inside the roadway (the template with superelevation and widening
// at the station), a section's break points, the slope stake of a measured
// ground point (where the fill slope meets the ground, 坡脚, or the cut
// slope leaves it, 坡口), and the cut or fill of a measured point.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/text_grid.h"
#include "core/sections/section_tables.h"

namespace setout {

class ElementTable;
class InverseSearch;
class ParsedProfile;

inline constexpr const char* kOffsetBeyondRoadway = "偏距超出路幅";

// One side's segments at a station: widths with the widening, slopes with
// the superelevation.
struct SideAtStation {
    std::vector<std::string> names;
    std::vector<double> widths;
    std::vector<double> slopes;  // per cent, positive rising away from the centre line
    double edge() const;         // the side's total width
};

// A point of the section: signed offset, plane position, design elevation,
// and the segment whose outer edge it is ("中线" for the centre line).
struct BreakPoint {
    std::string name;
    double offset = 0;
    double x = 0, y = 0;
    double elevation = 0;
};

struct SurfacePoint {
    double elevation = 0;        // of the design surface at the offset
    double centreElevation = 0;  // the profile's, at the station
    std::string segment;         // the segment holding the offset ("中线" at 0)
};

struct SlopeStake {
    double station = 0;
    SectionSide side = SectionSide::Right;
    double offset = 0;  // of the measured point, signed
    double edgeOffset = 0, edgeElevation = 0;
    SlopeKind kind = SlopeKind::Fill;
    double catchOffset = 0;  // signed, on the point's side
    double move = 0;         // |catch| - |offset|: positive outward
};

// A measured point against the design: H minus the design elevation at its
// station and offset, on the roadway or (beyond its edge) on the slope of
// the kind the edge implies (fill when the point lies below the edge).
struct CutFill {
    double station = 0;
    double offset = 0;  // signed
    double designElevation = 0;
    double cutFill = 0;  // positive: above the design (to cut); negative: to fill
    bool onSlope = false;
    SlopeKind kind = SlopeKind::Fill;  // when on a slope
};

class CrossSection {
public:
    // Reads the tables (ReadSectionDesign's refusals) and indexes the
    // alignment for the inverse (InverseSearch's refusals). The grids must
    // outlive the section.
    CrossSection(const TextGrid& alignment, const TextGrid& profile, const SectionDesign& design);
    ~CrossSection();
    CrossSection(const CrossSection&) = delete;
    CrossSection& operator=(const CrossSection&) = delete;

    const SectionDesign& design() const { return design_; }
    SideAtStation Side(double station, SectionSide side) const;

    // Raises DataError "偏距超出路幅" beyond the roadway's edge, and when the
    // profile gives no elevation at the station.
    SurfacePoint Surface(double station, double offset) const;
    // The plane position of (station, signed offset). Raises DataError for a
    // station outside the alignment.
    std::pair<double, double> PlanePoint(double station, double offset) const;
    // From the left edge to the right edge, the centre line between; a
    // segment of no width at the station adds no point. Raises DataError
    // for a station outside the alignment.
    std::vector<BreakPoint> BreakPoints(double station) const;
    // Raises DataError for a point off the alignment, for a side without a
    // slope of the kind it needs, and when the slope's steps end (the last
    // has a height) before they reach the ground.
    SlopeStake Stake(double x, double y, double h);
    CutFill Check(double x, double y, double h);
    // The same for a point already located: its station and signed offset.
    CutFill CheckAt(double station, double offset, double h) const;

    // The centre line's design elevation at a station (DataError when the
    // profile gives none).
    double CentreElevation(double station) const;

private:
    struct Found {
        double station, offset;
    };
    Found Locate(double x, double y);
    std::unique_ptr<ElementTable> elements_;
    SectionDesign design_;
    std::unique_ptr<ParsedProfile> profile_;
    std::unique_ptr<InverseSearch> search_;
};

// Where a slope of `steps` leaving the edge (at `edgeElevation`, `edge`
// metres from the centre line) reaches the elevation `h`: its distance from
// the centre line. Fill slopes fall outward, cut slopes rise. Raises
// DataError when the steps end before they reach it.
double CatchDistance(const std::vector<SlopeStep>& steps, SlopeKind kind, double edge, double edgeElevation, double h);

// The elevation of that slope at `distance` from the centre line (beyond the
// edge).
double SlopeElevation(const std::vector<SlopeStep>& steps, SlopeKind kind, double edge, double edgeElevation,
                      double distance);

}  // namespace setout
