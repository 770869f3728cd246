/*
 * Turns a list row's quantity fields and its solid's volume and area into metric quantities,
 * subtotals and mass, and writes them as CSV cells or JSON members. QuantityFieldOf recognises the
 * header's columns; for a row, ReadQuantityFields must run before ComputeQuantities, which uses
 * the unit, count, loss factor and density it stored. The writers then only read the finished
 * TQuantities. Titles and cells are written by separate functions that must keep the same five
 * columns in the same order.
 */
#include "cli/quantity_columns.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "cli/text_output.h"
#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "takeoff/limits.h"
#include "takeoff/materials.h"
#include "takeoff/row.h"

namespace cli {

namespace {

std::string_view TrimAsciiBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A number with "." or the results' decimal separator, as a user of a decimal comma types it.
bool ReadDouble(std::string_view typed, double& value) {
  std::string normalized(typed);
  const std::string& separator = geometry::DecimalSeparator();
  // With a decimal comma "1,5" becomes "1.5". A grouped "1,234.5" becomes "1.234.5", which the
  // check for left-over text below refuses rather than reading it as 1.234.
  if (separator != ".")
    for (std::size_t at; (at = normalized.find(separator)) != std::string::npos;)
      normalized.replace(at, separator.size(), ".");
  std::string_view text = normalized;
  // from_chars takes a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The end must be reached, so "2.5kg" fails; isfinite refuses "inf" and "nan", which from_chars
  // reads as numbers.
  return !text.empty() && read.ec == std::errc() && read.ptr == text.data() + text.size() &&
         std::isfinite(value);
}

// Whole numbers only: "2.0" stops at the point and "+3" at the sign, so both fail, as does a
// number too large for 64 bits. The value may have been overwritten even when the result is false.
bool ReadCount(std::string_view text, std::int64_t& value) {
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && read.ec == std::errc() && read.ptr == text.data() + text.size() &&
         value >= 1 && value <= takeoff::kMaxCount;
}

// A number of the list as a cell: full precision, the results' decimal separator.
void WriteNumberCell(TByteSink& out, long double value, char separator) {
  // The separator goes out even when no number follows, so the later cells stay under their
  // titles.
  out.Write(separator);
  if (!std::isfinite(static_cast<double>(value))) return;
  // WriteCsvField is needed because the decimal separator may also be the column separator: 1.5
  // with two commas in play goes out as "1,5" in quotes.
  WriteCsvField(out, ShortestNumberText(static_cast<double>(value), geometry::DecimalSeparator()),
                separator);
}

// JSON has no infinity or NaN, so such a value becomes null, as a missing one does.
void WriteJsonNumberOrNull(TByteSink& out, std::optional<long double> value) {
  if (value && std::isfinite(static_cast<double>(*value)))
    WriteJsonNumber(out, static_cast<double>(*value));
  else
    out.Write("null");
}

}  // namespace

std::optional<TQuantityField> QuantityFieldOf(std::string_view name) {
  struct TName {
    std::string_view Name;
    TQuantityField Field;
  };
  static constexpr TName kNames[] = {
      {"单位", TQuantityField::Unit},
      {"unit", TQuantityField::Unit},
      {"数量", TQuantityField::Count},
      {"count", TQuantityField::Count},
      {"损耗系数", TQuantityField::LossFactor},
      {"loss-factor", TQuantityField::LossFactor},
      {"材料", TQuantityField::Material},
      {"material", TQuantityField::Material},
      {"密度", TQuantityField::Density},
      {"density", TQuantityField::Density},
      {"密度 (kg/m³)", TQuantityField::Density},
  };
  for (const TName& each : kNames)
    if (geometry::EqualsIgnoringAsciiCase(name, each.Name)) return each.Field;
  return std::nullopt;
}

bool TQuantityColumns::Present() const {
  // Column 0 is a real place, so only a negative index means absent. The loss factor is not asked
  // for, as it has a default.
  const auto has = [this](TQuantityField field) { return (*this)[field] >= 0; };
  return has(TQuantityField::Unit) && has(TQuantityField::Count) &&
         (has(TQuantityField::Material) || has(TQuantityField::Density));
}

// Stops at the first field that is not valid, checking unit, count, loss factor and then density.
// After a returned reason the quantities are only partly filled and must not be used.
std::optional<std::string> ReadQuantityFields(
    const std::array<std::string_view, kQuantityFieldCount>& fields, TQuantities& quantities) {
  const auto field = [&](TQuantityField which) {
    return TrimAsciiBlanks(fields[static_cast<std::size_t>(which)]);
  };
  // Clears what an earlier row left when the object is used again; otherwise an old density would
  // survive for a material without a usual one.
  quantities = TQuantities{};
  if (const std::string_view unit = field(TQuantityField::Unit); !unit.empty()) {
    std::optional<takeoff::TLengthUnit> found;
    for (const takeoff::TLengthUnit candidate :
         {takeoff::TLengthUnit::Millimetre, takeoff::TLengthUnit::Centimetre,
          takeoff::TLengthUnit::Metre})
      if (geometry::EqualsIgnoringAsciiCase(unit, takeoff::UnitName(candidate))) found = candidate;
    if (!found) return "单位“" + std::string(unit) + "”不是 mm、cm 或 m";
    quantities.Unit = *found;
  }
  if (const std::string_view count = field(TQuantityField::Count); !count.empty()) {
    if (!ReadCount(count, quantities.Count))
      return "数量“" + std::string(count) + "”不是 1 到 1000000000 之间的整数";
  }
  if (const std::string_view loss = field(TQuantityField::LossFactor); !loss.empty()) {
    // Zero is refused here because it would wipe out every subtotal, while a density of 0 is
    // accepted below.
    if (!ReadDouble(loss, quantities.LossFactor) || quantities.LossFactor <= 0)
      return "损耗系数“" + std::string(loss) + "”不是大于 0 的数";
    if (quantities.LossFactor > takeoff::kMaxLossFactor)
      return "损耗系数“" + std::string(loss) + "”大于 " +
             takeoff::LimitText(takeoff::kMaxLossFactor) + "，不是合理的值";
  }
  const std::string_view material = field(TQuantityField::Material);
  // Set before the density, since the lookup below goes by this name.
  quantities.Material = material.empty() ? takeoff::kNoMaterialName : material;
  if (const std::string_view density = field(TQuantityField::Density); !density.empty()) {
    // Read into a local first, so Density stays empty unless the number passes both checks.
    double value = 0;
    if (!ReadDouble(density, value) || value < 0)
      return "密度“" + std::string(density) + "”不是不小于 0 的数";
    if (value > takeoff::kMaxDensity)
      return "密度“" + std::string(density) + "”大于 " + takeoff::LimitText(takeoff::kMaxDensity) +
             "，不是合理的值";
    quantities.Density = value;
  } else {
    // Built once, at the first row without its own density. A material not found here is no error:
    // Density stays empty and the row gets no mass.
    static const std::vector<takeoff::TMaterial> kUsual = takeoff::DefaultMaterials();
    if (const takeoff::TMaterial* known = takeoff::FindMaterial(kUsual, quantities.Material))
      quantities.Density = known->Density;
  }
  return std::nullopt;
}

// For example, a unit volume of 0.5 m³ with count 4 and loss factor 1.05 gives times = 4.2 and a
// subtotal of 2.1 m³; at 7850 kg/m³ the mass is 2.1 × 7850 / 1000 = 16.485 t. The results are
// stored even when false is returned.
bool ComputeQuantities(double volume, std::optional<double> area, TQuantities& quantities) {
  const long double times = static_cast<long double>(quantities.Count) * quantities.LossFactor;
  quantities.UnitVolume = takeoff::CubicMetres(volume, quantities.Unit);
  quantities.VolumeSubtotal = quantities.UnitVolume * times;
  // Results of an earlier computation are cleared, so a solid without an area does not keep an old
  // one.
  quantities.UnitArea.reset();
  quantities.AreaSubtotal = 0;
  if (area) {
    quantities.UnitArea = takeoff::SquareMetres(*area, quantities.Unit);
    quantities.AreaSubtotal = *quantities.UnitArea * times;
  }
  quantities.Mass.reset();
  if (quantities.Density)
    quantities.Mass = quantities.VolumeSubtotal * *quantities.Density / 1000.0L;
  // A NaN compares false and so counts as out of range too. A missing area or mass is not tested
  // and does not fail the row.
  const auto inRange = [](long double value) { return std::fabs(value) <= takeoff::kMaxQuantity; };
  return inRange(quantities.UnitVolume) && inRange(quantities.VolumeSubtotal) &&
         (!quantities.UnitArea ||
          (inRange(*quantities.UnitArea) && inRange(quantities.AreaSubtotal))) &&
         (!quantities.Mass || inRange(*quantities.Mass));
}

void WriteQuantityTitles(TByteSink& out, char separator) {
  // The order is that of WriteQuantityCells. The titles are written without a check for quotes, as
  // they hold no comma, semicolon, tab or quote.
  for (const std::string_view title :
       {"单件体积 (m³)", "体积小计 (m³)", "单件面积 (m²)", "面积小计 (m²)", "质量 (t)"}) {
    out.Write(separator);
    out.Write(title);
  }
}

void WriteQuantityCells(TByteSink& out, const TQuantities* quantities, char separator) {
  if (quantities == nullptr) {
    // One empty cell for each title, so the row keeps the header's width; the 5 must change with
    // the titles.
    for (std::size_t i = 0; i < 5; ++i) out.Write(separator);
    return;
  }
  WriteNumberCell(out, quantities->UnitVolume, separator);
  WriteNumberCell(out, quantities->VolumeSubtotal, separator);
  // AreaSubtotal is 0 when there is no area, which would read as a measured value, so UnitArea
  // decides for both cells.
  if (quantities->UnitArea) {
    WriteNumberCell(out, *quantities->UnitArea, separator);
    WriteNumberCell(out, quantities->AreaSubtotal, separator);
  } else {
    out.Write(separator);
    out.Write(separator);
  }
  if (quantities->Mass)
    WriteNumberCell(out, *quantities->Mass, separator);
  else
    out.Write(separator);
}

// Each member begins with a comma, so the caller must already have written a member of the object.
void WriteQuantityJson(TByteSink& out, const TQuantities* quantities) {
  if (quantities == nullptr) return;
  out.Write(",\"unit\":");
  WriteJsonString(out, takeoff::UnitName(quantities->Unit));
  out.Write(",\"count\":");
  out.Write(std::to_string(quantities->Count));
  out.Write(",\"lossFactor\":");
  // Needs no null case: the factor is the default 1 or a number ReadDouble found finite.
  WriteJsonNumber(out, quantities->LossFactor);
  out.Write(",\"material\":");
  WriteJsonString(out, quantities->Material);
  out.Write(",\"density\":");
  WriteJsonNumberOrNull(
      out, quantities->Density ? std::optional<long double>(*quantities->Density) : std::nullopt);
  out.Write(",\"unitVolume\":");
  WriteJsonNumberOrNull(out, quantities->UnitVolume);
  out.Write(",\"volumeSubtotal\":");
  WriteJsonNumberOrNull(out, quantities->VolumeSubtotal);
  out.Write(",\"unitArea\":");
  WriteJsonNumberOrNull(out, quantities->UnitArea);
  out.Write(",\"areaSubtotal\":");
  // As in the CSV cells, a subtotal without an area is given as missing rather than as 0.
  WriteJsonNumberOrNull(out, quantities->UnitArea
                                 ? std::optional<long double>(quantities->AreaSubtotal)
                                 : std::nullopt);
  out.Write(",\"mass\":");
  WriteJsonNumberOrNull(out, quantities->Mass);
}

}  // namespace cli
