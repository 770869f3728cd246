// How far a result may move when its shown text is read back: FormatResult(x) shows x to its
// last shown digit, and ParseNumber reads that text in extended precision and rounds to double.
#pragma once

namespace fuzz {

// The largest |ParseNumber(text) - x| allowed, where text is FormatResult(x) without its
// padding and y is the value read back. x must be finite.
long double RoundTripTolerance(double x, double y);

}  // namespace fuzz
