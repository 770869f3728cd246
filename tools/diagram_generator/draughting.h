// The marks of a technical drawing built from the canvas primitives: dimension lines, arrows,
// centre marks and points, and solids with flat faces whose hidden edges come out dashed.
#pragma once

#include <string_view>
#include <vector>

#include "canvas.h"

namespace diagram {

// A filled arrowhead whose tip touches `tip` and which points along `direction`.
void Arrowhead(Canvas& canvas, Vec2 tip, Vec2 direction);
// A dimension line with an arrowhead at each end, both tips touching the ends.
void ArrowDimension(Canvas& canvas, Vec2 from, Vec2 to);
// Dimensions the distance p-q on a line moved away from the object by `offset`, with the
// extension lines that lead out to it (leaving a small gap at the object).
void OffsetDimension(Canvas& canvas, Vec2 p, Vec2 q, Vec2 offset);
// A line with a single arrowhead at `to`, as for a radius drawn from its centre.
void ArrowLine(Canvas& canvas, Vec2 from, Vec2 to, Stroke stroke = Stroke::kSolid);
// A dimension line closed by short slanted strokes across each end.
void TickDimension(Canvas& canvas, Vec2 from, Vec2 to);
// The arc of an angle at `vertex` between two directions less than 180 degrees apart.
void AngleArc(Canvas& canvas, Vec2 vertex, double radius, Vec2 from_direction, Vec2 to_direction);
// A point of the construction (O, O₁): a small round dot.
void Dot(Canvas& canvas, Vec2 at);
// The centre of gravity G: a small cross with a dot in its middle.
void CentreMark(Canvas& canvas, Vec2 at);

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

// A convex solid with flat faces. Each face lists its corners in order around the face.
struct Polyhedron {
  std::vector<Vec3> corners;
  std::vector<std::vector<int>> faces;
};

// Draws every edge of the solid: solid when a face on either side looks towards the viewer,
// dashed when both faces look away. Returns the corners as they land in the picture.
std::vector<Vec2> DrawPolyhedron(Canvas& canvas, const Projection& projection,
                                 const Polyhedron& solid);

// A right prism or frustum between two horizontal polygons with the same number of corners.
Polyhedron Frustum(const std::vector<Vec3>& bottom, const std::vector<Vec3>& top);

}  // namespace diagram
