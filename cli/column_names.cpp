/*
 * Decides what a list column's header means and which slot of a solid a caption fills.
 * ClassifyColumnName takes the first match, trying the fixed names, the numbered slots, the
 * captions of the catalog's solids and then the passed-through names. Captions are compared by the
 * key that CaptionKey makes, so SlotOfCaption expects such a key and not the raw caption.
 */
#include "cli/column_names.h"

#include <array>
#include <vector>

#include "cli/solid_names.h"
#include "geometry/shown_text.h"

namespace cli {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kFullWidthEquals = "\xEF\xBC\x9D";   // U+FF1D

// The columns of a quantity list that are carried through unchanged: 构件 (element), 数量
// (count), 单位 (unit), 材料 (material), 密度 (density), 备注 (note) and 损耗系数 (loss
// factor); the list's CSV export calls the density "密度 (kg/m³)".
constexpr std::array<std::string_view, 15> kPassedThroughNames = {
    "构件",    "数量",  "单位", "材料",     "密度",    "备注", "损耗系数",   "密度 (kg/m³)",
    "element", "count", "unit", "material", "density", "note", "loss-factor"};

// Sets length only when it returns true: 1 byte for a space or tab, 3 for U+3000.
bool StartsWithBlank(std::string_view text, std::size_t& length) {
  if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    length = 1;
    return true;
  }
  if (text.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) {
    length = kIdeographicSpace.size();
    return true;
  }
  return false;
}

bool EndsWithBlank(std::string_view text, std::size_t& length) {
  if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    length = 1;
    return true;
  }
  // The size is checked first because the subtraction would wrap around on a shorter text.
  if (text.size() >= kIdeographicSpace.size() &&
      text.substr(text.size() - kIdeographicSpace.size()) == kIdeographicSpace) {
    length = kIdeographicSpace.size();
    return true;
  }
  return false;
}

}  // namespace

// The result views the caller's text, which must outlive it.
std::string_view TrimBlanks(std::string_view text) {
  std::size_t length = 0;
  while (StartsWithBlank(text, length)) text.remove_prefix(length);
  while (EndsWithBlank(text, length)) text.remove_suffix(length);
  return text;
}

std::string CaptionKey(std::string_view caption) {
  const std::string composite = geometry::ShownText(caption);
  std::string_view rest = composite;
  std::string key;
  while (!rest.empty()) {
    std::size_t length = 0;
    // Each assignment inside the condition yields a nonzero length, so it counts as true and also
    // tells how many bytes to skip.
    if (StartsWithBlank(rest, length) || (rest.front() == '=' && (length = 1)) ||
        (rest.substr(0, kFullWidthEquals.size()) == kFullWidthEquals &&
         (length = kFullWidthEquals.size()))) {
      rest.remove_prefix(length);
      continue;
    }
    // Copying single bytes can't split a character wrongly: the multi-byte marks begin with UTF-8
    // lead bytes, which never occur inside another character.
    key.push_back(rest.front());
    rest.remove_prefix(1);
  }
  return key;
}

TColumnName ClassifyColumnName(std::string_view name) {
  TColumnName role;
  if (EqualsIgnoringAsciiCase(name, "solid") || name == "形体") {
    role.Kind = TColumnKind::Solid;
    return role;
  }
  if (EqualsIgnoringAsciiCase(name, "volume-line") || name == "体积取值") {
    role.Kind = TColumnKind::VolumeLine;
    return role;
  }
  if (EqualsIgnoringAsciiCase(name, "area-line") || name == "面积取值") {
    role.Kind = TColumnKind::AreaLine;
    return role;
  }
  for (int slot = 0; slot < geometry::kSlotCount; ++slot) {
    // Names count from 1 and slots from 0, so "s1" and "S1" both give slot 0.
    if (EqualsIgnoringAsciiCase(name, "s" + std::to_string(slot + 1))) {
      role.Kind = TColumnKind::Slot;
      role.Slot = slot;
      return role;
    }
  }
  const std::string key = CaptionKey(name);
  // A header of nothing but blanks or equals signs has an empty key and is not looked up as a
  // caption.
  if (!key.empty()) {
    for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
      if (SlotOfCaption(solid, key) >= 0) {
        role.Kind = TColumnKind::Caption;
        // The key is kept instead of a slot number, because the same caption may sit in a
        // different slot, or in none, for another solid.
        role.Caption = key;
        return role;
      }
    }
  }
  for (const std::string_view passed : kPassedThroughNames) {
    if (EqualsIgnoringAsciiCase(name, passed)) {
      role.Kind = TColumnKind::PassedThrough;
      return role;
    }
  }
  return role;
}

int SlotOfCaption(const geometry::TSolidInfo& solid, std::string_view key) {
  // Worked out once: a list asks for every row.
  static const std::array<std::vector<std::string>, geometry::kSolidCount> kKeys = [] {
    std::array<std::vector<std::string>, geometry::kSolidCount> keys;
    for (const geometry::TSolidInfo& each : geometry::SolidCatalog::All())
      for (const std::string& caption : each.SlotCaptions)
        keys.at(static_cast<std::size_t>(each.Kind)).push_back(CaptionKey(caption));
    return keys;
  }();
  // Keys were added in caption order, so a position in this vector is the slot number. at() throws
  // if Kind lies outside the catalog's range.
  const std::vector<std::string>& keys = kKeys.at(static_cast<std::size_t>(solid.Kind));
  for (std::size_t slot = 0; slot < keys.size(); ++slot)
    if (keys[slot] == key) return static_cast<int>(slot);
  return -1;
}

}  // namespace cli
