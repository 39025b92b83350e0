// The geometry behind the object snaps found at the cursor: where two drawn
// pieces meet, the foot of a perpendicular and the tangent points from a
// point. A piece is one segment of a flattened polyline; when the segment is
// a chord of one of the primitive's true curves, the curve itself is used,
// so that the points found lie on the arc, circle or ellipse and not on its
// chords.
#pragma once

#include <cstdint>
#include <vector>

#include "automation/dxf/flatten.h"

namespace setout::ui {

struct Piece {
    drawing::Point2 a, b;
    // The segment's box, for telling quickly which pieces cannot meet.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const drawing::Curve* curve = nullptr;  // the true curve a-b is a chord of
    uint32_t primitive = 0;
    uint32_t segment = 0;  // its place in the primitive's polyline
};

// The curve among `curves` that the segment a-b is one tessellation step of.
const drawing::Curve* ChordOf(const std::vector<drawing::Curve>& curves, const drawing::Point2& a,
                              const drawing::Point2& b);

// Where two straight pieces cross, or would if run on by up to `reach` (an
// apparent crossing of two pieces that come that close); where the chords
// of two curves cross, the point of the curves that it leads to.
std::vector<drawing::Point2> Meetings(const Piece& p, const Piece& q, double reach);

// Where the line through a and b meets the curve within its sweep, exactly
// on the curve.
std::vector<drawing::Point2> LineMeetsCurve(const drawing::Point2& a, const drawing::Point2& b,
                                            const drawing::Curve& k);

// Whether the curve is a circle or arc as the drawing's plane shows it.
bool Circular(const drawing::Curve& k);
// Where two circles or arcs meet within both sweeps.
std::vector<drawing::Point2> CirclesMeet(const drawing::Curve& k1, const drawing::Curve& k2);

// The feet of the perpendiculars from `from` on the piece: on the segment
// itself, or on the curve within its sweep (the foot that the search from
// `near` leads to).
std::vector<drawing::Point2> PerpendicularFeet(const Piece& p, const drawing::Point2& from,
                                               const drawing::Point2& near);

// The points where a line from `from` touches a circle or an arc.
std::vector<drawing::Point2> TangentPoints(const Piece& p, const drawing::Point2& from);

// Whether parameter t lies within the curve's sweep (tolerance in radians).
bool InSweep(const drawing::Curve& c, double t, double tolerance = 1e-9);

// The point of the segment a-b nearest p, and its distance from p.
drawing::Point2 NearestOnSegment(const drawing::Point2& p, const drawing::Point2& a, const drawing::Point2& b);
double SegmentDistance(const drawing::Point2& p, const drawing::Point2& a, const drawing::Point2& b);

}  // namespace setout::ui
