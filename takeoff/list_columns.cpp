/*
 * Supplies the titles, the order and the cell texts of a quantity list's columns. Titles come from
 * switches and the order from fixed arrays, so a new column needs an entry in both. The cell
 * functions look at the row's kind first, because an expression row is shown by its formula and
 * not by a solid.
 */
#include "takeoff/list_columns.h"

#include <cmath>
#include <cstdio>

#include "geometry/shown_text.h"
#include "geometry/solid_catalog.h"
#include "takeoff/dimension_text.h"

namespace takeoff {

std::string_view ColumnTitle(TListColumn column) {
  switch (column) {
    case TListColumn::Number:
      return "序号";
    case TListColumn::Element:
      return "构件";
    case TListColumn::Solid:
      return "形体";
    case TListColumn::Dimensions:
      return "尺寸";
    case TListColumn::Unit:
      return "单位";
    case TListColumn::Count:
      return "数量";
    case TListColumn::UnitVolume:
      return "单件体积 (m³)";
    case TListColumn::LossFactor:
      return "损耗系数";
    case TListColumn::VolumeSubtotal:
      return "体积小计 (m³)";
    case TListColumn::UnitArea:
      return "单件面积 (m²)";
    case TListColumn::AreaSubtotal:
      return "面积小计 (m²)";
    case TListColumn::Material:
      return "材料";
    case TListColumn::Density:
      return "密度 (kg/m³)";
    case TListColumn::Mass:
      return "质量 (t)";
    case TListColumn::Note:
      return "备注";
  }
  // Reached only by a value that no case names; the title is then empty.
  return {};
}

// Built on the first call and returned by reference. If the count grew without a new entry here,
// the last places would hold zero-valued columns.
const std::array<TListColumn, kListColumnCount>& ListColumns() {
  static const std::array<TListColumn, kListColumnCount> columns = {
      TListColumn::Number,     TListColumn::Element,      TListColumn::Solid,
      TListColumn::Dimensions, TListColumn::Unit,         TListColumn::Count,
      TListColumn::UnitVolume, TListColumn::LossFactor,   TListColumn::VolumeSubtotal,
      TListColumn::UnitArea,   TListColumn::AreaSubtotal, TListColumn::Material,
      TListColumn::Density,    TListColumn::Mass,         TListColumn::Note,
  };
  return columns;
}

std::string_view TakeOffColumnTitle(TTakeOffColumn column) {
  switch (column) {
    case TTakeOffColumn::Formula:
      return "计算式";
    case TTakeOffColumn::QuantityUnit:
      return "计量单位";
    case TTakeOffColumn::Quantity:
      return "工程量";
    case TTakeOffColumn::Section:
      return "分部";
    case TTakeOffColumn::BillCode:
      return "项目编码";
    case TTakeOffColumn::BillName:
      return "项目名称";
    case TTakeOffColumn::BillFeatures:
      return "项目特征";
    case TTakeOffColumn::Deduction:
      return "扣减";
  }
  return {};
}

const std::array<TTakeOffColumn, kTakeOffColumnCount>& TakeOffColumns() {
  static const std::array<TTakeOffColumn, kTakeOffColumnCount> columns = {
      TTakeOffColumn::Formula,      TTakeOffColumn::QuantityUnit, TTakeOffColumn::Quantity,
      TTakeOffColumn::Section,      TTakeOffColumn::BillCode,     TTakeOffColumn::BillName,
      TTakeOffColumn::BillFeatures, TTakeOffColumn::Deduction,
  };
  return columns;
}

std::string SolidCellText(const TRowInput& input) {
  // Returning here keeps the catalogue from being asked about a solid for an expression row.
  if (input.Kind == TRowKind::Expression) return "计算式";
  return geometry::SolidCatalog::InfoOf(input.Solid).DisplayName;
}

std::string LengthUnitCellText(const TRowInput& input) {
  // An expression row ignores Unit: it shows mm when its flag is set and otherwise leaves the cell
  // empty.
  if (input.Kind == TRowKind::Expression) return input.InMillimetres ? "mm" : "";
  return std::string(UnitName(input.Unit));
}

// Both steps must get the same number of decimals, since the second writes out the units that the
// first counted.
std::string QuantityText(long double value, int decimals) {
  return ShownUnitsText(ShownUnits(value, decimals), decimals);
}

std::string ThreeDecimals(long double value) {
  // snprintf with "%.3Lf" follows the C locale's decimal point, which the program never
  // changes from "C"; the point is checked anyway so that a changed locale cannot leak in.
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.3Lf", value);
  // snprintf returns the length the whole text needs, so 64 or more means it was cut. A value of
  // 1e70 needs 71 digits plus ".000", 75 characters, and gives an empty text instead of a
  // shortened number.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return "";
  std::string result(text, static_cast<std::size_t>(length));
  for (char& c : result)
    if (c == ',') c = '.';
  // A small negative such as -0.0004 rounds to "-0.000" and loses its sign here, while -0.0006
  // stays "-0.001". This comes after the comma is replaced, so that one comparison is enough.
  if (result == "-0.000") result = "0.000";
  return result;
}

std::string DimensionCellText(const TRowInput& input) {
  // A formula is returned just as it was typed; only the solid's text below passes through
  // ShownText.
  if (input.Kind == TRowKind::Expression) return input.Expression.str();
  return geometry::ShownText(
      DimensionText(geometry::SolidCatalog::InfoOf(input.Solid), input.Texts.Slots(), input.Unit));
}

std::string FailureCellText(const TRowResult& result) {
  return geometry::ShownText(result.FailureText);
}

}  // namespace takeoff
