// ComputeSolid for every solid with arbitrary slot texts: the outcome is a missing input, one of
// the four failures the core raises, or result lines fit for the result panel.
//
// Input layout, one item per line ('\n'): the first line's first byte picks the solid,
// (byte - 'a') mod 17, so "a" is the cuboid and "q" the right cone; a ',' anywhere in that line
// makes "," the decimal separator. The next lines are the texts of slots 1..8; missing ones stay
// empty, lines past the eighth are ignored.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>

#include "fuzz_check.h"
#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"

namespace {

using namespace geometry;
using fuzz::Fail;
using fuzz::Quoted;

struct TFuzzCase {
  const TSolidInfo* Solid;
  TSlotTexts Texts;
};

TFuzzCase Decode(std::string_view input) {
  const std::size_t headerEnd = std::min(input.find('\n'), input.size());
  const std::string_view header = input.substr(0, headerEnd);
  const auto first = static_cast<unsigned char>(header.empty() ? 'a' : header.front());
  SetDecimalSeparator(header.find(',') == std::string_view::npos ? "." : ",");

  TFuzzCase fuzzCase{&SolidCatalog::All()[static_cast<unsigned char>(first - 'a') % kSolidCount],
                     {}};
  std::size_t pos = headerEnd;
  for (std::string& slot : fuzzCase.Texts) {
    if (pos >= input.size()) break;
    const std::size_t end = std::min(input.find('\n', pos + 1), input.size());
    slot = std::string(input.substr(pos + 1, end - pos - 1));
    pos = end;
  }
  return fuzzCase;
}

std::string Describe(const TFuzzCase& c) {
  std::string text = "solid " + std::to_string(c.Solid->Kind) + ", slots";
  for (const std::string& slot : c.Texts) text += ' ' + Quoted(slot);
  return text;
}

bool SomeRequiredSlotEmpty(const TFuzzCase& c) {
  for (int slot : c.Solid->RequiredSlots) {
    if (c.Texts.at(slot - 1).empty()) return true;
  }
  return false;
}

void CheckOutcome(const TFuzzCase& c, const TCalcOutcome& outcome) {
  if (outcome.MissingInput != SomeRequiredSlotEmpty(c)) {
    Fail("missing input exactly when a required slot is empty", Describe(c));
  }
  if (outcome.MissingInput) {
    if (!outcome.ResultLines.empty()) Fail("a missing input writes no line", Describe(c));
    return;
  }
  if (outcome.ResultLines.empty()) Fail("a computation writes lines", Describe(c));
  int previousIndex = -1;
  for (const TResultLine& line : outcome.ResultLines) {
    const std::string where = Describe(c) + ", line " + std::to_string(line.LineIndex);
    if (line.LineIndex < 0 || line.LineIndex > 6) Fail("line indexes lie in 0..6", where);
    if (line.LineIndex <= previousIndex) Fail("lines come in ascending order", where);
    previousIndex = line.LineIndex;
    if (!std::isfinite(line.Value)) Fail("results are finite", where);
    if (!LineText(line).starts_with(line.Prefix))
      Fail("a line's text begins with its prefix", where);
  }
}

// A conversion failure names the whole text of a visible slot that indeed fails to convert.
bool NamesAnUnconvertibleSlot(const TFuzzCase& c, std::string_view message) {
  for (std::size_t slot = 0; slot < c.Solid->SlotCaptions.size(); ++slot) {
    const std::string& text = c.Texts[slot];
    if (message != fuzz::ConversionMessage(text)) continue;
    try {
      ParseNumber(text);
    } catch (const ConversionError&) {
      return true;
    }
  }
  return false;
}

void CheckFailure(const TFuzzCase& c, const CalcError& error) {
  const std::string where = Describe(c) + ": " + Quoted(error.what());
  if (SomeRequiredSlotEmpty(c)) Fail("a missing input is checked before anything converts", where);
  const std::type_info& kind = typeid(error);
  const char* fixedMessage = kind == typeid(DivisionByZeroError) ? "Floating point division by zero"
                             : kind == typeid(InvalidOperationError)
                                 ? "Invalid floating point operation"
                             : kind == typeid(OverflowError) ? "Floating point overflow"
                                                             : nullptr;
  if (fixedMessage != nullptr) {
    if (std::strcmp(error.what(), fixedMessage) != 0) Fail("each failure has its message", where);
  } else if (kind == typeid(ConversionError)) {
    if (!NamesAnUnconvertibleSlot(c, error.what())) {
      Fail("a conversion failure names a slot text that does not convert", where);
    }
  } else {
    Fail("only the four failures the core raises", where + " of type " + kind.name());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzCase fuzzCase = Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    CheckOutcome(fuzzCase, ComputeSolid(*fuzzCase.Solid, fuzzCase.Texts));
  } catch (const CalcError& error) {
    CheckFailure(fuzzCase, error);
  }
  // Any other exception leaves the fuzzer as an uncaught exception, which it reports as a crash.
  return 0;
}
