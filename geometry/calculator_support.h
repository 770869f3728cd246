// Helpers shared by the four formula families: reading slots and writing the records.
//
// Every calculator evaluates its formula in one fixed order, operation by operation, and keeps
// that order on purpose. The extended arithmetic rounds at each step and a result is rounded
// again when stored as a double, so a reordered formula (b + a for a + b inside a longer sum, a
// product regrouped, a constant folded another way) can change the last digits of a result.
// Parentheses that look redundant fix that order; named intermediates say what they hold and
// are computed exactly where the formula needs them.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/extended.h"
#include "geometry/solid_catalog.h"

namespace geometry::detail {

// π and 2π rounded to the extended format; the other multiples of π the formulas use are
// written beside them as constants of their own, rounded once, not computed from these.
inline constexpr long double kPi = 3.14159265358979323851L;
inline constexpr long double kTwoPi = 6.28318530717958647703L;

// Slot `number` (1-based) converted to a number; calculators read their slots in ascending order.
inline Extended Slot(const TSlotTexts& texts, int number) {
  return Extended(ParseNumber(texts[number - 1]));
}

// A value as the next step sees it after it was stored as a double.
inline Extended AsStored(Extended value) { return Extended(value.Stored()); }

// Slot numbers 1..count, the checking order every solid uses.
std::vector<int> SlotsUpTo(int count);

// Result lines 0..last, the run a selection blanks.
std::vector<int> LinesUpTo(int last);

// Texts as written in the record, "‹R²›" markup expanded to the private-use characters.
template <std::size_t N>
std::array<std::string, N> Texts(std::initializer_list<std::string_view> written) {
  std::array<std::string, N> texts;
  std::size_t i = 0;
  for (std::string_view line : written) texts.at(i++) = ExpandSymbolMarkup(line);
  return texts;
}

// Each family's records, in any order; the catalogue puts them in TSolidKind order.
std::vector<TSolidInfo> PrismRecords();
std::vector<TSolidInfo> CylinderRecords();
std::vector<TSolidInfo> SphereRecords();
std::vector<TSolidInfo> TorusBarrelEllipsoidRecords();

}  // namespace geometry::detail
