/*
 * Writes a solid's slot texts as one line of captioned values and reads such a line back. The two
 * directions depend on the same marks: blanks part the values, '=' ends a caption and '(' begins a
 * hint. A value holding a blank therefore reads back as several.
 */
#include "takeoff/dimension_text.h"

#include "takeoff/typed_text.h"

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
  // Takes off one '=' at most, so "R=" gives "R"; the result views the caller's characters.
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

bool SlotTextsFromDimensionText(const geometry::TSolidInfo& solid, std::string_view text,
                                geometry::TSlotTexts& texts) {
  const std::string ascii = AsciiFromFullWidth(text);
  // Values gather here and reach the caller's texts only on success, so a false return leaves
  // those untouched. On success the slots beyond the last value are overwritten too, with empty
  // texts.
  geometry::TSlotTexts result;
  std::size_t slot = 0;
  std::size_t at = 0;
  while (at < ascii.size()) {
    const std::size_t begin = ascii.find_first_not_of(" \t\r\n", at);
    if (begin == std::string::npos) break;
    std::size_t end = ascii.find_first_of(" \t\r\n", begin);
    if (end == std::string::npos) end = ascii.size();
    std::string_view value(ascii.data() + begin, end - begin);
    at = end;
    // "F1=4000000(mm²)" and "4000000" both give "4000000".
    if (const std::size_t equals = value.find('='); equals != std::string_view::npos)
      value.remove_prefix(equals + 1);
    if (const std::size_t hint = value.find('('); hint != std::string_view::npos)
      value = value.substr(0, hint);
    // Checked before storing: a fifth value for a solid with four captions fails.
    if (slot >= solid.SlotCaptions.size()) return false;
    result[slot++] = std::string(value);
  }
  texts = result;
  return true;
}

}  // namespace takeoff
