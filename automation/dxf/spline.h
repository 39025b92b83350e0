// Points along a NURBS curve, for drawing splines (entities and hatch
// boundary edges).
#pragma once

#include <vector>

#include "automation/dxf/drawing.h"

namespace setout::drawing {

// Points on the curve of the given degree, knots, control points and
// weights (none: all 1), first and last point of the curve included, no
// chord further than about 1e-5 of the control points' extent from the
// curve. Knots missing or of the wrong count are replaced by clamped uniform
// ones; a degree the control points cannot carry (or above 25) gives the
// control polygon. A million points at most.
std::vector<Vec3> SplinePoints(int degree, const std::vector<double>& knots, const std::vector<Vec3>& control,
                               const std::vector<double>& weights);

}  // namespace setout::drawing
