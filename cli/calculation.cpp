#include "cli/calculation.h"

#include <algorithm>
#include <array>

#include "ui/toolkit/error_text.h"

namespace cli {

std::string_view FailureName(TFailure failure) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "",           "missing-input",   "conversion",     "division-by-zero", "invalid-operation",
      "overflow",   "unknown-solid",   "too-many-slots", "too-many-fields",  "unknown-slot",
      "slot-twice", "invalid-quantity"};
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

void TCalculation::Fail(TFailure failure, std::string text) {
  Failure = failure;
  ErrorText = std::move(text);
  lineCount_ = 0;
}

void Calculate(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
               TCalculation& result) {
  result.Failure = TFailure::None;
  result.ErrorText.clear();
  result.lineCount_ = 0;
  try {
    const geometry::TCalcOutcome outcome = geometry::ComputeSolid(solid, texts);
    if (outcome.MissingInput) {
      result.Fail(TFailure::MissingInput, std::string(geometry::kMissingInputWarning));
      return;
    }
    for (const geometry::TResultLine& line : outcome.ResultLines) {
      if (result.lineCount_ == result.lines_.size()) result.lines_.emplace_back();
      TPanelLine& shown = result.lines_[result.lineCount_++];
      shown.Index = line.LineIndex;
      // The shown form of a prefix is worked out once per solid and line.
      const bool cacheable = line.LineIndex >= 0 && line.LineIndex < geometry::kResultLineCount;
      if (cacheable) {
        TCalculation::TShownPrefix& cached = result.shown_[solid.Kind][line.LineIndex];
        if (cached.Stored != line.Prefix || cached.Shown.empty()) {
          cached.Stored = line.Prefix;
          cached.Shown = geometry::ToCompositeText(line.Prefix);
        }
        shown.Prefix = cached.Shown;
      } else {
        shown.Prefix = geometry::ToCompositeText(line.Prefix);
      }
      shown.Value = geometry::FormatResult(line.Value);
      shown.Number = line.Value;
    }
  } catch (const geometry::CalcError& error) {
    result.Fail(FailureOf(error), toolkit::ErrorBoxMessage(error.Message()));
    return;
  }
  std::stable_sort(result.lines_.begin(), result.lines_.begin() + result.lineCount_,
                   [](const TPanelLine& a, const TPanelLine& b) { return a.Index < b.Index; });
}

std::string LineText(const TPanelLine& line) {
  return line.Prefix + line.Value;
}

}  // namespace cli
