// The length units a row's dimensions are typed in, and how its results become m³ and m².
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace takeoff {

// One byte: every row of a quantity list keeps one.
enum class TLengthUnit : std::uint8_t { Millimetre, Centimetre, Metre };

// "mm", "cm" or "m": the unit's name in the list window and in the list file.
std::string_view UnitName(TLengthUnit unit);
// The unit named exactly `name`, or nothing.
std::optional<TLengthUnit> UnitFromName(std::string_view name);

// A volume or an area computed from dimensions in `unit`, in m³ or m². The core's value is
// divided by the power of ten once, in extended precision (10⁹ and 10⁶ are exact there), so the
// only rounding is the division's own.
long double CubicMetres(long double volume, TLengthUnit unit);
long double SquareMetres(long double area, TLengthUnit unit);

}  // namespace takeoff
