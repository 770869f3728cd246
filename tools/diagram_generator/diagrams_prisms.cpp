// The solids with flat faces: cuboid, triangular prism, pyramid, frustum of a pyramid and the
// trapezoidal body. Each is drawn in an oblique view from the front, right and above.
#include <vector>

#include "bitmap_font.h"
#include "diagram_catalog.h"
#include "draughting.h"

namespace diagram {

namespace {

// Corners of a regular hexagon of the given radius around the vertical axis, at height z.
// The first corner is turned by `start_degrees` so that no edge lies edge-on to the viewer.
std::vector<Vec3> Hexagon(double radius, double z, double start_degrees) {
  std::vector<Vec3> corners;
  for (int k = 0; k < 6; ++k) {
    const double angle = start_degrees + 60.0 * k;
    corners.push_back({radius * CosDeg(angle), radius * SinDeg(angle), z});
  }
  return corners;
}

// Boxes: depth recedes up and to the right at half scale.
constexpr Vec2 kDepthAxis{0.5, -0.5};

}  // namespace

void DrawCuboid(Canvas& canvas) {
  const double a = 60, b = 54, h = 70;
  const Projection view{{14, 106}, {1, 0}, kDepthAxis, {0, -1}};
  const auto p = DrawPolyhedron(canvas, view,
                                Frustum({{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0}},
                                        {{0, 0, h}, {a, 0, h}, {a, b, h}, {0, b, h}}));
  // The base diagonals lie on the hidden bottom face.
  canvas.Line(p[0], p[2], Stroke::kDashed);
  canvas.Line(p[1], p[3], Stroke::kDashed);
  const Vec2 o = view(a / 2, b / 2, 0);
  const Vec2 g = view(a / 2, b / 2, h / 2);
  canvas.Line(o, g, Stroke::kDotted);
  Dot(canvas, o);
  CentreMark(canvas, g);
  OffsetDimension(canvas, p[0], p[1], {0, 9});
  OffsetDimension(canvas, p[1], p[2], {6, 6});
  OffsetDimension(canvas, p[2], p[6], {9, 0});

  DrawLabel(canvas, o + Vec2{-12.5, -1.5}, U"O");
  DrawLabel(canvas, g + Vec2{9, -1}, U"G");
  DrawLabel(canvas, Lerp(p[0], p[1], 0.5) + Vec2{0, 16}, U"a");
  DrawLabel(canvas, Lerp(p[1], p[2], 0.5) + Vec2{13, 11}, U"b");
  DrawLabel(canvas, Lerp(p[2], p[6], 0.5) + Vec2{15, 0}, U"h");
}

void DrawTriangularPrism(Canvas& canvas) {
  const double h = 62;
  const Projection view{{12, 103}, {1, 0}, {0.25, -0.5}, {0, -1}};
  const std::vector<Vec3> base = {{34, 0, 0}, {76, 46, 0}, {0, 40, 0}};
  std::vector<Vec3> top = base;
  for (Vec3& corner : top) corner.z = h;
  const auto p = DrawPolyhedron(canvas, view, Frustum(base, top));
  // Two medians of the hidden base fix O; G sits halfway up above it.
  for (const int k : {0, 2}) {
    canvas.Line(p[k], Lerp(p[(k + 1) % 3], p[(k + 2) % 3], 0.5), Stroke::kDotted);
  }
  const Vec2 o = (p[0] + p[1] + p[2]) * (1.0 / 3.0);
  const Vec2 g = o + Vec2{0, -h / 2};
  canvas.Line(o, g, Stroke::kDotted);
  Dot(canvas, o);
  CentreMark(canvas, g);
  OffsetDimension(canvas, p[1], p[4], {8, 0});

  DrawLabel(canvas, o + Vec2{-11.5, 3.5}, U"O");
  DrawLabel(canvas, g + Vec2{9, 0}, U"G");
  DrawLabel(canvas, Lerp(p[0], p[2], 0.5) + Vec2{-7, 5}, U"a");
  DrawLabel(canvas, Lerp(p[0], p[1], 0.5) + Vec2{3, 8}, U"b");
  DrawLabel(canvas, Lerp(p[2], p[1], 0.5) + Vec2{0, -5}, U"c");
  DrawLabel(canvas, Lerp(p[1], p[4], 0.5) + Vec2{14, 0}, U"h");
}

void DrawPyramid(Canvas& canvas) {
  const double radius = 48, h = 85;
  const Projection view{{55, 92}, {1, 0}, {0, -0.32}, {0, -1}};
  Polyhedron pyramid;
  pyramid.corners = Hexagon(radius, 0, 15);
  pyramid.corners.push_back({0, 0, h});
  for (int k = 0; k < 6; ++k) pyramid.faces.push_back({k, (k + 1) % 6, 6});
  pyramid.faces.push_back({0, 1, 2, 3, 4, 5});
  const auto p = DrawPolyhedron(canvas, view, pyramid);
  for (int k = 0; k < 3; ++k) canvas.Line(p[k], p[k + 3], Stroke::kDashed);
  const Vec2 o = view(0, 0, 0);
  const Vec2 g = view(0, 0, h / 4);
  canvas.Line(o, p[6], Stroke::kChain);
  Dot(canvas, o);
  CentreMark(canvas, g);
  DrawLabel(canvas, o + Vec2{8, 8}, U"O");
  DrawLabel(canvas, g + Vec2{-8, -2}, U"G");
  // f: the area of one lateral triangle, written on the front right face.
  DrawLabel(canvas, (p[5] + p[0] + p[6] * 0.6) * (1.0 / 2.6) + Vec2{2, 0}, U"f");

  const double right = 118;
  canvas.Line(p[6] + Vec2{4, 0}, {right + 3, p[6].y});
  canvas.Line(p[0] + Vec2{4, 0}, {right + 3, p[0].y});
  TickDimension(canvas, {right, p[6].y}, {right, p[0].y});
  DrawLabel(canvas, {right + 6, (p[6].y + p[0].y) / 2}, U"h");
}

void DrawPyramidFrustum(Canvas& canvas) {
  const double h = 60;
  const Projection view{{56, 92}, {1, 0}, {0, -0.32}, {0, -1}};
  const auto p = DrawPolyhedron(canvas, view, Frustum(Hexagon(48, 0, 15), Hexagon(24, h, 15)));
  const Vec2 bottom = view(0, 0, 0);
  const Vec2 top = view(0, 0, h);
  canvas.Line(bottom, top, Stroke::kChain);
  // The centre of gravity of a frustum whose faces are in the ratio 4 : 1.
  const Vec2 g = view(0, 0, h * 11.0 / 28.0);
  CentreMark(canvas, g);
  DrawLabel(canvas, g + Vec2{9, 0}, U"G");

  // Both faces named by leader lines, each from a dot on its face to a short landing under
  // the name.
  const Vec2 f2_landing{32, 10}, f2_point = top + Vec2{-4, 1};
  canvas.Line(f2_point, f2_landing);
  canvas.Line(f2_landing, f2_landing + Vec2{-9, 0});
  Dot(canvas, f2_point);
  DrawLabel(canvas, f2_landing + Vec2{-4, -6}, U"F₂");
  const Vec2 f1_landing{14, 108}, f1_point = bottom + Vec2{-20, 7};
  canvas.Line(f1_point, f1_landing);
  canvas.Line(f1_landing, f1_landing + Vec2{-9, 0});
  Dot(canvas, f1_point);
  DrawLabel(canvas, f1_landing + Vec2{-4, -6}, U"F₁");

  const double right = 118;
  canvas.Line(p[6] + Vec2{4, 0}, {right + 3, p[6].y});
  canvas.Line(p[0] + Vec2{4, 0}, {right + 3, p[0].y});
  ArrowDimension(canvas, {right, p[6].y}, {right, p[0].y});
  DrawLabel(canvas, {right + 6, (p[6].y + p[0].y) / 2}, U"h");
}

void DrawTrapezoidalBody(Canvas& canvas) {
  const double a = 70, b = 50, a1 = 40, b1 = 26, h = 55;
  const double dx = (a - a1) / 2, dy = (b - b1) / 2;
  const Projection view{{12, 100}, {1, 0}, kDepthAxis, {0, -1}};
  const auto p = DrawPolyhedron(
      canvas, view,
      Frustum({{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0}},
              {{dx, dy, h}, {dx + a1, dy, h}, {dx + a1, dy + b1, h}, {dx, dy + b1, h}}));
  ArrowDimension(canvas, view(a / 2, b / 2, 0), view(a / 2, b / 2, h));
  DrawLabel(canvas, view(a / 2, b / 2, h / 2) + Vec2{5, 0}, U"h");
  DrawLabel(canvas, Lerp(p[0], p[1], 0.5) + Vec2{0, 7}, U"a");
  DrawLabel(canvas, Lerp(p[1], p[2], 0.5) + Vec2{7, 6}, U"b");
  DrawLabel(canvas, Lerp(p[4], p[5], 0.3) + Vec2{0, 7}, U"a₁");
  DrawLabel(canvas, Lerp(p[5], p[6], 0.5) + Vec2{9, 3}, U"b₁");
}

}  // namespace diagram
