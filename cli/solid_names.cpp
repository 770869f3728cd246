/*
 * Passes both lookups, kind to alias and name to solid, to geometry::SolidCatalog.
 */
#include "cli/solid_names.h"

namespace cli {

std::string_view AliasOf(geometry::TSolidKind kind) {
  return geometry::SolidCatalog::InfoOf(kind).Alias;
}

const geometry::TSolidInfo* FindSolid(std::string_view name) {
  return geometry::SolidCatalog::FindByName(name);
}

}  // namespace cli
