// One calculation as the command line reports it: the result lines as the window's result panel
// shows them, or the text the window would show for the failure.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/shown_text.h"

namespace cli {

enum class TFailure {
  None,
  MissingInput,
  Conversion,
  DivisionByZero,
  InvalidOperation,
  Overflow,
  UnknownSolid,   // only in lists: the solid column names no solid
  TooManySlots,   // only in lists: a slot beyond the solid's own holds text
  TooManyFields,  // only in lists: a row longer than the header
  UnknownSlot,    // only in lists: a caption column the row's solid has no slot for holds text
  SlotTwice,      // only in lists: two columns give one slot different texts
  // only in take-off lists: a unit, count, loss factor or density that is not valid
  InvalidQuantity,
};

// A short stable name for JSON ("missing-input", "conversion", ...).
std::string_view FailureName(TFailure failure);

// A result line as the panel shows it; LineText (the core's) gives its whole text.
using TPanelLine = geometry::TShownLine;

class TCalculation {
 public:
  // In panel order; empty on failure.
  std::span<const TPanelLine> Lines() const { return {lines_.data(), lineCount_}; }
  // The number of Lines()[i] in its shortest round-trip form (std::to_chars), with ".".
  const std::string& ShortestNumber(std::size_t i) const { return numbers_[i]; }
  TFailure Failure = TFailure::None;
  std::string ErrorText;  // the warning or error box's text; empty on success
  bool Failed() const { return Failure != TFailure::None; }

  // Sets a failure that arises before the calculator runs.
  void Fail(TFailure failure, std::string text);

 private:
  friend void Calculate(const geometry::TSolidInfo&, const geometry::TSlotTexts&, TCalculation&);
  // The lines and their strings are kept for the next calculation, so a long list allocates
  // little.
  std::vector<TPanelLine> lines_;
  std::vector<std::string> numbers_;
  std::size_t lineCount_ = 0;
};

// Runs the solid's calculator on the texts. Never throws a calculation failure: it comes back as
// the failure and its text.
void Calculate(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
               TCalculation& result);

}  // namespace cli
