#include "takeoff/dimension_text.h"

namespace takeoff {

std::string SlotUnitHint(geometry::TSlotKind kind, TLengthUnit unit) {
  switch (kind) {
    case geometry::slArea:
      return std::string(UnitName(unit)) + "²";
    case geometry::slAngleRadians:
      return "弧度";
    case geometry::slLength:
    case geometry::slCount:
      break;
  }
  return {};
}

std::string_view CaptionSymbol(std::string_view caption) {
  if (!caption.empty() && caption.back() == '=') caption.remove_suffix(1);
  return caption;
}

std::string DimensionText(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                          TLengthUnit unit) {
  std::string text;
  for (std::size_t slot = 0; slot < solid.SlotCaptions.size() && slot < texts.size(); ++slot) {
    if (!text.empty()) text += ' ';
    text += CaptionSymbol(solid.SlotCaptions[slot]);
    text += '=';
    text += texts[slot];
    const std::string hint = SlotUnitHint(geometry::SlotKindOf(solid, slot), unit);
    if (!hint.empty()) text += "(" + hint + ")";
  }
  return text;
}

}  // namespace takeoff
