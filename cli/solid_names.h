// The names a solid goes by on the command line: its display name as in the window's list (with
// 圆 or 园), or its short English alias (the catalogue's).
#pragma once

#include <string_view>

#include "geometry/solid_catalog.h"

namespace cli {

// The English alias of a solid ("cuboid", "tube", ...): lower case, ASCII, unique.
std::string_view AliasOf(geometry::TSolidKind kind);

// Whether two names are equal when ASCII letters are folded to lower case; aliases and the
// column names of a list are compared so.
using geometry::EqualsIgnoringAsciiCase;

// The solid whose display name equals `name` (圆 and 园 taken as one character), or whose alias
// equals it ignoring ASCII case; nullptr when none does.
const geometry::TSolidInfo* FindSolid(std::string_view name);

}  // namespace cli
