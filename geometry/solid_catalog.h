// The catalogue of the seventeen solids: names, slots, texts, diagrams and calculators.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/formula.h"

namespace geometry {

// The solids in the order of the drop-down list; a value's ordinal is its item index.
enum TSolidKind {
  skCuboid,
  skCrossedCylinders,
  skPyramidFrustum,
  skPyramid,
  skSphere,
  skSphericalZone,
  skSphericalCap,
  skSphericalSector,
  skTriangularPrism,
  skTrapezoidalBody,
  skBarrel,
  skEllipsoid,
  skTruncatedCylinder,
  skConeFrustum,
  skCylinderAndTube,
  skTorus,
  skRightCone,
};
inline constexpr int kSolidCount = 17;
inline constexpr int kSlotCount = 8;
inline constexpr int kLegendLineCount = 5;
inline constexpr int kFormulaLineCount = 6;
inline constexpr int kResultLineCount = 7;

// Edit1..Edit8 exactly as typed, UTF-8.
using TSlotTexts = std::array<std::string, kSlotCount>;

// One line of the result panel: its text is Prefix followed by FormatResult(Value).
struct TResultLine {
  int LineIndex;
  std::string Prefix;
  double Value;
};

// One result line as a calculator writes it: the prefix is one of the calculator's own texts,
// which live as long as the program.
struct TCalculatorLine {
  int LineIndex;
  std::string_view Prefix;
  double Value;
};

// A calculator's result lines in writing order, held in place, so that a computation allocates
// nothing of its own: no calculator writes more lines than the panel has.
class TCalculatorLines {
 public:
  TCalculatorLines() = default;
  TCalculatorLines(std::initializer_list<TCalculatorLine> lines) {
    if (lines.size() > lines_.size()) throw std::length_error("more result lines than the panel has");
    for (const TCalculatorLine& line : lines) lines_[count_++] = line;
  }
  std::span<const TCalculatorLine> Lines() const { return {lines_.data(), count_}; }

 private:
  std::array<TCalculatorLine, kResultLineCount> lines_{};
  std::size_t count_ = 0;
};

using TCalculator = TCalculatorLines (*)(const TSlotTexts&);

// What a slot's number stands for, so that a report of the input can say so: most slots are
// lengths; some solids take areas, a count or an angle, which is read in radians.
enum TSlotKind { slLength, slArea, slCount, slAngleRadians };

// A diagram bitmap's size in pixels and its colour depth: 4 bits (sixteen colours) or 1 bit
// (black and white). The diagram generator draws to it and the picture tests check it.
struct TDiagramFormat {
  int Width;
  int Height;
  int BitsPerPixel;
};

struct TSolidInfo {
  TSolidKind Kind;
  std::string DisplayName;
  // The short English name the command line and CSV lists also accept ("cuboid", "tube"):
  // lower case, ASCII, unique.
  std::string Alias;
  std::vector<std::string> SlotCaptions;
  // One kind per caption; a record that gives none has lengths only (see SlotKindOf).
  std::vector<TSlotKind> SlotKinds;
  std::string DiagramFile;
  TDiagramFormat DiagramFormat;
  std::vector<int> BlankedResultLines;
  std::array<std::string, kLegendLineCount> LegendLines;
  std::array<std::string, kFormulaLineCount> FormulaLines;
  // Short remarks that front ends may show beside the formulas, such as where a formula differs
  // from the one printed tables give or is an approximation; most solids have none.
  std::vector<std::string> FormulaNotes = {};
  std::vector<int> RequiredSlots;  // slot numbers, 1-based, in checking order
  TCalculator Calculate;
  TSolidFormulas Formulas;  // what Calculate computes, line by line, for the calculation sheet
};

// The kind of slot `index` (0-based) of `solid`; slots a record does not list are lengths.
TSlotKind SlotKindOf(const TSolidInfo& solid, std::size_t index);

// Whether two names are equal when ASCII letters are folded to lower case; aliases are compared
// so.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// `name` with every 圆 written as 园, so that names typed with either character compare equal.
std::string FoldRoundCharacter(std::string_view name);

namespace SolidCatalog {
// The record whose display name equals `name` exactly, or nullptr.
const TSolidInfo* FindByDisplayName(std::string_view name);
// The record whose display name equals `name` exactly or with 圆 and 园 taken as one character,
// or whose alias equals it ignoring ASCII case; nullptr when none does.
const TSolidInfo* FindByName(std::string_view name);
const TSolidInfo& InfoOf(TSolidKind kind);
// All records in TSolidKind order.
std::span<const TSolidInfo> All();
}  // namespace SolidCatalog

// The fourteen formula symbols that are single private-use characters (U+E007..U+E014,
// GBK AA A8..AA B5), each standing for a letter with an exponent or an index.
struct TPrivateSymbol {
  char32_t CodePoint;
  std::uint16_t GbkCode;
  std::string_view Utf8;       // the code point encoded as UTF-8
  std::string_view Composite;  // how it reads, e.g. "R²", "r₁²"
};
std::span<const TPrivateSymbol> PrivateSymbols();
// Texts are shown with the composite forms in their place: ShownText (shown_text.h).

// Replaces every "‹composite›" of `text` by its private-use character; the catalogue's texts are
// written this way so they read like the formulas they show. An unknown composite throws
// std::invalid_argument.
std::string ExpandSymbolMarkup(std::string_view text);

}  // namespace geometry
