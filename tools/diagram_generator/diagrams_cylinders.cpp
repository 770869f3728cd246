// Cylinders and cones: tube, obliquely cut cylinder, cone, cone frustum and two crossed
// cylinders.
#include "bitmap_font.h"
#include "diagram_catalog.h"
#include "draughting.h"
#include "round_views.h"

namespace diagram {

// Coordinates are pixels with y growing downwards, so bottom is the larger number. They are fixed
// for the picture size in the catalogue: moving a part so that one of its pixels falls outside
// makes Canvas::Plot throw and the whole diagram fails.
void DrawTube(Canvas& canvas) {
  // Seen a little more from above than the other round solids, to open up the bore.
  constexpr double kTubeFlatten = 0.4;
  const double cx = 56, top = 30, bottom = 94, outer = 34, inner = 21;
  const Vec2 top_centre{cx, top}, bottom_centre{cx, bottom};
  FlatCircle(canvas, top_centre, outer, true, Stroke::kSolid, kTubeFlatten);
  FlatCircle(canvas, top_centre, inner, true, Stroke::kSolid, kTubeFlatten);
  FlatCircle(canvas, bottom_centre, outer, false, Stroke::kSolid, kTubeFlatten);
  FlatCircle(canvas, bottom_centre, inner, false, Stroke::kDashed, kTubeFlatten);
  for (const double side : {-1.0, 1.0}) {
    canvas.Line({cx + side * outer, top}, {cx + side * outer, bottom});
    // The bore's dashed sides start at 30 + 21 * 0.4 = 38.4, level with the lowest point of the
    // opening's ellipse, and not at the rim's centre height as the outer sides do.
    canvas.Line({cx + side * inner, top + inner * kTubeFlatten}, {cx + side * inner, bottom},
                Stroke::kDashed);
  }
  // The base ellipse reaches down to 94 + 34 * 0.4 = 107.6, so the axis has to run to 112 to show
  // below it. A larger radius or flattening needs a longer axis.
  canvas.Line({cx, top - 4}, {cx, bottom + 18}, Stroke::kChain);
  ArrowLine(canvas, top_centre, top_centre + Vec2{inner, 0});
  ArrowLine(canvas, bottom_centre, bottom_centre + Vec2{outer, 0});
  // The wall thickness above the rim, with the arrows pointing in at the wall from outside.
  const double above = top - 18;
  // The wall lies between x = 22 and x = 35, too narrow for arrows inside, so each arrow has a 9
  // pixel shaft outside and a plain line joins the two tips.
  const Vec2 wall_outer{cx - outer, above}, wall_inner{cx - inner, above};
  canvas.Line({cx - outer, top - 3}, wall_outer + Vec2{0, -3});
  canvas.Line({cx - inner, top - 3}, wall_inner + Vec2{0, -3});
  ArrowLine(canvas, wall_outer + Vec2{-9, 0}, wall_outer);
  ArrowLine(canvas, wall_inner + Vec2{9, 0}, wall_inner);
  canvas.Line(wall_outer, wall_inner);
  VerticalDimensionAt(canvas, cx + outer + 14, {cx + outer, top}, {cx + outer, bottom});

  DrawLabel(canvas, top_centre + Vec2{8, -5}, U"r");
  DrawLabel(canvas, bottom_centre + Vec2{outer + 6, -7}, U"R");
  DrawLabel(canvas, Lerp(wall_outer, wall_inner, 0.5) + Vec2{0, -6}, U"t");
  DrawLabel(canvas, {cx + outer + 21, (top + bottom) / 2}, U"h");
}

void DrawTruncatedCylinder(Canvas& canvas) {
  const double cx = 79, base = 95, r = 24, least = 30, greatest = 62;
  const Vec2 base_centre{cx, base};
  // Half the height difference, 16. The cut's centre is at the mean height 46, so the ellipse's u
  // axis (24, -16) ends exactly at the high corner (103, 33) and, on the other side, at the low
  // corner (55, 65). Both corners below must keep to the same three values or the sides will miss
  // the cut.
  const double rise = (greatest - least) / 2;
  // The cut face: a circle tilted about the front-to-back axis, a sheared ellipse in view.
  canvas.Ellipse({cx, base - (least + greatest) / 2}, {r, -rise}, {0, r * kFlatten});
  FlatCircle(canvas, base_centre, r, false);
  const Vec2 low_corner{cx - r, base - least}, high_corner{cx + r, base - greatest};
  canvas.Line({cx - r, base}, low_corner);
  canvas.Line({cx + r, base}, high_corner);
  canvas.Line({cx, base + 7}, {cx, base - (least + greatest) / 2 - 6}, Stroke::kChain);
  CentreMark(canvas, base_centre);

  // The line of the cut, carried down to the base line; they meet at the angle alpha.
  const Vec2 slope = Normalized(low_corner - high_corner);
  // Stretches the slope until it drops by exactly `least`, which puts the vertex on the base line:
  // from (55, 65) down 30 and left 45 to (10, 95). This needs greatest > least; with equal heights
  // slope.y is zero and the division has no usable result.
  const Vec2 vertex = low_corner + slope * (least / slope.y);
  canvas.Line(high_corner, low_corner, Stroke::kDotted);
  canvas.Line(low_corner, vertex);
  canvas.Line(vertex, {cx - r, base});
  AngleArc(canvas, vertex, 14, {1, 0}, high_corner - vertex);

  const double left = cx - r - 5;
  canvas.Line({cx - r - 2, base - least}, {left - 3, base - least});
  ArrowDimension(canvas, {left, base - least}, {left, base});
  VerticalDimensionAt(canvas, cx + r + 11, high_corner, {cx + r, base});

  // The sum of two unit vectors halves the angle between them, so the label sits in the middle of
  // the opening, 22 pixels from the vertex and 8 beyond the arc. Without the inner Normalized the
  // longer side would pull it off the bisector.
  DrawLabel(canvas, vertex + Normalized(Normalized(high_corner - vertex) + Vec2{1, 0}) * 22, U"α");
  DrawLabel(canvas, {left - 9, base - 13}, U"h₁");
  DrawLabel(canvas, {cx + r + 19, base - greatest / 2}, U"h₂");
}

void DrawRightCone(Canvas& canvas) {
  const double cx = 70, base = 92, r = 38, apex_y = 12;
  const Vec2 centre{cx, base}, apex{cx, apex_y};
  FlatCircle(canvas, centre, r, false);
  canvas.Line(apex, {cx - r, base});
  canvas.Line(apex, {cx + r, base});
  canvas.Line(apex, centre + Vec2{0, 16}, Stroke::kDashed);
  ArrowLine(canvas, centre, centre + Vec2{r, 0});
  Dot(canvas, centre);
  const double left = cx - r - 11;
  canvas.Line(apex + Vec2{-4, 0}, {left - 3, apex_y});
  canvas.Line({cx - r - 3, base}, {left - 3, base});
  ArrowDimension(canvas, {left, apex_y}, {left, base});
  const Vec2 side = Vec2{cx + r, base} - apex;
  // The sign belongs to the direction of `side`, from the apex down to the right. Swapping its
  // ends would turn the offset round and put the dimension inside the cone. The label uses the
  // same vector, 1.8 * 9 = 16.2 pixels out.
  const Vec2 outwards = Perpendicular(Normalized(side)) * -9.0;
  OffsetDimension(canvas, apex, {cx + r, base}, outwards);

  DrawLabel(canvas, centre + Vec2{r / 2 + 2, -6}, U"r");
  DrawLabel(canvas, {left - 6, (apex_y + base) / 2}, U"h");
  DrawLabel(canvas, Lerp(apex, {cx + r, base}, 0.5) + outwards * 1.8, U"l");
}

void DrawConeFrustum(Canvas& canvas) {
  const double cx = 62, base = 92, top = 32, big = 40, small = 20;
  const Vec2 base_centre{cx, base}, top_centre{cx, top};
  FlatCircle(canvas, top_centre, small, true);
  FlatCircle(canvas, base_centre, big, false);
  canvas.Line({cx - small, top}, {cx - big, base});
  canvas.Line({cx + small, top}, {cx + big, base});
  // The axis goes up to y = 12, past the r dimension at y = 18, and so serves as that dimension's
  // left limit. Only the rim side needs an extension line.
  canvas.Line({cx, top - 20}, {cx, base + 16}, Stroke::kChain);
  // r above the top circle, from the axis to the rim.
  const double above = top - 14;
  canvas.Line({cx + small, top - 3}, {cx + small, above - 3});
  ArrowDimension(canvas, {cx, above}, {cx + small, above});
  ArrowLine(canvas, base_centre, base_centre + Vec2{big, 0});
  Dot(canvas, base_centre);
  const Vec2 side_top{cx - small, top}, side_bottom{cx - big, base};
  // The left side runs down to the left, so here the positive factor points outwards, unlike the
  // right side in DrawRightCone.
  const Vec2 outwards = Perpendicular(Normalized(side_bottom - side_top)) * 8.0;
  OffsetDimension(canvas, side_top, side_bottom, outwards);
  VerticalDimensionAt(canvas, cx + big + 13, {cx + small, top}, {cx + big, base});

  DrawLabel(canvas, {cx + small / 2, above - 7}, U"r");
  DrawLabel(canvas, base_centre + Vec2{big / 2 + 3, -6}, U"R");
  DrawLabel(canvas, Lerp(side_top, side_bottom, 0.5) + outwards * 1.9, U"l");
  DrawLabel(canvas, {cx + big + 20, (top + base) / 2}, U"h");
}

void DrawCrossedCylinders(Canvas& canvas) {
  const double cx = 50, cy = 56, r = 13, top = 16, bottom = 96, left = 8, right = 92;
  // The upright cylinder: top end seen from above, bottom end's front half.
  FlatCircle(canvas, {cx, top}, r, true);
  FlatCircle(canvas, {cx, bottom}, r, false);
  // The lying cylinder: right end seen from the right, left end's far half hidden.
  const Vec2 end_u{r * kFlatten, 0}, end_v{0, r};
  canvas.Ellipse({right, cy}, end_u, end_v);
  // With u pointing right, the angles from 90 to 270 have a negative cosine and give the outer,
  // left half of the end; the other half lies behind the cylinder's surface.
  canvas.EllipseArc({left, cy}, end_u, end_v, 90, 270);
  canvas.EllipseArc({left, cy}, end_u, end_v, -90, 90, Stroke::kDashed);
  // Each outline stops at the square from (37, 43) to (63, 69) where the cylinders merge, since
  // neither has an edge of its own inside it.
  for (const double side : {-1.0, 1.0}) {
    canvas.Line({cx + side * r, top}, {cx + side * r, cy - r});
    canvas.Line({cx + side * r, cy + r}, {cx + side * r, bottom});
    canvas.Line({left, cy + side * r}, {cx - r, cy + side * r});
    canvas.Line({cx + r, cy + side * r}, {right, cy + side * r});
  }
  // Where equal cylinders meet, the seam is seen edge-on: two diagonals of the square.
  canvas.Line({cx - r, cy - r}, {cx + r, cy + r});
  canvas.Line({cx + r, cy - r}, {cx - r, cy + r});
  canvas.Line({cx, top - 8}, {cx, bottom + 8}, Stroke::kChain);
  canvas.Line({left - 5, cy}, {right + 8, cy}, Stroke::kChain);

  ArrowLine(canvas, {cx, top}, {cx - r, top});
  // Both dimension lines lie just beyond the ends of the centre lines, at x = 100 and y = 104.
  // Lengthening the axes or the cylinders means moving these too.
  const double dim_x = 104, dim_y = 106;
  canvas.Line({cx + r + 3, top}, {dim_x + 3, top});
  canvas.Line({cx + r + 3, bottom}, {dim_x + 3, bottom});
  ArrowDimension(canvas, {dim_x, top}, {dim_x, bottom});
  canvas.Line({left, cy + r + 3}, {left, dim_y + 3});
  canvas.Line({right, cy + r + 3}, {right, dim_y + 3});
  ArrowDimension(canvas, {left, dim_y}, {right, dim_y});

  DrawLabel(canvas, {cx - r - 6, top - 1}, U"r");
  // The l and l₁ labels are set off the middle of their dimensions, which keeps them away from the
  // ends of the centre lines at (100, 56) and (50, 104).
  DrawLabel(canvas, {dim_x + 6, (top + bottom) / 2 - 12}, U"l");
  DrawLabel(canvas, {28, dim_y}, U"l₁");
}

}  // namespace diagram
