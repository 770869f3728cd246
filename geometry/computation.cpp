#include "geometry/computation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "geometry/extended.h"
#include "geometry/formula_text.h"
#include "geometry/panel_order.h"

namespace geometry {
namespace {

// Evaluates a description in the checked extended arithmetic. Used for what the calculators do
// not hand out: the intermediates a sheet shows and the values the checks compare with.
class TEvaluator {
 public:
  TEvaluator(const TSolidFormulas& formulas, const TSlotTexts& texts)
      : formulas_(formulas), texts_(texts) {}

  Extended Value(const TExpr& expr) {
    const TFormulaNode& n = expr.Node();
    switch (n.Kind) {
      case TFormulaNodeKind::Number:
      case TFormulaNodeKind::Constant:
        return n.Value;
      case TFormulaNodeKind::Slot:
        return ParseNumber(texts_.at(n.Index - 1));
      case TFormulaNodeKind::Intermediate:
        return Value(formulas_.Intermediates.at(n.Index).Expr);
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
      case TFormulaNodeKind::Sqrt:
        return Sqrt(Value(n.Args.at(0)));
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
    throw std::logic_error("formula function without a value: " + n.Text);
  }

  const TSolidFormulas& formulas_;
  const TSlotTexts& texts_;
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

// An intermediate's value as the result panel would write it; "—" when it cannot be formed.
std::string IntermediateResult(TEvaluator& evaluator, const TExpr& expr) {
  try {
    return TrimmedLeft(FormatResult(evaluator.Value(expr).Stored()));
  } catch (const CalcError&) {
    return "—";
  }
}

// A value compared with a typed one, with nine significant digits so a difference of the
// checks' size shows.
std::string CheckValueText(long double value) {
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::general, 9)
                       .ptr;
  std::string text(buffer, end);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, DecimalSeparator());
  return text;
}

TCheckVerdict Compare(long double typed, long double implied, TCheckKind kind) {
  const long double scale = std::max(std::fabs(typed), std::fabs(implied));
  const long double allowed = static_cast<long double>(kCheckTolerance) * scale;
  if (kind == TCheckKind::AtLeast)
    return typed - implied >= -allowed ? TCheckVerdict::Consistent : TCheckVerdict::Inconsistent;
  return std::fabs(typed - implied) <= allowed ? TCheckVerdict::Consistent
                                               : TCheckVerdict::Inconsistent;
}

}  // namespace

std::string StepText(const TComputationStep& step) {
  return step.Symbol + " = " + step.Symbolic + " = " + step.Substituted + " = " + step.Result;
}

std::vector<TLineComputation> DescribeComputation(const TSolidInfo& solid, const TSlotTexts& texts,
                                                  const TCalcOutcome& outcome) {
  const TSolidFormulas& formulas = solid.Formulas;
  TEvaluator evaluator(formulas, texts);
  std::vector<std::string> intermediateResults(formulas.Intermediates.size());
  std::vector<bool> evaluated(formulas.Intermediates.size(), false);
  const auto intermediateResult = [&](int index) -> const std::string& {
    if (!evaluated.at(index)) {
      intermediateResults[index] =
          IntermediateResult(evaluator, formulas.Intermediates[index].Expr);
      evaluated[index] = true;
    }
    return intermediateResults[index];
  };
  const auto slotText = [&texts](int slot) { return texts.at(slot - 1); };
  const auto substituted = [&](const TExpr& expr) {
    return SubstitutedText(expr, slotText, intermediateResult);
  };

  std::vector<TLineComputation> computation;
  for (const TResultLine* ordered : InPanelOrder(outcome)) {
    const TResultLine& line = *ordered;
    const auto formula =
        std::find_if(formulas.Lines.begin(), formulas.Lines.end(),
                     [&](const TLineFormula& f) { return f.LineIndex == line.LineIndex; });
    if (formula == formulas.Lines.end()) continue;
    TLineComputation entry{line.LineIndex, TrimmedLeft(line.Prefix), {}, {}, formula->Approximate,
                           formula->Note};
    std::vector<int> needed;
    CollectIntermediates(formula->Expr, formulas, needed);
    for (int index : needed) {
      const TNamedFormula& named = formulas.Intermediates[index];
      entry.Intermediates.push_back({named.Symbol, SymbolicText(named.Expr, formulas),
                                     substituted(named.Expr), intermediateResult(index)});
    }
    entry.Formula = {formula->Symbol, SymbolicText(formula->Expr, formulas),
                     substituted(formula->Expr), TrimmedLeft(FormatResult(line.Value))};
    computation.push_back(std::move(entry));
  }
  return computation;
}

std::vector<TDimensionCheck> CheckDimensions(const TSolidInfo& solid, const TSlotTexts& texts) {
  const TSolidFormulas& formulas = solid.Formulas;
  TEvaluator evaluator(formulas, texts);
  std::vector<TDimensionCheck> checks;
  for (const TDimensionRule& rule : formulas.Checks) {
    const std::string& symbol = formulas.SlotSymbols.at(rule.Slot - 1);
    const char* relation = rule.Kind == TCheckKind::AtLeast ? " ≥ " : " = ";
    TDimensionCheck check{solid.SlotCaptions.at(rule.Slot - 1),
                          texts.at(rule.Slot - 1),
                          symbol + relation + SymbolicText(rule.Implied, formulas),
                          "—",
                          TCheckVerdict::Undetermined,
                          rule.Note};
    try {
      const long double typed = ParseNumber(texts.at(rule.Slot - 1));
      const long double implied = evaluator.Value(rule.Implied).Raw();
      check.Implied = (rule.Kind == TCheckKind::AtLeast ? "≥ " : "") + CheckValueText(implied);
      check.Verdict = Compare(typed, implied, rule.Kind);
    } catch (const InvalidOperationError&) {
      // No real body has these dimensions (a root of a negative number).
      check.Verdict = TCheckVerdict::Inconsistent;
    } catch (const CalcError&) {
      // A division by zero: the others do not fix this dimension (a zone of no height, a cut
      // cylinder of no radius); or a value out of range.
    }
    checks.push_back(std::move(check));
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

}  // namespace geometry
