// What the seventeen calculators share: the missing-input check, the number syntax, the failures
// and the three-decimal result format.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/failure_text.h"
#include "geometry/solid_catalog.h"

namespace geometry {

struct TCalcOutcome {
  bool MissingInput = false;
  std::vector<TResultLine> ResultLines;  // in writing order; empty when MissingInput
};

// The kinds of failure that end a computation. A front end that tells them apart switches over
// all of them without a default, so that a new kind is a compiler warning there.
enum class TCalcErrorKind { Conversion, DivisionByZero, InvalidOperation, Overflow };

// A failure that ends a computation; what() is the message the error box shows (without the
// period the box appends, see ErrorBoxMessage). Message() is the same text whole: a slot text
// may hold a NUL byte, at which what() stops.
class CalcError : public std::runtime_error {
 public:
  CalcError(TCalcErrorKind kind, const std::string& message, std::string subject = {})
      : std::runtime_error(message), kind_(kind), message_(message), subject_(std::move(subject)) {}
  TCalcErrorKind Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  // The text that could not be read as a number, for a conversion failure; empty otherwise.
  const std::string& Subject() const { return subject_; }

 private:
  TCalcErrorKind kind_;
  std::string message_;
  std::string subject_;
};
class ConversionError : public CalcError {
 public:
  explicit ConversionError(std::string_view text);
};
class DivisionByZeroError : public CalcError {
 public:
  DivisionByZeroError()
      : CalcError(TCalcErrorKind::DivisionByZero, "Floating point division by zero") {}
};
class InvalidOperationError : public CalcError {
 public:
  InvalidOperationError()
      : CalcError(TCalcErrorKind::InvalidOperation, "Invalid floating point operation") {}
};
class OverflowError : public CalcError {
 public:
  OverflowError() : CalcError(TCalcErrorKind::Overflow, "Floating point overflow") {}
};

// The failure in Chinese, for everything but the main window's boxes (which keep the texts above):
// the quantity list, its book and qelvaro-calc. “3x”不是有效的数字, 除数为零, 运算无效（如负数开平方）,
// 数值超出范围. A subject holding a NUL is kept whole.
std::string ChineseFailureText(const CalcError& error);

// Checks the solid's required slots in order; the first empty one gives MissingInput and
// nothing is converted. Otherwise runs the solid's calculator. Throws CalcError.
TCalcOutcome ComputeSolid(const TSolidInfo& solid, const TSlotTexts& texts);

// The same with the lines as the calculator gives them, in place and with prefixes that point
// into the catalogue: for a caller that runs one computation after another and allocates
// nothing per computation. ComputeSolid is this with the lines copied into a list.
struct TCalcLines {
  bool MissingInput = false;
  TCalculatorLines Lines;  // empty when MissingInput
};
TCalcLines ComputeSolidLines(const TSolidInfo& solid, const TSlotTexts& texts);

// Converts one slot text. Throws ConversionError for a text that is not a number or lies beyond
// the extended range, OverflowError for a value beyond the double range.
double ParseNumber(std::string_view text);

// The value with three decimals (halves away from zero, judged on its 18-digit form), or in
// scientific form from 1E18 on; padded on the left to five characters.
std::string FormatResult(double value);

// The same from `shortest`, the value's shortest round-trip text as std::to_chars(value) writes
// it, for a caller that writes that text too and so formats the number once.
std::string FormatResult(double value, std::string_view shortest);

// Prefix followed by FormatResult(Value).
std::string LineText(const TResultLine& line);

// The program-wide decimal separator (one character, UTF-8) used by ParseNumber and
// FormatResult; "." until set. An empty text restores ".".
void SetDecimalSeparator(std::string separator);
const std::string& DecimalSeparator();

}  // namespace geometry
