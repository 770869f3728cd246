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

// Carlson's bound on how far the arguments may still lie from a mean, over kSpread.
long double SpreadBound(Extended mean, Extended x, Extended y, Extended z) {
  const long double m = mean.Raw();
  return std::max({std::fabs(m - x.Raw()), std::fabs(m - y.Raw()), std::fabs(m - z.Raw())}) /
         kSpread;
}

bool Converged(Extended scale, long double bound, Extended mean) {
  return (scale * bound).Raw() < std::fabs(mean.Raw());
}

}  // namespace

TCarlsonIntegrals CarlsonRFAndRD(Extended x, Extended y, Extended z) {
  const Extended x0 = x, y0 = y;
  const Extended meanF0 = (x + y + z) / 3, meanD0 = (x + y + z * 3) / 5;
  const long double boundF = SpreadBound(meanF0, x, y, z), boundD = SpreadBound(meanD0, x, y, z);
  Extended meanF = meanF0, meanD = meanD0;
  Extended scale = 1;  // 4⁻ⁿ after n steps
  Extended tail = 0;   // Σ 4⁻ᵐ / (√zₘ (zₘ + λₘ)), R_D's part from the steps
  for (int step = 0;
       step < kMaxSteps && !(Converged(scale, boundF, meanF) && Converged(scale, boundD, meanD));
       ++step) {
    const Extended sx = Sqrt(x), sy = Sqrt(y), sz = Sqrt(z);
    const Extended lambda = sx * sy + sy * sz + sz * sx;
    tail = tail + scale / (sz * (z + lambda));
    // Multiplying by ¼ is exact, as dividing by 4 would be, and cheaper.
    x = (x + lambda) * 0.25L;
    y = (y + lambda) * 0.25L;
    z = (z + lambda) * 0.25L;
    meanF = (meanF + lambda) * 0.25L;
    meanD = (meanD + lambda) * 0.25L;
    scale = scale * 0.25L;
  }

  // Each step divides the distances from the means by 4, so Aₙ − xₙ = 4⁻ⁿ(A₀ − x₀) without the
  // cancellation of subtracting two nearly equal numbers.
  const Extended XF = (meanF0 - x0) * scale / meanF, YF = (meanF0 - y0) * scale / meanF;
  const Extended ZF = -(XF + YF);
  const Extended E2F = XF * YF - ZF * ZF, E3F = XF * YF * ZF;
  const Extended seriesF = 1 - E2F / 10 + E3F / 14 + E2F * E2F / 24 - E2F * E3F * 3 / 44;

  const Extended X = (meanD0 - x0) * scale / meanD, Y = (meanD0 - y0) * scale / meanD;
  const Extended Z = -(X + Y) / 3;
  const Extended XY = X * Y, ZZ = Z * Z;
  const Extended E2 = XY - ZZ * 6, E3 = (XY * 3 - ZZ * 8) * Z;
  const Extended E4 = (XY - ZZ) * ZZ * 3, E5 = XY * ZZ * Z;
  const Extended seriesD =
      1 - E2 * 3 / 14 + E3 / 6 + E2 * E2 * 9 / 88 - E4 * 3 / 22 - E2 * E3 * 9 / 52 + E5 * 3 / 26;

  return {seriesF / Sqrt(meanF), scale * seriesD / (meanD * Sqrt(meanD)) + tail * 3};
}

}  // namespace geometry::detail
