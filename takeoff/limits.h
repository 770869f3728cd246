// The bounds a quantity list keeps, in one place: the list itself refuses to grow past them
// (rows, texts, factors), its file's reader refuses a file past them and its writer never writes
// one, and the command line and the fuzz targets read them from here. Raising one moves them
// all together.
#pragma once

#include <cfloat>
#include <cstddef>
#include <string>

namespace takeoff {

// One record of the list file at most (a row with its escaped texts), the whole file, the rows
// (ten times the 10⁵ rows a long take-off has) and the materials: any input keeps memory bounded.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxFileBytes = 256u * 1024 * 1024;
inline constexpr std::size_t kMaxRows = 1'000'000;
inline constexpr std::size_t kMaxMaterials = 10'000;
// The take-off's own tables: units of measurement, sections and bill items.
inline constexpr std::size_t kMaxQuantityUnits = 1'000;
inline constexpr std::size_t kMaxSections = 100'000;
inline constexpr std::size_t kMaxBillItems = 100'000;

// A loss factor is a few per cent above 1 and the densest metal weighs about 22 600 kg/m³; values
// far past these are typing slips, not quantities.
inline constexpr double kMaxLossFactor = 100;
inline constexpr double kMaxDensity = 100'000;

// A limit above as messages write it ("100", "100000").
inline std::string LimitText(double limit) {
  return std::to_string(static_cast<long long>(limit));
}

// The largest quantity a row may have (m³, m² or t): the sum of kMaxRows such rows is still a
// finite double, so no total of a list is ever infinite. A row beyond it fails ("数值超出范围")
// the way the core's checked arithmetic fails an overflow.
inline constexpr long double kMaxQuantity = DBL_MAX / static_cast<long double>(kMaxRows);
inline constexpr char kQuantityOutOfRange[] = "数值超出范围";

}  // namespace takeoff
