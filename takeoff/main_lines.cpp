#include "takeoff/main_lines.h"

#include <array>

#include "geometry/calc_frame.h"

namespace takeoff {

namespace {

// In TSolidKind order. The volume is the line "…的体积V=", the area the whole surface
// "…表面积S=" (or "Sq="), not the lateral "侧表面积S1=" or a curved part alone. Where a solid has
// two bodies or two estimates, one is chosen:
// - 园柱和空心园柱 (tube): the hollow cylinder (lines 3 and 4), the body its four slots describe;
//   the solid cylinder (lines 0 to 2) uses only R and h;
// - 桶形: the estimate for circular staves (line 1), the common barrel formula
//   V = πl(2D² + d²)/12; parabolic staves are line 0;
// - 球带体: its whole surface is "表面积Sq=" (line 1), the zone alone "侧表面积S=" (line 2);
// - 球缺: its whole surface is "表面积S=" (line 2), the curved cap alone "曲面积Sq=" (line 1).
// 交叉圆柱体, 梯形体 and 桶形 give no surface.
constexpr std::array<TMainLines, geometry::kSolidCount> kMainLines = {{
    {0, 1},   // 长方体
    {3, -1},  // 交叉圆柱体
    {0, 1},   // 棱台
    {0, 1},   // 棱锥
    {0, 1},   // 球
    {0, 1},   // 球带体
    {0, 2},   // 球缺
    {0, 1},   // 球扇形
    {0, 1},   // 三棱柱
    {3, -1},  // 梯形体
    {1, -1},  // 桶形
    {0, 1},   // 椭球体
    {0, 1},   // 斜截直园柱
    {0, 1},   // 园台
    {3, 4},   // 园柱和空心园柱
    {0, 1},   // 圆环体
    {0, 1},   // 直园锥
}};

}  // namespace

TMainLines MainLinesOf(geometry::TSolidKind kind) {
  return kMainLines.at(static_cast<std::size_t>(kind));
}

TMainLines MainLinesFor(geometry::TSolidKind kind, const geometry::TSlotTexts& texts) {
  if (kind == geometry::skCylinderAndTube) {
    const auto zero = [](const std::string& text) {
      try {
        return geometry::ParseNumber(text) == 0;
      } catch (const geometry::CalcError&) {
        return false;  // the computation reports it
      }
    };
    if (zero(texts[1]) && zero(texts[2])) return {0, 1};
  }
  return MainLinesOf(kind);
}

}  // namespace takeoff
