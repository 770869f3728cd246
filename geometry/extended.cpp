/*
 * Tests operands or results around a step that could yield an infinity or a NaN, and throws the
 * matching fault instead.
 */
#include "geometry/extended.h"

#include <cmath>

#include "geometry/calc_frame.h"

namespace geometry {

void Extended::RaiseOverflow() {
  throw OverflowError();
}

double Extended::Stored() const {
  const double stored = static_cast<double>(value_);
  // An extended value such as 1e400 is finite until this conversion, so only the converted number
  // shows the overflow.
  if (std::isinf(stored)) throw OverflowError();
  return stored;
}

Extended operator/(Extended a, Extended b) {
  if (b.value_ == 0) {
    if (a.value_ == 0) throw InvalidOperationError();
    throw DivisionByZeroError();
  }
  return Extended::Checked(a.value_ / b.value_);
}

Extended Sqrt(Extended x) {
  if (x.Raw() < 0) throw InvalidOperationError();
  return Extended(std::sqrt(x.Raw()));
}

Extended Cos(Extended x) {
  constexpr long double kTwoTo63 = 9223372036854775808.0L;
  if (std::fabs(x.Raw()) >= kTwoTo63) return Extended(0.0L);
  return Extended(std::cos(x.Raw()));
}

}  // namespace geometry
