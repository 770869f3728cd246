// The quantity list's own columns in a CSV list: 单位 (unit), 数量 (count), 损耗系数 (loss factor),
// 材料 (material) and 密度 (density). A header with 单位, 数量 and 材料 or 密度 makes the list a
// take-off: each row's volume and area are turned into m³ and m², with subtotals and the mass,
// as the list window computes them, and the list's totals can be summed as it is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_stream.h"
#include "takeoff/units.h"

namespace cli {

enum class TQuantityField { Unit, Count, LossFactor, Material, Density };
inline constexpr std::size_t kQuantityFieldCount = 5;

// The field a column with the trimmed name `name` gives: 单位/unit, 数量/count,
// 损耗系数/loss-factor, 材料/material, 密度/density or "密度 (kg/m³)" (English names in any
// letter case); nothing for any other column.
std::optional<TQuantityField> QuantityFieldOf(std::string_view name);

// Where each field's column is in the input; -1 where it has none.
struct TQuantityColumns {
  std::array<long, kQuantityFieldCount> Column{-1, -1, -1, -1, -1};
  long& operator[](TQuantityField field) { return Column[static_cast<std::size_t>(field)]; }
  long operator[](TQuantityField field) const { return Column[static_cast<std::size_t>(field)]; }
  // The header has 单位, 数量, and 材料 or 密度: the list is a take-off.
  bool Present() const;
};

// One row's quantities: what its fields say and what they make of its volume and area.
struct TQuantities {
  takeoff::TLengthUnit Unit = takeoff::TLengthUnit::Millimetre;
  std::int64_t Count = 1;
  double LossFactor = 1;
  std::string Material;                 // "无" when the row names none
  std::optional<double> Density;        // kg/m³: the row's own, else its material's usual one
  long double UnitVolume = 0;           // m³
  long double VolumeSubtotal = 0;       // m³, × count × loss factor
  std::optional<long double> UnitArea;  // m², where the solid has a whole surface
  long double AreaSubtotal = 0;
  std::optional<long double> Mass;  // t, where there is a density
};

// Reads a row's fields (in TQuantityField order; an empty field takes the list's default: mm,
// 1, 1, 无, the material's usual density). Returns the reason in Chinese when one is not valid.
std::optional<std::string> ReadQuantityFields(
    const std::array<std::string_view, kQuantityFieldCount>& fields, TQuantities& quantities);

// Fills the results from the solid's volume and area in the row's unit.
// False when a quantity is beyond takeoff::kMaxQuantity: the row then fails ("数值超出范围")
// as a list's row does, rather than giving infinite totals.
bool ComputeQuantities(double volume, std::optional<double> area, TQuantities& quantities);

// The added columns' titles, each after a separator, and a row's cells likewise (empty cells
// for a row without quantities). Numbers in full precision with the results' decimal separator.
void WriteQuantityTitles(TByteSink& out, char separator);
void WriteQuantityCells(TByteSink& out, const TQuantities* quantities, char separator);

// ,"unit":"mm","count":2,... for a row's JSON object; nothing for a row without quantities.
void WriteQuantityJson(TByteSink& out, const TQuantities* quantities);

}  // namespace cli
