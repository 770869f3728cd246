// A row's 计算式 as a line of a 工程量计算表 shows it: an expression row's expression as typed,
// a solid row's formula for its quantity with its dimensions put in, in metres.
#pragma once

#include <string>

#include "takeoff/row.h"

namespace takeoff {

// "(3.6+0.24)*2*4.5*0.24" as typed; a cylinder of 300 × 3000 mm as "π × 0.3² × 3". Texts typed
// in metres go in as typed; those typed in mm or cm are converted (areas by the square of the
// factor; counts and angles as typed). Empty when a slot text is not a number.
std::string RowFormulaText(const TRowInput& input);

}  // namespace takeoff
