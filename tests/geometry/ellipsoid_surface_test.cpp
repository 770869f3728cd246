// The ellipsoid's surface against mathematics of the test's own: a two-dimensional integral over
// the parametric surface for any three semi-axes, and the closed forms of the sphere and the
// spheroids.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/calc_frame.h"

namespace geometry {
namespace {

using Real = long double;
constexpr Real kPi = std::numbers::pi_v<Real>;

// Gauss–Legendre nodes and weights on [−1, 1], from Newton's method on the Legendre polynomial.
struct TGaussRule {
  std::vector<Real> Nodes, Weights;
};

TGaussRule GaussLegendre(int n) {
  TGaussRule rule{std::vector<Real>(n), std::vector<Real>(n)};
  for (int i = 0; i < n; ++i) {
    Real x = std::cos(kPi * (i + 0.75L) / (n + 0.5L));
    Real derivative = 1;
    for (int iteration = 0; iteration < 100; ++iteration) {
      Real p0 = 1, p1 = x;  // P₀, P₁, then up to Pₙ by the three-term recurrence
      for (int k = 2; k <= n; ++k) {
        const Real p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      derivative = n * (x * p1 - p0) / (x * x - 1);
      const Real step = p1 / derivative;
      x -= step;
      if (std::fabs(step) < 1e-19L) break;
    }
    rule.Nodes[i] = x;
    rule.Weights[i] = 2 / ((1 - x * x) * derivative * derivative);
  }
  return rule;
}

Real GaussOn(const std::function<Real(Real)>& f, Real from, Real to) {
  static const TGaussRule rule = GaussLegendre(20);
  const Real half = (to - from) / 2, middle = (to + from) / 2;
  Real sum = 0;
  for (std::size_t i = 0; i < rule.Nodes.size(); ++i)
    sum += rule.Weights[i] * f(middle + half * rule.Nodes[i]);
  return sum * half;
}

// Halves an interval until the 20-point rule agrees with itself on the two halves; a flat
// ellipsoid's integrand bends sharply near its rim, so the panels must follow it.
Real Adaptive(const std::function<Real(Real)>& f, Real from, Real to, Real whole, Real tolerance,
              int depth = 0) {
  const Real middle = (from + to) / 2;
  const Real left = GaussOn(f, from, middle), right = GaussOn(f, middle, to);
  if (depth >= 30 || std::fabs(left + right - whole) <= tolerance) return left + right;
  return Adaptive(f, from, middle, left, tolerance / 2, depth + 1) +
         Adaptive(f, middle, to, right, tolerance / 2, depth + 1);
}

Real Integrate(const std::function<Real(Real)>& f, Real from, Real to, Real tolerance) {
  return Adaptive(f, from, to, GaussOn(f, from, to), tolerance);
}

// r(θ, φ) = (a sinθ cosφ, b sinθ sinφ, c cosθ) has |r_θ × r_φ| =
// sinθ √(b²c² sin²θ cos²φ + a²c² sin²θ sin²φ + a²b² cos²θ); the eight octants are alike.
Real SurfaceByIntegral(Real a, Real b, Real c) {
  const Real bc = b * c, ac = a * c, ab = a * b;
  const Real scale = std::max({std::fabs(ab), std::fabs(bc), std::fabs(ac)});
  const Real tolerance = 1e-16L * scale;
  const auto overPhi = [&](Real theta) {
    const Real s = std::sin(theta), t = std::cos(theta);
    const auto element = [&](Real phi) {
      const Real p = std::cos(phi), q = std::sin(phi);
      return s * std::sqrt(bc * bc * s * s * p * p + ac * ac * s * s * q * q + ab * ab * t * t);
    };
    return Integrate(element, 0, kPi / 2, tolerance);
  };
  return 8 * Integrate(overPhi, 0, kPi / 2, tolerance);
}

// A spheroid with the equatorial radius `equator` twice and the polar semi-axis `pole`.
Real ClosedFormSpheroidSurface(Real equator, Real pole) {
  const Real a = equator, c = pole;
  if (a == c) return 4 * kPi * a * a;
  if (c < a) {  // oblate: 1 − e² = c²/a² and atanh e = ln((1 + e)a/c), kept apart for thin ones
    const Real e = std::sqrt(1 - c * c / (a * a));
    return 2 * kPi * a * a * (1 + c * c / (a * a) / e * std::log((1 + e) * a / c));
  }
  const Real e = std::sqrt(1 - a * a / (c * c));  // prolate: asin e = atan(ec/a), as √(1−e²) = a/c
  return 2 * kPi * a * a * (1 + c / (a * e) * std::atan(e * c / a));
}

std::string Text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

double Surface(const std::array<std::string, 3>& axes) {
  TSlotTexts texts;
  std::copy(axes.begin(), axes.end(), texts.begin());
  const TCalcOutcome outcome = ComputeSolid(SolidCatalog::InfoOf(skEllipsoid), texts);
  EXPECT_EQ(outcome.ResultLines.size(), 2u);
  return outcome.ResultLines.at(1).Value;
}

double Surface(double a, double b, double c) {
  return Surface({Text(a), Text(b), Text(c)});
}

void ExpectRelative(double actual, Real expected, Real tolerance) {
  EXPECT_NEAR(actual, static_cast<double>(expected), static_cast<double>(tolerance * expected))
      << "relative error " << static_cast<double>((actual - expected) / expected);
}

struct TAxes {
  const char* Name;
  double A, B, C;
};

void PrintTo(const TAxes& axes, std::ostream* out) {
  *out << "(" << axes.A << ", " << axes.B << ", " << axes.C << ")";
}

class EllipsoidSurfaceByIntegral : public testing::TestWithParam<TAxes> {};

// Every order of the three axes and every sign give the same surface.
TEST_P(EllipsoidSurfaceByIntegral, AgreesToTwelveDigits) {
  const TAxes& p = GetParam();
  const Real expected = SurfaceByIntegral(p.A, p.B, p.C);
  std::array<double, 3> axes = {p.A, p.B, p.C};
  std::sort(axes.begin(), axes.end());
  do {
    SCOPED_TRACE(Text(axes[0]) + ", " + Text(axes[1]) + ", " + Text(axes[2]));
    ExpectRelative(Surface(axes[0], axes[1], axes[2]), expected, 1e-12L);
    ExpectRelative(Surface(-axes[0], axes[1], -axes[2]), expected, 1e-12L);
  } while (std::next_permutation(axes.begin(), axes.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Ellipsoids, EllipsoidSurfaceByIntegral,
    testing::Values(TAxes{"ProlateTwoOneOne", 2, 1, 1}, TAxes{"OblateTankHead", 1, 2, 2},
                    TAxes{"OblateTwoTwoOne", 2, 2, 1}, TAxes{"ProlateOneOneThree", 1, 1, 3},
                    TAxes{"ThreeFourFive", 3, 4, 5}, TAxes{"OneTwoThree", 1, 2, 3},
                    TAxes{"NearlySphere", 1, 1.001, 0.999}, TAxes{"FlatTriaxial", 10, 1, 0.1},
                    TAxes{"NeedleTriaxial", 0.02, 0.05, 7}, TAxes{"Large", 3e5, 4e5, 1.5e5}),
    [](const testing::TestParamInfo<TAxes>& info) { return std::string(info.param.Name); });

struct TSpheroid {
  const char* Name;
  double Equator, Pole;
};

void PrintTo(const TSpheroid& spheroid, std::ostream* out) {
  *out << "equator " << spheroid.Equator << ", pole " << spheroid.Pole;
}

class SpheroidSurface : public testing::TestWithParam<TSpheroid> {};

// The spheroid's closed form, whichever slot holds the polar axis.
TEST_P(SpheroidSurface, MatchesTheClosedForm) {
  const TSpheroid& p = GetParam();
  const Real expected = ClosedFormSpheroidSurface(p.Equator, p.Pole);
  ExpectRelative(Surface(p.Equator, p.Equator, p.Pole), expected, 1e-13L);
  ExpectRelative(Surface(p.Equator, p.Pole, p.Equator), expected, 1e-13L);
  ExpectRelative(Surface(p.Pole, p.Equator, p.Equator), expected, 1e-13L);
}

INSTANTIATE_TEST_SUITE_P(
    Spheroids, SpheroidSurface,
    testing::Values(TSpheroid{"UnitSphere", 1, 1}, TSpheroid{"Sphere", 2.5, 2.5},
                    TSpheroid{"TinySphere", 1e-150, 1e-150}, TSpheroid{"Prolate", 1, 2},
                    TSpheroid{"ProlateOneOneThree", 1, 3}, TSpheroid{"LongNeedle", 1, 1e6},
                    TSpheroid{"Oblate", 5, 3}, TSpheroid{"TankHead", 2, 1},
                    TSpheroid{"NearlySphereOblate", 1, 0.9999999},
                    TSpheroid{"NearlySphereProlate", 1, 1.0000001}, TSpheroid{"Lens", 1, 1e-3},
                    TSpheroid{"Wafer", 5, 1e-12}),
    [](const testing::TestParamInfo<TSpheroid>& info) { return std::string(info.param.Name); });

TEST(EllipsoidSurface, SphereAndTankHeadWorkedByHand) {
  // 4π and the 2:1 elliptical tank head (1, 2, 2) from the oblate form with e = √3/2:
  // 8π(1 + ln(2 + √3)/(2√3)).
  EXPECT_EQ(FormatResult(Surface(1, 1, 1)), "12.566");
  ExpectRelative(Surface(1, 2, 2),
                 8 * kPi * (1 + std::log(2 + std::sqrt(3.0L)) / (2 * std::sqrt(3.0L))), 1e-15L);
}

// A zero axis leaves an elliptical disc; its two faces are the surface. Two zero axes leave a
// segment without area. Signs do not matter.
TEST(EllipsoidSurface, ZeroAxesGiveTheFlatDiscCountedOnBothSides) {
  struct TCase {
    std::array<std::string, 3> Axes;
    Real Expected;
  };
  const TCase cases[] = {
      {{"3", "2", "0"}, 12 * kPi},   {{"0", "2", "3"}, 12 * kPi}, {{"2", "0", "3"}, 12 * kPi},
      {{"-3", "2", "-0"}, 12 * kPi}, {{"1", "1", "0"}, 2 * kPi},  {{"0", "0", "5"}, 0},
      {{"0", "-7", "0"}, 0},         {{"0", "0", "0"}, 0},        {{"-0", "-0", "-0"}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Axes[0] + ", " + c.Axes[1] + ", " + c.Axes[2]);
    const double surface = Surface(c.Axes);
    EXPECT_NEAR(surface, static_cast<double>(c.Expected), 1e-15 * static_cast<double>(c.Expected));
    EXPECT_FALSE(std::signbit(surface));
  }
}

// Near a zero axis the surface approaches the disc's from above, without a jump.
TEST(EllipsoidSurface, ThinBodiesApproachTheDisc) {
  for (const char* thickness : {"1e-6", "1e-12", "1e-100", "1e-300", "4.9e-324"}) {
    SCOPED_TRACE(thickness);
    const double surface = Surface({"3", "2", thickness});
    EXPECT_GE(surface, static_cast<double>(12 * kPi) * (1 - 1e-15));
    ExpectRelative(surface, 12 * kPi, 1e-5L);
  }
  ExpectRelative(Surface({"3", "2", "1e-12"}), 12 * kPi, 1e-10L);
}

TEST(EllipsoidSurface, VolumeKeepsItsSign) {
  TSlotTexts texts{"-3", "4", "5"};
  const TCalcOutcome outcome = ComputeSolid(SolidCatalog::InfoOf(skEllipsoid), texts);
  ASSERT_EQ(outcome.ResultLines.size(), 2u);
  EXPECT_EQ(LineText(outcome.ResultLines[0]), "   椭球体的体积V=-251.327");
  EXPECT_EQ(LineText(outcome.ResultLines[1]), "   椭球体的表面积S=199.455");
}

// The surface is at most that of a double: a body whose volume fits can still have a surface
// beyond it, and that is an overflow, raised before any line is written.
TEST(EllipsoidSurface, SurfaceBeyondTheDoubleRangeOverflows) {
  TSlotTexts texts{"1e200", "1e200", "1e-200"};
  EXPECT_THROW(ComputeSolid(SolidCatalog::InfoOf(skEllipsoid), texts), OverflowError);
  TSlotTexts disc{"1e200", "1e200", "0"};
  EXPECT_THROW(ComputeSolid(SolidCatalog::InfoOf(skEllipsoid), disc), OverflowError);
  TSlotTexts largest{"5e153", "5e153", "1e-300"};  // 2π · 2.5e307 fits
  EXPECT_NO_THROW(ComputeSolid(SolidCatalog::InfoOf(skEllipsoid), largest));
}

}  // namespace
}  // namespace geometry
