// The torus seen from above, the barrel lying on its side and the ellipsoid.
#include <vector>

#include "bitmap_font.h"
#include "diagram_catalog.h"
#include "draughting.h"
#include "round_views.h"

namespace diagram {

// The ring is three concentric circles that stop at the same two directions, and the section drawn
// further down belongs to the opening between them. Direction counts angles counter-clockwise with
// 270 pointing down the screen, so 250 to 290 is a gap centred on the bottom.
void DrawTorus(Canvas& canvas) {
  const Vec2 centre{57, 45};
  const double mean = 30, tube = 9;
  // The ring with a piece cut out at the bottom, between these two directions.
  const double gap_from = 250, gap_to = 290;
  for (const double radius : {mean - tube, mean + tube}) {
    // The second axis is negative so that the arc's angles run the same way as Direction's; with a
    // positive one the gap would open at the top, away from the cuts. Adding 360 makes the sweep
    // go from 290 to 610, the long way round.
    canvas.EllipseArc(centre, {radius, 0}, {0, -radius}, gap_to, gap_from + 360);
  }
  canvas.EllipseArc(centre, {mean, 0}, {0, -mean}, gap_to, gap_from + 360, Stroke::kChain);
  for (const double cut : {gap_from, gap_to}) {
    canvas.Line(centre + Direction(cut) * (mean - tube), centre + Direction(cut) * (mean + tube));
  }
  ArrowDimension(canvas, centre + Vec2{-mean, 0}, centre + Vec2{mean, 0});
  ArrowLine(canvas, centre, centre + Direction(45) * mean);
  CentreMark(canvas, centre);

  // The cross-section, below the opening: its diameter marked above, its radius dashed.
  const Vec2 section{57, 97};
  canvas.Ellipse(section, {tube, 0}, {0, tube});
  // This gives 97 - 9 - 5 = 83, with the extension lines ending at 80. The outer circle would
  // reach down to 84, so the marks fit only because the opening there is about 27 wide and the
  // section 18.
  const double marks = section.y - tube - 5;
  canvas.Line(section + Vec2{-tube, -2}, {section.x - tube, marks - 3});
  canvas.Line(section + Vec2{tube, -2}, {section.x + tube, marks - 3});
  TickDimension(canvas, {section.x - tube, marks}, {section.x + tube, marks});
  // Direction(225) points down and to the left; the dashed radius runs 6 past the circle so that
  // its label stands clear.
  const Vec2 lower_left = section + Direction(225) * tube;
  canvas.Line(section, lower_left + Direction(225) * 6, Stroke::kDashed);
  Dot(canvas, section);

  DrawLabel(canvas, centre + Vec2{-8, -7}, U"D");
  DrawLabel(canvas, centre + Direction(20) * 30, U"R");
  DrawLabel(canvas, {section.x, marks - 7}, U"d");
  DrawLabel(canvas, lower_left + Direction(225) * 6 + Vec2{-4, 0}, U"r");
}

void DrawBarrel(Canvas& canvas) {
  const double cx = 64, cy = 50, half_length = 42, end_half = 24, middle_half = 33;
  const double end_width = 7.2;
  // The staves bulge as a parabola from the end diameter to the middle one.
  auto half_height = [&](double x) {
    const double t = (x - cx) / half_length;
    // At the middle t is 0 and the height 33, at either end t is 1 or -1 and the height 24;
    // halfway, t = 0.5 gives 33 - 9 * 0.25 = 30.75.
    return middle_half - (middle_half - end_half) * t * t;
  };
  for (const double side : {-1.0, 1.0}) {
    std::vector<Vec2> stave;
    // Both limits, 22 and 106, are whole numbers, so steps of 1 land exactly on the last one. A
    // fractional length could end the stave short of the rim.
    for (double x = cx - half_length; x <= cx + half_length; x += 1) {
      stave.push_back({x, cy + side * half_height(x)});
    }
    canvas.Polyline(stave);
  }
  const double left = cx - half_length, right = cx + half_length;
  // The right end faces the viewer and is drawn whole; of the left rim only the outer half is
  // seen, the other half being dashed behind the staves.
  canvas.Ellipse({right, cy}, {end_width, 0}, {0, end_half});
  canvas.EllipseArc({left, cy}, {end_width, 0}, {0, end_half}, 90, 270);
  canvas.EllipseArc({left, cy}, {end_width, 0}, {0, end_half}, -90, 90, Stroke::kDashed);
  // Two hoops, their near halves seen.
  for (const double x : {cx - 30.0, cx + 30.0}) {
    const double h = half_height(x);
    // The width grows with the height to keep the 7.2 : 24 proportion of the ends: 30 from the
    // middle the height is about 28.4 and the width about 8.5.
    canvas.EllipseArc({x, cy}, {end_width * h / end_half, 0}, {0, h}, -90, 90);
  }
  canvas.Line({left - 12, cy}, {right + 14, cy}, Stroke::kChain);
  ArrowDimension(canvas, {cx, cy - middle_half}, {cx, cy + middle_half});
  VerticalDimensionAt(canvas, 120, {right, cy - end_half}, {right, cy + end_half});
  // Gives 95, clear of the belly, whose lowest point is at 83.
  const double below = cy + middle_half + 12;
  canvas.Line({left, cy + end_half + 3}, {left, below + 3});
  canvas.Line({right, cy + end_half + 3}, {right, below + 3});
  ArrowDimension(canvas, {left, below}, {right, below});

  DrawLabel(canvas, {cx + 6, cy - 14}, U"D");
  DrawLabel(canvas, {126, cy - 10}, U"d");
  DrawLabel(canvas, {cx, below}, U"l");
}

void DrawEllipsoid(Canvas& canvas) {
  const Vec2 o{52, 64};
  const double a = 44, b = 28, c = 16;
  canvas.Ellipse(o, {a, 0}, {0, b});
  // The inner ellipse shares the height b with the outline, so the two touch at top and bottom;
  // its half-width c is what the third dimension measures.
  canvas.EllipseArc(o, {c, 0}, {0, b}, -90, 90);
  canvas.EllipseArc(o, {c, 0}, {0, b}, 90, 270, Stroke::kDashed);
  canvas.Line(o + Vec2{-a - 5, 0}, o + Vec2{a + 8, 0}, Stroke::kChain);
  // The axis goes on as a solid stroke from 104 to 107, serving as the lower extension line of the
  // b dimension at x = 103.
  canvas.Line(o + Vec2{a + 8, 0}, {107, o.y}, Stroke::kSolid);
  Dot(canvas, o);

  // The a and c dimensions share this level, 24, and meet above the centre: a spans 8 to 52 and c
  // spans 52 to 68.
  const double above = o.y - b - 12;
  canvas.Line(o + Vec2{-a, -3}, {o.x - a, above - 3});
  canvas.Line(o + Vec2{0, -b - 3}, {o.x, above - 3});
  canvas.Line(o + Vec2{c, -b - 1}, {o.x + c, above - 3});
  ArrowDimension(canvas, {o.x - a, above}, {o.x, above});
  ArrowDimension(canvas, {o.x, above}, {o.x + c, above});
  const double x = 103;
  canvas.Line(o + Vec2{8, -b}, {x + 3, o.y - b});
  ArrowDimension(canvas, {x, o.y - b}, {x, o.y});

  DrawLabel(canvas, {o.x - a / 2, above - 7}, U"a");
  DrawLabel(canvas, {o.x + c / 2, above - 7}, U"c");
  DrawLabel(canvas, {x + 6, o.y - b / 2}, U"b");
  DrawLabel(canvas, o + Vec2{-7, 6}, U"O");
}

}  // namespace diagram
