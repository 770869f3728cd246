#include "geometry/computation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "geometry/elliptic_integrals.h"
#include "geometry/extended.h"
#include "geometry/formula_text.h"
#include "geometry/panel_order.h"

namespace geometry {
namespace {

// A typed value as the steps write it (the double's shortest decimal form), read back in the
// extended format: the number a checker puts into the formula, not the double nearest to it.
// The value of a shortest text of std::to_chars ("-12.5", "3e-07") in the extended format
// without the C library's reader: its at most 17 digits make a whole number that the extended
// format holds exactly, and one multiplication or division by an exact power of ten rounds it
// once, to the nearest, as reading the text does. False for texts beyond that (exponents past
// ±27), which are read the long way.
bool ReadShortestText(const char* begin, const char* end, long double& value) {
  const char* p = begin;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0, fractionDigits = 0;
  bool afterPoint = false;
  for (; p < end; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    if (*p < '0' || *p > '9') break;
    if (++count > 18) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (afterPoint) ++fractionDigits;
  }
  if (count == 0) return false;
  int exponent = 0;
  if (p < end) {
    if (*p != 'e' || p + 1 == end) return false;
    ++p;
    if (*p == '+') ++p;
    const std::from_chars_result read = std::from_chars(p, end, exponent);
    if (read.ec != std::errc() || read.ptr != end) return false;
  }
  exponent -= fractionDigits;
  if (exponent < -27 || exponent > 27 || digits == 0) return false;
  const long double whole = static_cast<long double>(digits);
  value = exponent >= 0 ? whole * kExactPowersOfTen[exponent] : whole / kExactPowersOfTen[-exponent];
  if (negative) value = -value;
  return true;
}

// A typed number of at most 15 significant digits without exponent ("5.552", " 12 ") as the
// steps write it, in the extended format, read straight from its digits: no two texts of 15
// digits stand for one double, so when the digits, divided by the power of ten of the decimals,
// give the double that was read, they are its shortest form. The division of two numbers that
// the formats hold exactly rounds once, as reading that form does. False for other texts and
// when the double is not the one the digits give.
bool ReadPlainTypedNumber(std::string_view text, double value, long double& written) {
  const std::string& separator = DecimalSeparator();
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  std::uint64_t digits = 0;
  int significant = 0, decimals = 0;
  bool afterPoint = false;
  int zerosAtEnd = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (!afterPoint && text.substr(pos).starts_with(separator)) {
      afterPoint = true;
      pos += separator.size() - 1;
      continue;
    }
    if (c < '0' || c > '9') break;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (digits != 0) ++significant;
    zerosAtEnd = c == '0' && digits != 0 ? zerosAtEnd + 1 : 0;
    if (afterPoint) ++decimals;
    if (significant > 17 || decimals > 22) return false;
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos != text.size() || digits == 0 || significant - zerosAtEnd > 15 ||
      digits > (std::uint64_t{1} << 53))
    return false;
  double candidate = static_cast<double>(digits) / static_cast<double>(kExactPowersOfTen[decimals]);
  if (negative) candidate = -candidate;
  if (candidate != value) return false;
  written = static_cast<long double>(digits) / kExactPowersOfTen[decimals];
  if (negative) written = -written;
  return true;
}

long double WrittenSlotValue(const std::string& text) {
  const double value = ParseNumber(text);
  long double written = value;
  if (ReadPlainTypedNumber(text, value, written)) return written;
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  if (ReadShortestText(buffer, end, written)) return written;
  std::from_chars(buffer, end, written);
  return written;
}

// Evaluates a description in the checked extended arithmetic. Used for what the calculators do
// not hand out: the intermediates a sheet shows and the values the checks compare with.
class TEvaluator {
 public:
  TEvaluator(const TSolidFormulas& formulas, const TSlotTexts& texts)
      : formulas_(formulas),
        texts_(texts),
        written_(formulas.Intermediates.size()),
        computed_(formulas.Intermediates.size()) {}

  // From now on a root of a negative number does not throw: it is noted (NegativeRoot) and
  // counts as 0, so a check over many rows that no body could have costs no exception each.
  void NoteNegativeRoots() { noteNegativeRoots_ = true; }
  // Whether a root of a negative number came up since the last call, which forgets it.
  bool TakeNegativeRoot() { return std::exchange(negativeRoot_, false); }

  // From now on the intermediate `index` counts as `value`, as it was written on the sheet.
  void Write(int index, long double value) {
    written_.at(index) = value;
    // What was worked out from the unwritten value no longer holds.
    std::fill(computed_.begin(), computed_.end(), std::nullopt);
  }

  Extended Value(const TExpr& expr) {
    const TFormulaNode& n = expr.Node();
    switch (n.Kind) {
      case TFormulaNodeKind::Number:
      case TFormulaNodeKind::Constant:
        return n.Value;
      case TFormulaNodeKind::Slot: {
        // Each slot's text is read once: a formula names the same slot many times.
        std::optional<long double>& slot = slots_.at(n.Index - 1);
        if (!slot) slot = WrittenSlotValue(texts_.at(n.Index - 1));
        return *slot;
      }
      case TFormulaNodeKind::Intermediate: {
        if (written_.at(n.Index)) return *written_[n.Index];
        if (computed_.at(n.Index)) return *computed_[n.Index];
        const Extended value = Value(formulas_.Intermediates.at(n.Index).Expr);
        // A value that rests on a root of a negative number is no value: never kept.
        if (!negativeRoot_) computed_[n.Index] = value;
        return value;
      }
      case TFormulaNodeKind::Add:
        return Value(n.Args.at(0)) + Value(n.Args.at(1));
      case TFormulaNodeKind::Subtract:
        return Value(n.Args.at(0)) - Value(n.Args.at(1));
      case TFormulaNodeKind::Multiply:
        return Value(n.Args.at(0)) * Value(n.Args.at(1));
      case TFormulaNodeKind::Divide:
        return Value(n.Args.at(0)) / Value(n.Args.at(1));
      case TFormulaNodeKind::Negate:
        return -Value(n.Args.at(0));
      case TFormulaNodeKind::Power: {
        const Extended base = Value(n.Args.at(0));
        Extended power = base;
        for (int i = 1; i < n.Index; ++i) power = power * base;
        return power;
      }
      case TFormulaNodeKind::Sqrt: {
        const Extended radicand = Value(n.Args.at(0));
        if (noteNegativeRoots_ && radicand.Raw() < 0) {
          negativeRoot_ = true;
          return Extended(0.0L);
        }
        return Sqrt(radicand);
      }
      case TFormulaNodeKind::Function:
        return Function(n);
    }
    throw std::logic_error("unknown formula node");
  }

 private:
  Extended Function(const TFormulaNode& n) {
    if (n.Text == "cos") return Cos(Value(n.Args.at(0)));
    if (n.Text == "abs") return Extended(std::fabs(Value(n.Args.at(0)).Raw()));
    if (n.Text == "arctan") return Extended(std::atan(Value(n.Args.at(0)).Raw()));
    if (n.Text == "arccos") {
      // arccos x = √(1 − x²)·R_F(x², 1, 1), as the calculators take it.
      const Extended x = Value(n.Args.at(0));
      if (std::fabs(x.Raw()) > 1) throw InvalidOperationError();
      const Extended angle = Sqrt(1 - x * x) * detail::CarlsonRFAndRD(x * x, 1, 1).RF;
      return x.Raw() < 0 ? Extended(kPiValue) - angle : angle;
    }
    if (n.Text == "R_F" || n.Text == "R_D") {
      const Extended x = Value(n.Args.at(0)), y = Value(n.Args.at(1)), z = Value(n.Args.at(2));
      // Defined for x, y ≥ 0, at most one of them 0, and z > 0.
      if (x.Raw() < 0 || y.Raw() < 0 || z.Raw() <= 0 || (x.Raw() == 0 && y.Raw() == 0))
        throw InvalidOperationError();
      const detail::TCarlsonIntegrals R = detail::CarlsonRFAndRD(x, y, z);
      return n.Text == "R_F" ? R.RF : R.RD;
    }
    throw std::logic_error("formula function without a value: " + n.Text);
  }

  static constexpr long double kPiValue = 3.14159265358979323851L;

  const TSolidFormulas& formulas_;
  const TSlotTexts& texts_;
  std::vector<std::optional<Extended>> written_;
  std::vector<std::optional<Extended>> computed_;  // intermediates worked out so far
  std::array<std::optional<long double>, kSlotCount> slots_{};
  bool noteNegativeRoots_ = false, negativeRoot_ = false;
};

// The intermediates `expr` needs, each after the ones it needs itself.
void CollectIntermediates(const TExpr& expr, const TSolidFormulas& formulas,
                          std::vector<int>& order) {
  const TFormulaNode& n = expr.Node();
  if (n.Kind == TFormulaNodeKind::Intermediate) {
    if (std::find(order.begin(), order.end(), n.Index) != order.end()) return;
    CollectIntermediates(formulas.Intermediates.at(n.Index).Expr, formulas, order);
    order.push_back(n.Index);
    return;
  }
  for (const TExpr& arg : n.Args) CollectIntermediates(arg, formulas, order);
}

std::string TrimmedLeft(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Replaces the '.' of a number written by std::to_chars with the program's decimal separator.
std::string WithSeparator(std::string text) {
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, DecimalSeparator());
  return text;
}

// "1.25e+20" as the result panel writes exponents, "1.25E20".
std::string PanelExponent(std::string text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.erase(0, 1);
  const bool negative = exponent.front() == '-';
  if (negative) exponent.erase(0, 1);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

// An intermediate written with `digits` significant digits, at least three decimals, trailing
// zeros beyond the third decimal dropped; in exponent form outside 0.00001 ≤ |v| < 1E15.
// `written` receives the value the text stands for.
std::string IntermediateText(long double value, int digits, long double& written) {
  char buffer[80];
  std::string text;
  const long double magnitude = std::fabs(value);
  if (value == 0) {
    text = "0.000";
  } else if (magnitude >= 1e-5L && magnitude < 1e15L) {
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const int decimals = std::max(3, digits - 1 - exponent);
    text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals)
                            .ptr);
    const std::size_t point = text.find('.');
    while (text.size() > point + 4 && text.back() == '0') text.pop_back();
  } else {
    text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, digits - 1)
                            .ptr);
    const std::size_t e = text.find('e');
    std::size_t last = e;
    while (text[last - 1] == '0') --last;
    if (text[last - 1] == '.') --last;
    text.erase(last, e - last);
  }
  std::from_chars(text.data(), text.data() + text.size(), written);
  return WithSeparator(PanelExponent(text));
}

// How far a value may lie from a printed result and still give it: half a unit of its last
// digit, plus what the double the result is held in cannot tell (4e-15 of it: the typed values
// were doubles too, terms larger than the result may cancel, and the result was rounded once
// more to a double).
long double PrintedTolerance(const std::string& printed, long double value) {
  const long double doublePrecision = 4e-15L * std::fabs(value);
  if (printed.find('E') != std::string::npos) return doublePrecision;
  return 0.0005L + doublePrecision;
}

// A check's value compared with a typed one, with nine significant digits.
std::string CheckValueText(long double value) {
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::general, 9)
                       .ptr;
  return WithSeparator(std::string(buffer, end));
}

// A difference as a reader takes it in: one decimal from 1 on (none when it is 0), two
// significant digits below, the exponent form below 0.000001 and from 1E15 on, where the fixed
// form would run to hundreds of digits (or, from 1E308 on, past any double).
std::string DifferenceNumber(long double x) {
  char buffer[64];
  const long double magnitude = std::fabs(x);
  std::to_chars_result written;
  if (x == 0) return "0";
  if (magnitude >= 1e15L) {
    written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 1);
  } else if (magnitude >= 1) {
    written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(x),
                            std::chars_format::fixed, 1);
    std::string text(buffer, written.ptr);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return WithSeparator(text);
  } else if (magnitude >= 1e-6L) {
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(x),
                            std::chars_format::fixed, 1 - exponent);
  } else {
    written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(x),
                            std::chars_format::scientific, 1);
  }
  return WithSeparator(PanelExponent(std::string(buffer, written.ptr)));
}

// "差 -0.0026 %": the typed value's difference from the implied one, relative to the implied
// value where that is not zero.
std::string DifferenceText(long double typed, long double implied) {
  const long double difference = typed - implied;
  if (implied == 0) return "差 " + DifferenceNumber(difference);
  return "差 " + DifferenceNumber(difference / std::fabs(implied) * 100) + " %";
}

TCheckVerdict Compare(std::string_view typedText, long double typed, long double implied,
                      TCheckKind kind) {
  const long double scale = std::max(std::fabs(typed), std::fabs(implied));
  const long double allowed =
      std::max(HalfUnitOfLastDigit(typedText), static_cast<long double>(kCheckFloor) * scale);
  bool agrees = false;
  switch (kind) {
    case TCheckKind::Equal:
      agrees = std::fabs(typed - implied) <= allowed;
      break;
    case TCheckKind::AtLeast:
      agrees = typed - implied >= -allowed;
      break;
    case TCheckKind::AtMost:
      agrees = typed - implied <= allowed;
      break;
  }
  return agrees ? TCheckVerdict::Consistent : TCheckVerdict::Inconsistent;
}

// The slots' values, slot 1 first; empty if one of them is no number.
std::vector<long double> SlotValues(const TSolidInfo& solid, const TSlotTexts& texts) {
  std::vector<long double> values;
  try {
    for (std::size_t i = 0; i < solid.SlotCaptions.size(); ++i)
      values.push_back(ParseNumber(texts.at(i)));
  } catch (const CalcError&) {
    return {};
  }
  return values;
}

// A line to be explained: its formula as it applies to the slots, and its printed result.
struct TExplainedLine {
  const TResultLine* Line;
  const TLineFormula* Formula;
  const TFormulaCase* Case;
  const TExpr* Expr;
  std::string Result;
  std::vector<int> Needed;  // intermediates, each after those it needs
};

// The fewest significant digits (from 4, at most kMostDigits) with which the intermediates, as
// written, give every line's printed result; kMostDigits + 1 if none do.
constexpr int kMostDigits = 17;
int DigitsForIntermediates(const TSolidFormulas& formulas, const TSlotTexts& texts,
                           const std::vector<TExplainedLine>& lines) {
  std::vector<bool> used(formulas.Intermediates.size(), false);
  for (const TExplainedLine& line : lines)
    for (int index : line.Needed) used[index] = true;
  if (std::find(used.begin(), used.end(), true) == used.end()) return 4;
  for (int digits = 4; digits <= kMostDigits; ++digits) {
    TEvaluator evaluator(formulas, texts);
    bool allGiven = true;
    try {
      for (std::size_t index = 0; index < used.size() && allGiven; ++index) {
        if (!used[index]) continue;
        long double written = 0;
        IntermediateText(evaluator.Value(formulas.Intermediates[index].Expr).Raw(), digits,
                         written);
        evaluator.Write(static_cast<int>(index), written);
      }
      for (const TExplainedLine& line : lines) {
        if (line.Needed.empty()) continue;
        const long double printed = ParseNumber(line.Result);
        const long double given = evaluator.Value(*line.Expr).Raw();
        if (std::fabs(given - printed) > PrintedTolerance(line.Result, printed) * 0.999L)
          allGiven = false;
      }
    } catch (const CalcError&) {
      return kMostDigits + 1;
    }
    if (allGiven) return digits;
  }
  return kMostDigits + 1;
}

}  // namespace

long double HalfUnitOfLastDigit(std::string_view typed) {
  const std::string& separator = DecimalSeparator();
  std::size_t pos = typed.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  if (typed[pos] == '+' || typed[pos] == '-') ++pos;
  while (pos < typed.size() && IsDigitChar(typed[pos])) ++pos;
  int decimals = 0;
  if (typed.substr(pos).starts_with(separator)) {
    pos += separator.size();
    for (; pos < typed.size() && IsDigitChar(typed[pos]); ++pos) ++decimals;
  }
  int exponent = 0;
  if (pos < typed.size() && (typed[pos] == 'e' || typed[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (pos < typed.size() && (typed[pos] == '+' || typed[pos] == '-'))
      negative = typed[pos++] == '-';
    for (; pos < typed.size() && IsDigitChar(typed[pos]) && exponent < 5000; ++pos)
      exponent = exponent * 10 + (typed[pos] - '0');
    if (negative) exponent = -exponent;
  }
  return 0.5L * std::pow(10.0L, static_cast<long double>(exponent - decimals));
}

std::string PlainNumberText(double value) {
  char buffer[400];
  const double magnitude = std::fabs(value);
  const bool fixed = value == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 fixed ? std::chars_format::fixed : std::chars_format::scientific)
                       .ptr;
  return WithSeparator(PanelExponent(std::string(buffer, end)));
}

std::string StepText(const TComputationStep& step) {
  return step.Symbol + " = " + step.Symbolic + " = " + step.Substituted +
         (step.Rounded ? " ≈ " : " = ") + step.Result;
}

std::vector<TLineComputation> DescribeComputation(const TSolidInfo& solid, const TSlotTexts& texts,
                                                  const TCalcOutcome& outcome) {
  const TSolidFormulas& formulas = solid.Formulas;
  const std::vector<long double> slots = SlotValues(solid, texts);

  std::vector<TExplainedLine> lines;
  for (const TResultLine* ordered : InPanelOrder(outcome)) {
    const auto formula =
        std::find_if(formulas.Lines.begin(), formulas.Lines.end(),
                     [&](const TLineFormula& f) { return f.LineIndex == ordered->LineIndex; });
    if (formula == formulas.Lines.end()) continue;
    TExplainedLine line{ordered, &*formula, nullptr, &formula->Expr,
                        TrimmedLeft(FormatResult(ordered->Value)), {}};
    if (!formula->Cases.empty()) {
      if (slots.empty()) continue;
      line.Case = CaseFor(*formula, slots);
      if (line.Case == nullptr) continue;  // dimensions none of its cases covers
      line.Expr = &line.Case->Expr;
    }
    CollectIntermediates(*line.Expr, formulas, line.Needed);
    lines.push_back(std::move(line));
  }

  const int digits = DigitsForIntermediates(formulas, texts, lines);
  const bool rounded = digits > kMostDigits;
  TEvaluator evaluator(formulas, texts);
  std::vector<std::optional<std::string>> intermediateTexts(formulas.Intermediates.size());
  const auto intermediateText = [&](int index) -> std::string {
    if (!intermediateTexts.at(index)) {
      try {
        long double written = 0;
        intermediateTexts[index] =
            IntermediateText(evaluator.Value(formulas.Intermediates[index].Expr).Raw(),
                             std::min(digits, kMostDigits), written);
      } catch (const CalcError&) {
        intermediateTexts[index] = "—";
      }
    }
    return *intermediateTexts[index];
  };
  const auto slotText = [&](int slot) {
    try {
      return PlainNumberText(ParseNumber(texts.at(slot - 1)));
    } catch (const CalcError&) {
      return texts.at(slot - 1);
    }
  };
  const auto substituted = [&](const TExpr& expr) {
    return SubstitutedText(expr, slotText, intermediateText);
  };

  std::vector<TLineComputation> computation;
  for (const TExplainedLine& line : lines) {
    TLineComputation entry{line.Line->LineIndex, TrimmedLeft(line.Line->Prefix), {}, {},
                           line.Formula->Approximate, line.Formula->Note,
                           line.Case != nullptr ? line.Case->Condition : std::string()};
    for (int index : line.Needed) {
      const TNamedFormula& named = formulas.Intermediates[index];
      entry.Intermediates.push_back({named.Symbol, SymbolicText(named.Expr, formulas),
                                     substituted(named.Expr), intermediateText(index)});
    }
    entry.Formula = {line.Formula->Symbol, SymbolicText(*line.Expr, formulas),
                     substituted(*line.Expr), line.Result, rounded && !line.Needed.empty()};
    computation.push_back(std::move(entry));
  }
  return computation;
}

namespace {

// A rule's verdict and the numbers it rests on, without any text: most checks agree, and only
// those that do not are written out for a list or a terminal.
struct TRuleOutcome {
  TCheckVerdict Verdict = TCheckVerdict::Undetermined;
  long double Typed = 0, Implied = 0;
  bool HasImplied = false;
};

TRuleOutcome JudgeRule(const TDimensionRule& rule, TEvaluator& evaluator,
                       const std::string& typedText) {
  TRuleOutcome outcome;
  evaluator.NoteNegativeRoots();
  evaluator.TakeNegativeRoot();
  try {
    outcome.Typed = ParseNumber(typedText);
    const long double implied = evaluator.Value(rule.Implied).Raw();
    if (evaluator.TakeNegativeRoot()) {
      // No real body has these dimensions.
      outcome.Verdict = TCheckVerdict::Inconsistent;
      return outcome;
    }
    outcome.Implied = implied;
    outcome.HasImplied = true;
    outcome.Verdict = Compare(typedText, outcome.Typed, outcome.Implied, rule.Kind);
  } catch (const InvalidOperationError&) {
    // No real body has these dimensions (a root of a negative number).
    outcome.Verdict = TCheckVerdict::Inconsistent;
  } catch (const CalcError&) {
    // A root of a negative number came first, then what it gave could not go on.
    if (evaluator.TakeNegativeRoot()) {
      outcome.Verdict = TCheckVerdict::Inconsistent;
      return outcome;
    }
    // A division by zero: the others do not fix this dimension (a zone of no height, a cut
    // cylinder of no radius); or a value out of range.
  }
  return outcome;
}

// The rule as a relation in symbols, e.g. "t = R − r".
std::string RelationText(const TSolidFormulas& formulas, const TDimensionRule& rule) {
  const char* relation = rule.Kind == TCheckKind::AtLeast  ? " ≥ "
                         : rule.Kind == TCheckKind::AtMost ? " ≤ "
                                                           : " = ";
  return formulas.SlotSymbols.at(rule.Slot - 1) + relation + SymbolicText(rule.Implied, formulas);
}

// The relation of a rule of the catalog's solids, written once for all of them: a list of many
// rows that disagree would otherwise write the same formula for each. Nullptr for a rule of a
// solid outside the catalog.
const std::string* CatalogRelationText(const TSolidInfo& solid, const TDimensionRule& rule) {
  static const std::vector<std::vector<std::string>> catalog = [] {
    std::vector<std::vector<std::string>> texts;
    for (const TSolidInfo& each : SolidCatalog::All()) {
      texts.emplace_back();
      for (const TDimensionRule& eachRule : each.Formulas.Checks)
        texts.back().push_back(RelationText(each.Formulas, eachRule));
    }
    return texts;
  }();
  const std::span<const TSolidInfo> all = SolidCatalog::All();
  const std::vector<TDimensionRule>& rules = solid.Formulas.Checks;
  if (&solid >= all.data() && &solid < all.data() + all.size() && &rule >= rules.data() &&
      &rule < rules.data() + rules.size())
    return &catalog[static_cast<std::size_t>(&solid - all.data())]
                   [static_cast<std::size_t>(&rule - rules.data())];
  return nullptr;
}

std::string ImpliedFormulaText(const TSolidInfo& solid, const TDimensionRule& rule) {
  const std::string* known = CatalogRelationText(solid, rule);
  return known != nullptr ? *known : RelationText(solid.Formulas, rule);
}

TDimensionCheck WrittenCheck(const TSolidInfo& solid, const TDimensionRule& rule,
                             const std::string& typedText, const TRuleOutcome& outcome) {
  TDimensionCheck check{solid.SlotCaptions.at(rule.Slot - 1),
                        typedText,
                        ImpliedFormulaText(solid, rule),
                        "—",
                        outcome.Verdict,
                        rule.Note};
  if (outcome.HasImplied) {
    check.Implied = (rule.Kind == TCheckKind::AtLeast  ? "≥ "
                     : rule.Kind == TCheckKind::AtMost ? "≤ "
                                                       : "") +
                    CheckValueText(outcome.Implied);
    if (rule.Kind == TCheckKind::Equal)
      check.Difference = DifferenceText(outcome.Typed, outcome.Implied);
  }
  return check;
}

}  // namespace

std::vector<TDimensionCheck> CheckDimensions(const TSolidInfo& solid, const TSlotTexts& texts) {
  TEvaluator evaluator(solid.Formulas, texts);
  std::vector<TDimensionCheck> checks;
  for (const TDimensionRule& rule : solid.Formulas.Checks) {
    const std::string& typedText = texts.at(rule.Slot - 1);
    checks.push_back(WrittenCheck(solid, rule, typedText, JudgeRule(rule, evaluator, typedText)));
  }
  return checks;
}

std::string_view VerdictText(TCheckVerdict verdict) {
  switch (verdict) {
    case TCheckVerdict::Consistent:
      return "一致";
    case TCheckVerdict::Inconsistent:
      return "不一致";
    case TCheckVerdict::Undetermined:
      break;
  }
  return "无法校核";
}

std::string CheckSummary(const TDimensionCheck& check) {
  std::string summary = check.Caption + TrimmedLeft(check.Typed);
  while (!summary.empty() && summary.back() == ' ') summary.pop_back();
  summary += " ";
  summary += VerdictText(check.Verdict);
  summary += "（" + check.ImpliedFormula + "：" + check.Implied;
  if (!check.Difference.empty()) summary += "，" + check.Difference;
  return summary + "）";
}

std::vector<std::string> DisagreeingChecks(const TSolidInfo& solid, const TSlotTexts& texts) {
  std::vector<std::string> summaries;
  if (solid.Formulas.Checks.empty()) return summaries;
  TEvaluator evaluator(solid.Formulas, texts);
  for (const TDimensionRule& rule : solid.Formulas.Checks) {
    const std::string& typedText = texts.at(rule.Slot - 1);
    const TRuleOutcome outcome = JudgeRule(rule, evaluator, typedText);
    if (outcome.Verdict == TCheckVerdict::Inconsistent)
      summaries.push_back(CheckSummary(WrittenCheck(solid, rule, typedText, outcome)));
  }
  return summaries;
}

bool HasDisagreeingCheck(const TSolidInfo& solid, const TSlotTexts& texts) {
  if (solid.Formulas.Checks.empty()) return false;
  TEvaluator evaluator(solid.Formulas, texts);
  for (const TDimensionRule& rule : solid.Formulas.Checks) {
    if (JudgeRule(rule, evaluator, texts.at(rule.Slot - 1)).Verdict == TCheckVerdict::Inconsistent)
      return true;
  }
  return false;
}

bool AppendDisagreeingChecks(const TSolidInfo& solid, const TSlotTexts& texts, std::string& text,
                             std::string_view separator) {
  if (solid.Formulas.Checks.empty()) return false;
  TEvaluator evaluator(solid.Formulas, texts);
  bool any = false;
  for (const TDimensionRule& rule : solid.Formulas.Checks) {
    const std::string& typedText = texts.at(rule.Slot - 1);
    const TRuleOutcome outcome = JudgeRule(rule, evaluator, typedText);
    if (outcome.Verdict != TCheckVerdict::Inconsistent) continue;
    if (any) text += separator;
    any = true;
    // CheckSummary(WrittenCheck(…)) written straight into the text, without the check's note
    // and the other parts the summary leaves out.
    const std::size_t start = text.size();
    text += solid.SlotCaptions.at(rule.Slot - 1);
    const std::size_t first = typedText.find_first_not_of(' ');
    if (first != std::string::npos) text.append(typedText, first);
    while (text.size() > start && text.back() == ' ') text.pop_back();
    text += " ";
    text += VerdictText(outcome.Verdict);
    text += "（";
    if (const std::string* known = CatalogRelationText(solid, rule))
      text += *known;
    else
      text += RelationText(solid.Formulas, rule);
    text += "：";
    if (outcome.HasImplied) {
      text += rule.Kind == TCheckKind::AtLeast  ? "≥ "
              : rule.Kind == TCheckKind::AtMost ? "≤ "
                                                : "";
      text += CheckValueText(outcome.Implied);
      if (rule.Kind == TCheckKind::Equal) {
        text += "，";
        text += DifferenceText(outcome.Typed, outcome.Implied);
      }
    } else {
      text += "—";
    }
    text += "）";
  }
  return any;
}

}  // namespace geometry
