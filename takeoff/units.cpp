/*
 * Names the length units and scales computed volumes and areas to metres; UnitFromName searches
 * the names UnitName gives, and both conversions take their factor from PerMetre.
 */
#include "takeoff/units.h"

namespace takeoff {

std::string_view UnitName(TLengthUnit unit) {
  switch (unit) {
    case TLengthUnit::Millimetre:
      return "mm";
    case TLengthUnit::Centimetre:
      return "cm";
    case TLengthUnit::Metre:
      return "m";
  }
  return "mm";
}

std::optional<TLengthUnit> UnitFromName(std::string_view name) {
  for (const TLengthUnit unit :
       {TLengthUnit::Millimetre, TLengthUnit::Centimetre, TLengthUnit::Metre}) {
    // The match is exact: "MM" or " m" finds nothing.
    if (UnitName(unit) == name) return unit;
  }
  return std::nullopt;
}

namespace {

// Unit lengths per metre: 1000 mm, 100 cm, 1 m.
long double PerMetre(TLengthUnit unit) {
  switch (unit) {
    case TLengthUnit::Millimetre:
      return 1000.0L;
    case TLengthUnit::Centimetre:
      return 100.0L;
    case TLengthUnit::Metre:
      return 1.0L;
  }
  return 1.0L;
}

}  // namespace

long double CubicMetres(long double volume, TLengthUnit unit) {
  const long double k = PerMetre(unit);
  // The length factor counts once per dimension: 1e9 mm³ with k = 1000 is 1e9 / 1e9 = 1 m³.
  return volume / (k * k * k);
}

long double SquareMetres(long double area, TLengthUnit unit) {
  const long double k = PerMetre(unit);
  return area / (k * k);
}

}  // namespace takeoff
