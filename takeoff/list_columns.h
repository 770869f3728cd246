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

// A result written as the program writes results: three decimals, '.' as the decimal point
// whatever the locale, "-0.000" written as "0.000".
std::string ThreeDecimals(long double value);

// The 尺寸 text of a row, with the catalogue's private-use symbols spelt out ("R²") so that any
// font shows them.
std::string DimensionCellText(const TRowInput& input);
// A failed row's failure text, likewise spelt out.
std::string FailureCellText(const TRowResult& result);

}  // namespace takeoff
