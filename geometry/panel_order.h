// The order in which the result panel shows an outcome's lines.
#pragma once

#include <vector>

#include "geometry/calc_frame.h"

namespace geometry {

// The outcome's result lines top to bottom: by line index, lines of one index in the order the
// calculator wrote them. The pointers point into `outcome`.
std::vector<const TResultLine*> InPanelOrder(const TCalcOutcome& outcome);

}  // namespace geometry
