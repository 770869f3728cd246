// Times qelvaro-calc --csv over generated quantity lists of 10^4, 10^5 and 10^6 rows beside the
// plain C yardstick that reads the same file and converts and prints its slot texts with
// strtod and printf("%.3f"). Runs alternate between the two after one warm-up of each; prints
// the median wall and CPU times, rows per second, the ratio to the yardstick and the peak
// resident memory (from wait4). Output goes to /dev/null.
//
// usage: qelvaro_calc_list_bench [ROUNDS] [ROWS ...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct TRun {
  double WallSeconds;
  double CpuSeconds;
  long PeakKiB;
  int Status;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

// Runs the program with its standard output sent to `output`. A plain fork, not a spawn that
// shares the parent's memory until the exec: the kernel counts the memory a process had before
// its exec into its peak, which would add this runner's own.
TRun Run(std::vector<std::string> arguments, const std::string& output) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || dup2(file, STDOUT_FILENO) < 0) _exit(126);
    close(file);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(end - start).count(),
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TSummary {
  double Wall, Cpu;
  long PeakKiB;
};

TSummary Summarise(const std::vector<TRun>& runs) {
  std::vector<double> wall, cpu;
  long peak = 0;
  for (const TRun& run : runs) {
    wall.push_back(run.WallSeconds);
    cpu.push_back(run.CpuSeconds);
    peak = std::max(peak, run.PeakKiB);
  }
  return {Median(wall), Median(cpu), peak};
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  std::vector<long> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qelvaro-calc-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);

  std::printf("%9s  %-13s %9s %9s %12s %7s %7s %9s\n", "rows", "program", "wall_s", "cpu_s",
              "rows_per_s", "wall_x", "cpu_x", "rss_MiB");
  for (const long rows : sizes) {
    const std::string list = (folder / ("list-" + std::to_string(rows) + ".csv")).string();
    if (Run({QELVARO_GENERATE_LIST, std::to_string(rows)}, list).Status != 0) {
      std::fprintf(stderr, "the generator failed\n");
      return 2;
    }
    const std::vector<std::string> baseline = {QELVARO_CALC_BASELINE, list};
    const std::vector<std::string> calc = {QELVARO_CALC, "--csv", list};
    Run(baseline, "/dev/null");
    Run(calc, "/dev/null");
    std::vector<TRun> baselineRuns, calcRuns;
    for (int round = 0; round < rounds; ++round) {
      baselineRuns.push_back(Run(baseline, "/dev/null"));
      calcRuns.push_back(Run(calc, "/dev/null"));
      if (calcRuns.back().Status != 0 || baselineRuns.back().Status != 0) {
        std::fprintf(stderr, "a run failed (status %d, %d)\n", calcRuns.back().Status,
                     baselineRuns.back().Status);
        return 2;
      }
    }
    const TSummary base = Summarise(baselineRuns), ours = Summarise(calcRuns);
    const auto row = [&](const char* name, const TSummary& s) {
      std::printf("%9ld  %-13s %9.3f %9.3f %12.0f %7.2f %7.2f %9.1f\n", rows, name, s.Wall, s.Cpu,
                  static_cast<double>(rows) / s.Wall, s.Wall / base.Wall, s.Cpu / base.Cpu,
                  static_cast<double>(s.PeakKiB) / 1024.0);
    };
    row("baseline", base);
    row("qelvaro-calc", ours);
    std::fflush(stdout);
    std::filesystem::remove(list);
  }
  std::filesystem::remove_all(folder);
  std::printf("(%d rounds after one warm-up each, medians; rss is the largest of the rounds)\n",
              rounds);
  return 0;
}
