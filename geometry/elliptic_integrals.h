// Carlson's symmetric elliptic integrals of the first and second kind, in the checked extended
// arithmetic. They are evaluated by duplication steps and a short series, with square roots and
// the four operations only, so every platform with the 80-bit format gives the same digits; the
// C library's special functions differ between platforms and are not used.
#pragma once

#include "geometry/extended.h"

namespace geometry::detail {

// R_F(x, y, z) = ½ ∫₀^∞ dt / √((t+x)(t+y)(t+z)) and
// R_D(x, y, z) = 3/2 ∫₀^∞ dt / (√((t+x)(t+y)) (t+z)^(3/2)), for x, y ≥ 0, at most one of them 0,
// and z > 0. Both take the same duplication steps, so they are computed together.
struct TCarlsonIntegrals {
  Extended RF;
  Extended RD;
};
TCarlsonIntegrals CarlsonRFAndRD(Extended x, Extended y, Extended z);

}  // namespace geometry::detail
