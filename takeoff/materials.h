// Materials and their densities. A material without a density (the table's "无") gives its rows
// no weight.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace takeoff {

inline constexpr std::string_view kNoMaterialName = "无";

struct TMaterial {
  std::string Name;
  std::optional<double> Density;  // kg/m³; none: no weight
  bool operator==(const TMaterial&) const = default;
};

// 钢筋混凝土 2500, 素混凝土 2400, 钢材 7850, 铸铁 7250, 铝 2700, 砖砌体 1800, 水 1000, 无.
std::vector<TMaterial> DefaultMaterials();

// The material of `materials` named exactly `name`, or nullptr.
const TMaterial* FindMaterial(const std::vector<TMaterial>& materials, std::string_view name);

}  // namespace takeoff
