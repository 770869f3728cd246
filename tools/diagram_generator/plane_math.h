// Plane geometry for the drawings, written so that every machine computes the same pixels:
// only +, -, *, / and sqrt (all exactly rounded by IEEE 754), and a sine of our own instead
// of the C library's, whose last bit may differ between library versions.
#pragma once

namespace diagram {

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double k) {
  return {a.x * k, a.y * k};
}
inline Vec2 operator*(double k, Vec2 a) {
  return {a.x * k, a.y * k};
}

double Length(Vec2 v);
Vec2 Normalized(Vec2 v);
// The vector turned by 90 degrees (clockwise on screen, where y grows downwards).
inline Vec2 Perpendicular(Vec2 v) {
  return {-v.y, v.x};
}
// Point at fraction t of the way from a to b.
inline Vec2 Lerp(Vec2 a, Vec2 b, double t) {
  return a + (b - a) * t;
}

double SinDeg(double degrees);
double CosDeg(double degrees);
// Unit vector at the given angle, counted counter-clockwise from the +x axis as a reader
// sees it (so positive angles point up the screen).
Vec2 Direction(double degrees);

// A parallel projection of model space (x right, y away from the viewer, z up) onto the
// picture: each model axis maps to a fixed screen vector.
struct Projection {
  Vec2 origin;
  Vec2 x_axis;
  Vec2 y_axis;
  Vec2 z_axis;
  Vec2 operator()(double x, double y, double z) const {
    return origin + x_axis * x + y_axis * y + z_axis * z;
  }
};

}  // namespace diagram
