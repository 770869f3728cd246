#include "geometry/expression.h"

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/extended.h"

namespace geometry {
namespace {

// π rounded to the extended format, the value the solids' formulas use.
constexpr long double kPi = 3.14159265358979323851L;

constexpr char32_t kInvalidByte = 0xFFFD;
// Past the text's end; outside Unicode, so no character, not even a NUL byte, reads as it.
constexpr char32_t kEnd = 0x110000;

// One character of the text as the parser sees it: its code point after full-width and
// typographic forms are replaced by the ASCII ones they stand for, its place (1-based) and its
// bytes as typed, for the message.
struct TChar {
  char32_t Code;
  std::size_t Position;
  std::string_view Typed;
};

// The code point at the start of `text` and its length in bytes; an ill-formed sequence gives
// kInvalidByte and 1, so each bad byte counts as one character.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {kInvalidByte, 1};
  }
  if (text.size() < length) return {kInvalidByte, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kInvalidByte, 1};
    code = code << 6 | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {kInvalidByte, 1};
  return {code, length};
}

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// The ASCII form of what a Chinese input method types: full-width forms (U+FF01..U+FF5E), the
// ideographic full stop, ×, ÷ and the minus sign.
char32_t Normalised(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
  switch (c) {
    case 0x3002:  // 。
      return '.';
    case 0x00D7:  // ×
      return '*';
    case 0x00F7:  // ÷
      return '/';
    case 0x2212:  // −
      return '-';
    default:
      return c;
  }
}

char32_t LowerAscii(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}
bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsDecimalSign(char32_t c) {
  return c == '.' || c == ',' || c == 0x066B;
}

std::string PlacedMessage(std::size_t position, const std::string& reason) {
  if (position == 0) return reason;
  return "第 " + std::to_string(position) + " 个字符：" + reason;
}

TCalcErrorKind KindOf(TExpressionFault fault) {
  switch (fault) {
    case TExpressionFault::DivisionByZero:
      return TCalcErrorKind::DivisionByZero;
    case TExpressionFault::NegativeRoot:
    case TExpressionFault::InvalidPower:
      return TCalcErrorKind::InvalidOperation;
    case TExpressionFault::NumberOutOfRange:
      return TCalcErrorKind::Overflow;
    default:
      return TCalcErrorKind::Conversion;
  }
}

// Recursive descent over the characters, run twice: first only checking the syntax, so that a
// text with a syntax fault reports it wherever it is, then computing, or writing the expression
// as a spreadsheet formula.
class TParser {
 public:
  enum TPass { Check, Compute, Write };
  TParser(const std::vector<TChar>& chars, std::size_t endPosition, char32_t separator, TPass pass)
      : chars_(chars),
        end_{kEnd, endPosition, {}},
        separator_(separator),
        compute_(pass == Compute),
        write_(pass == Write) {}

  // After Whole() in the Write pass.
  std::string Formula() const { return texts_.empty() ? std::string() : texts_.back(); }

  Extended Whole() {
    const Extended value = Sum();
    if (Next().Code == ')') Fail(TExpressionFault::ExtraRightParen, Next());
    if (Next().Code != kEnd) FailInOperatorPlace(Next());
    return value;
  }

 private:
  // Counts the nesting of signs, roots, powers and brackets, each a level of recursion, so that
  // no text can exhaust the stack.
  class TLevel {
   public:
    explicit TLevel(TParser& parser) : parser_(parser) {
      if (++parser_.depth_ > kMaxExpressionDepth)
        parser_.Fail(TExpressionFault::TooDeep, parser_.Next());
    }
    ~TLevel() { --parser_.depth_; }
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

   private:
    TParser& parser_;
  };

  const TChar& Next() const { return At(index_); }
  const TChar& At(std::size_t i) const { return i < chars_.size() ? chars_[i] : end_; }
  const TChar& Take() { return At(index_++); }

  // The Write pass builds the formula on a stack, operands first, as the values are computed.
  // Each operation is written so that the spreadsheet reads it exactly as this parser does: a
  // sign and a power are bracketed, because spreadsheets bind a sign tighter than a power and
  // group powers from the left.
  void Push(std::string text) {
    if (write_) texts_.push_back(std::move(text));
  }
  std::string Pop() {
    std::string text = std::move(texts_.back());
    texts_.pop_back();
    return text;
  }
  void Wrap(std::string_view before, std::string_view after) {
    if (write_) Push(std::string(before) + Pop() + std::string(after));
  }
  void Combine(std::string_view before, std::string_view between, std::string_view after) {
    if (!write_) return;
    std::string right = Pop();
    std::string left = Pop();
    Push(std::string(before) + left + std::string(between) + right + std::string(after));
  }

  Extended Sum() {
    Extended value = Product();
    while (Next().Code == '+' || Next().Code == '-') {
      const TChar& op = Take();
      const Extended right = Product();
      Combine("", op.Code == '+' ? "+" : "-", "");
      value = Computed(op, [&] { return op.Code == '+' ? value + right : value - right; });
    }
    return value;
  }

  Extended Product() {
    Extended value = Signed();
    for (;;) {
      const TChar& next = Next();
      if (next.Code == '*' || next.Code == '/') {
        const TChar& op = Take();
        const Extended right = Signed();
        Combine("", op.Code == '*' ? "*" : "/", "");
        value = Computed(op, [&] {
          if (op.Code == '*') return value * right;
          if (right.Raw() == 0) Fail(TExpressionFault::DivisionByZero, op);
          return value / right;
        });
      } else if (StartsImplicitFactor()) {
        const Extended right = Signed();
        Combine("", "*", "");
        value = Computed(next, [&] { return value * right; });
      } else {
        return value;
      }
    }
  }

  // A bracket, π or a root right after an operand multiplies it: 2π, 2(3+4), 3√2.
  bool StartsImplicitFactor() const {
    const char32_t c = Next().Code;
    return c == '(' || c == U'π' || c == U'√' || WordAt(index_, "pi") || WordAt(index_, "sqrt");
  }

  Extended Signed() {
    const TLevel level(*this);
    const TChar& next = Next();
    if (next.Code == '+') {
      Take();
      return Signed();
    }
    if (next.Code == '-') {
      Take();
      const Extended value = -Signed();
      Wrap("(-(", "))");
      return value;
    }
    if (next.Code == U'√') {
      const TChar& root = Take();
      const Extended radicand = Signed();
      Wrap("SQRT(", ")");
      return Root(root, radicand);
    }
    return Power();
  }

  Extended Power() {
    const Extended base = Postfix();
    if (Next().Code != '^') return base;
    const TLevel level(*this);
    const TChar& op = Take();
    const Extended exponent = Signed();
    Combine("(", ")^(", ")");
    return Computed(op, [&] { return Raised(op, base, exponent); });
  }

  Extended Postfix() {
    Extended value = Primary();
    while (Next().Code == U'²' || Next().Code == U'³') {
      const TChar& op = Take();
      Wrap("(", op.Code == U'²' ? ")^2" : ")^3");
      value = Computed(op, [&] { return op.Code == U'²' ? value * value : value * value * value; });
    }
    return value;
  }

  Extended Primary() {
    const TChar& next = Next();
    if (IsDigit(next.Code) || next.Code == separator_) return Number();
    if (next.Code == U'π' || WordAt(index_, "pi")) {
      index_ += next.Code == U'π' ? 1 : 2;
      Push("PI()");
      return kPi;
    }
    if (WordAt(index_, "sqrt")) {
      const TChar& root = next;
      index_ += 4;
      if (Next().Code != '(') Fail(TExpressionFault::MissingLeftParen, Next());
      const Extended radicand = Bracketed();
      Wrap("SQRT", "");
      return Root(root, radicand);
    }
    if (next.Code == '(') return Bracketed();
    if (next.Code == kEnd || next.Code == ')' || next.Code == '*' || next.Code == '/' ||
        next.Code == '^' || next.Code == U'²' || next.Code == U'³')
      Fail(TExpressionFault::MissingOperand, next);
    FailInOperatorPlace(next);
  }

  Extended Bracketed() {
    const TLevel level(*this);
    Take();  // "("
    const Extended value = Sum();
    if (Next().Code == ')') {
      Take();
      Wrap("(", ")");
      return value;
    }
    if (Next().Code == kEnd) Fail(TExpressionFault::MissingRightParen, Next());
    FailInOperatorPlace(Next());
  }

  // Digits with at most one decimal sign, then an exponent when "e" is followed by digits; read
  // by the slot texts' own conversion, so it gives the very value a slot gives.
  Extended Number() {
    const TChar& first = Next();
    std::string text;
    bool digits = false;
    while (IsDigit(Next().Code)) text += static_cast<char>(Take().Code), digits = true;
    if (Next().Code == separator_) {
      Take();
      text += DecimalSeparator();
      while (IsDigit(Next().Code)) text += static_cast<char>(Take().Code), digits = true;
    }
    if (!digits) Fail(TExpressionFault::MissingOperand, first);
    std::string written = text;  // with the point a spreadsheet formula takes, "0.5" for ".5"
    const std::size_t separator = written.find(DecimalSeparator());
    if (separator != std::string::npos) {
      written.replace(separator, DecimalSeparator().size(), ".");
      if (separator == 0) written.insert(0, "0");
      if (written.back() == '.') written += '0';
    }
    if (LowerAscii(Next().Code) == 'e') {
      std::size_t i = index_ + 1;
      const bool signedExponent = At(i).Code == '+' || At(i).Code == '-';
      if (signedExponent) ++i;
      if (IsDigit(At(i).Code)) {
        text += 'e';
        if (signedExponent) text += static_cast<char>(At(index_ + 1).Code);
        index_ = i;
        while (IsDigit(Next().Code)) text += static_cast<char>(Take().Code);
        written += text.substr(text.rfind('e')).replace(0, 1, "E");
      }
    }
    Push(written);
    if (!compute_) return 0;
    try {
      return ParseNumber(text);
    } catch (const CalcError&) {
      Fail(TExpressionFault::NumberOutOfRange, first);
    }
  }

  Extended Root(const TChar& root, Extended radicand) {
    if (!compute_) return 0;
    if (radicand.Raw() < 0) Fail(TExpressionFault::NegativeRoot, root);
    return Sqrt(radicand);
  }

  Extended Raised(const TChar& op, Extended base, Extended exponent) {
    const long double b = base.Raw();
    const long double e = exponent.Raw();
    if (b < 0 && std::trunc(e) != e) Fail(TExpressionFault::InvalidPower, op);
    if (b == 0 && e < 0) Fail(TExpressionFault::DivisionByZero, op);
    const long double power = std::pow(b, e);
    if (!std::isfinite(power)) Fail(TExpressionFault::NumberOutOfRange, op);
    return power;
  }

  // Runs one operation of the computing pass; the core's overflow becomes a fault at `op`.
  template <typename TOperation>
  Extended Computed(const TChar& op, TOperation operation) {
    if (!compute_) return 0;
    try {
      return operation();
    } catch (const ExpressionError&) {
      throw;
    } catch (const CalcError&) {
      Fail(TExpressionFault::NumberOutOfRange, op);
    }
  }

  // Whether the letters from chars_[i] on spell `word` (any case).
  bool WordAt(std::size_t i, std::string_view word) const {
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (LowerAscii(At(i + k).Code) != static_cast<char32_t>(word[k])) return false;
    }
    return true;
  }

  // A character where an operator or the end belongs.
  [[noreturn]] void FailInOperatorPlace(const TChar& c) {
    if (IsDigit(c.Code) || c.Code == separator_) Fail(TExpressionFault::MissingOperator, c);
    if (IsDecimalSign(c.Code)) Fail(TExpressionFault::WrongSeparator, c);
    Fail(TExpressionFault::UnknownCharacter, c);
  }

  [[noreturn]] void Fail(TExpressionFault fault, const TChar& at) {
    std::string reason;
    switch (fault) {
      case TExpressionFault::Empty:
        reason = "计算式为空";
        break;
      case TExpressionFault::UnknownCharacter: {
        const bool printable = at.Code != kInvalidByte && at.Code >= 0x20 && at.Code != 0x7F;
        reason = printable ? "无法识别的字符“" + std::string(at.Typed) + "”" : "无法识别的字符";
        break;
      }
      case TExpressionFault::WrongSeparator:
        reason = "小数点应写作“" + DecimalSeparator() + "”";
        break;
      case TExpressionFault::MissingOperand:
        reason = "缺少数值";
        break;
      case TExpressionFault::MissingOperator:
        reason = "缺少运算符";
        break;
      case TExpressionFault::MissingLeftParen:
        reason = "缺少左括号";
        break;
      case TExpressionFault::MissingRightParen:
        reason = "缺少右括号";
        break;
      case TExpressionFault::ExtraRightParen:
        reason = "多余的右括号";
        break;
      case TExpressionFault::TooDeep:
        reason = "括号或符号嵌套过深";
        break;
      case TExpressionFault::NumberOutOfRange:
        reason = "数值超出范围";
        break;
      case TExpressionFault::DivisionByZero:
        reason = "除数为零";
        break;
      case TExpressionFault::NegativeRoot:
        reason = "负数不能开平方";
        break;
      case TExpressionFault::InvalidPower:
        reason = "负数不能取非整数次幂";
        break;
    }
    throw ExpressionError(fault, at.Position, std::move(reason));
  }

  const std::vector<TChar>& chars_;
  const TChar end_;
  const char32_t separator_;
  const bool compute_;
  const bool write_;
  std::vector<std::string> texts_;
  std::size_t index_ = 0;
  std::size_t depth_ = 0;
};

// The text's characters other than blanks, normalised, and the place just past its end.
std::pair<std::vector<TChar>, std::size_t> Characters(std::string_view text) {
  std::vector<TChar> chars;
  std::size_t position = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [code, length] = DecodeUtf8(text.substr(offset));
    ++position;
    if (!IsBlank(code)) chars.push_back({Normalised(code), position, text.substr(offset, length)});
    offset += length;
  }
  return {std::move(chars), position + 1};
}

}  // namespace

ExpressionError::ExpressionError(TExpressionFault fault, std::size_t position, std::string reason)
    : CalcError(KindOf(fault), PlacedMessage(position, reason)),
      fault_(fault),
      position_(position),
      reason_(std::move(reason)) {}

long double EvaluateExpression(std::string_view text) {
  const auto [chars, endPosition] = Characters(text);
  if (chars.empty()) throw ExpressionError(TExpressionFault::Empty, 0, "计算式为空");
  // The program's separator is one character; its normalised code point is what a number uses.
  const char32_t separator = Normalised(DecodeUtf8(DecimalSeparator()).first);
  TParser(chars, endPosition, separator, TParser::Check).Whole();
  const long double value = TParser(chars, endPosition, separator, TParser::Compute).Whole().Raw();
  if (std::fabs(value) > DBL_MAX)
    throw ExpressionError(TExpressionFault::NumberOutOfRange, 0, "计算结果超出范围");
  return value;
}

std::string ExpressionAsSpreadsheetFormula(std::string_view text) {
  const auto [chars, endPosition] = Characters(text);
  if (chars.empty()) throw ExpressionError(TExpressionFault::Empty, 0, "计算式为空");
  const char32_t separator = Normalised(DecodeUtf8(DecimalSeparator()).first);
  TParser(chars, endPosition, separator, TParser::Check).Whole();
  TParser writer(chars, endPosition, separator, TParser::Write);
  writer.Whole();
  return writer.Formula();
}

bool StartsWithMinus(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [code, length] = DecodeUtf8(text.substr(offset));
    if (!IsBlank(code)) return Normalised(code) == '-';
    offset += length;
  }
  return false;
}

}  // namespace geometry
