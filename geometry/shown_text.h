// The core's texts as every front end shows them: the fourteen private-use formula symbols in
// their composite form ("R²"), which every font can draw, and the result lines in the order of
// the result panel. The catalogue keeps the private-use characters (they are what a GBK file
// holds); the window, the sheet, the list and the command line all show the composite form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/calc_frame.h"

namespace geometry {

// `text` with every private-use symbol replaced by its composite form.
std::string ShownText(std::string_view text);

// One result line as the panel shows it.
struct TShownLine {
  int Index = 0;       // the panel line, 0..6
  std::string Prefix;  // the line's prefix, shown
  std::string Value;   // FormatResult(Number)
  double Number = 0;
};

// Prefix followed by the value: the whole line as the panel shows it.
std::string LineText(const TShownLine& line);

// The outcome's result lines as the panel shows them, top to bottom: by line index, lines of
// one index in the order the calculator wrote them. Empty for a missing-input outcome.
std::vector<TShownLine> ShownResultLines(const TCalcOutcome& outcome);

// The same into the first lines of `lines`, growing it when it is too short; returns how many.
// Lines and strings already there are reused, those beyond the count kept for the next call, so
// that a long run of computations allocates little.
std::size_t ShowResultLines(const TCalcOutcome& outcome, std::vector<TShownLine>& lines);

// The same, and each line's number also in its shortest round-trip form (std::to_chars) into
// the first entries of `shortest`: the value texts are worked out from it, so a caller that
// writes the numbers as well formats each once.
std::size_t ShowResultLines(const TCalcOutcome& outcome, std::vector<TShownLine>& lines,
                            std::vector<std::string>& shortest);

// The same from the lines as the calculator gives them (ComputeSolidLines).
std::size_t ShowResultLines(const TCalcLines& outcome, std::vector<TShownLine>& lines,
                            std::vector<std::string>& shortest);

}  // namespace geometry
