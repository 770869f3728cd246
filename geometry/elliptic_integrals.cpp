#include "geometry/elliptic_integrals.h"

#include <algorithm>
#include <cmath>

namespace geometry::detail {
namespace {

// The duplication stops once the arguments lie within this fraction of their mean. The fifth-
// order series then leaves a relative error below 3e-21 (R_D's bound is 4·3e-4⁶, R_F's a twelfth
// of that), under the extended format's rounding of 5.4e-20.
constexpr long double kSpread = 3e-4L;

// Widely spread arguments need about log₂ of the exponent's range in steps before their ratio
// nears 1, and a few more after it: a few dozen at most for values the extended format holds.
// The bound only guards against a loop that could never end.
constexpr int kMaxSteps = 200;

long double MaxDeviation(long double mean, Extended x, Extended y, Extended z) {
  return std::max(
      {std::fabs(mean - x.Raw()), std::fabs(mean - y.Raw()), std::fabs(mean - z.Raw())});
}

// λ = √x√y + √y√z + √z√x, the duplication's common increment.
Extended Increment(Extended x, Extended y, Extended z) {
  const Extended sx = Sqrt(x), sy = Sqrt(y), sz = Sqrt(z);
  return sx * sy + sy * sz + sz * sx;
}

}  // namespace

Extended CarlsonRF(Extended x, Extended y, Extended z) {
  const Extended x0 = x, y0 = y;
  const Extended mean0 = (x + y + z) / 3;
  const long double bound0 = MaxDeviation(mean0.Raw(), x, y, z) / kSpread;
  Extended mean = mean0;
  Extended scale = 1;  // 4⁻ⁿ after n steps
  for (int step = 0; step < kMaxSteps && (scale * bound0).Raw() >= std::fabs(mean.Raw()); ++step) {
    const Extended lambda = Increment(x, y, z);
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
    mean = (mean + lambda) / 4;
    scale = scale / 4;
  }
  // Each step divides the distances from the mean by 4, so Aₙ − xₙ = 4⁻ⁿ(A₀ − x₀) without the
  // cancellation of subtracting two nearly equal numbers.
  const Extended X = (mean0 - x0) * scale / mean, Y = (mean0 - y0) * scale / mean;
  const Extended Z = -(X + Y);
  const Extended E2 = X * Y - Z * Z, E3 = X * Y * Z;
  const Extended series = 1 - E2 / 10 + E3 / 14 + E2 * E2 / 24 - E2 * E3 * 3 / 44;
  return series / Sqrt(mean);
}

Extended CarlsonRD(Extended x, Extended y, Extended z) {
  const Extended x0 = x, y0 = y;
  const Extended mean0 = (x + y + z * 3) / 5;
  const long double bound0 = MaxDeviation(mean0.Raw(), x, y, z) / kSpread;
  Extended mean = mean0;
  Extended scale = 1;  // 4⁻ⁿ after n steps
  Extended sum = 0;    // Σ 4⁻ᵐ / (√zₘ (zₘ + λₘ))
  for (int step = 0; step < kMaxSteps && (scale * bound0).Raw() >= std::fabs(mean.Raw()); ++step) {
    const Extended lambda = Increment(x, y, z);
    sum = sum + scale / (Sqrt(z) * (z + lambda));
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
    mean = (mean + lambda) / 4;
    scale = scale / 4;
  }
  // Each step divides the distances from the mean by 4, so Aₙ − xₙ = 4⁻ⁿ(A₀ − x₀) without the
  // cancellation of subtracting two nearly equal numbers.
  const Extended X = (mean0 - x0) * scale / mean, Y = (mean0 - y0) * scale / mean;
  const Extended Z = -(X + Y) / 3;
  const Extended XY = X * Y, ZZ = Z * Z;
  const Extended E2 = XY - ZZ * 6, E3 = (XY * 3 - ZZ * 8) * Z;
  const Extended E4 = (XY - ZZ) * ZZ * 3, E5 = XY * ZZ * Z;
  const Extended series =
      1 - E2 * 3 / 14 + E3 / 6 + E2 * E2 * 9 / 88 - E4 * 3 / 22 - E2 * E3 * 9 / 52 + E5 * 3 / 26;
  return scale * series / (mean * Sqrt(mean)) + sum * 3;
}

}  // namespace geometry::detail
