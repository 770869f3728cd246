// Which of a solid's result lines are its volume and its surface area, for the list's volume and
// area columns, so a spreadsheet can total a list that mixes solids.
#pragma once

#include "geometry/solid_catalog.h"

namespace cli {

struct TMainLines {
  int Volume = -1;  // panel line index; -1 where the solid has no such line
  int Area = -1;
};

TMainLines MainLinesOf(geometry::TSolidKind kind);

}  // namespace cli
