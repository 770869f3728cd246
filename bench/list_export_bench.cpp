// Exporting a quantity list of 10⁵ rows (--rows=N for another size): the Excel workbook and the
// CSV, each written to a file in a temporary folder and put in place, and reading the CSV back.
// Rows cycle through tubes in mm, pile caps (棱台) in mm, sphere tanks in m and cuboids in cm,
// over four materials. Each benchmark reports the file's size (file_MiB) and how far the
// process's peak resident memory rose above what it held before, the list included
// (peak_rise_MiB; Linux only).
//
// usage: qelvaro_list_export_bench [--rows=N] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "takeoff/list_csv.h"
#include "takeoff/list_workbook.h"

namespace {

namespace fs = std::filesystem;

long gRows = 100000;

// A line of /proc/self/status in MiB ("VmRSS:", "VmHWM:"), 0 where there is none.
double StatusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
  return 0;
}

// Starts measuring the peak resident memory afresh (Linux: writing 5 to clear_refs resets
// VmHWM), and returns the resident memory now.
double ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusMiB("VmRSS:");
}

double PeakMiB() {
  return StatusMiB("VmHWM:");
}

const takeoff::TQuantityList& List() {
  static const takeoff::TQuantityList list = [] {
    takeoff::TQuantityList made;
    struct TKind {
      geometry::TSolidKind Solid;
      geometry::TSlotTexts Texts;
      takeoff::TLengthUnit Unit;
      int VolumeLine;
      std::optional<int> AreaLine;
      const char* Material;
      double Density;
    };
    const TKind kinds[] = {
        {geometry::skCylinderAndTube,
         {"600", "450", "150", "2400"},
         takeoff::TLengthUnit::Millimetre,
         3,
         5,
         "钢筋混凝土",
         2500},
        {geometry::skPyramidFrustum,
         {"4000000", "1000000", "800", "1415097", "4"},
         takeoff::TLengthUnit::Millimetre,
         0,
         2,
         "钢筋混凝土",
         2500},
        {geometry::skSphere, {"1.5"}, takeoff::TLengthUnit::Metre, 0, 1, "水", 1000},
        {geometry::skCuboid,
         {"100", "200", "50"},
         takeoff::TLengthUnit::Centimetre,
         0,
         std::nullopt,
         "砖砌体",
         1800},
    };
    std::vector<takeoff::TRowInput> rows;
    for (long i = 0; i < gRows; ++i) {
      const TKind& kind = kinds[i % 4];
      takeoff::TRowInput row = takeoff::NewRowInput(kind.Solid);
      row.Element = "KZ-" + std::to_string(i + 1);
      row.Texts = kind.Texts;
      row.Unit = kind.Unit;
      row.Count = 1 + i % 12;
      row.VolumeLine = kind.VolumeLine;
      row.AreaLine = kind.AreaLine;
      row.Material = kind.Material;
      row.Density = kind.Density;
      row.Note = i % 10 == 0 ? "第 " + std::to_string(i / 10 + 1) + " 层" : "";
      rows.push_back(std::move(row));
    }
    made.InsertRows(0, std::move(rows));
    return made;
  }();
  return list;
}

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / "qelvaro-list-export-bench";
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

template <typename TExport>
void Export(benchmark::State& state, const char* name, TExport exportList) {
  const takeoff::TQuantityList& list = List();
  const fs::path target = Folder() / name;
  const double before = ResetPeak();
  for (auto _ : state) {
    const takeoff::TExportOutcome outcome = exportList(list, target);
    if (!outcome.Succeeded()) state.SkipWithError(outcome.Error.c_str());
  }
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(target)) / (1024.0 * 1024.0);
  state.counters["peak_rise_MiB"] = PeakMiB() - before;
}

void Workbook(benchmark::State& state) {
  Export(state, "list.xlsx", [](const takeoff::TQuantityList& list, const fs::path& target) {
    return takeoff::ExportListWorkbook(list, target);
  });
}
BENCHMARK(Workbook)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Csv(benchmark::State& state) {
  Export(state, "list.csv", [](const takeoff::TQuantityList& list, const fs::path& target) {
    return takeoff::ExportListCsv(list, target);
  });
}
BENCHMARK(Csv)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The CSV the program writes has 尺寸 and no slot columns; a list in qelvaro-calc's form with
// the list's own columns is written here for the import.
void ImportCsv(benchmark::State& state) {
  const takeoff::TQuantityList& list = List();
  const fs::path path = Folder() / "import.csv";
  {
    std::ofstream out(path, std::ios::binary);
    out << "solid,s1,s2,s3,s4,s5,element,count,unit,material,density,note\r\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
      const takeoff::TRowInput& row = list.Row(i).Input;
      out << geometry::SolidCatalog::InfoOf(row.Solid).DisplayName;
      for (int slot = 0; slot < 5; ++slot) out << ',' << row.Texts[slot];
      out << ',' << row.Element << ',' << row.Count << ',' << takeoff::UnitName(row.Unit) << ','
          << row.Material << ',' << *row.Density << ',' << row.Note << "\r\n";
    }
  }
  const double before = ResetPeak();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    takeoff::TCsvImport read = takeoff::ReadListCsv(in);
    if (read.Rows.size() != list.size()) state.SkipWithError("rows lost");
    benchmark::DoNotOptimize(read);
  }
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
  state.counters["peak_rise_MiB"] = PeakMiB() - before;
}
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--rows=", 0) == 0) gRows = std::atol(argument.c_str() + 7);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  fs::remove_all(Folder());
  return 0;
}
