// The names a solid goes by in a CSV list: its display name, exactly as the window lists it, or
// the short English alias qelvaro-calc knows it by ("tube", "pyramid-frustum").
#pragma once

#include <string_view>

#include "geometry/solid_catalog.h"

namespace takeoff {

std::string_view SolidAlias(geometry::TSolidKind kind);

// Whether two names are equal when ASCII letters are folded to lower case.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The solid whose display name equals `name` exactly, or whose alias equals it ignoring ASCII
// case; nullptr when none does.
const geometry::TSolidInfo* FindSolidByName(std::string_view name);

}  // namespace takeoff
