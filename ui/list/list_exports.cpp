/*
 * Writes a quantity list out as CSV, workbook or calculation book, and reads CSV back in, while a
 * modal dialog shows progress. Each export hands its writer a callback. The writer reports work
 * done through it, and an answer of false asks the writer to stop. The writer's outcome is then
 * copied into the result struct that the window reads. Depending on the build, the workbook writer
 * is linked in, loaded from a separate module on first use, or absent. Everything runs in the
 * calling thread, so the dialog stays alive only because the callback processes events.
 */
#include "ui/list/list_exports.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QWidget>
#include <fstream>

#include "ui/list/list_file_access.h"
#include "ui/sheet/calculation_book.h"
#if defined(QELVARO_WORKBOOK_MODULE_DIR)
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "takeoff/list_workbook_module.h"
#include "ui/list/workbook_module.h"
#elif defined(QELVARO_HAVE_XLSX)
#include "takeoff/list_workbook.h"
#endif

namespace {

constexpr std::size_t kProblemsShown = 8;

// A progress dialog for one piece of work; its callback keeps events flowing every few
// milliseconds so that 取消 is heard, and answers whether to go on.
class TProgressShown {
 public:
  TProgressShown(QWidget* owner, const QString& label, const QString& accessibleName)
      : dialog_(label, QStringLiteral("取消"), 0, 1000, owner) {
    dialog_.setObjectName(QStringLiteral("ListProgressDialog"));
    dialog_.setWindowTitle(QStringLiteral("工程量清单"));
    dialog_.setAccessibleName(accessibleName);
    // Events are processed in the middle of an export, and the list is held by reference. Blocking
    // input to the other windows keeps the user from changing that list while it is being written.
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(ListProgressDelayMs());
    // Without these two settings the dialog would reset and hide itself on reaching 1000, although
    // a last stage may still have to be shown by busy().
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setValue(0);
    sinceEvents_.start();
  }

  // Returns false once 取消 was pressed. Between two rounds of events at least 15 ms pass, and calls
  // in that time only read the flag, so a writer may report after every row at little cost. A
  // report with done at or beyond total is never skipped, so the bar reaches its end.
  bool report(std::uint64_t done, std::uint64_t total) {
    // The first report always lets events through, so the dialog and 取消 come up promptly.
    if (!first_ && sinceEvents_.elapsed() < 15 && done < total) return !dialog_.wasCanceled();
    first_ = false;
    sinceEvents_.restart();
    // The bar runs from 0 to 1000 whatever the unit of the work: 250 of 400 gives 250 * 1000 / 400
    // = 625. A total of zero leaves the bar alone and avoids a division by zero, and the min keeps
    // an overshooting count at 1000.
    if (total > 0)
      dialog_.setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * 1000 / total));
    // The click on 取消 is delivered here, so the flag has to be read after this call.
    QApplication::processEvents();
    return !dialog_.wasCanceled();
  }

  // A last stage that reports nothing: the bar turns busy and 取消 no longer applies.
  void busy(const QString& label) {
    dialog_.setLabelText(label);
    dialog_.setCancelButton(nullptr);
    // A range from 0 to 0 is how Qt is told to show a busy bar without a percentage.
    dialog_.setRange(0, 0);
    dialog_.setValue(0);
    QApplication::processEvents();
  }

  // The callable captures this object, so it must not be used after the TProgressShown is gone.
  takeoff::TProgress callback() {
    return [this](std::uint64_t done, std::uint64_t total) { return report(done, total); };
  }

 private:
  QProgressDialog dialog_;
  QElapsedTimer sinceEvents_;
  bool first_ = true;
};

#if defined(QELVARO_WORKBOOK_MODULE_DIR)
// The workbook writer's module (see WorkbookModuleCandidates), loaded on the first export and
// kept for the rest of the session.
struct TWorkbookModule {
  // Null exactly when the module cannot be used; Error then holds the reason.
  takeoff::TExportListWorkbookEntry Export = nullptr;
  QString Error;  // Chinese, when the module cannot be used
};

// The first candidate that exists is the only one tried. If it fails to load or lacks the entry
// point, later candidates are not consulted and the error names that file.
TWorkbookModule LoadWorkbookModule(const QStringList& candidates) {
  TWorkbookModule found;
  const QString name = QString::fromLatin1(takeoff::kWorkbookModuleName);
  QString path;
  for (const QString& candidate : candidates) {
    if (QFileInfo::exists(candidate)) {
      path = candidate;
      break;
    }
  }
  if (path.isEmpty()) {
    found.Error =
        QStringLiteral("不能导出 Excel 工作簿：找不到组件 %1，请重新安装 Qelvaro").arg(name);
    return found;
  }
  // Never unloaded: a QLibrary that goes out of scope leaves its library loaded, so the entry
  // point stays valid until the program ends, and nothing is left allocated for it.
  QLibrary library(path);
  if (!library.load()) {
    found.Error = QStringLiteral("不能导出 Excel 工作簿：组件 %1 无法载入（%2）")
                      .arg(QDir::toNativeSeparators(path), library.errorString());
    return found;
  }
  found.Export = reinterpret_cast<takeoff::TExportListWorkbookEntry>(
      library.resolve(takeoff::kExportListWorkbookEntry));
  if (found.Export == nullptr) {
    found.Error = QStringLiteral("不能导出 Excel 工作簿：组件 %1 与本程序的版本不符")
                      .arg(QDir::toNativeSeparators(path));
    // Unloading is right here because no entry point was handed out.
    library.unload();
  }
  return found;
}

takeoff::TExportOutcome ExportListWorkbook(const takeoff::TQuantityList& list,
                                           const std::filesystem::path& target,
                                           const takeoff::TProgress& progress) {
  // Loaded once, and a failure is kept as well: a module put in place after a failed export is
  // found only after a restart.
  static const TWorkbookModule module = LoadWorkbookModule(WorkbookModuleCandidates());
  takeoff::TExportOutcome outcome;
  if (module.Export == nullptr)
    outcome.Error = module.Error.toStdString();
  else
    module.Export(&list, &target, &progress, &outcome);
  return outcome;
}
#elif defined(QELVARO_HAVE_XLSX)
using takeoff::ExportListWorkbook;
#endif

}  // namespace

#if defined(QELVARO_WORKBOOK_MODULE_DIR)
// The order is the order of preference, with the configured folder first. Relative folders count
// from the program's directory, so a program in /usr/bin looks in /usr/lib/qelvaro for the second
// candidate. An absolute configured folder is taken as it is.
QStringList WorkbookModuleCandidates() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString name = QString::fromLatin1(takeoff::kWorkbookModuleName);
  QStringList candidates;
  for (const QString& folder : {QStringLiteral(QELVARO_WORKBOOK_MODULE_DIR),
                                QStringLiteral("../lib/qelvaro"), QStringLiteral("../../lib/qelvaro")})
    candidates << QDir::cleanPath(programDir.filePath(folder + u'/' + name));
  return candidates;
}

// Makes a fresh attempt with the given candidates, apart from the result that ExportListWorkbook
// keeps. An empty string means the module loaded and has its entry point.
QString WorkbookModuleProblem(const QStringList& candidates) {
  return LoadWorkbookModule(candidates).Error;
}
#endif

bool ListWorkbookAvailable() {
#ifdef QELVARO_HAVE_XLSX
  // Tells only what was compiled in. Where the writer is a separate module, one that cannot be
  // loaded still shows up later, as the export's Error.
  return true;
#else
  return false;
#endif
}

TListExportResult ExportListWithProgress(QWidget* owner, TListExportFormat format,
                                         const QString& path, const takeoff::TQuantityList& list) {
  TListExportResult result;
  // Going through UTF-16 lets the path class convert to the system's own encoding, so Chinese file
  // names survive on each platform.
  const std::filesystem::path target(path.toStdU16String());
  takeoff::TExportOutcome outcome;
  if (format == TListExportFormat::Csv) {
    TProgressShown progress(owner, QStringLiteral("正在导出 CSV…"), QStringLiteral("导出进度"));
    outcome = takeoff::ExportListCsv(list, target, progress.callback());
  } else {
#ifdef QELVARO_HAVE_XLSX
    TProgressShown progress(owner, QStringLiteral("正在导出 Excel 工作簿…"),
                            QStringLiteral("导出进度"));
    // Makes the switch to the busy bar happen once, even if the writer reports the full total
    // again.
    bool packing = false;
    outcome =
        ExportListWorkbook(list, target, [&](std::uint64_t done, std::uint64_t total) {
          if (!progress.report(done, total)) return false;
          // After the last row the workbook is packed into the file, which reports nothing.
          if (done >= total && !packing) {
            packing = true;
            progress.busy(QStringLiteral("正在写入文件…"));
          }
          return true;
        });
#else
    outcome.Error = "这个版本不能导出 Excel 工作簿";
#endif
  }
  result.Cancelled = outcome.Cancelled;
  result.Error = QString::fromStdString(outcome.Error);
  return result;
}

namespace {

// The book's progress: the pages counted, then drawn; after the last one the file is finished,
// which reports nothing.
TListExportResult BookWithProgress(
    QWidget* owner, const QString& label, const QString& accessibleName,
    const std::function<takeoff::TExportOutcome(const TBookProgress&)>& make) {
  TProgressShown progress(owner, label, accessibleName);
  // Set at the first report with done at or beyond total, so the writer must not report a full
  // count before its last page. A report of 0 of 0 would set it too.
  bool finishing = false;
  const takeoff::TExportOutcome outcome = make([&](std::uint64_t done, std::uint64_t total) {
    // Later reports go straight through: they neither disturb the busy bar nor can cancel a file
    // that is being finished.
    if (finishing) return true;
    if (!progress.report(done, total)) return false;
    if (done >= total) {
      finishing = true;
      progress.busy(QStringLiteral("正在完成文件…"));
    }
    return true;
  });
  TListExportResult result;
  result.Cancelled = outcome.Cancelled;
  result.Error = QString::fromStdString(outcome.Error);
  return result;
}

}  // namespace

TListExportResult ExportBookWithProgress(QWidget* owner, const QString& path,
                                         const takeoff::TQuantityList& list,
                                         const QDateTime& computedAt, TBookLayout layout) {
  return BookWithProgress(owner, QStringLiteral("正在生成计算书…"), QStringLiteral("导出进度"),
                          [&](const TBookProgress& progress) {
                            return WriteCalculationBook(path, list, computedAt, progress, layout);
                          });
}

TListExportResult PrintBookWithProgress(QWidget* owner, QPrinter& printer,
                                        const takeoff::TQuantityList& list,
                                        const QDateTime& computedAt, TBookLayout layout) {
  return BookWithProgress(owner, QStringLiteral("正在打印计算书…"), QStringLiteral("打印进度"),
                          [&](const TBookProgress& progress) {
                            return PrintCalculationBook(printer, list, computedAt, progress,
                                                        layout);
                          });
}

TListImportResult ReadListCsvWithProgress(QWidget* owner, const QString& path,
                                          const takeoff::TQuantityList& list) {
  TListImportResult result;
  // Binary mode keeps the bytes read in step with the file size used as the progress total; text
  // mode would translate line ends on Windows.
  std::ifstream in(std::filesystem::path(path.toStdU16String()), std::ios::binary);
  if (!in) {
    // The stream gives no readable reason for its failure, so the file is opened again through Qt
    // just to obtain one.
    QFile probe(path);
    probe.open(QIODevice::ReadOnly);
    result.Error = QStringLiteral("文件不能读取：%1").arg(probe.errorString());
    return result;
  }
  const auto totalBytes = static_cast<std::uint64_t>(QFileInfo(path).size());
  takeoff::TCsvImportOptions options;
  options.Materials = list.Materials();
  options.RowsPresent = list.size();
  // The list's own export writes a row's dimensions in one 尺寸 cell; a file naming its slots
  // (qelvaro-calc's form) is read by those.
  options.DimensionsColumn = true;
  TProgressShown progress(owner, QStringLiteral("正在导入 CSV…"), QStringLiteral("导入进度"));
  result.Import = takeoff::ReadListCsv(in, options, totalBytes, progress.callback());
  // Only a failure of the file as a whole is copied to Error. Refused lines stay in Import, and
  // the caller words them with ImportProblemsText.
  if (!result.Import.Error.empty()) result.Error = QString::fromStdString(result.Import.Error);
  return result;
}

// ProblemCount counts all refused lines while Problems holds their messages, so the loop is
// bounded by the messages present as well as by the limit. With 20 refused lines and at least 8
// messages, 8 are listed and the last line says 另有 12 行; with exactly 8 that line is left out.
QString ImportProblemsText(const takeoff::TCsvImport& import, std::size_t rowsTaken) {
  QString text =
      QStringLiteral("已导入 %1 行。以下 %2 行没有导入：").arg(rowsTaken).arg(import.ProblemCount);
  for (std::size_t i = 0; i < import.Problems.size() && i < kProblemsShown; ++i)
    text += QLatin1Char('\n') + QString::fromStdString(import.Problems[i].Message);
  if (import.ProblemCount > kProblemsShown)
    text += QStringLiteral("\n……另有 %1 行").arg(import.ProblemCount - kProblemsShown);
  return text;
}
