/*
 * Gathers the records of the four solid families into one table indexed by TSolidKind and answers
 * lookups by kind, display name or alias from it. The table is built on the first lookup and then
 * stays unchanged, so the pointers, references and spans handed out remain valid until static
 * objects are destroyed at exit. Alongside it stands the constant table of private-use symbols,
 * which ExpandSymbolMarkup searches by composite form to turn readable markup into single
 * characters.
 */
#include "geometry/solid_catalog.h"

#include <algorithm>
#include <stdexcept>

#include "geometry/calculator_support.h"

namespace geometry {
namespace {

// The array size must equal the number of rows. A spare row would have an empty Utf8, which
// matches any text with length zero, and the loop in ShownText could then stop advancing.
constexpr std::array<TPrivateSymbol, 14> kPrivateSymbols = {{
    {U'\uE007', 0xAAA8, "\uE007", "R²"},
    {U'\uE008', 0xAAA9, "\uE008", "r²"},
    {U'\uE009', 0xAAAA, "\uE009", "h²"},
    {U'\uE00A', 0xAAAB, "\uE00A", "r³"},
    {U'\uE00B', 0xAAAC, "\uE00B", "d³"},
    {U'\uE00C', 0xAAAD, "\uE00C", "d²"},
    {U'\uE00D', 0xAAAE, "\uE00D", "π²"},
    {U'\uE00E', 0xAAAF, "\uE00E", "r₁"},
    {U'\uE00F', 0xAAB0, "\uE00F", "r₂"},
    {U'\uE010', 0xAAB1, "\uE010", "r₁²"},
    {U'\uE011', 0xAAB2, "\uE011", "r₂²"},
    {U'\uE012', 0xAAB3, "\uE012", "D²"},
    {U'\uE013', 0xAAB4, "\uE013", "a²"},
    {U'\uE014', 0xAAB5, "\uE014", "b²"},
}};

constexpr std::string_view kMarkupOpen = "‹";
constexpr std::string_view kMarkupClose = "›";

std::array<TSolidInfo, kSolidCount> BuildCatalog() {
  std::array<TSolidInfo, kSolidCount> table{};
  std::array<bool, kSolidCount> filled{};
  for (auto family : {detail::PrismRecords, detail::CylinderRecords, detail::SphereRecords,
                      detail::TorusBarrelEllipsoidRecords}) {
    for (TSolidInfo& record : family()) {
      // at() rejects a kind outside the table with std::out_of_range before the unchecked write
      // below.
      filled.at(record.Kind) = true;
      table[record.Kind] = std::move(record);
    }
  }
  // Without this test a forgotten kind would remain as a blank record and surface later as a solid
  // with no name and a null Calculate.
  if (!std::all_of(filled.begin(), filled.end(), [](bool f) { return f; })) {
    throw std::logic_error("solid catalogue incomplete");
  }
  return table;
}

const std::array<TSolidInfo, kSolidCount>& Table() {
  // Built inside the function, so a caller running during static initialisation still gets a
  // finished table; the language makes the first call thread-safe.
  static const std::array<TSolidInfo, kSolidCount> table = BuildCatalog();
  return table;
}

}  // namespace

namespace {

// Independent of the locale, and bytes of multi-byte UTF-8 characters pass through unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

TSlotKind SlotKindOf(const TSolidInfo& solid, std::size_t index) {
  return index < solid.SlotKinds.size() ? solid.SlotKinds[index] : slLength;
}

std::string FoldRoundCharacter(std::string_view name) {
  // The catalogue's names write 园 where everyday writing has 圆 (直园锥, 园台), while some use
  // 圆 (交叉圆柱体, 圆环体); a name typed either way means the same solid.
  static constexpr std::string_view kRound = "圆";
  static constexpr std::string_view kGarden = "园";
  std::string folded(name);
  // The search resumes behind the character just written, so each occurrence is replaced once.
  for (std::size_t at = folded.find(kRound); at != std::string::npos;
       at = folded.find(kRound, at + kGarden.size()))
    folded.replace(at, kRound.size(), kGarden);
  return folded;
}

namespace SolidCatalog {

const TSolidInfo* FindByDisplayName(std::string_view name) {
  for (const TSolidInfo& record : Table()) {
    if (record.DisplayName == name) return &record;
  }
  return nullptr;
}

const TSolidInfo* FindByName(std::string_view name) {
  // An exact display name wins over a folded or alias match in an earlier record.
  if (const TSolidInfo* solid = FindByDisplayName(name)) return solid;
  // Both sides are folded because catalogue names use either character: 直圆锥 finds 直园锥, and 园环体
  // finds 圆环体.
  const std::string folded = FoldRoundCharacter(name);
  for (const TSolidInfo& record : Table()) {
    if (EqualsIgnoringAsciiCase(name, record.Alias) ||
        folded == FoldRoundCharacter(record.DisplayName))
      return &record;
  }
  return nullptr;
}

// A value outside the enumeration throws std::out_of_range.
const TSolidInfo& InfoOf(TSolidKind kind) { return Table().at(kind); }

std::span<const TSolidInfo> All() { return Table(); }

}  // namespace SolidCatalog

std::span<const TPrivateSymbol> PrivateSymbols() { return kPrivateSymbols; }

std::string ExpandSymbolMarkup(std::string_view text) {
  std::string expanded;
  expanded.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find(kMarkupOpen, pos);
    if (open == std::string_view::npos) break;
    const std::size_t start = open + kMarkupOpen.size();
    const std::size_t close = text.find(kMarkupClose, start);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed symbol markup");
    const std::string_view composite = text.substr(start, close - start);
    // Whole composites are compared, so ‹r₁› cannot be taken for ‹r₁²›, whatever the order of the
    // table.
    const auto symbol =
        std::find_if(kPrivateSymbols.begin(), kPrivateSymbols.end(),
                     [&](const TPrivateSymbol& s) { return s.Composite == composite; });
    if (symbol == kPrivateSymbols.end()) throw std::invalid_argument("unknown symbol markup");
    expanded.append(text, pos, open - pos);
    expanded += symbol->Utf8;
    pos = close + kMarkupClose.size();
  }
  // Copies the tail after the last markup, or the whole text if there was none; a closing mark
  // without an opening one is kept as text.
  expanded.append(text, pos);
  return expanded;
}

namespace detail {

// Slot numbers start at 1: a count of 3 gives 1, 2, 3.
std::vector<int> SlotsUpTo(int count) {
  std::vector<int> slots(count);
  for (int i = 0; i < count; ++i) slots[i] = i + 1;
  return slots;
}

// Panel lines start at 0 and the last is included: 2 gives 0, 1, 2.
std::vector<int> LinesUpTo(int last) {
  std::vector<int> lines(last + 1);
  for (int i = 0; i <= last; ++i) lines[i] = i;
  return lines;
}

}  // namespace detail
}  // namespace geometry
