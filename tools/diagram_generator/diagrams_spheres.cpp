// The sphere and the solids cut from it: sector, cap and zone. The sphere's outline is a
// circle; its parallels are flat ellipses, their back halves hidden behind the sphere.
#include <cmath>

#include "bitmap_font.h"
#include "diagram_catalog.h"
#include "draughting.h"
#include "round_views.h"

namespace diagram {

namespace {

// The circle of the sphere's outline between two points on it, the short way round.
void OutlineArc(Canvas& canvas, Vec2 centre, Vec2 from, Vec2 to) {
  AngleArc(canvas, centre, Length(from - centre), from - centre, to - centre);
}

// What the sector and the cap dimension alike: the base diameter d across the rim, the cap's
// height h at the right, the sphere's radius r beside the line from the centre O to the rim
// (its label `r_label_distance` dimension offsets out), and O itself.
void DimensionCapFromCentre(Canvas& canvas, Vec2 o, Vec2 left_rim, Vec2 right_rim, Vec2 rim_centre,
                            Vec2 crown, double r_label_distance) {
  ArrowDimension(canvas, left_rim, right_rim);
  Dot(canvas, o);
  VerticalDimensionAt(canvas, 120, crown, right_rim);
  const Vec2 outwards = Perpendicular(Normalized(right_rim - o)) * 9.0;
  OffsetDimension(canvas, o, right_rim, outwards);

  DrawLabel(canvas, Lerp(left_rim, rim_centre, 0.45), U"d");
  DrawLabel(canvas, {126, (crown.y + right_rim.y) / 2}, U"h");
  DrawLabel(canvas, Lerp(o, right_rim, 0.5) + outwards * r_label_distance, U"r");
  DrawLabel(canvas, o + Vec2{-8, 3}, U"O");
}

}  // namespace

void DrawSphere(Canvas& canvas) {
  // Kept in the upper two thirds of the picture; the rest stays blank.
  const Vec2 o{62, 40};
  const double radius = 36;
  canvas.Ellipse(o, {radius, 0}, {0, radius});
  FlatCircle(canvas, o, radius, false, Stroke::kSolid, 0.28);
  // Two meridians turned either way from the viewer; each shows its front half.
  for (const double half_width : {-13.0, 25.0}) {
    const Vec2 u{half_width, 0}, v{0, radius};
    canvas.EllipseArc(o, u, v, -90, 90);
    canvas.EllipseArc(o, u, v, 90, 270, Stroke::kDashed);
  }
  const Vec2 rim = o + Direction(35) * radius;
  ArrowLine(canvas, o, rim);
  Dot(canvas, o);
  DrawLabel(canvas, o + Vec2{-5, 6}, U"O");
  DrawLabel(canvas, Lerp(o, rim, 0.55) + Vec2{0, -6}, U"r");
}

void DrawSphericalSector(Canvas& canvas) {
  const Vec2 o{58, 104};
  const double radius = 78, rim_height = 58, rim_radius = std::sqrt(78.0 * 78 - 58.0 * 58);
  const Vec2 left_rim = o + Vec2{-rim_radius, -rim_height};
  const Vec2 right_rim = o + Vec2{rim_radius, -rim_height};
  const Vec2 rim_centre = o + Vec2{0, -rim_height};
  const Vec2 crown = o + Vec2{0, -radius};
  OutlineArc(canvas, o, right_rim, left_rim);
  FlatCircle(canvas, rim_centre, rim_radius, false, Stroke::kSolid, 0.25);
  canvas.Line(o, left_rim);
  canvas.Line(o, right_rim);
  canvas.Line(o, crown + Vec2{0, -5}, Stroke::kChain);
  DimensionCapFromCentre(canvas, o, left_rim, right_rim, rim_centre, crown, 1.8);
}

void DrawSphericalCap(Canvas& canvas) {
  const double rim_radius = 50, height = 34;
  const double radius = (rim_radius * rim_radius + height * height) / (2 * height);
  const Vec2 o{60, 32 + radius};
  const Vec2 rim_centre = o + Vec2{0, -(radius - height)};
  const Vec2 left_rim = rim_centre + Vec2{-rim_radius, 0};
  const Vec2 right_rim = rim_centre + Vec2{rim_radius, 0};
  const Vec2 crown = o + Vec2{0, -radius};
  OutlineArc(canvas, o, right_rim, left_rim);
  FlatCircle(canvas, rim_centre, rim_radius, false, Stroke::kSolid, 0.28);
  canvas.Line(o + Vec2{0, 4}, crown + Vec2{0, -6}, Stroke::kChain);
  canvas.Line(o, left_rim, Stroke::kDotted);
  canvas.Line(o, right_rim, Stroke::kDotted);
  DimensionCapFromCentre(canvas, o, left_rim, right_rim, rim_centre, crown, 2.0);
}

void DrawSphericalZone(Canvas& canvas) {
  const double radius = 48, lower_height = 17, upper_height = 42;
  const Vec2 o{50, 104};
  const double r1 = std::sqrt(radius * radius - lower_height * lower_height);
  const double r2 = std::sqrt(radius * radius - upper_height * upper_height);
  const Vec2 o1 = o + Vec2{0, -lower_height};
  const Vec2 upper_centre = o + Vec2{0, -upper_height};
  // The band's outline: the sphere's circle between the two bases, on either side.
  for (const double side : {-1.0, 1.0}) {
    OutlineArc(canvas, o, o1 + Vec2{side * r1, 0}, upper_centre + Vec2{side * r2, 0});
  }
  FlatCircle(canvas, o1, r1, false, Stroke::kSolid, 0.25);
  FlatCircle(canvas, upper_centre, r2, true, Stroke::kSolid, 0.25);
  canvas.Line(upper_centre + Vec2{0, -16}, o, Stroke::kChain);
  canvas.Line({2, 2}, {112, 2});  // the rule along the top edge

  const double above = upper_centre.y - 13;
  canvas.Line(upper_centre + Vec2{r2, -3}, {upper_centre.x + r2, above - 3});
  ArrowDimension(canvas, {upper_centre.x, above}, {upper_centre.x + r2, above});
  ArrowLine(canvas, o1, o1 + Vec2{-r1, 0});
  const Vec2 right_rim = o1 + Vec2{r1, 0};
  ArrowLine(canvas, o, right_rim);
  Dot(canvas, o);
  Dot(canvas, o1);
  const double x = 102;
  canvas.Line(upper_centre + Vec2{r2 + 3, 0}, {x + 3, upper_centre.y});
  canvas.Line(right_rim + Vec2{3, 0}, {x + 3, right_rim.y});
  canvas.Line(o + Vec2{4, 0}, {x + 3, o.y});
  ArrowDimension(canvas, {x, upper_centre.y}, {x, o1.y});
  ArrowDimension(canvas, {x, o1.y}, {x, o.y});

  DrawLabel(canvas, {upper_centre.x + r2 / 2, above - 7}, U"r₂");
  DrawLabel(canvas, o1 + Vec2{-r1 / 2, -7}, U"r₁");
  DrawLabel(canvas, Lerp(o, right_rim, 0.62) + Vec2{0, -6}, U"R");
  DrawLabel(canvas, o1 + Vec2{9, 6}, U"O₁");
  DrawLabel(canvas, o + Vec2{-7, 2}, U"O");
  DrawLabel(canvas, {x + 7, (upper_centre.y + o1.y) / 2}, U"h");
  DrawLabel(canvas, {x + 7, (o1.y + o.y) / 2}, U"h₁");
}

}  // namespace diagram
