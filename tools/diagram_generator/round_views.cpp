/*
 * Draws a horizontal circle as two half ellipses, so that the back can be dashed by itself, and
 * sets vertical dimensions off to the right.
 */
#include "round_views.h"

#include "draughting.h"

namespace diagram {

void FlatCircle(Canvas& canvas, Vec2 centre, double radius, bool back_visible, Stroke front,
                double flatten) {
  const Vec2 u{radius, 0};
  const Vec2 v{0, radius * flatten};  // positive parameters run through the front half
  canvas.EllipseArc(centre, u, v, 0, 180, front);
  canvas.EllipseArc(centre, u, v, 180, 360, back_visible ? front : Stroke::kDashed);
}

void VerticalDimensionAt(Canvas& canvas, double x, Vec2 upper, Vec2 lower) {
  // Leaves a gap of 3 at the object and runs 3 past the dimension line.
  canvas.Line(upper + Vec2{3, 0}, {x + 3, upper.y});
  canvas.Line(lower + Vec2{3, 0}, {x + 3, lower.y});
  ArrowDimension(canvas, {x, upper.y}, {x, lower.y});
}

}  // namespace diagram
