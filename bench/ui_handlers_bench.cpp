// Costs of the main window's two handlers for every solid, offscreen, next to one repaint of the
// whole window: selection (captions, slots, the diagram read from its file, memo lines) and
// compute (conversions, formulas, result lines).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "geometry/solid_catalog.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/startup.h"
#include "ui/toolkit/application.h"

namespace {

TForm1* window = nullptr;

void Select(int index) {
  window->ComboBox1->setCurrentIndex(index);
  window->ComboBox1Change(window->ComboBox1);
}

void BM_ComboBox1Change(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  state.SetLabel(geometry::SolidCatalog::All()[index].DisplayName);
  for (auto _ : state) Select(index);
}
BENCHMARK(BM_ComboBox1Change)->DenseRange(0, geometry::kSolidCount - 1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Button1Click(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const auto& solid = geometry::SolidCatalog::All()[index];
  state.SetLabel(solid.DisplayName);
  Select(index);
  toolkit::TKeyEdit* edits[] = {window->Edit1, window->Edit2, window->Edit3, window->Edit4,
                                window->Edit5};
  for (std::size_t slot = 0; slot < solid.SlotCaptions.size(); ++slot) {
    edits[slot]->setText(QString::number(slot + 2) + ".5");
  }
  for (auto _ : state) window->Button1Click(window->Button1);
}
BENCHMARK(BM_Button1Click)->DenseRange(0, geometry::kSolidCount - 1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One paint of the whole window into a pixmap: what a frame costs, for comparison.
void BM_RepaintWindow(benchmark::State& state) {
  Select(geometry::skCylinderAndTube);
  for (auto _ : state) benchmark::DoNotOptimize(window->grab());
}
BENCHMARK(BM_RepaintWindow)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  toolkit::TApplication application(qtArgc, argv);
  SetUpApplication();
  // The window reads its diagrams from the working directory.
  if (chdir(QELVARO_DATA_DIR) != 0) return 1;
  TForm1 form;
  window = &form;
  form.show();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
