// A second reading of the slot-number syntax, written from its rules and not from ParseNumber, so
// the fuzzer can check which texts ParseNumber accepts and how large the values it returns are.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

struct TNumberReading {
  bool WellFormed = false;     // blanks, sign, digits/separator, exponent, blanks, nothing else
  bool Negative = false;       // a leading "-"
  bool AllDigitsZero = true;   // no digit but 0 (or no digit at all): the value is ±0
  long SignificantDigits = 0;  // digits from the first non-zero one on, both sides of the separator
  long LeadingExponent = 0;    // the value lies in [10^LeadingExponent, 10^(LeadingExponent+1))
  std::string ExactDecimal;    // "[-]<all digits>e<exponent>" for strtod, when well-formed
};

TNumberReading ReadNumberSyntax(std::string_view text, std::string_view separator);

}  // namespace fuzz
