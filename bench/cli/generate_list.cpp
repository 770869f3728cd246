// Writes a quantity list of N rows over all seventeen solids, in turn, with dimensions drawn
// from a fixed seed so every run measures the same file: an element (构件) column, the solid's
// name and its slot texts with three decimals.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "geometry/solid_catalog.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROWS > list.csv\n", argv[0]);
    return 2;
  }
  const long rows = std::strtol(argv[1], nullptr, 10);
  std::mt19937_64 random(20261217);
  // Small dimensions first and larger ones after keep the solids whose formulas take roots of
  // differences (frusta, caps, zones, truncated cylinders) inside their domains.
  std::uniform_int_distribution<int> thousandths(1000, 9999);
  const auto all = geometry::SolidCatalog::All();
  std::string line;
  std::fputs("构件,solid,s1,s2,s3,s4,s5\r\n", stdout);
  for (long row = 0; row < rows; ++row) {
    const geometry::TSolidInfo& solid = all[static_cast<std::size_t>(row) % all.size()];
    line = "Q" + std::to_string(row + 1) + "," + solid.DisplayName;
    for (std::size_t slot = 0; slot < 5; ++slot) {
      line += ',';
      if (slot >= solid.SlotCaptions.size()) continue;
      const int value = thousandths(random) * static_cast<int>(slot + 1);
      line += std::to_string(value / 1000) + "." + std::to_string(1000 + value % 1000).substr(1);
    }
    line += "\r\n";
    std::fputs(line.c_str(), stdout);
  }
  return 0;
}
