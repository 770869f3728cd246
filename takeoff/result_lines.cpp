/*
 * Finds out which result lines each solid offers and answers questions about them by index or by
 * text. The first call of ResultLineChoices computes every solid once with sample dimensions and
 * keeps the lines in a table, which the lookups here then search. The default lines come from
 * MainLinesOf instead and do not use the table.
 */
#include "takeoff/result_lines.h"

#include <array>

#include "geometry/calc_frame.h"
#include "geometry/shown_text.h"
#include "takeoff/main_lines.h"

namespace takeoff {

namespace {

// The solid's lines as one computation with plain whole numbers writes them: every calculator
// writes the same lines whatever its inputs, and these inputs lie inside every solid's domain.
std::vector<TResultLineChoice> SampleLines(const geometry::TSolidInfo& solid) {
  static constexpr std::array<const char*, 5> kSample = {"2", "5", "3", "20", "4"};
  geometry::TSlotTexts texts;
  for (std::size_t slot = 0; slot < solid.SlotCaptions.size() && slot < kSample.size(); ++slot)
    texts[slot] = kSample[slot];
  std::vector<TResultLineChoice> choices;
  try {
    for (const geometry::TResultLine& line : geometry::ComputeSolid(solid, texts).ResultLines) {
      std::string prefix = geometry::ShownText(line.Prefix);
      // A prefix of nothing but blanks gives npos, and erase then empties the string.
      prefix.erase(0, prefix.find_first_not_of(' '));
      // The kind is read from the text alone: a line whose prefix contains 体积 is a volume, any
      // other counts as an area.
      const bool volume = prefix.find("体积") != std::string::npos;
      choices.push_back({line.LineIndex, std::move(prefix), volume});
    }
  } catch (const geometry::CalcError&) {
    // Cannot happen with the sample; a solid without choices offers line 0 only.
  }
  return choices;
}

}  // namespace

const std::vector<TResultLineChoice>& ResultLineChoices(geometry::TSolidKind solid) {
  // Initialised once, even with several threads calling, and not changed afterwards, so references
  // and pointers into it stay valid while the program runs.
  static const std::array<std::vector<TResultLineChoice>, geometry::kSolidCount> kChoices = [] {
    std::array<std::vector<TResultLineChoice>, geometry::kSolidCount> all;
    for (const geometry::TSolidInfo& info : geometry::SolidCatalog::All())
      all[info.Kind] = SampleLines(info);
    return all;
  }();
  // at() throws for a kind outside the table, so callers must check the kind first, as
  // RowInputProblem does.
  return kChoices.at(static_cast<std::size_t>(solid));
}

int DefaultVolumeLine(geometry::TSolidKind solid) { return MainLinesOf(solid).Volume; }

std::optional<int> DefaultAreaLine(geometry::TSolidKind solid) {
  const int area = MainLinesOf(solid).Area;
  return area >= 0 ? std::optional<int>(area) : std::nullopt;
}

namespace {

const TResultLineChoice* FindChoice(geometry::TSolidKind solid, int line) {
  for (const TResultLineChoice& choice : ResultLineChoices(solid)) {
    if (choice.LineIndex == line) return &choice;
  }
  return nullptr;
}

}  // namespace

std::optional<int> FindResultLine(geometry::TSolidKind solid, std::string_view text, bool volume) {
  // Both the wanted text and the stored prefix go through this, so "圆柱的体积V=" and "圆柱的体积V" match.
  const auto trimmed = [](std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '=')) t.remove_suffix(1);
    return t;
  };
  const std::string_view wanted = trimmed(text);
  if (wanted.empty()) return std::nullopt;
  for (const TResultLineChoice& choice : ResultLineChoices(solid)) {
    if (choice.IsVolume != volume) continue;
    if (wanted == std::to_string(choice.LineIndex) || wanted == trimmed(choice.Prefix))
      return choice.LineIndex;
  }
  return std::nullopt;
}

bool IsVolumeLine(geometry::TSolidKind solid, int line) {
  const TResultLineChoice* found = FindChoice(solid, line);
  return found != nullptr && found->IsVolume;
}

// An index the solid does not offer is neither an area nor a volume line, so this is not the plain
// opposite of IsVolumeLine.
bool IsAreaLine(geometry::TSolidKind solid, int line) {
  const TResultLineChoice* found = FindChoice(solid, line);
  return found != nullptr && !found->IsVolume;
}

}  // namespace takeoff
