// The entity kinds read from a list of their groups rather than group by
// group: DIMENSION, SOLID, TRACE, 3DFACE, HATCH, SPLINE, LEADER, XLINE, RAY
// and MULTILEADER.
#pragma once

#include <vector>

#include "automation/dxf/drawing.h"
#include "automation/dxf/dxf_groups.h"
#include "automation/dxf/dxf_text.h"

namespace setout::drawing {

// True for the kinds ReadShape reads.
bool IsShape(EntityKind kind);

// Fills `e` (kind set, layer, colour and extrusion read already) from the
// rest of its groups, in file order.
void ReadShape(Entity& e, const std::vector<Group>& groups, const GroupReader& in, const CodePage& page);

}  // namespace setout::drawing
