// ParseNumber on any bytes, and FormatResult read back by ParseNumber for any finite double.
//
// Input layout: byte 0 picks the decimal separator ("." "," or the Arabic "٫", which is two
// bytes in UTF-8); bytes 1..8 are the bits of the double for the round trip (missing bytes
// count as zero); everything after them is the slot text.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "geometry/calc_frame.h"
#include "number_syntax_reference.h"
#include "round_trip_tolerance.h"

namespace {

using namespace geometry;
using fuzz::Fail;
using fuzz::Quoted;

constexpr const char* kSeparators[] = {".", ",", "\u066B"};
constexpr std::size_t kHeaderSize = 9;

std::string Describe(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg", static_cast<long double>(value));
  return buffer;
}

// A well-formed text may still be refused when the value, or the whole number its digits make,
// leaves the extended range (about 1.19e4932); one beyond it must be.
bool MayLeaveExtendedRange(const fuzz::TNumberReading& r) {
  return !r.AllDigitsZero && (r.LeadingExponent >= 4932 || r.SignificantDigits >= 4933);
}
bool MustLeaveExtendedRange(const fuzz::TNumberReading& r) {
  return !r.AllDigitsZero && (r.LeadingExponent >= 4933 || r.SignificantDigits >= 4934);
}

// An accepted text: compare with the correctly rounded value of the same decimal (strtod).
// The digits accumulate with two roundings each once past 2^64, the scaling adds a few more,
// and the result is rounded to double once more.
void CheckAcceptedValue(std::string_view text, const fuzz::TNumberReading& reading, double value) {
  const std::string shown = Quoted(text) + " gave " + Describe(value);
  if (std::signbit(value) != reading.Negative) Fail("the sign follows the minus sign", shown);
  if (reading.AllDigitsZero) {
    if (value != 0) Fail("a text of zero digits is zero", shown);
    return;
  }
  if (reading.LeadingExponent >= 309) Fail("values beyond the double range overflow", shown);
  if (reading.LeadingExponent < -290 || reading.LeadingExponent > 306) return;  // near the edges

  const double exact = std::strtod(reading.ExactDecimal.c_str(), nullptr);
  const long double tolerance =
      std::fabs(static_cast<long double>(exact)) *
      (std::ldexp(1.0L, -52) +
       std::ldexp(static_cast<long double>(reading.SignificantDigits + 16), -63));
  if (std::fabs(static_cast<long double>(value) - exact) > tolerance) {
    Fail("the value is the decimal the text spells", shown + ", expected " + Describe(exact));
  }
}

void CheckAnyText(std::string_view text) {
  const fuzz::TNumberReading reading = fuzz::ReadNumberSyntax(text, DecimalSeparator());
  try {
    const double value = ParseNumber(text);
    if (!reading.WellFormed) Fail("only the number syntax is accepted", Quoted(text));
    if (MustLeaveExtendedRange(reading)) Fail("beyond the extended range is refused", Quoted(text));
    CheckAcceptedValue(text, reading, value);
  } catch (const ConversionError& error) {
    if (error.what() != fuzz::ConversionMessage(text)) {
      Fail("the conversion message names the whole text", Quoted(error.what()));
    }
    if (reading.WellFormed && !MayLeaveExtendedRange(reading)) {
      Fail("a well-formed text within the extended range converts", Quoted(text));
    }
  } catch (const OverflowError& error) {
    if (std::strcmp(error.what(), "Floating point overflow") != 0) {
      Fail("the overflow message is fixed", error.what());
    }
    if (!reading.WellFormed) Fail("only a well-formed text can overflow", Quoted(text));
    if (reading.AllDigitsZero || reading.LeadingExponent < 308) {
      Fail("only values beyond the double range overflow", Quoted(text));
    }
  }
  // Any other exception leaves the fuzzer as an uncaught exception, which it reports as a crash.
}

bool IsWellFormedResult(std::string_view text) {
  const std::string_view separator = DecimalSeparator();
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  const std::size_t integerDigits = digits();
  if (integerDigits == 0) return false;
  if (i < text.size() && text[i] == 'E') {  // scientific: one digit, no fraction, "E", exponent
    ++i;
    return integerDigits == 1 && digits() > 0 && i == text.size();
  }
  if (!text.substr(i).starts_with(separator)) return false;
  i += separator.size();
  const std::size_t fractionDigits = digits();
  if (i < text.size() && text[i] == 'E') {  // scientific with a fraction of up to 17 digits
    ++i;
    return integerDigits == 1 && fractionDigits >= 1 && fractionDigits <= 17 && digits() > 0 &&
           i == text.size();
  }
  return fractionDigits == 3 && i == text.size();
}

void CheckRoundTrip(double x) {
  const std::string padded = FormatResult(x);
  const std::string shown = Describe(x) + " shown as " + Quoted(padded);
  const std::size_t start = padded.find_first_not_of(' ');
  if (start == std::string::npos || padded.size() < 5 || (start > 0 && padded.size() != 5)) {
    Fail("results are padded on the left to five characters, no further", shown);
  }
  const std::string_view text = std::string_view(padded).substr(start);
  if (!IsWellFormedResult(text)) Fail("a result has three decimals or the scientific form", shown);
  if (text.starts_with('-') && text.find_first_not_of("-0.,\u066B") == std::string_view::npos) {
    Fail("a result that rounds to zero has no minus sign", shown);
  }

  double y = 0;
  try {
    y = ParseNumber(text);
  } catch (const CalcError& error) {
    Fail("a shown result reads back", shown + ": " + error.what());
  }
  const long double error = std::fabs(static_cast<long double>(y) - x);
  const long double tolerance = fuzz::RoundTripTolerance(x, y);
  if (!(error <= tolerance)) {
    char detail[96];
    std::snprintf(detail, sizeof detail, ": read back %.21Lg, off by %.3Le > %.3Le",
                  static_cast<long double>(y), error, tolerance);
    Fail("a shown result reads back within half its last digit", shown + detail);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SetDecimalSeparator(kSeparators[data[0] % std::size(kSeparators)]);

  unsigned char bits[sizeof(double)] = {};
  std::memcpy(bits, data + 1, std::min(size - 1, sizeof bits));
  double x;
  std::memcpy(&x, bits, sizeof x);

  const std::size_t textStart = std::min(size, kHeaderSize);
  CheckAnyText(std::string_view(reinterpret_cast<const char*>(data) + textStart, size - textStart));
  if (std::isfinite(x)) CheckRoundTrip(x);
  return 0;
}
