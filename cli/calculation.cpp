/*
 * Runs one solid's calculator and leaves either its result lines or one failure with its text in a
 * TCalculation that the caller can reuse. Calculate clears the previous outcome, calls the
 * geometry core, and passes a missing input or a thrown CalcError to Fail. FailureName turns the
 * resulting failure into its stable name.
 */
#include "cli/calculation.h"

namespace cli {

std::string_view FailureName(TFailure failure) {
  switch (failure) {
    case TFailure::None:
      return "";
    case TFailure::MissingInput:
      return "missing-input";
    case TFailure::Conversion:
      return "conversion";
    case TFailure::DivisionByZero:
      return "division-by-zero";
    case TFailure::InvalidOperation:
      return "invalid-operation";
    case TFailure::Overflow:
      return "overflow";
    case TFailure::UnknownSolid:
      return "unknown-solid";
    case TFailure::TooManySlots:
      return "too-many-slots";
    case TFailure::TooManyFields:
      return "too-many-fields";
    case TFailure::UnknownSlot:
      return "unknown-slot";
    case TFailure::SlotTwice:
      return "slot-twice";
    case TFailure::InvalidQuantity:
      return "invalid-quantity";
  }
  return "";  // not a TFailure: no name
}

namespace {

TFailure FailureOf(const geometry::CalcError& error) {
  switch (error.Kind()) {
    case geometry::TCalcErrorKind::Conversion:
      return TFailure::Conversion;
    case geometry::TCalcErrorKind::DivisionByZero:
      return TFailure::DivisionByZero;
    case geometry::TCalcErrorKind::InvalidOperation:
      return TFailure::InvalidOperation;
    case geometry::TCalcErrorKind::Overflow:
      return TFailure::Overflow;
  }
  return TFailure::Overflow;  // not a TCalcErrorKind: cannot be thrown by the core
}

}  // namespace

void TCalculation::Fail(TFailure failure, std::string text) {
  Failure = failure;
  ErrorText = std::move(text);
  // Hides the lines without freeing them: Lines() spans only the first lineCount_ entries. The
  // vectors may still hold an earlier calculation's strings, so an index given to ShortestNumber
  // must be below Lines().size().
  lineCount_ = 0;
}

void Calculate(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
               TCalculation& result) {
  result.Failure = TFailure::None;
  result.ErrorText.clear();
  result.lineCount_ = 0;
  try {
    const geometry::TCalcLines outcome = geometry::ComputeSolidLines(solid, texts);
    // A missing input comes back as a flag, not as an exception, so it needs its own branch.
    if (outcome.MissingInput) {
      result.Fail(TFailure::MissingInput, std::string(geometry::kMissingInputWarning));
      return;
    }
    result.lineCount_ = geometry::ShowResultLines(outcome, result.lines_, result.numbers_);
  } catch (const geometry::CalcError& error) {
    // Only CalcError becomes a failure; other exceptions, such as std::bad_alloc, reach the
    // caller.
    result.Fail(FailureOf(error), geometry::ChineseFailureText(error));
  }
}

}  // namespace cli
