// Which of a solid's result lines are its volume and its surface area unless the user names
// others: one rule for the list's add dialog, its CSV import and qelvaro-calc's columns, so that
// the same row gives the same quantity wherever it is entered.
#pragma once

#include "geometry/solid_catalog.h"

namespace takeoff {

struct TMainLines {
  int Volume = -1;  // panel line index; -1 where the solid has no such line
  int Area = -1;
};

TMainLines MainLinesOf(geometry::TSolidKind kind);

// The lines for a row with these slot texts: MainLinesOf, except that 园柱和空心园柱 typed with
// no wall (r and t both zero, the way a solid cylinder is entered) is the solid cylinder, whose
// tube lines would be zero.
TMainLines MainLinesFor(geometry::TSolidKind kind, const geometry::TSlotTexts& texts);

}  // namespace takeoff
