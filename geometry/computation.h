// The computation behind a result, for a checker: each result line's formula in symbols, with
// the typed values put in, and the result as the line shows it; and the dimensions a solid asks
// for although the others already fix them, checked against each other.
#pragma once

#include <string>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"

namespace geometry {

// "l = √(h² + r²) = √(4² + 3²) = 5.000": one equation from symbols to value.
struct TComputationStep {
  std::string Symbol;       // "l"
  std::string Symbolic;     // "√(h² + r²)"
  std::string Substituted;  // "√(4² + 3²)"
  std::string Result;       // "5.000", as the result panel writes numbers
};

// The whole step on one line.
std::string StepText(const TComputationStep& step);

struct TLineComputation {
  int LineIndex;
  std::string Caption;  // the line's prefix as the panel shows it, without its leading blanks
  std::vector<TComputationStep> Intermediates;  // in the order they are needed
  TComputationStep Formula;
  bool Approximate;
  std::string Note;
};

// The computation of each line of `outcome` that the solid describes, in panel order. `texts`
// are the slots the outcome was computed from; the results are the outcome's own.
std::vector<TLineComputation> DescribeComputation(const TSolidInfo& solid, const TSlotTexts& texts,
                                                  const TCalcOutcome& outcome);

// The label a sheet puts on an approximate line.
inline constexpr std::string_view kApproximateLabel = "近似公式";

enum class TCheckVerdict { Consistent, Inconsistent, Undetermined };

struct TDimensionCheck {
  std::string Caption;         // the slot's caption, e.g. "t="
  std::string Typed;           // the slot's text exactly as typed
  std::string ImpliedFormula;  // e.g. "t = R − r" or "r ≥ h/2"
  std::string Implied;         // the implied value, "≥ 0.5" for a lower bound, "—" if none
  TCheckVerdict Verdict;
  std::string Note;
};

// The checks of the solid's redundant dimensions; empty for a solid without any. Never throws
// for a failed check: a dimension the others cannot fix is Undetermined, and one no body could
// have (the root of a negative number) is Inconsistent.
std::vector<TDimensionCheck> CheckDimensions(const TSolidInfo& solid, const TSlotTexts& texts);

// "一致", "不一致" or "无法校核".
std::string_view VerdictText(TCheckVerdict verdict);

// Relative tolerance of the checks.
inline constexpr double kCheckTolerance = 1e-6;

}  // namespace geometry
