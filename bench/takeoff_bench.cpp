// The quantity list with 10⁵ rows: reading and computing a list file beside qelvaro-calc --csv
// over the same rows (the rows of bench/cli/generate_list), one edit with its totals, and
// writing. Beside them the same number of take-off rows (工程量计算表): expressions in ten
// sections under a hundred bill items, a tenth of them deductions, read and computed, one edit
// with the section and bill totals, a section renamed. Each benchmark reports the process's
// resident memory after its work (rss_MiB).
//
// usage: qelvaro_takeoff_bench [--rows=N] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "takeoff/list_file.h"
#include "takeoff/result_lines.h"

#if defined(__unix__)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

long gRows = 100000;
std::string gCsvPath;
std::string gListText;
std::string gTakeOffText;

// gRows expression rows: walls, slabs and openings in ten sections (基础, 一层 … 九层) under a
// hundred bill items, every tenth row a deduction.
std::string TakeOffText() {
  takeoff::TQuantityList list;
  for (int s = 0; s < 10; ++s) list.AddSection(s == 0 ? "基础" : std::to_string(s) + "层");
  for (int b = 0; b < 100; ++b) {
    char code[16];
    std::snprintf(code, sizeof code, "010501%03d%03d", b / 10 + 1, b % 10 + 1);
    list.AddBillItem({code, "项目 " + std::to_string(b), "C30", "m³"});
  }
  for (long i = 0; i < gRows; ++i) {
    const std::string n = std::to_string(i % 97 + 1);
    takeoff::TRowInput row = takeoff::NewExpressionRowInput(
        i % 10 == 9 ? "-1.5×2.1×0.24" : "(3.6+0.0" + n + ")×2×4.5×0.24");
    row.Element = "Q-" + std::to_string(i);
    row.Section = list.Sections()[static_cast<std::size_t>(i % 10)];
    row.BillCode = list.BillItems()[static_cast<std::size_t>(i % 100)].Code;
    row.Material = "钢筋混凝土";
    row.Density = 2500;
    list.Append(std::move(row));
  }
  return takeoff::ListFileText(list);
}

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

// The generator's CSV (id,solid,s1..s5, CR LF) as a list: the id is the element, every row in
// mm, reinforced concrete, with the first area line where the solid has one.
std::string ListTextFromCsv(const std::string& csv) {
  takeoff::TQuantityList list;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    const geometry::TSolidInfo* solid = geometry::SolidCatalog::FindByDisplayName(fields.at(1));
    if (!solid) continue;
    takeoff::TRowInput row = takeoff::NewRowInput(solid->Kind);
    row.Element = fields[0];
    for (std::size_t slot = 0; slot + 2 < fields.size() && slot < 8; ++slot)
      row.Texts[slot] = fields[slot + 2];
    row.Material = "钢筋混凝土";
    row.Density = 2500;
    for (const takeoff::TResultLineChoice& choice : takeoff::ResultLineChoices(solid->Kind)) {
      if (!choice.IsVolume) {
        row.AreaLine = choice.LineIndex;
        break;
      }
    }
    list.Append(std::move(row));
  }
  return takeoff::ListFileText(list);
}

void ParseAndCompute(benchmark::State& state) {
  std::size_t rows = 0;
  double resident = 0;
  for (auto _ : state) {
    const takeoff::TReadOutcome read = takeoff::ParseListFile(gListText);
    rows = read.List ? read.List->size() : 0;
    state.PauseTiming();
    resident = ResidentMiB();  // with the list read and its text still held
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rss_MiB"] = resident;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(rows));
}
BENCHMARK(ParseAndCompute)->Unit(benchmark::kMillisecond)->MinTime(2.0);

#if defined(__unix__)
// qelvaro-calc --csv over the generator's CSV of the same rows, output to /dev/null: the whole
// program run, start-up included, timed by wall clock.
void CalcCsv(benchmark::State& state) {
  double childCpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      execl(QELVARO_CALC, QELVARO_CALC, "--csv", gCsvPath.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    childCpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) state.SkipWithError("qelvaro-calc failed");
  }
  state.SetItemsProcessed(state.iterations() * gRows);
  // The program's own processor time per run, beside this process's CPU column.
  state.counters["child_cpu_ms"] = 1000 * childCpu / static_cast<double>(state.iterations());
}
BENCHMARK(CalcCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

takeoff::TQuantityList& LoadedList() {
  static takeoff::TQuantityList list = std::move(*takeoff::ParseListFile(gListText).List);
  return list;
}

// One dimension of a row in the middle changed, the row computed again and the totals brought
// up to date, then read as the totals area shows them.
void EditOneRow(benchmark::State& state) {
  takeoff::TQuantityList& list = LoadedList();
  const std::size_t middle = list.size() / 2;
  takeoff::TRowInput input = list.Row(middle).Input;
  const std::string original = input.Texts[0];
  bool flip = false;
  for (auto _ : state) {
    input.Texts[0] = (flip = !flip) ? original + "1" : original;
    list.Update(middle, input);
    benchmark::DoNotOptimize(list.Totals().Volume);
  }
  state.counters["rss_MiB"] = ResidentMiB();
}
BENCHMARK(EditOneRow)->Unit(benchmark::kMicrosecond);

// A row inserted in the middle and removed again (twice the work of one add or delete).
void InsertAndRemoveMiddleRow(benchmark::State& state) {
  takeoff::TQuantityList& list = LoadedList();
  const std::size_t middle = list.size() / 2;
  const takeoff::TRowInput input = list.Row(middle).Input;
  for (auto _ : state) {
    list.Insert(middle, input);
    list.Remove(middle);
    benchmark::DoNotOptimize(list.Totals().Volume);
  }
}
BENCHMARK(InsertAndRemoveMiddleRow)->Unit(benchmark::kMicrosecond);

void MoveRowToTheEnd(benchmark::State& state) {
  takeoff::TQuantityList& list = LoadedList();
  for (auto _ : state) list.Move(0, list.size() - 1);
}
BENCHMARK(MoveRowToTheEnd)->Unit(benchmark::kMicrosecond);

void TakeOffParseAndCompute(benchmark::State& state) {
  std::size_t rows = 0;
  double resident = 0;
  for (auto _ : state) {
    const takeoff::TReadOutcome read = takeoff::ParseListFile(gTakeOffText);
    rows = read.List ? read.List->size() : 0;
    state.PauseTiming();
    resident = ResidentMiB();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rss_MiB"] = resident;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(rows));
}
BENCHMARK(TakeOffParseAndCompute)->Unit(benchmark::kMillisecond)->MinTime(2.0);

takeoff::TQuantityList& LoadedTakeOff() {
  static takeoff::TQuantityList list = std::move(*takeoff::ParseListFile(gTakeOffText).List);
  return list;
}

// One expression in the middle changed, the row computed again, and the totals with every
// section's subtotals and every bill item's quantity read as the window shows them.
void TakeOffEditOneRow(benchmark::State& state) {
  takeoff::TQuantityList& list = LoadedTakeOff();
  const std::size_t middle = list.size() / 2;
  takeoff::TRowInput input = list.Row(middle).Input;
  const std::string original = input.Expression;
  bool flip = false;
  for (auto _ : state) {
    input.Expression = (flip = !flip) ? original + "+1" : original;
    list.Update(middle, input);
    const takeoff::TTotals totals = list.Totals();
    benchmark::DoNotOptimize(totals.PerSection.front().PerUnit.front().Shown.Units);
    benchmark::DoNotOptimize(totals.PerBill.back().Total.Shown.Units);
  }
  state.counters["rss_MiB"] = ResidentMiB();
}
BENCHMARK(TakeOffEditOneRow)->Unit(benchmark::kMicrosecond);

// A section renamed: its rows follow and every total is summed afresh.
void TakeOffRenameSection(benchmark::State& state) {
  takeoff::TQuantityList& list = LoadedTakeOff();
  for (auto _ : state) {
    const std::string current = list.Sections().front();
    list.RenameSection(current, current == "基础" ? "地基" : "基础");
  }
}
BENCHMARK(TakeOffRenameSection)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state) {
  takeoff::TQuantityList& list = LoadedList();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = takeoff::ListFileText(list);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes));
  state.counters["rss_MiB"] = ResidentMiB();
}
BENCHMARK(Write)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--rows=", 0) == 0)
      gRows = std::atol(argument.c_str() + 7);
    else
      rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());

  // The generator's rows, as qelvaro-calc's own benchmark uses them.
  char folder[] = "/tmp/qelvaro-takeoff-bench.XXXXXX";
  if (!mkdtemp(folder)) return 2;
  gCsvPath = std::string(folder) + "/list.csv";
  const std::string command =
      std::string(QELVARO_GENERATE_LIST) + " " + std::to_string(gRows) + " > " + gCsvPath;
  if (std::system(command.c_str()) != 0) return 2;
  std::ifstream csv(gCsvPath, std::ios::binary);
  std::stringstream text;
  text << csv.rdbuf();
  gListText = ListTextFromCsv(text.str());
  gTakeOffText = TakeOffText();
  std::printf(
      "%ld rows, list file %.1f MiB, CSV %.1f MiB, take-off file %.1f MiB, resident "
      "before the runs %.1f MiB\n",
      gRows, gListText.size() / 1048576.0, text.str().size() / 1048576.0,
      gTakeOffText.size() / 1048576.0, ResidentMiB());

  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(gCsvPath.c_str());
  rmdir(folder);
  return 0;
}
