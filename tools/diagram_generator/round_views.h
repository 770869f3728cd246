// How the round solids are seen: from a little above, so that a horizontal circle becomes an
// ellipse kFlatten times as tall as it is wide, and the half of it away from the viewer is
// hidden wherever the solid stands in front of it.
#pragma once

#include "canvas.h"

namespace diagram {

inline constexpr double kFlatten = 0.3;

// A horizontal circle of the given radius around `centre`: the front half in `front`, the back
// half the same or dashed.
void FlatCircle(Canvas& canvas, Vec2 centre, double radius, bool back_visible,
                Stroke front = Stroke::kSolid, double flatten = kFlatten);

// Extension lines from two points right across to x, and the vertical dimension between them.
void VerticalDimensionAt(Canvas& canvas, double x, Vec2 upper, Vec2 lower);

}  // namespace diagram
