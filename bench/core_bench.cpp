// Costs of the core next to the C library's nearest neighbours, in one run:
// ParseNumber beside strtod, FormatResult beside snprintf("%.3f"), ComputeSolid per solid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "geometry/calc_frame.h"

namespace {

using namespace geometry;

// Both parsing benchmarks walk this one array, so their rates compare like for like; it mixes
// signs, an exponent, surrounding blanks and a missing leading zero.
const char* const kNumbers[] = {"2", "0.0625", "-3.5", "1234.5678", "1e3", "  42  ", ".25",
                                "100000"};
// 0.0625 is an exact tie at three decimals, and 0.0006 rounds up to 0.001.
const double kValues[] = {24.0, 0.0625, -2.5, 1234.5678, 141.3716694115407, 1e17, 0.0006, 3.0};

void BM_ParseNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kNumbers) benchmark::DoNotOptimize(ParseNumber(text));
  }
  // An item is one text, not one pass: eight per iteration, so items per second counts single
  // conversions.
  state.SetItemsProcessed(state.iterations() * std::size(kNumbers));
}
BENCHMARK(BM_ParseNumber);

void BM_strtod(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kNumbers) benchmark::DoNotOptimize(std::strtod(text, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kNumbers));
}
BENCHMARK(BM_strtod);

void BM_FormatResult(benchmark::State& state) {
  for (auto _ : state) {
    for (double value : kValues) benchmark::DoNotOptimize(FormatResult(value));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kValues));
}
BENCHMARK(BM_FormatResult);

void BM_snprintf(benchmark::State& state) {
  // The longest text, 1e17 with three decimals, takes 22 characters and the terminator, so nothing
  // is cut short.
  char buffer[64];
  for (auto _ : state) {
    for (double value : kValues) {
      std::snprintf(buffer, sizeof buffer, "%.3f", value);
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kValues));
}
BENCHMARK(BM_snprintf);

// A full compute of one solid: conversions, formulas and the lines' texts.
void BM_ComputeSolid(benchmark::State& state) {
  const TSolidInfo& solid = SolidCatalog::All()[state.range(0)];
  TSlotTexts texts;
  // Texts rise with the slot, "2.5", "3.5", "4.5" and so on, and are built before the timed loop.
  for (std::size_t slot = 0; slot < solid.SlotCaptions.size(); ++slot) {
    texts[slot] = std::to_string(slot + 2) + ".5";
  }
  state.SetLabel(solid.DisplayName);
  for (auto _ : state) {
    const TCalcOutcome outcome = ComputeSolid(solid, texts);
    for (const TResultLine& line : outcome.ResultLines) benchmark::DoNotOptimize(LineText(line));
  }
}
// DenseRange includes both ends, hence the minus one: the argument indexes the catalog from zero.
BENCHMARK(BM_ComputeSolid)->DenseRange(0, kSolidCount - 1);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
