// The names a list's header may give its columns: the solid (solid, 形体), the slots by number
// (s1..s8) or by their captions as the window shows them (R, r, h, ...), and the quantity list's
// own columns, which are passed through. Anything else is passed through too, with a warning.
#pragma once

#include <string>
#include <string_view>

#include "geometry/solid_catalog.h"

namespace cli {

// VolumeLine and AreaLine: 体积取值 and 面积取值, which result lines are the row's volume and area.
enum class TColumnKind { Solid, Slot, Caption, VolumeLine, AreaLine, PassedThrough, Unknown };

struct TColumnName {
  TColumnKind Kind = TColumnKind::Unknown;
  int Slot = -1;        // for Slot: 0 for s1
  std::string Caption;  // for Caption: the caption as CaptionKey gives it
};

// The text without the blanks (ASCII blanks and the full-width U+3000) around it.
std::string_view TrimBlanks(std::string_view text);

// A caption as a column name matches it: without "=" (or the full-width "＝") and blanks, and
// with private-use formula symbols in their composite form. Letter case counts, since R and r
// are different slots.
std::string CaptionKey(std::string_view caption);

// The role of a column whose trimmed name is `name`. "solid" and s1..s8 and the English pass-
// through names ignore ASCII case.
TColumnName ClassifyColumnName(std::string_view name);

// The slot (0-based) of the solid whose caption has the key `key`, or -1.
int SlotOfCaption(const geometry::TSolidInfo& solid, std::string_view key);

}  // namespace cli
