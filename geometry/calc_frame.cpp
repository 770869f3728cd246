#include "geometry/calc_frame.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/extended.h"

namespace geometry {
namespace {

std::string& SeparatorSetting() {
  static std::string separator = ".";
  return separator;
}

// 10^n in extended precision, infinite beyond the extended range.
long double PowerOfTen(int n) {
  if (n < static_cast<int>(kExactPowersOfTen.size())) return kExactPowersOfTen[n];
  return std::pow(10.0L, static_cast<long double>(n));
}

// Scales an accumulated whole number by 10^exponent. Powers beyond the extended range are
// applied in steps, so a long fraction of a normal number still comes out right.
long double ScaleByPowerOfTen(long double mantissa, int exponent) {
  constexpr int kStep = 4000;
  if (mantissa == 0) return mantissa;
  if (exponent >= 0) {
    while (exponent > kStep && std::isfinite(mantissa)) {
      mantissa *= PowerOfTen(kStep);
      exponent -= kStep;
    }
    return mantissa * PowerOfTen(exponent);
  }
  int divisor = -exponent;
  while (divisor > kStep) {
    mantissa /= PowerOfTen(kStep);
    divisor -= kStep;
  }
  return mantissa / PowerOfTen(divisor);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits and decimal exponent of a magnitude rounded to 18 significant digits (ties to even):
// value = 0.d1d2...d18 × 10^exponent.
struct TDecimal18 {
  std::array<char, 18> Digits;
  int Exponent;
};

TDecimal18 RoundTo18Digits(double magnitude) {
  // "d.ddddddddddddddddde±x": 18 significant digits, correctly rounded, locale-free.
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  TDecimal18 decimal{};
  decimal.Digits[0] = buffer[0];
  for (int i = 1; i < 18; ++i) decimal.Digits[i] = buffer[i + 1];
  int exponent = 0;
  std::from_chars(buffer + 20 + (buffer[20] == '+' ? 1 : 0), result.ptr, exponent);
  decimal.Exponent = exponent + 1;
  return decimal;
}

std::string ScientificForm(bool negative, const TDecimal18& decimal) {
  int last = 17;
  while (last > 0 && decimal.Digits[last] == '0') --last;
  std::string text;
  if (negative) text += '-';
  text += decimal.Digits[0];
  if (last > 0) {
    text += DecimalSeparator();
    text.append(decimal.Digits.data() + 1, last);
  }
  text += 'E';
  text += std::to_string(decimal.Exponent - 1);
  return text;
}

// Three decimals of the 18-digit form, the first dropped digit of 5 or more rounding up.
std::string FixedForm(bool negative, const TDecimal18& decimal) {
  const int kept = decimal.Exponent + 3;  // digits left of the third decimal
  std::string thousandths;                // the value in units of 0.001
  if (kept >= 18) {
    thousandths.assign(decimal.Digits.begin(), decimal.Digits.end());
    thousandths.append(kept - 18, '0');
  } else if (kept >= 0) {
    thousandths.assign(decimal.Digits.begin(), decimal.Digits.begin() + kept);
    if (decimal.Digits[kept] >= '5') {
      int i = kept - 1;
      while (i >= 0 && thousandths[i] == '9') thousandths[i--] = '0';
      if (i >= 0) {
        ++thousandths[i];
      } else {
        thousandths.insert(thousandths.begin(), '1');
      }
    }
  }
  if (thousandths.size() < 4) thousandths.insert(0, 4 - thousandths.size(), '0');
  const bool zero = thousandths.find_first_not_of('0') == std::string::npos;

  const std::size_t integerDigits = thousandths.size() - 3;
  std::size_t firstSignificant = thousandths.find_first_not_of('0');
  if (firstSignificant == std::string::npos || firstSignificant >= integerDigits) {
    firstSignificant = integerDigits - 1;  // integer part "0"
  }
  std::string text;
  if (negative && !zero) text += '-';
  text.append(thousandths, firstSignificant, integerDigits - firstSignificant);
  text += DecimalSeparator();
  text.append(thousandths, integerDigits, 3);
  return text;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : CalcError(TCalcErrorKind::Conversion,
                "'" + std::string(text) + "' is not a valid floating point value",
                std::string(text)) {}

std::string ChineseFailureText(const CalcError& error) {
  switch (error.Kind()) {
    case TCalcErrorKind::Conversion:
      return "“" + error.Subject() + "”不是有效的数字";
    case TCalcErrorKind::DivisionByZero:
      return "除数为零";
    case TCalcErrorKind::InvalidOperation:
      return "运算无效（如负数开平方）";
    case TCalcErrorKind::Overflow:
      return "数值超出范围";
  }
  return "数值超出范围";  // not a kind the core throws
}

void SetDecimalSeparator(std::string separator) {
  SeparatorSetting() = separator.empty() ? std::string(".") : std::move(separator);
}

const std::string& DecimalSeparator() { return SeparatorSetting(); }

double ParseNumber(std::string_view text) {
  const std::string& separator = DecimalSeparator();
  std::size_t pos = 0;
  const auto at = [&](char c) { return pos < text.size() && text[pos] == c; };
  const auto skipBlanks = [&] {
    while (at(' ')) ++pos;
  };

  skipBlanks();
  bool negative = false;
  if (at('+') || at('-')) negative = text[pos++] == '-';

  // All digits, before and after the separator, accumulate as one whole number.
  long double mantissa = 0.0L;
  int fractionDigits = 0;
  bool tookNumberPart = false;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    mantissa = mantissa * 10.0L + (text[pos] - '0');
    tookNumberPart = true;
  }
  if (text.substr(pos).starts_with(separator)) {
    pos += separator.size();
    tookNumberPart = true;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      mantissa = mantissa * 10.0L + (text[pos] - '0');
      ++fractionDigits;
    }
  }
  if (!tookNumberPart) throw ConversionError(text);

  int exponent = 0;
  if (at('E') || at('e')) {
    ++pos;
    bool negativeExponent = false;
    if (at('+') || at('-')) negativeExponent = text[pos++] == '-';
    // Digits are taken only while the exponent is below 500; a further digit is left over
    // and makes the text invalid below.
    while (pos < text.size() && IsDigit(text[pos]) && exponent < 500) {
      exponent = exponent * 10 + (text[pos++] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  skipBlanks();
  if (pos != text.size()) throw ConversionError(text);

  long double value = ScaleByPowerOfTen(mantissa, exponent - fractionDigits);
  if (!std::isfinite(value)) throw ConversionError(text);
  if (negative) value = -value;
  const double stored = static_cast<double>(value);
  if (std::isinf(stored)) throw OverflowError();
  return stored;
}

namespace {

// FormatResult's digits worked out from the value's shortest round-trip text when that gives the
// same three decimals as the 18-digit form: both lie within a few units of the double's 16th
// digit, so they round alike unless the shortest digits lie that close to a half thousandth
// (1.0005, whose double is 1.000499999999999945). Nothing in that case, for texts in exponent
// form and from 1E11 on, where the caller works the 18-digit form out in full. `text` receives
// the sign, the digits and the separator, without the padding; the length is returned, 0 for
// the cases above (and for a decimal separator too long for the buffer).
constexpr std::size_t kFixedFormBuffer = 64;
std::size_t FixedFormFromShortest(std::string_view shortest, char (&text)[kFixedFormBuffer]) {
  const char* p = shortest.data();
  const char* const end = p + shortest.size();
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  // The whole digits, then the fraction's.
  const char* const whole = p;
  while (p < end && IsDigit(*p)) ++p;
  const char* const wholeEnd = p;
  const char* fraction = p;
  if (p < end && *p == '.') fraction = ++p;
  while (p < end && IsDigit(*p)) ++p;
  const char* const fractionEnd = p;
  const std::size_t wholeDigits = static_cast<std::size_t>(wholeEnd - whole);
  if (p != end || wholeDigits == 0 || wholeDigits > 11) return 0;
  const std::size_t fractionDigits = static_cast<std::size_t>(fractionEnd - fraction);

  // The value in thousandths, up to 14 digits, and the fraction of a thousandth past them.
  char thousandths[16];
  std::size_t count = 0;
  for (const char* d = whole; d < wholeEnd; ++d) thousandths[count++] = *d;
  for (std::size_t i = 0; i < 3; ++i) thousandths[count++] = i < fractionDigits ? fraction[i] : '0';
  double tail = 0;
  if (fractionDigits > 3) {
    std::uint64_t rest = 0;
    const std::size_t restDigits = std::min<std::size_t>(fractionDigits - 3, 17);
    for (std::size_t i = 0; i < restDigits; ++i)
      rest = rest * 10 + static_cast<std::uint64_t>(fraction[3 + i] - '0');
    tail = static_cast<double>(rest) / static_cast<double>(kExactPowersOfTen[restDigits]);
  }
  // How far the shortest digits and the 18-digit form may lie apart, in thousandths, with room
  // to spare: a few units of the 16th significant digit.
  const bool belowOne = wholeDigits == 1 && *whole == '0';
  const double margin = 1e-12 * (belowOne ? 1.0 : static_cast<double>(kExactPowersOfTen[wholeDigits]));
  if (std::fabs(tail - 0.5) <= margin) return 0;
  if (tail > 0.5) {
    std::size_t i = count;
    while (i > 0 && thousandths[i - 1] == '9') thousandths[--i] = '0';
    if (i > 0) {
      ++thousandths[i - 1];
    } else {
      std::memmove(thousandths + 1, thousandths, count++);
      thousandths[0] = '1';
    }
  }
  std::size_t first = 0;  // the integer part without its leading zeros, "0" at least
  while (first + 4 < count && thousandths[first] == '0') ++first;
  bool zero = true;
  for (std::size_t i = first; i < count; ++i) zero = zero && thousandths[i] == '0';
  // At most a sign, 12 whole digits, the separator and 3 decimals.
  const std::string& separator = DecimalSeparator();
  if (separator.size() > kFixedFormBuffer - 16) return 0;
  char* out = text;
  if (negative && !zero) *out++ = '-';
  out = std::copy(thousandths + first, thousandths + count - 3, out);
  out = std::copy(separator.begin(), separator.end(), out);
  out = std::copy(thousandths + count - 3, thousandths + count, out);
  return static_cast<std::size_t>(out - text);
}

}  // namespace

std::string FormatResult(double value) {
  char shortest[32];
  const std::to_chars_result end = std::to_chars(shortest, shortest + sizeof shortest, value);
  return FormatResult(value, std::string_view(shortest, static_cast<std::size_t>(end.ptr - shortest)));
}

std::string FormatResult(double value, std::string_view shortest) {
  constexpr std::size_t kWidth = 5;
  std::string text;
  char fixed[kFixedFormBuffer];
  std::size_t fixedLength = 0;
  if (!std::isfinite(value)) {
    // Calculators never return these; shown the way the toolkit's formatter shows them.
    text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  } else if (value == 0) {
    text = "0" + DecimalSeparator() + "000";
  } else if ((fixedLength = FixedFormFromShortest(shortest, fixed)) != 0) {
    // The usual case, put together once with its padding.
    if (fixedLength >= kWidth) return std::string(fixed, fixedLength);
    char padded[kWidth];
    const std::size_t pad = kWidth - fixedLength;
    std::memset(padded, ' ', pad);
    std::memcpy(padded + pad, fixed, fixedLength);
    return std::string(padded, kWidth);
  } else {
    const TDecimal18 decimal = RoundTo18Digits(std::fabs(value));
    text = decimal.Exponent > 18 ? ScientificForm(value < 0, decimal)
                                 : FixedForm(value < 0, decimal);
  }
  if (text.size() < kWidth) text.insert(0, kWidth - text.size(), ' ');
  return text;
}

std::string LineText(const TResultLine& line) { return line.Prefix + FormatResult(line.Value); }

TCalcLines ComputeSolidLines(const TSolidInfo& solid, const TSlotTexts& texts) {
  for (int slot : solid.RequiredSlots) {
    if (texts.at(slot - 1).empty()) return TCalcLines{true, {}};
  }
  return TCalcLines{false, solid.Calculate(texts)};
}

TCalcOutcome ComputeSolid(const TSolidInfo& solid, const TSlotTexts& texts) {
  const TCalcLines computed = ComputeSolidLines(solid, texts);
  TCalcOutcome outcome{computed.MissingInput, {}};
  const std::span<const TCalculatorLine> lines = computed.Lines.Lines();
  outcome.ResultLines.reserve(lines.size());
  for (const TCalculatorLine& line : lines)
    outcome.ResultLines.push_back(TResultLine{line.LineIndex, std::string(line.Prefix), line.Value});
  return outcome;
}

}  // namespace geometry

