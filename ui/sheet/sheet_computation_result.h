// One complete computation of the main window's selected solid, as the window hands it to the
// calculation sheet and the quantity list. Core types only, so the window and the actions that
// use it depend on this and not on each other.
#pragma once

#include <functional>
#include <optional>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"

struct TSheetComputation {
  const geometry::TSolidInfo* Solid;
  geometry::TSlotTexts Texts;
  geometry::TCalcOutcome Outcome;
};

// Computes the selected solid from the slot texts as the compute button does, result panel
// included. Gives nothing when no solid is selected or an input is missing (the warning box has
// then been shown); throws the conversion and arithmetic failures.
using TSheetCompute = std::function<std::optional<TSheetComputation>()>;
