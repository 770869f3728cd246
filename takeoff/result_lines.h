// Which of a solid's result lines can serve as a row's volume or area.
#pragma once

#include <optional>
#include <string>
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

// The first volume line: the row's volume unless the user picks another.
int DefaultVolumeLine(geometry::TSolidKind solid);

// Whether `line` is one of the solid's volume lines, or one of its area lines.
bool IsVolumeLine(geometry::TSolidKind solid, int line);
bool IsAreaLine(geometry::TSolidKind solid, int line);

}  // namespace takeoff
