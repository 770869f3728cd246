#include "round_trip_tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

// E, the number of digits before the point of |x| rounded to 18 significant digits (0 for
// 0.1 <= |x| < 1), worked out with printf rather than the formatter under test.
int DecimalExponentOf18Digits(double magnitude) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
  const char* e = buffer;
  while (*e != 'e') ++e;
  return std::atoi(e + 1) + 1;
}

}  // namespace

// The text shows s, x rounded to 18 significant digits (unit 10^(E-18)) and then, below 10^15,
// rounded half up to three decimals; digits past the 18th show as zeros. So:
//
//   |s - x| <= u/2, u = max(10^-3, 10^(E-18)), the unit of the last digit shown, except that
//   below 10^15 the rounding to thousandths works on the 18-digit form, not on x: a value just
//   under a half (0.00049999999999999999997) becomes an exact half first and then goes up.
//   That double rounding adds at most half a unit of the 18th digit: + 10^(E-18)/2.
//
// Reading s back costs two more things:
//   - Extended arithmetic: the digits accumulate exactly while they stay below 2^64 (19 digits);
//     the fixed form of values from 10^16 on has up to 21 digits, and the scaling by a power of
//     ten (exact up to 10^27, the C library's powl beyond) rounds too. That is fewer than eight
//     roundings of at most 2^-64 relative each: + |x| * 2^-60 covers them.
//   - The final rounding to double: at most half a unit in the last place of y. This is the
//     largest term wherever 18 digits are finer than a double, i.e. from about 10^15 on.
long double RoundTripTolerance(double x, double y) {
  if (x == 0) return 0;  // "0.000" reads back as zero exactly
  const int exponent = DecimalExponentOf18Digits(std::fabs(x));
  const long double digitUnit = std::pow(10.0L, exponent - 18);
  const bool roundedToThousandths = exponent + 3 < 18;
  const long double lastShownUnit = std::max(1e-3L, digitUnit);

  long double tolerance = lastShownUnit / 2;
  if (roundedToThousandths) tolerance += digitUnit / 2;
  tolerance += std::ldexp(std::fabs(static_cast<long double>(x)), -60);
  if (y != 0) tolerance += std::ldexp(1.0L, std::ilogb(y) - 53);
  return tolerance;
}

}  // namespace fuzz
