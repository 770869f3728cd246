/*
 * Supplies the default units with their decimals, looks for faults in a unit table, and turns a
 * quantity into the figure a bill shows. ShownDecimals picks the decimals, ShownUnits rounds the
 * value to a whole number of last-decimal steps, and from that number ShownUnitsText makes the
 * text and ShownUnitsValue the value. All three must be given the same decimals for one quantity,
 * or the point lands in the wrong place.
 */
#include "takeoff/quantity_units.h"

#include <algorithm>
#include <cmath>

namespace takeoff {

std::vector<TQuantityUnit> DefaultQuantityUnits() {
  return {
      {std::string(kCubicMetre), 2},
      {std::string(kSquareMetre), 2},
      {std::string(kMetre), 2},
      {std::string(kTonne), 3},
      {std::string(kKilogram), 2},
      {"个", 0},
      {"根", 0},
      {"块", 0},
      {"樘", 0},
      {"套", 0},
      {"台", 0},
      {"组", 0},
      {"株", 0},
      {"处", 0},
      {"项", 0},
  };
}

std::optional<std::string> QuantityUnitTableProblem(const std::vector<TQuantityUnit>& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const TQuantityUnit& unit = units[i];
    if (unit.Name.empty()) return "计量单位的名称不能为空";
    if (unit.Decimals < 0 || unit.Decimals > kMaxUnitDecimals)
      return "计量单位“" + unit.Name + "”的小数位数必须在 0 到 " +
             std::to_string(kMaxUnitDecimals) + " 之间";
    // Each name is compared with the earlier ones only, so a repeat is found at its second entry.
    // ShownDecimals stops at the first match and would never reach that entry.
    for (std::size_t j = 0; j < i; ++j) {
      if (units[j].Name == unit.Name) return "计量单位“" + unit.Name + "”出现了两次";
    }
  }
  return std::nullopt;
}

int ShownDecimals(const std::vector<TQuantityUnit>& units, std::string_view unit,
                  bool billRounding) {
  if (!billRounding) return kPlainDecimals;
  for (const TQuantityUnit& entry : units) {
    if (entry.Name == unit) return entry.Decimals;
  }
  return 2;
}

std::optional<long double> MillimetreScale(std::string_view unit) {
  if (unit == kCubicMetre) return 1e-9L;
  if (unit == kSquareMetre) return 1e-6L;
  if (unit == kMetre) return 1e-3L;
  return std::nullopt;
}

namespace {

long double PowerOfTen(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

long double ShownUnits(long double value, int decimals) {
  // Scaled in extended precision, where 10^d up to 10^6 is exact, then rounded once.
  const long double units = std::round(value * PowerOfTen(decimals));
  // For example, -0.001 with 2 decimals scales to -0.1 and rounds to -0, which compares equal to
  // 0.
  return units == 0 ? 0.0L : units;  // no "-0"
}

std::string ShownUnitsText(long double units, int decimals) {
  // An infinity would keep the loop below running for ever, as a tenth of it is still infinite.
  if (!std::isfinite(units)) return "";
  const bool negative = units < 0;
  std::string digits;
  long double rest = std::fabs(units);
  // Whole units below 2^64 are exact in the extended format, so digit by digit is exact too;
  // above that a digit may come out of its range by rounding, and is kept inside it.
  do {
    const long double next = std::floor(rest / 10);
    const long double digit = std::clamp(rest - next * 10, 0.0L, 9.0L);
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(digit)));
    rest = next;
  } while (rest > 0);
  // Leading zeros leave at least one digit before the point: 5 with 2 decimals becomes "005" and
  // then "0.05".
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text.append(digits, 0, digits.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) {
    text += '.';
    text.append(digits, digits.size() - static_cast<std::size_t>(decimals));
  }
  return text;
}

long double ShownUnitsValue(long double units, int decimals) {
  return units / PowerOfTen(decimals);
}

}  // namespace takeoff
