// One calculation as the command line reports it: the result lines as the window's result panel
// shows them, or the text the window would show for the failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/calc_frame.h"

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
};

// A short stable name for JSON ("missing-input", "conversion", ...).
std::string_view FailureName(TFailure failure);

struct TPanelLine {
  int Index = 0;
  std::string Prefix;  // as shown: private-use symbols in their composite form
  std::string Value;   // FormatResult of the value
  double Number = 0;
};

struct TCalculation {
  std::vector<TPanelLine> Lines;  // in panel order; empty on failure
  TFailure Failure = TFailure::None;
  std::string ErrorText;  // the warning or error box's text; empty on success
  bool Failed() const { return Failure != TFailure::None; }
};

// Runs the solid's calculator on the texts. Never throws a calculation failure: it comes back as
// the failure and its text. `result` is reused so a long list allocates little.
void Calculate(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
               TCalculation& result);

// Prefix followed by the value text: the line as the panel shows it.
std::string LineText(const TPanelLine& line);

}  // namespace cli
