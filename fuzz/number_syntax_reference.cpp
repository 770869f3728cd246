/*
 * Scans the text once from left to right, gathering the digits into one string without the
 * separator, and works out the value's size from positions in that string, with no floating-point
 * arithmetic. A return before WellFormed is set means rejection, though Negative may already be
 * set.
 */
#include "number_syntax_reference.h"

namespace fuzz {

TNumberReading ReadNumberSyntax(std::string_view text, std::string_view separator) {
  TNumberReading reading;
  std::size_t i = 0;
  const auto isDigit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  const auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };

  skipBlanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) reading.Negative = text[i++] == '-';

  std::string digits;
  long integerDigits = 0;
  bool tookNumberPart = false;
  for (; isDigit(); ++i, ++integerDigits, tookNumberPart = true) digits += text[i];
  if (text.substr(i).starts_with(separator)) {
    i += separator.size();
    // A separator with no digits around it is enough, so "." is well-formed and reads as zero.
    tookNumberPart = true;
    for (; isDigit(); ++i) digits += text[i];
  }
  if (!tookNumberPart) return reading;

  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // The exponent stops taking digits once it has reached 500.
    for (; isDigit() && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  skipBlanks();
  // Exponent digits left over fail here: 4999 is read whole, but 5000 stops at 500.
  if (i != text.size()) return reading;

  reading.WellFormed = true;
  const long fractionDigits = static_cast<long>(digits.size()) - integerDigits;
  // "12.50e3" gives digits 1250 and two fraction digits, hence "1250e1".
  reading.ExactDecimal = (reading.Negative ? "-" : "") + (digits.empty() ? "0" : digits) + "e" +
                         std::to_string(exponent - fractionDigits);
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return reading;
  reading.AllDigitsZero = false;
  reading.SignificantDigits = static_cast<long>(digits.size() - firstNonZero);
  // "0.05" gives digits 005, so 1 - 1 - 2 + 0 = -2.
  reading.LeadingExponent = integerDigits - 1 - static_cast<long>(firstNonZero) + exponent;
  return reading;
}

}  // namespace fuzz
