// A picture of palette indices with the few drawing primitives a line drawing needs. Lines are
// one pixel wide and never antialiased, so they survive a 1-bit or 4-bit file unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "palette.h"
#include "plane_math.h"

namespace diagram {

// How a line is broken up along its length, in the conventions of technical drawing.
enum class Stroke {
  kSolid,   // visible edges and outlines
  kDashed,  // hidden edges
  kChain,   // axes and centre lines: long dash, dot
  kDotted,  // construction lines
};

struct Pixel {
  int x;
  int y;
  friend bool operator==(Pixel, Pixel) = default;
};

class Canvas {
 public:
  Canvas(int width, int height, Color background = kWhite);

  int width() const { return width_; }
  int height() const { return height_; }
  Color At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

  // Every primitive ends here. A pixel outside the picture means a clipped drawing, which is
  // a mistake in the drawing's coordinates, so it throws instead of being dropped silently.
  void Plot(int x, int y, Color color = kBlack);

  // Coordinates are in pixels; integer values are pixel centres.
  void Line(Vec2 from, Vec2 to, Stroke stroke = Stroke::kSolid, Color color = kBlack);
  void Polyline(const std::vector<Vec2>& points, Stroke stroke = Stroke::kSolid,
                Color color = kBlack);
  // The arc centre + u cos t + v sin t for t from `from_degrees` to `to_degrees`. With u and v
  // perpendicular it is an ellipse with semi-axes u and v; otherwise a sheared one, which is
  // how a tilted circle looks in a parallel projection.
  void EllipseArc(Vec2 centre, Vec2 u, Vec2 v, double from_degrees, double to_degrees,
                  Stroke stroke = Stroke::kSolid, Color color = kBlack);
  void Ellipse(Vec2 centre, Vec2 u, Vec2 v, Stroke stroke = Stroke::kSolid, Color color = kBlack) {
    EllipseArc(centre, u, v, 0, 360, stroke, color);
  }
  // Fills the pixels whose centres lie inside the convex polygon (edges included).
  void FillConvex(const std::vector<Vec2>& corners, Color color = kBlack);

 private:
  void StrokePath(const std::vector<Pixel>& path, Stroke stroke, Color color);

  int width_;
  int height_;
  std::vector<Color> pixels_;
};

// The pixels of a straight line between two pixel centres (Bresenham), both ends included.
std::vector<Pixel> LinePixels(Pixel from, Pixel to);
Pixel Round(Vec2 point);

}  // namespace diagram
