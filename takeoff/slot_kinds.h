// What each of a solid's slots holds, so that the list can say which texts are lengths in the
// row's unit and which are not. Read from the solids' legends: the pyramid frustum's F1, F2 and
// a and the pyramid's F and f are areas (typed in the unit squared), the triangular prism's F is
// its base area, n counts faces, and the obliquely cut cylinder's a is an angle in radians.
#pragma once

#include <string>

#include "geometry/solid_catalog.h"
#include "takeoff/units.h"

namespace takeoff {

enum class TSlotKind { Length, Area, Count, Angle };

// The kind of slot `slot` (0-based) of `solid`; Length for a slot the solid does not show.
TSlotKind SlotKindOf(geometry::TSolidKind solid, int slot);

// The hint written beside a slot's text: "mm²", "cm²" or "m²" for an area, "弧度" for an angle,
// empty for lengths and counts.
std::string SlotUnitHint(TSlotKind kind, TLengthUnit unit);

}  // namespace takeoff
