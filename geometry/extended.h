// A checked extended-precision number, so a calculator reads like its formula and every
// arithmetic fault is raised at the operation that causes it.
#pragma once

namespace geometry {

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

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  friend Extended operator-(Extended a) { return Extended(-a.value_); }

 private:
  long double value_;
};

Extended Sqrt(Extended x);
// The cosine of an angle in radians; 0 for a magnitude of 2^63 or more, where the processor's
// cosine gives up.
Extended Cos(Extended x);

}  // namespace geometry
