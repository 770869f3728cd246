// The 尺寸 column: each shown slot's caption (without a trailing '=') and its text as typed,
// blank-separated, e.g. "R=1200 r=300 t=150 h=2400", with the unit beside an area slot
// ("F1=4000000(mm²)") and "弧度" beside an angle ("a=0.3(弧度)").
#pragma once

#include <string>
#include <string_view>

#include "geometry/solid_catalog.h"
#include "takeoff/units.h"

namespace takeoff {

// The hint written beside a slot's text: "mm²", "cm²" or "m²" for an area (typed in the unit
// squared), "弧度" for an angle, empty for lengths and counts. The kinds are the catalogue's.
std::string SlotUnitHint(geometry::TSlotKind kind, TLengthUnit unit);

// The slot's caption as the 尺寸 text writes it: the catalogue's caption without its '='.
std::string_view CaptionSymbol(std::string_view caption);

// The slot texts of a 尺寸 text as DimensionText writes it ("R=400 r=350 t=50 h=4200",
// "F1=4000000(mm²)") or as typed without captions ("400 350 50 4200"): the values in slot order,
// full-width digits as ASCII, captions and hints left out. False when it gives more values than
// the solid has slots.
bool SlotTextsFromDimensionText(const geometry::TSolidInfo& solid, std::string_view text,
                                geometry::TSlotTexts& texts);

std::string DimensionText(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                          TLengthUnit unit);

}  // namespace takeoff
