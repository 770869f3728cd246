// The computation behind a result, for a checker: each result line's formula in symbols, with
// the typed values put in, and the result as the line shows it; and the dimensions a solid asks
// for although the others already fix them, checked against each other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"

namespace geometry {

// "l = √(h² + r²) = √(4² + 3²) = 5.000": one equation from symbols to value.
struct TComputationStep {
  std::string Symbol;       // "l"
  std::string Symbolic;     // "√(h² + r²)"
  std::string Substituted;  // "√(4² + 3²)"
  std::string Result;       // "5.000": a line's result as the result panel writes it
  // The result was computed from unrounded intermediates and the substituted ones, rounded,
  // do not give it to its last digit: the step is written with "≈" before the result.
  bool Rounded = false;
};

// The whole step on one line, "≈" before a rounded step's result.
std::string StepText(const TComputationStep& step);

struct TLineComputation {
  int LineIndex;
  std::string Caption;  // the line's prefix as the panel shows it, without its leading blanks
  std::vector<TComputationStep> Intermediates;  // in the order they are needed
  TComputationStep Formula;
  bool Approximate;
  std::string Note;
  std::string Case = {};  // the case of a formula with several, as its condition reads, or empty
};

// The computation of each line of `outcome` that the solid describes, in panel order. `texts`
// are the slots the outcome was computed from; the results are the outcome's own. Typed values
// are put in as numbers in their plain form ("5." as 5, "1e3" as 1000); intermediates carry as
// many significant digits as it takes for the substituted numbers to give each printed result to
// its last digit (at least three decimals, at most 17 significant digits; a step where 17 are not
// enough is Rounded).
std::vector<TLineComputation> DescribeComputation(const TSolidInfo& solid, const TSlotTexts& texts,
                                                  const TCalcOutcome& outcome);

// The label a sheet puts on an approximate line.
inline constexpr std::string_view kApproximateLabel = "近似公式";

// What a step written with "≈" means, for a front end to say once beside it.
inline constexpr std::string_view kRoundedStepNote =
    "≈：代入的中间值已舍入，结果按未舍入的值算得";

// A value put into a formula: the shortest text that reads back as the same double, without
// exponent from 0.00001 up to 1E15, with the program's decimal separator ("5." gives "5").
std::string PlainNumberText(double value);

enum class TCheckVerdict { Consistent, Inconsistent, Undetermined };

struct TDimensionCheck {
  std::string Caption;         // the slot's caption, e.g. "t="
  std::string Typed;           // the slot's text exactly as typed
  std::string ImpliedFormula;  // e.g. "t = R − r" or "r ≥ h/2"
  std::string Implied;         // the implied value, "≥ 0.5" for a lower bound, "—" if none
  TCheckVerdict Verdict;
  std::string Note;
  std::string Difference = {};  // "差 0.0026 %" for an equality checked, else empty
};

// The checks of the solid's redundant dimensions; empty for a solid without any. Never throws
// for a failed check: a dimension the others cannot fix is Undetermined, and one no body could
// have (the root of a negative number) is Inconsistent.
std::vector<TDimensionCheck> CheckDimensions(const TSolidInfo& solid, const TSlotTexts& texts);

// "一致", "不一致" or "无法校核".
std::string_view VerdictText(TCheckVerdict verdict);

// The check on one line, for a list or a terminal: "D=99 不一致（D = 2 × R：20，差 395 %）".
std::string CheckSummary(const TDimensionCheck& check);

// The summaries of the checks that do not agree, in the solid's order; empty when all agree or
// the solid has none.
std::vector<std::string> DisagreeingChecks(const TSolidInfo& solid, const TSlotTexts& texts);

// Whether any check disagrees: DisagreeingChecks(…) is not empty, without writing the summaries.
bool HasDisagreeingCheck(const TSolidInfo& solid, const TSlotTexts& texts);

// The same summaries appended to `text`, `separator` between them, without a list of their own;
// false when none disagrees or the solid has no checks.
bool AppendDisagreeingChecks(const TSolidInfo& solid, const TSlotTexts& texts, std::string& text,
                             std::string_view separator);

// A typed value agrees with the implied one when they differ by at most half a unit of the typed
// value's last digit ("4.123" agrees with 4.1231), and never by less than this relative amount,
// the precision the implied value is computed with.
inline constexpr double kCheckFloor = 1e-12;

// Half a unit of the last digit of a typed number: 0.0005 for "4.123", 0.5 for "12" or "5.",
// 50 for "1.5e3". 0 for a text that is no number.
long double HalfUnitOfLastDigit(std::string_view typed);

}  // namespace geometry
