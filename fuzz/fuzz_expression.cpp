// EvaluateExpression on any bytes, and on texts of digits, + − × / and brackets checked against a
// second reading in exact fractions.
//
// Input layout: byte 0 picks the decimal separator ("." "," or "٫") and, by its high bit, the
// mode: raw (the rest of the input is the text as it stands) or small (each further byte picks
// one of "0123456789+-*/()", so that nearly every input is an arithmetic text).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "geometry/expression.h"

namespace {

using namespace geometry;
using fuzz::Fail;
using fuzz::Quoted;

constexpr const char* kSeparators[] = {".", ",", "\u066B"};

bool IsSyntaxFault(TExpressionFault fault) {
  switch (fault) {
    case TExpressionFault::DivisionByZero:
    case TExpressionFault::NegativeRoot:
    case TExpressionFault::InvalidPower:
    case TExpressionFault::NumberOutOfRange:
      return false;
    default:
      return true;
  }
}

// Whatever the text: a finite value within the double range, or a refusal whose message starts
// with the place it names, and that place inside the text or just past it.
void CheckAnyText(std::string_view text) {
  try {
    const long double value = EvaluateExpression(text);
    if (!std::isfinite(value) || std::fabs(value) > 1.7976931348623157e308L)
      Fail("a value lies within the double range", Quoted(text));
    // The workbook writes the expression as a live formula: whatever was typed, the formula holds
    // numbers, arithmetic and the two functions PI() and SQRT() only, never a reference, a name
    // or a string.
    const std::string formula = ExpressionAsSpreadsheetFormula(text);
    std::string rest = formula;
    for (const std::string_view function : {"PI()", "SQRT("}) {
      for (std::size_t at; (at = rest.find(function)) != std::string::npos;)
        rest.replace(at, function.size(), "(");
    }
    if (rest.find_first_not_of("0123456789.E+-*/()^") != std::string::npos)
      Fail("a spreadsheet formula holds arithmetic only", Quoted(text) + " -> " + Quoted(formula));
  } catch (const ExpressionError& error) {
    const std::string message = error.what();
    if (error.Position() > 0) {
      const std::string place = "第 " + std::to_string(error.Position()) + " 个字符：";
      if (message != place + error.Reason()) Fail("the message names its place", message);
      // Characters are at most as many as bytes; an ill-formed byte counts as one.
      if (error.Position() > text.size() + 1) Fail("the place lies in the text", message);
    } else if (error.Fault() != TExpressionFault::Empty &&
               error.Fault() != TExpressionFault::NumberOutOfRange) {
      Fail("only an empty text or the result's range has no place", message);
    }
  }
  // Any other exception leaves the fuzzer as an uncaught exception, reported as a crash.
}

// A fraction of whole numbers, reduced; nothing when a part leaves the 64-bit range.
struct TFraction {
  __int128 Num = 0, Den = 1;
};

std::optional<TFraction> Reduced(__int128 num, __int128 den) {
  if (den < 0) num = -num, den = -den;
  __int128 a = num < 0 ? -num : num, b = den;
  while (b != 0) {
    const __int128 t = a % b;
    a = b;
    b = t;
  }
  if (a > 1) num /= a, den /= a;
  constexpr __int128 kLimit = static_cast<__int128>(1) << 62;
  if (num > kLimit || num < -kLimit || den > kLimit) return std::nullopt;
  return TFraction{num, den};
}

// The second reading: the usual grammar of signs, products and sums, brackets and a bracket
// multiplying what stands before it, computed in exact fractions. `Exact` says whether a value
// was reached without any division, so that the program's extended arithmetic must give it
// exactly (whole numbers below 2^62).
struct TValue {
  std::optional<TFraction> Value;  // nothing: a part left the range, no comparison
  bool Exact = true;
  bool DivisionByZero = false;  // by an exact zero
};

class TReference {
 public:
  explicit TReference(std::string_view text) : text_(text) {}
  // Nothing when the text is not an expression of this grammar.
  std::optional<TValue> Whole() {
    std::optional<TValue> v = Sum();
    if (!v || pos_ != text_.size()) return std::nullopt;
    return v;
  }
  std::size_t Deepest() const { return deepest_; }

 private:
  char Next() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  static TValue Combine(const TValue& a, const TValue& b, char op) {
    TValue r;
    r.Exact = a.Exact && b.Exact && op != '/';
    r.DivisionByZero = a.DivisionByZero || b.DivisionByZero;
    if (!a.Value || !b.Value || r.DivisionByZero) return r;
    const TFraction x = *a.Value, y = *b.Value;
    switch (op) {
      case '+':
        r.Value = Reduced(x.Num * y.Den + y.Num * x.Den, x.Den * y.Den);
        break;
      case '-':
        r.Value = Reduced(x.Num * y.Den - y.Num * x.Den, x.Den * y.Den);
        break;
      case '*':
        r.Value = Reduced(x.Num * y.Num, x.Den * y.Den);
        break;
      default:
        if (y.Num == 0) {
          r.DivisionByZero = b.Exact;
          r.Value.reset();
          if (!b.Exact) r.Exact = false;
        } else {
          r.Value = Reduced(x.Num * y.Den, x.Den * y.Num);
        }
    }
    return r;
  }

  std::optional<TValue> Sum() {
    std::optional<TValue> v = Product();
    while (v && (Next() == '+' || Next() == '-')) {
      const char op = text_[pos_++];
      const std::optional<TValue> w = Product();
      if (!w) return std::nullopt;
      v = Combine(*v, *w, op);
    }
    return v;
  }
  std::optional<TValue> Product() {
    std::optional<TValue> v = Signed();
    while (v) {
      char op = Next();
      if (op == '*' || op == '/') {
        ++pos_;
      } else if (op == '(') {
        op = '*';
      } else {
        break;
      }
      const std::optional<TValue> w = Signed();
      if (!w) return std::nullopt;
      v = Combine(*v, *w, op);
    }
    return v;
  }
  std::optional<TValue> Signed() {
    if (Next() == '+' || Next() == '-') {
      const char sign = text_[pos_++];
      std::optional<TValue> v = Signed();
      if (v && v->Value && sign == '-') v->Value->Num = -v->Value->Num;
      return v;
    }
    if (Next() == '(') {
      ++pos_;
      deepest_ = std::max(deepest_, ++depth_);
      std::optional<TValue> v = Sum();
      --depth_;
      if (!v || Next() != ')') return std::nullopt;
      ++pos_;
      return v;
    }
    if (Next() < '0' || Next() > '9') return std::nullopt;
    __int128 n = 0;
    bool inRange = true;
    while (Next() >= '0' && Next() <= '9') {
      n = n * 10 + (text_[pos_++] - '0');
      if (n > (static_cast<__int128>(1) << 62)) inRange = false, n = 0;
    }
    TValue v;
    if (inRange) v.Value = TFraction{n, 1};
    // A number is read as a double, exact up to 2^53.
    if (!inRange || n > (static_cast<__int128>(1) << 53)) v.Exact = false;
    return v;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0, deepest_ = 0;
};

void CheckSmallText(const std::string& text) {
  TReference reference(text);
  const std::optional<TValue> expected = reference.Whole();
  const std::size_t signs = static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return c == '(' || c == '+' || c == '-'; }));
  // Nesting the reference does not bound may be refused as too deep by the program.
  const bool mayBeTooDeep = signs * 2 >= kMaxExpressionDepth;
  try {
    const long double value = EvaluateExpression(text);
    if (!expected) Fail("a text outside the grammar is refused", Quoted(text));
    if (expected->DivisionByZero) Fail("division by an exact zero is refused", Quoted(text));
    if (!expected->Value) return;
    const long double exact = static_cast<long double>(expected->Value->Num) /
                              static_cast<long double>(expected->Value->Den);
    if (expected->Exact && value != exact) Fail("whole-number arithmetic is exact", Quoted(text));
    // Otherwise a value reached through divisions may differ after cancellation; only its
    // finiteness is checked above.
  } catch (const ExpressionError& error) {
    if (error.Fault() == TExpressionFault::TooDeep && mayBeTooDeep) return;
    if (!expected) {
      if (!IsSyntaxFault(error.Fault())) Fail("a malformed text is a syntax fault", error.what());
      return;
    }
    if (IsSyntaxFault(error.Fault()))
      Fail("a text of the grammar is accepted", Quoted(text) + ": " + error.what());
    if (error.Fault() == TExpressionFault::DivisionByZero && !expected->DivisionByZero &&
        expected->Value && expected->Exact)
      Fail("no division by zero in an exact text", Quoted(text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SetDecimalSeparator(kSeparators[(data[0] & 0x7F) % std::size(kSeparators)]);
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 0x80) {
    static constexpr char kSymbols[] = "0123456789+-*/()";
    // Bounded, so that the reference's recursion stays shallow.
    std::string text;
    for (const char c : rest.substr(0, 1000)) text += kSymbols[static_cast<unsigned char>(c) % 16];
    CheckSmallText(text);
  } else {
    CheckAnyText(rest);
  }
  return 0;
}
