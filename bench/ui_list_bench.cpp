// The list window with a long list, offscreen: opening a file of N rows (read, compute every
// row, show the table), then editing one row's count, deleting one row and undoing, each with
// the totals brought up to date and the table repainted, as a user's keystroke does. Beside it,
// in the same run, qelvaro-calc --csv over the same rows, the command line's whole list.
// Prints medians and the largest round, and the resident memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "takeoff/list_file.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_window.h"
#include "ui/main_window/startup.h"
#include "ui/toolkit/application.h"

#ifdef __linux__
#include <sys/resource.h>
#include <malloc.h>
#include <time.h>
#endif

namespace {

// The same rows as qelvaro_calc_generate_list writes (seed, solids in turn, three decimals),
// as a list file and as CSV.
void WriteLists(int rows, const QString& listPath, const QString& csvPath) {
  std::mt19937_64 random(20261217);
  std::uniform_int_distribution<int> thousandths(1000, 9999);
  const auto all = geometry::SolidCatalog::All();
  takeoff::TQuantityList list;
  std::string csv = "id,solid,s1,s2,s3,s4,s5\r\n";
  for (int row = 0; row < rows; ++row) {
    const geometry::TSolidInfo& solid = all[static_cast<std::size_t>(row) % all.size()];
    takeoff::TRowInput input = takeoff::NewRowInput(solid.Kind);
    input.Element = "Q" + std::to_string(row + 1);
    csv += input.Element + "," + solid.DisplayName;
    for (std::size_t slot = 0; slot < 5; ++slot) {
      csv += ',';
      if (slot >= solid.SlotCaptions.size()) continue;
      const int value = thousandths(random) * static_cast<int>(slot + 1);
      const std::string text =
          std::to_string(value / 1000) + "." + std::to_string(1000 + value % 1000).substr(1);
      input.Texts[slot] = text;
      csv += text;
    }
    csv += "\r\n";
    list.Append(std::move(input));
  }
  QFile listFile(listPath), csvFile(csvPath);
  listFile.open(QIODevice::WriteOnly);
  listFile.write(QByteArray::fromStdString(takeoff::ListFileText(list)));
  csvFile.open(QIODevice::WriteOnly);
  csvFile.write(QByteArray::fromStdString(csv));
}

struct TFigures {
  std::vector<double> Ms;
  std::vector<double> CpuMs;  // the program's own processor time, this thread
  double cpuMedian() {
    std::sort(CpuMs.begin(), CpuMs.end());
    return CpuMs.empty() ? 0 : CpuMs[CpuMs.size() / 2];
  }
  double median() {
    std::sort(Ms.begin(), Ms.end());
    return Ms.empty() ? 0 : Ms[Ms.size() / 2];
  }
  double largest() const { return Ms.empty() ? 0 : *std::max_element(Ms.begin(), Ms.end()); }
};

double Milliseconds(const QElapsedTimer& timer) {
  return timer.nsecsElapsed() / 1e6;
}

// Processor time of this thread: on a machine shared with other work the wall clock also counts
// the time others had the processor.
double ThreadCpuMs() {
#ifdef __linux__
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
#else
  return 0;
#endif
}

// What a keystroke's change costs until the screen shows it: the change itself, then the
// events it queued and one paint of the table.
template <typename Change>
void TimeChange(TListWindow* window, TFigures& figures, Change change) {
  QElapsedTimer timer;
  const double cpuStart = ThreadCpuMs();
  timer.start();
  change();
  QApplication::processEvents();
  window->table()->viewport()->grab();
  figures.Ms.push_back(Milliseconds(timer));
  figures.CpuMs.push_back(ThreadCpuMs() - cpuStart);
}

double ResidentMiB() {
#ifdef __linux__
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
#endif
  return 0;
}

// Hands the heap's free pages back to the system, where the C library can.
void ReleaseFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

double PeakResidentMiB() {
#ifdef __linux__
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
#else
  return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const int edits = 50;
  int qtArgc = 1;
  toolkit::TApplication application(qtArgc, argv);
  SetUpApplication();

  QTemporaryDir folder;
  ListSettingsFileOverride() = folder.filePath(QStringLiteral("settings.ini"));
  TListRecovery::FolderOverride() = folder.filePath(QStringLiteral("recovery"));
  const QString listPath = folder.filePath(QStringLiteral("list.qlist"));
  const QString csvPath = folder.filePath(QStringLiteral("list.csv"));
  WriteLists(rows, listPath, csvPath);
  // The generated list is gone; what the allocator kept of it goes back too, so the figure
  // before the window is the program's own.
  ReleaseFreedMemory();
  const double baseMiB = ResidentMiB();

  TListWindow* window = TListWindow::Instance();
  window->bringToFront();
  QApplication::processEvents();

  TFigures open, calc, edit, remove, undo;
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms up
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral(QELVARO_CALC), {QStringLiteral("--csv"), csvPath});
    process.waitForFinished(-1);
    const double calcMs = Milliseconds(timer);

    window->newList();
    TFigures opening;
    TimeChange(window, opening, [&] { window->openFile(listPath); });
    if (round == 0) continue;
    calc.Ms.push_back(calcMs);
    open.Ms.push_back(opening.Ms[0]);
    open.CpuMs.push_back(opening.CpuMs[0]);
  }
  const double openedMiB = ResidentMiB();
  ReleaseFreedMemory();
  const double openedLiveMiB = ResidentMiB();

  TListTableModel* model = window->tableModel();
  QTableView* table = window->table();
  std::mt19937 pick(7);
  for (int i = 0; i < edits; ++i) {
    const int row = static_cast<int>(pick() % static_cast<unsigned>(model->rowCount()));
    table->setCurrentIndex(model->index(row, lcCount));
    table->scrollTo(model->index(row, lcCount));
    QApplication::processEvents();
    TimeChange(window, edit, [&] {
      model->setData(model->index(row, lcCount), QString::number(2 + i % 5), Qt::EditRole);
    });
    table->selectRow(row);
    TimeChange(window, remove,
               [&] { window->findChild<QAction*>(QStringLiteral("DeleteRowsAction"))->trigger(); });
    TimeChange(window, undo, [&] { window->undoStack()->undo(); });
  }

  std::printf("rows %d, %d rounds after one warm-up, %d edits at random rows\n", rows, rounds,
              edits);
  std::printf("%-36s %10s %10s %10s\n", "operation", "median_ms", "max_ms", "cpu_ms");
  std::printf("%-36s %10.1f %10.1f\n", "qelvaro-calc --csv, same rows", calc.median(),
              calc.largest());
  const auto line = [](const char* name, TFigures& figures) {
    std::printf("%-36s %10.2f %10.2f %10.2f\n", name, figures.median(), figures.largest(),
                figures.cpuMedian());
  };
  line("open (read, compute, show)", open);
  line("edit one count (+ totals, paint)", edit);
  line("delete one row (+ totals, paint)", remove);
  line("undo the delete (+ totals, paint)", undo);
  std::printf("open / qelvaro-calc: %.2fx\n", open.median() / calc.median());
  std::printf("resident: %.1f MiB before the window, %.1f MiB with the list open (%.1f MiB once "
              "freed memory is returned), peak %.1f MiB\n",
              baseMiB, openedMiB, openedLiveMiB, PeakResidentMiB());
  TListWindow::DestroyInstance();
  return 0;
}
