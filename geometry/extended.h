// A checked extended-precision number, so a calculator reads like its formula and every
// arithmetic fault is raised at the operation that causes it.
#pragma once

#include <array>

namespace geometry {

// 10^n for 0 <= n <= 27, each exact in the extended format (5^27 fits its 64-bit significand).
inline constexpr std::array<long double, 28> kExactPowersOfTen = [] {
  std::array<long double, 28> powers{};
  long double p = 1.0L;
  for (long double& entry : powers) {
    entry = p;
    p *= 10.0L;
  }
  return powers;
}();

// Holds a finite long double (80-bit extended on x86-64). Every operation that would leave the
// finite range, divide by zero or take the root of a negative number throws the matching
// CalcError instead of producing an infinity or a NaN.
class Extended {
 public:
  constexpr Extended(long double value) : value_(value) {}  // NOLINT: constants read naturally

  constexpr long double Raw() const { return value_; }

  // Rounds to double, as when a finished value is stored; throws OverflowError beyond the
  // double range.
  double Stored() const;

  // Inline, so formulas with many steps keep their intermediates in registers; only the rare
  // fault leaves for the out-of-line code that throws.
  friend Extended operator+(Extended a, Extended b) { return Checked(a.value_ + b.value_); }
  friend Extended operator-(Extended a, Extended b) { return Checked(a.value_ - b.value_); }
  friend Extended operator*(Extended a, Extended b) { return Checked(a.value_ * b.value_); }
  friend Extended operator/(Extended a, Extended b);
  friend Extended operator-(Extended a) { return Extended(-a.value_); }

 private:
  // Operands are always finite, so a non-finite result means the extended range was left.
  static Extended Checked(long double result) {
    if (!__builtin_isfinite(result)) [[unlikely]]
      RaiseOverflow();
    return Extended(result);
  }
  [[noreturn]] static void RaiseOverflow();

  long double value_;
};

Extended Sqrt(Extended x);
// The cosine of an angle in radians; 0 for a magnitude of 2^63 or more, where the processor's
// cosine gives up.
Extended Cos(Extended x);

}  // namespace geometry
