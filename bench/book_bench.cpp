// The calculation book of a long quantity list, offscreen: a list of N rows (1000 unless given)
// over all seventeen solids in turn is written as a PDF book, through the same function the list
// window's export calls. Prints the time, the pages, the file's size and the peak resident
// memory before and after, so that a book that held all its pages or sheets would show. The book
// has a sheet per row unless "compact" is given.
//
//   qelvaro_book_bench [rows] [output.pdf] [compact]
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <string>

#include "takeoff/quantity_list.h"
#include "ui/sheet/calculation_book.h"

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace {

double PeakResidentMiB() {
#ifdef __linux__
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#else
  return 0;
#endif
}

// Every solid in turn with dimensions of a few metres typed in millimetres, three decimals;
// counts, materials and an area line where the solid has one.
takeoff::TQuantityList MakeList(int rows) {
  std::mt19937_64 random(20261217);
  std::uniform_int_distribution<int> millimetres(1000, 9999);
  const auto all = geometry::SolidCatalog::All();
  const std::vector<takeoff::TMaterial> materials = takeoff::DefaultMaterials();
  takeoff::TQuantityList list;
  list.SetHeader({"基准测试工程", "计算人", "一千行的计算书"});
  for (int row = 0; row < rows; ++row) {
    const geometry::TSolidInfo& solid = all[static_cast<std::size_t>(row) % all.size()];
    takeoff::TRowInput input = takeoff::NewRowInput(solid.Kind);
    input.Element = "Q-" + std::to_string(row + 1);
    for (std::size_t slot = 0; slot < solid.SlotCaptions.size(); ++slot)
      input.Texts[slot] = std::to_string(millimetres(random) * static_cast<int>(slot + 1));
    input.Count = 1 + row % 12;
    const takeoff::TMaterial& material = materials[static_cast<std::size_t>(row) % 4];
    input.Material = material.Name;
    input.Density = material.Density;
    list.Append(std::move(input));
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Qelvaro"));
#ifdef QELVARO_DATA_DIR
  if (!QDir::setCurrent(QStringLiteral(QELVARO_DATA_DIR))) return 1;
#endif
  const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  QTemporaryDir folder;
  const QString path =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : folder.filePath(QStringLiteral("book.pdf"));

  const takeoff::TQuantityList list = MakeList(rows);
  const double before = PeakResidentMiB();
  QElapsedTimer timer;
  timer.start();
  std::uint64_t reports = 0;
  const takeoff::TExportOutcome outcome =
      WriteCalculationBook(path, list, QDateTime(QDate(2026, 12, 17), QTime(9, 0)),
                           [&reports](std::uint64_t, std::uint64_t) {
                             ++reports;
                             return true;
                           },
                           argc > 3 && std::string(argv[3]) == "compact"
                               ? TBookLayout::Compact
                               : TBookLayout::SheetPerRow);
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  if (!outcome.Succeeded()) {
    std::fprintf(stderr, "%s\n", outcome.Error.c_str());
    return 1;
  }
  std::printf("rows                      %d\n", rows);
  std::printf("book written in           %.2f s (%.1f ms a row)\n", seconds, seconds * 1000 / rows);
  std::printf("file size                 %.1f MiB\n",
              static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0));
  std::printf("progress reports          %llu\n", static_cast<unsigned long long>(reports));
  std::printf("peak resident, list made  %.1f MiB\n", before);
  std::printf("peak resident, book done  %.1f MiB\n", PeakResidentMiB());
  return 0;
}
