// The columns of the quantity list as it leaves the program (workbook, CSV): the list window's
// columns in its order, with their titles, and the texts its cells are written with.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "takeoff/row.h"

namespace takeoff {

enum class TListColumn {
  Number,          // 序号, 1-based
  Element,         // 构件
  Solid,           // 形体
  Dimensions,      // 尺寸
  Unit,            // 单位
  Count,           // 数量
  UnitVolume,      // 单件体积 (m³); a failed row's failure text
  LossFactor,      // 损耗系数
  VolumeSubtotal,  // 体积小计 (m³)
  UnitArea,        // 单件面积 (m²)
  AreaSubtotal,    // 面积小计 (m²)
  Material,        // 材料
  Density,         // 密度 (kg/m³)
  Mass,            // 质量 (t)
  Note,            // 备注
};

inline constexpr std::size_t kListColumnCount = 15;

// "序号", "单件体积 (m³)", ...
std::string_view ColumnTitle(TListColumn column);
const std::array<TListColumn, kListColumnCount>& ListColumns();

// The columns the exports add after the window's for a take-off (工程量计算表): the row's
// 计算式, its quantity in its unit, its section and its bill item, and whether it subtracts.
enum class TTakeOffColumn {
  Formula,       // 计算式
  QuantityUnit,  // 计量单位
  Quantity,      // 工程量, with the decimals of the list's setting, deductions negative
  Section,       // 分部
  BillCode,      // 项目编码
  BillName,      // 项目名称
  BillFeatures,  // 项目特征
  Deduction,     // 扣减: "扣减" or empty
};

inline constexpr std::size_t kTakeOffColumnCount = 8;

std::string_view TakeOffColumnTitle(TTakeOffColumn column);
const std::array<TTakeOffColumn, kTakeOffColumnCount>& TakeOffColumns();

// The 形体 cell: the solid's name, or "计算式" for an expression row.
std::string SolidCellText(const TRowInput& input);
// The 单位 cell: the length unit of the dimensions; an expression row's "mm" or nothing.
std::string LengthUnitCellText(const TRowInput& input);

// A quantity with `decimals` decimals, halves away from zero, '.' as the decimal point.
std::string QuantityText(long double value, int decimals);

// A result written as the program writes results: three decimals, '.' as the decimal point
// whatever the locale, "-0.000" written as "0.000".
std::string ThreeDecimals(long double value);

// The 尺寸 text of a row, with the catalogue's private-use symbols spelt out ("R²") so that any
// font shows them; an expression row's expression.
std::string DimensionCellText(const TRowInput& input);
// A failed row's failure text, likewise spelt out.
std::string FailureCellText(const TRowResult& result);

}  // namespace takeoff
