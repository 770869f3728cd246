/*
 * Rasterises lines, curves and convex areas onto a grid of palette colours. Outlines are first
 * turned into a connected list of pixels, which StrokePath() then walks to apply the dash pattern,
 * so dashes are counted in pixels and run on through the joints. FillConvex() tests pixels
 * directly instead. All drawing ends in Plot(), which refuses points outside the picture.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace diagram {

namespace {

// On/off run lengths in pixels along the path, starting with a drawn run so that the ends
// of short hidden edges still show.
std::vector<int> PatternOf(Stroke stroke) {
  // Even entries are drawn and odd ones skipped. The solid pattern has a single entry, so the run
  // index wraps to 0 each time and no gap occurs.
  switch (stroke) {
    case Stroke::kSolid:
      return {1};
    case Stroke::kDashed:
      return {3, 2};
    case Stroke::kChain:
      return {7, 2, 1, 2};
    case Stroke::kDotted:
      return {1, 1};
  }
  return {1};
}

bool Adjacent(Pixel a, Pixel b) {
  return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Appends `next` to the path, bridging any gap with a straight run of pixels.
void Extend(std::vector<Pixel>& path, Pixel next) {
  if (path.empty()) {
    path.push_back(next);
    return;
  }
  // A repeated pixel would use up a step of the dash pattern without lengthening the line.
  if (path.back() == next) return;
  if (Adjacent(path.back(), next)) {
    path.push_back(next);
    return;
  }
  const std::vector<Pixel> bridge = LinePixels(path.back(), next);
  // The bridge begins with the pixel already at the end of the path, hence the + 1: from (0,0) to
  // (3,0) three pixels are added.
  path.insert(path.end(), bridge.begin() + 1, bridge.end());
}

// A rounded curve often steps around a corner (right, then down) where one diagonal step
// would do; the corner pixel makes the line look bold there, so it goes.
std::vector<Pixel> WithoutCorners(const std::vector<Pixel>& path) {
  std::vector<Pixel> thin;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!thin.empty() && i + 1 < path.size()) {
      const Pixel before = thin.back();
      const Pixel after = path[i + 1];
      // In (0,0), (1,0), (1,1) the middle pixel goes. Comparing with the last pixel kept, not the
      // last one visited, ensures that a removal leaves diagonal neighbours and never a gap. The
      // first and last pixels always stay.
      if (std::abs(before.x - after.x) == 1 && std::abs(before.y - after.y) == 1) continue;
    }
    thin.push_back(path[i]);
  }
  return thin;
}

}  // namespace

Pixel Round(Vec2 point) {
  // Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2. std::round would give -3,
  // so shapes could change when shifted across zero.
  return {static_cast<int>(std::floor(point.x + 0.5)), static_cast<int>(std::floor(point.y + 0.5))};
}

std::vector<Pixel> LinePixels(Pixel from, Pixel to) {
  std::vector<Pixel> pixels;
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int step_x = from.x < to.x ? 1 : -1;
  const int step_y = from.y < to.y ? 1 : -1;
  // Bresenham's algorithm, with dy held negative so that one error term serves all directions.
  // From (0,0) to (3,1) it yields (0,0), (1,0), (2,1), (3,1). Equal ends give one pixel.
  int error = dx + dy;
  Pixel p = from;
  while (true) {
    pixels.push_back(p);
    if (p == to) break;
    // Taken once, so that both tests below judge the same error even after the first has changed
    // it.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      p.x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      p.y += step_y;
    }
  }
  return pixels;
}

Canvas::Canvas(int width, int height, Color background)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width * height), background) {}

void Canvas::Plot(int x, int y, Color color) {
  // Throwing instead of clipping makes a drawing that does not fit fail visibly.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " picture");
  }
  pixels_[static_cast<std::size_t>(y * width_ + x)] = color;
}

void Canvas::StrokePath(const std::vector<Pixel>& path, Stroke stroke, Color color) {
  const std::vector<int> pattern = PatternOf(stroke);
  std::size_t run = 0;
  int left_in_run = pattern[0];
  for (const Pixel p : path) {
    if (run % 2 == 0) Plot(p.x, p.y, color);
    // With the dashed pattern {3, 2}, pixels 0 to 2 are drawn, 3 and 4 skipped, and 5 starts the
    // next dash.
    if (--left_in_run == 0) {
      run = (run + 1) % pattern.size();
      left_in_run = pattern[run];
    }
  }
}

void Canvas::Line(Vec2 from, Vec2 to, Stroke stroke, Color color) {
  StrokePath(LinePixels(Round(from), Round(to)), stroke, color);
}

void Canvas::Polyline(const std::vector<Vec2>& points, Stroke stroke, Color color) {
  std::vector<Pixel> path;
  // All segments join one path before stroking, so the pattern does not restart at each corner.
  for (const Vec2 point : points) Extend(path, Round(point));
  StrokePath(path, stroke, color);
}

void Canvas::EllipseArc(Vec2 centre, Vec2 u, Vec2 v, double from_degrees, double to_degrees,
                        Stroke stroke, Color color) {
  // Sample densely enough that consecutive samples round to the same or neighbouring pixels.
  const double sweep = to_degrees - from_degrees;
  const double reach = Length(u) + Length(v);
  // Samples lie at most about 0.17 pixels apart. A full turn with axes of 50 and 20 takes 8 + 360
  // * 70 * 0.1 = 2528 steps; the 8 keeps the division below valid for an empty sweep.
  const int samples = 8 + static_cast<int>(std::abs(sweep) * reach * 0.1);
  std::vector<Pixel> path;
  for (int i = 0; i <= samples; ++i) {
    const double t = from_degrees + sweep * i / samples;
    Extend(path, Round(centre + u * CosDeg(t) + v * SinDeg(t)));
  }
  const bool closed = std::abs(sweep) >= 360.0;
  // A full turn ends on its starting pixel, which would otherwise count twice in the dash pattern.
  if (closed && path.size() > 1 && path.front() == path.back()) path.pop_back();
  StrokePath(WithoutCorners(path), stroke, color);
}

void Canvas::FillConvex(const std::vector<Vec2>& corners, Color color) {
  // At least one corner is required.
  double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vec2 c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  // The winding of the corners decides which side of each edge is inside.
  double area = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i];
    const Vec2 b = corners[(i + 1) % corners.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // `area` is twice the signed area. Multiplying by its sign makes inside positive for either
  // winding.
  const double sign = area < 0 ? -1.0 : 1.0;
  for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
    for (int x = static_cast<int>(std::floor(left)); x <= static_cast<int>(std::ceil(right)); ++x) {
      bool inside = true;
      for (std::size_t i = 0; i < corners.size() && inside; ++i) {
        const Vec2 a = corners[i];
        const Vec2 b = corners[(i + 1) % corners.size()];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        // `cross` divided by the edge length is the distance from the edge, so pixels up to 0.05
        // outside still count and rounding errors do not eat into the border. For an edge from
        // (0,0) to (4,0) of a square reaching down to y = 4, the point (2,-1) gives -4, below
        // -0.2, and is left out.
        inside = sign * cross >= -0.05 * Length(b - a);
      }
      if (inside) Plot(x, y, color);
    }
  }
}

}  // namespace diagram
