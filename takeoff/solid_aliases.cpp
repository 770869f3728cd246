/*
 * Gives each solid a short ASCII name and finds a solid by either of its names. The lookup tries
 * the catalogue's display names first, then walks the catalogue comparing aliases.
 */
#include "takeoff/solid_aliases.h"

#include <array>
#include <cstddef>

namespace takeoff {
namespace {

// In TSolidKind order; the same aliases as qelvaro-calc's, so its lists read here unchanged.
constexpr std::array<std::string_view, geometry::kSolidCount> kAliases = {
    "cuboid",
    "crossed-cylinders",
    "pyramid-frustum",
    "pyramid",
    "sphere",
    "spherical-zone",
    "spherical-cap",
    "spherical-sector",
    "triangular-prism",
    "trapezoidal-body",
    "barrel",
    "ellipsoid",
    "truncated-cylinder",
    "cone-frustum",
    "tube",
    "torus",
    "cone",
};

// Only A to Z change, so the bytes of a Chinese name compare as they are, whatever the locale.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view SolidAlias(geometry::TSolidKind kind) {
  // The kind is the index, so the table must keep the enum's order; at() throws for a kind past
  // its end.
  return kAliases.at(kind);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

const geometry::TSolidInfo* FindSolidByName(std::string_view name) {
  if (const geometry::TSolidInfo* solid = geometry::SolidCatalog::FindByDisplayName(name))
    return solid;
  // Reached only when no display name matched, so "TUBE" still finds the solid aliased "tube".
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All())
    if (EqualsIgnoringAsciiCase(name, SolidAlias(solid.Kind))) return &solid;
  return nullptr;
}

}  // namespace takeoff
