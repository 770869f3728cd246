// Arithmetic expressions typed as a take-off row's 计算式, e.g. "(3.6+0.24)×2×4.5×0.24".
//
// A small parser of our own over the core's checked extended arithmetic rather than a general
// expression library: the common ones compute in plain double, report errors in English, and
// know neither the full-width characters a Chinese input method types nor the program's number
// syntax (its decimal separator, its exponent form, the range checks of a slot text). Here a
// number reads exactly as the same text typed into a slot, every operation raises its fault
// where it happens, and an error names the character it was found at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "geometry/calc_frame.h"

namespace geometry {

// Why an expression was refused. Syntax faults come before arithmetic ones: a text is checked
// whole before anything is computed, so "1/0+(" reports its bracket, not the division.
enum class TExpressionFault {
  Empty,              // "计算式为空"
  UnknownCharacter,   // "无法识别的字符“x”"
  WrongSeparator,     // "小数点应写作“.”": the other decimal sign than the program's
  MissingOperand,     // "缺少数值": an operator or bracket with nothing where a number belongs
  MissingOperator,    // "缺少运算符": two numbers side by side, e.g. "2.5.3"
  MissingLeftParen,   // "缺少左括号": "sqrt" not followed by "("
  MissingRightParen,  // "缺少右括号"
  ExtraRightParen,    // "多余的右括号"
  TooDeep,            // "括号或符号嵌套过深"
  NumberOutOfRange,   // "数值超出范围": a number, or a result on the way, leaves the range
  DivisionByZero,     // "除数为零"
  NegativeRoot,       // "负数不能开平方"
  InvalidPower,       // "负数不能取非整数次幂"
};

// A refused expression. what() is the whole message, "第 12 个字符：缺少右括号"; Position() is
// the character (1-based, counted in characters, not bytes, of the text as typed) the fault was
// found at, one past the last character when the text ends too early, 0 when the fault has no
// place (an empty text). Reason() is the message without its place.
class ExpressionError : public CalcError {
 public:
  ExpressionError(TExpressionFault fault, std::size_t position, std::string reason);
  TExpressionFault Fault() const { return fault_; }
  std::size_t Position() const { return position_; }
  const std::string& Reason() const { return reason_; }

 private:
  TExpressionFault fault_;
  std::size_t position_;
  std::string reason_;
};

// Operators bind as usual: powers (^, ², ³) tighter than a sign or a root (√, sqrt()), which bind
// tighter than × and ÷, which bind tighter than + and −; ^ groups from the right (2^3^2 = 2^9);
// a number, π, a root or a bracket right after a number or a bracket multiplies (2π, 2(3+4)).
// Blanks (ASCII, tab and the ideographic space) are ignored anywhere, also inside a number.
// Numbers use the program's decimal separator (DecimalSeparator()) and may have an exponent
// (1.5e3); full-width digits and signs count as their ASCII forms, and "。" and "．" as ".".
inline constexpr std::size_t kMaxExpressionDepth = 200;

// The value of `text` in extended precision, within the double range. Throws ExpressionError.
long double EvaluateExpression(std::string_view text);

// The expression as a spreadsheet formula without its "=", which a spreadsheet computes as this
// parser does: "(3.6+0.24)*2", "PI()*(0.3)^2*3", "(-(2))" for "-2", "SQRT(16)". Throws
// ExpressionError for a text that is not an expression; arithmetic faults are left to the
// spreadsheet.
std::string ExpressionAsSpreadsheetFormula(std::string_view text);

// Whether the text's first character other than a blank is a minus sign ("-", "－" or "−"):
// the way a take-off marks a deduction.
bool StartsWithMinus(std::string_view text);

}  // namespace geometry
