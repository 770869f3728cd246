#include "cli/calculation.h"

#include <algorithm>
#include <array>

#include "ui/toolkit/error_text.h"

namespace cli {

std::string_view FailureName(TFailure failure) {
  static constexpr std::array<std::string_view, 9> kNames = {
      "",         "missing-input", "conversion",     "division-by-zero", "invalid-operation",
      "overflow", "unknown-solid", "too-many-slots", "too-many-fields"};
  return kNames.at(static_cast<std::size_t>(failure));
}

namespace {

TFailure FailureOf(const geometry::CalcError& error) {
  if (dynamic_cast<const geometry::ConversionError*>(&error)) return TFailure::Conversion;
  if (dynamic_cast<const geometry::DivisionByZeroError*>(&error)) return TFailure::DivisionByZero;
  if (dynamic_cast<const geometry::InvalidOperationError*>(&error))
    return TFailure::InvalidOperation;
  return TFailure::Overflow;
}

}  // namespace

void Calculate(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
               TCalculation& result) {
  result.Failure = TFailure::None;
  result.ErrorText.clear();
  std::size_t used = 0;
  try {
    const geometry::TCalcOutcome outcome = geometry::ComputeSolid(solid, texts);
    if (outcome.MissingInput) {
      result.Failure = TFailure::MissingInput;
      result.ErrorText = geometry::kMissingInputWarning;
    } else {
      for (const geometry::TResultLine& line : outcome.ResultLines) {
        if (used == result.Lines.size()) result.Lines.emplace_back();
        TPanelLine& shown = result.Lines[used++];
        shown.Index = line.LineIndex;
        shown.Prefix = geometry::ToCompositeText(line.Prefix);
        shown.Value = geometry::FormatResult(line.Value);
        shown.Number = line.Value;
      }
    }
  } catch (const geometry::CalcError& error) {
    result.Failure = FailureOf(error);
    result.ErrorText = toolkit::ErrorBoxMessage(error.what());
  }
  result.Lines.resize(used);
  std::stable_sort(result.Lines.begin(), result.Lines.end(),
                   [](const TPanelLine& a, const TPanelLine& b) { return a.Index < b.Index; });
}

std::string LineText(const TPanelLine& line) {
  return line.Prefix + line.Value;
}

}  // namespace cli
