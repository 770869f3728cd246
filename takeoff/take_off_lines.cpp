/*
 * Lays a quantity list out as a flat sequence of lines in two passes. The first files row indices
 * under section and unit; the second emits them, taking subtotals from the list's own totals.
 * Grand totals are then added up from those same section figures.
 */
#include "takeoff/take_off_lines.h"

#include <algorithm>
#include <map>
#include <utility>

namespace takeoff {

std::vector<TTakeOffLine> TakeOffLines(const TQuantityList& list) {
  // The empty name takes index 0, which puts rows without a section ahead of the named ones.
  std::vector<std::string> sections = {""};
  sections.insert(sections.end(), list.Sections().begin(), list.Sections().end());
  std::map<std::string, std::size_t, std::less<>> sectionIndex;
  for (std::size_t s = 0; s < sections.size(); ++s) sectionIndex.emplace(sections[s], s);

  // Per section, its units in order of appearance, each with its rows.
  using TGroup = std::pair<std::string, std::vector<std::size_t>>;
  std::vector<std::vector<TGroup>> groups(sections.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TRowInput& input = list.Row(i).Input;
    auto found = sectionIndex.find(input.Section);
    if (found == sectionIndex.end()) {  // not in the table: a list always registers them
      sections.push_back(input.Section.str());
      groups.emplace_back();
      found = sectionIndex.emplace(input.Section, sections.size() - 1).first;
    }
    // Taken only after the branch above, since growing groups would invalidate a reference into
    // it.
    std::vector<TGroup>& units = groups[found->second];
    auto unit = std::find_if(units.begin(), units.end(), [&](const TGroup& group) {
      return group.first == input.QuantityUnit;
    });
    if (unit == units.end()) unit = units.insert(units.end(), TGroup{input.QuantityUnit.str(), {}});
    unit->second.push_back(i);
  }

  const TTotals totals = list.Totals();
  const auto shownOf = [&](const std::string& section, const std::string& unit) {
    for (const TSectionTotal& total : totals.PerSection) {
      if (total.Section != section) continue;
      for (const TUnitTotal& unitTotal : total.PerUnit)
        if (unitTotal.Unit == unit) return unitTotal;
    }
    // With no matching total the subtotal keeps the unit's decimals, so it is still laid out like
    // the others.
    TUnitTotal none;
    none.Unit = unit;
    none.Shown.Decimals = list.Decimals(unit);
    return none;
  };

  std::vector<TTakeOffLine> lines;
  std::vector<std::string> units;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    if (groups[s].empty()) continue;
    lines.push_back({TTakeOffLineKind::Section, sections[s], "", 0, {}, 0});
    for (const auto& [unit, rows] : groups[s]) {
      // Units are collected in output order, not list order: if row 0 is m² in the second section
      // and row 1 is m³ in the first, m³ is totalled first.
      if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
      for (const std::size_t row : rows)
        lines.push_back({TTakeOffLineKind::Row, sections[s], unit, row, {}, 0});
      lines.push_back({TTakeOffLineKind::Subtotal, sections[s], unit, 0,
                       shownOf(sections[s], unit).Shown, rows.size()});
    }
  }
  for (const std::string& unit : units) {
    TTakeOffLine total{TTakeOffLineKind::Total, "", unit, 0, {}, 0};
    total.Shown.Decimals = list.Decimals(unit);
    for (const TSectionTotal& section : totals.PerSection)
      for (const TUnitTotal& unitTotal : section.PerUnit)
        if (unitTotal.Unit == unit) {
          // Adds the sums as shown, not the raw quantities, so the total agrees with the printed
          // subtotals: Units of 1230 and 2350 give 3580.
          total.Shown.Units += unitTotal.Shown.Units;
          total.Rows += unitTotal.Rows;
        }
    lines.push_back(std::move(total));
  }
  return lines;
}

}  // namespace takeoff
