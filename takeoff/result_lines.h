// Which of a solid's result lines can serve as a row's volume or area.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/solid_catalog.h"

namespace takeoff {

struct TResultLineChoice {
  int LineIndex;       // the core's line index (0..6)
  std::string Prefix;  // as the result panel shows it, blanks trimmed: "圆柱的体积V="
  bool IsVolume;       // a volume line; the others are areas
};

// The solid's result lines in panel order.
const std::vector<TResultLineChoice>& ResultLineChoices(geometry::TSolidKind solid);

// The row's volume and area lines unless the user picks others (main_lines.h); a solid without
// a surface line has no default area.
int DefaultVolumeLine(geometry::TSolidKind solid);
std::optional<int> DefaultAreaLine(geometry::TSolidKind solid);

// The line a CSV column such as 体积取值 or 面积取值 names: its index ("3") or its text as the
// result panel shows it, with or without the blanks, the "=" and the private-use symbols
// ("空心直圆柱的体积V"). nullopt when the text names none of the solid's volume (or area) lines.
std::optional<int> FindResultLine(geometry::TSolidKind solid, std::string_view text, bool volume);

// Whether `line` is one of the solid's volume lines, or one of its area lines.
bool IsVolumeLine(geometry::TSolidKind solid, int line);
bool IsAreaLine(geometry::TSolidKind solid, int line);

}  // namespace takeoff
