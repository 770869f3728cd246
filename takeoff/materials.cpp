/*
 * Builds the default density table, ending with the entry that has no density, and searches such a
 * table from the front, returning a pointer into the caller's vector.
 */
#include "takeoff/materials.h"

namespace takeoff {

std::vector<TMaterial> DefaultMaterials() {
  return {
      {"钢筋混凝土", 2500}, {"素混凝土", 2400},
      {"钢材", 7850},       {"铸铁", 7250},
      {"铝", 2700},         {"砖砌体", 1800},
      {"水", 1000},         {std::string(kNoMaterialName), std::nullopt},
  };
}

const TMaterial* FindMaterial(const std::vector<TMaterial>& materials, std::string_view name) {
  for (const TMaterial& material : materials) {
    if (material.Name == name) return &material;
  }
  return nullptr;
}

}  // namespace takeoff
