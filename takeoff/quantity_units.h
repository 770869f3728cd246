// The units a row's quantity (工程量) is measured in, and how many decimals a bill writes of
// each: m³, m², m and kg with two, t with three, counted pieces (个, 根, 樘 ...) as whole numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace takeoff {

inline constexpr std::string_view kCubicMetre = "m³";
inline constexpr std::string_view kSquareMetre = "m²";
inline constexpr std::string_view kMetre = "m";
inline constexpr std::string_view kTonne = "t";
inline constexpr std::string_view kKilogram = "kg";

inline constexpr int kMaxUnitDecimals = 6;
// Decimals of every quantity when the list does not round as bills are written: the program's
// three-decimal result format.
inline constexpr int kPlainDecimals = 3;

struct TQuantityUnit {
  std::string Name;  // "m³", "个"
  int Decimals = 2;  // decimals a bill writes the quantity with, 0..kMaxUnitDecimals
  bool operator==(const TQuantityUnit&) const = default;
};

// m³, m², m, t, kg, then the counted units of bills: 个, 根, 块, 樘, 套, 台, 组, 株, 处, 项.
std::vector<TQuantityUnit> DefaultQuantityUnits();

// What is wrong with a unit table in Chinese (an empty or repeated name, decimals out of
// range), or nothing.
std::optional<std::string> QuantityUnitTableProblem(const std::vector<TQuantityUnit>& units);

// The decimals a quantity in `unit` is shown with: the table's when the list rounds as bills
// are written (two for a unit not in the table), kPlainDecimals otherwise.
int ShownDecimals(const std::vector<TQuantityUnit>& units, std::string_view unit,
                  bool billRounding);

// Whether an expression in mm may be given for `unit`, and the factor that turns it into the
// unit: 10⁻⁹ for m³, 10⁻⁶ for m², 10⁻³ for m; nothing for other units.
std::optional<long double> MillimetreScale(std::string_view unit);

// The value in whole units of its last shown decimal, halves away from zero: 158.3385 with two
// decimals is 15834. Sums of these are exact, so a total made of them is the sum of the rows as
// shown.
long double ShownUnits(long double value, int decimals);
// A number of such units written with its decimals and '.': 15834 with 2 → "158.34".
std::string ShownUnitsText(long double units, int decimals);
// The value the units stand for, the nearest long double to the decimal they spell.
long double ShownUnitsValue(long double units, int decimals);

}  // namespace takeoff
