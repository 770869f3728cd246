/*
 * Builds drawing marks from canvas lines, filled shapes and single pixels, and pictures solids
 * with their hidden edges dashed. The arrowed dimensions all end in Arrowhead, which normalizes
 * its direction, so callers pass the plain difference of two points; those points must differ,
 * since normalizing divides by the length. Frustum numbers the corners and faces of a solid, and
 * DrawPolyhedron decides in model space which faces are seen before it draws the projected edges.
 * Nothing is kept between calls except what lands on the canvas.
 */
#include "draughting.h"

#include <algorithm>
#include <utility>

namespace diagram {

namespace {

// In picture units: a head is 6 long and 4 wide at its base, a tick 6 long from end to end.
constexpr double kArrowLength = 6.0;
constexpr double kArrowHalfWidth = 2.0;
constexpr double kTickHalfLength = 3.0;

Vec3 Minus(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot3(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void Arrowhead(Canvas& canvas, Vec2 tip, Vec2 direction) {
  const Vec2 along = Normalized(direction);
  const Vec2 across = Perpendicular(along);
  const Vec2 base = tip - along * kArrowLength;
  canvas.FillConvex({tip, base + across * kArrowHalfWidth, base - across * kArrowHalfWidth});
  // The axis is drawn over the triangle, so the narrow tip does not depend on the fill alone.
  canvas.Line(tip, base);
}

void ArrowDimension(Canvas& canvas, Vec2 from, Vec2 to) {
  canvas.Line(from, to);
  // Each head points away from the other end and takes up 6 of the line, so heads on a span under
  // 12 overlap.
  Arrowhead(canvas, to, to - from);
  Arrowhead(canvas, from, from - to);
}

void OffsetDimension(Canvas& canvas, Vec2 p, Vec2 q, Vec2 offset) {
  const double reach = Length(offset);
  const Vec2 out = Normalized(offset);
  // For an offset of length 10 the extension lines run from 2 to 12 away from the object, 2 past
  // the dimension line.
  for (const Vec2 end : {p, q}) canvas.Line(end + out * 2.0, end + out * (reach + 2.0));
  ArrowDimension(canvas, p + offset, q + offset);
}

void ArrowLine(Canvas& canvas, Vec2 from, Vec2 to, Stroke stroke) {
  canvas.Line(from, to, stroke);
  Arrowhead(canvas, to, to - from);
}

void TickDimension(Canvas& canvas, Vec2 from, Vec2 to) {
  canvas.Line(from, to);
  // Slanted at 45 degrees, so that a tick never merges with an extension line.
  const Vec2 along = Normalized(to - from);
  // The sum of two perpendicular unit vectors lies at 45 degrees but is longer than 1, so it is
  // normalized again before scaling.
  const Vec2 across = Normalized(along + Perpendicular(along)) * kTickHalfLength;
  canvas.Line(from - across, from + across);
  canvas.Line(to - across, to + across);
}

void AngleArc(Canvas& canvas, Vec2 vertex, double radius, Vec2 from_direction, Vec2 to_direction) {
  const Vec2 a = Normalized(from_direction);
  const Vec2 b = Normalized(to_direction);
  std::vector<Vec2> points;
  constexpr int kSteps = 96;
  for (int i = 0; i <= kSteps; ++i) {
    // Points on the chord between the unit vectors are pushed out to the radius, which needs no
    // angles. Exactly opposite directions would give a zero vector at step 48, and beyond 180
    // degrees the shorter side would be drawn.
    points.push_back(vertex + Normalized(Lerp(a, b, static_cast<double>(i) / kSteps)) * radius);
  }
  canvas.Polyline(points);
}

void Dot(Canvas& canvas, Vec2 at) {
  const Pixel c = Round(at);
  // Rounding once and then stepping by whole pixels keeps the dot symmetric wherever the point
  // falls.
  for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    canvas.Plot(c.x + dx, c.y + dy);
  }
}

void CentreMark(Canvas& canvas, Vec2 at) {
  const Pixel c = Round(at);
  for (int d = -3; d <= 3; ++d) {
    canvas.Plot(c.x + d, c.y);
    canvas.Plot(c.x, c.y + d);
  }
  // The four diagonal pixels complete a 3 x 3 block where the arms cross.
  for (const auto& [dx, dy] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
    canvas.Plot(c.x + dx, c.y + dy);
  }
}

std::vector<Vec2> DrawPolyhedron(Canvas& canvas, const Projection& projection,
                                 const Polyhedron& solid) {
  // The direction the projection flattens is the viewing direction; of its two senses take
  // the one towards the viewer, who stands in front (y < 0) of the model.
  const Vec3 row_x{projection.x_axis.x, projection.y_axis.x, projection.z_axis.x};
  const Vec3 row_y{projection.x_axis.y, projection.y_axis.y, projection.z_axis.y};
  // A direction perpendicular to both rows moves nothing in the picture. With axes x (1, 0), y
  // (0.5, -0.5) and z (0, -1) the product is (-0.5, 1, -0.5), which is then turned to (0.5, -1,
  // 0.5): in front, to the right and above.
  Vec3 towards_viewer = Cross(row_x, row_y);
  if (towards_viewer.y > 0)
    towards_viewer = {-towards_viewer.x, -towards_viewer.y, -towards_viewer.z};

  // The mean of the corners lies inside a convex solid and serves to tell outward from inward;
  // there must be at least one corner.
  Vec3 middle{};
  for (const Vec3 c : solid.corners) middle = {middle.x + c.x, middle.y + c.y, middle.z + c.z};
  const double n = static_cast<double>(solid.corners.size());
  middle = {middle.x / n, middle.y / n, middle.z / n};

  std::vector<bool> faces_viewer;
  for (const std::vector<int>& face : solid.faces) {
    // The first three corners fix the plane of the face, so they must not lie on one line.
    const Vec3 a = solid.corners[static_cast<std::size_t>(face[0])];
    const Vec3 b = solid.corners[static_cast<std::size_t>(face[1])];
    const Vec3 c = solid.corners[static_cast<std::size_t>(face[2])];
    Vec3 normal = Cross(Minus(b, a), Minus(c, a));
    // Turning the normal outward lets faces be listed in either sense; Frustum lists its bottom
    // and top in the same one.
    if (Dot3(normal, Minus(a, middle)) < 0) normal = {-normal.x, -normal.y, -normal.z};
    // The small margin makes a face seen edge-on count as turned away despite rounding.
    faces_viewer.push_back(Dot3(normal, towards_viewer) > 1e-9);
  }

  std::vector<Vec2> picture;
  for (const Vec3 c : solid.corners) picture.push_back(projection(c.x, c.y, c.z));

  // Each edge once, visible if either neighbouring face is.
  std::vector<std::pair<std::pair<int, int>, bool>> edges;
  for (std::size_t f = 0; f < solid.faces.size(); ++f) {
    const std::vector<int>& face = solid.faces[f];
    for (std::size_t i = 0; i < face.size(); ++i) {
      const int a = face[i];
      const int b = face[(i + 1) % face.size()];
      // Neighbouring faces may walk a shared edge in opposite senses; putting the smaller number
      // first makes 7-3 and 3-7 the same edge.
      const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
      auto found = std::find_if(edges.begin(), edges.end(),
                                [&](const auto& edge) { return edge.first == key; });
      if (found == edges.end()) {
        edges.push_back({key, faces_viewer[f]});
      } else {
        found->second = found->second || faces_viewer[f];
      }
    }
  }
  // Hidden edges first, so that visible ones win where they cross.
  for (const bool visible : {false, true}) {
    for (const auto& [key, edge_visible] : edges) {
      if (edge_visible != visible) continue;
      canvas.Line(picture[static_cast<std::size_t>(key.first)],
                  picture[static_cast<std::size_t>(key.second)],
                  visible ? Stroke::kSolid : Stroke::kDashed);
    }
  }
  return picture;
}

Polyhedron Frustum(const std::vector<Vec3>& bottom, const std::vector<Vec3>& top) {
  Polyhedron solid;
  const int n = static_cast<int>(bottom.size());
  solid.corners = bottom;
  solid.corners.insert(solid.corners.end(), top.begin(), top.end());
  std::vector<int> bottom_face, top_face;
  for (int i = 0; i < n; ++i) {
    bottom_face.push_back(i);
    top_face.push_back(n + i);
    // Corner i of the bottom is joined to n + i of the top, so both polygons must start at
    // matching corners. With n = 4 the last side is {3, 0, 4, 7}.
    solid.faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
  }
  solid.faces.push_back(bottom_face);
  solid.faces.push_back(top_face);
  return solid;
}

}  // namespace diagram
