#include "plane_math.h"

#include <cmath>

namespace diagram {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Taylor series of sin on [-pi/2, pi/2], enough terms for full double precision.
double SinReduced(double r) {
  const double r2 = r * r;
  double term = r;
  double sum = r;
  for (int n = 1; n <= 12; ++n) {
    term = -term * r2 / ((2.0 * n) * (2.0 * n + 1.0));
    sum = sum + term;
  }
  return sum;
}

}  // namespace

double Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec2 Normalized(Vec2 v) {
  const double length = Length(v);
  return {v.x / length, v.y / length};
}

double SinDeg(double degrees) {
  double d = std::fmod(degrees, 360.0);  // fmod is exact, hence the same everywhere
  if (d < 0) d += 360.0;
  // Fold into [-90, 90] where the series converges fast.
  if (d > 270.0) {
    d -= 360.0;
  } else if (d > 90.0) {
    d = 180.0 - d;
  }
  return SinReduced(d * (kPi / 180.0));
}

double CosDeg(double degrees) {
  return SinDeg(degrees + 90.0);
}

Vec2 Direction(double degrees) {
  return {CosDeg(degrees), -SinDeg(degrees)};
}

}  // namespace diagram
