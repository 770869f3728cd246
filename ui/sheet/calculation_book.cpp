#include "ui/sheet/calculation_book.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <vector>

#include "takeoff/units.h"
#include "ui/sheet/book_summary.h"
#include "ui/sheet/book_take_off.h"
#include "ui/sheet/list_cell_text.h"
#include "ui/sheet/pdf_text_repair.h"
#include "ui/sheet/shown_text.h"
#include "ui/toolkit/data_folder.h"
#include "ui/toolkit/fonts.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A unit quantity in m³ or m² as the sheet gives it: six decimals, so that a small part typed in
// millimetres keeps its figures, in the program's decimal separator.
QString UnitQuantity(long double value) {
  QString text = QString::number(static_cast<double>(value), 'f', 6);
  if (text == QStringLiteral("-0.000000")) text.remove(0, 1);
  return text.replace(u'.', QString::fromStdString(geometry::DecimalSeparator()));
}

QString Trimmed(const std::string& text) {
  return FromUtf8(text).trimmed();
}

// What a row adds to the step block of its chosen volume or area line: the line's value in
// the row's unit and in m³ (m²), and the subtotal over the count and the loss factor.
QStringList QuantitySteps(const takeoff::TRow& row, const geometry::TCalcOutcome& outcome, int line,
                          bool volume) {
  const takeoff::TRowInput& input = row.Input;
  const takeoff::TRowResult& result = row.Result;
  const QString unit = FromUtf8(std::string(takeoff::UnitName(input.Unit)));
  const QString power = volume ? QStringLiteral("³") : QStringLiteral("²");
  const QString unitValue =
      UnitQuantity(volume ? static_cast<long double>(result.UnitVolume) : result.UnitArea.value_or(0.0L));
  const QString name = volume ? QStringLiteral("体积") : QStringLiteral("面积");
  // The line's value as the core gave it, in the row's unit.
  double lineValue = 0;
  for (const geometry::TResultLine& computed : outcome.ResultLines)
    if (computed.LineIndex == line) lineValue = computed.Value;
  const QString typed = Trimmed(geometry::FormatResult(lineValue));
  QStringList steps;
  if (input.Unit == takeoff::TLengthUnit::Metre)
    steps << QStringLiteral("本构件单件%1 ＝ %2 m%3").arg(name, unitValue, power);
  else
    steps << QStringLiteral("本构件单件%1 ＝ %2 %3%4 ＝ %5 m%4")
                 .arg(name, typed, unit, power, unitValue);
  steps << QStringLiteral("%1小计 ＝ %2 m%3 × 数量 %4 × 损耗系数 %5 ＝ %6 m%3")
               .arg(name, unitValue, power, QString::number(input.Count),
                    ListCellText(row, lcLossFactor),
                    ListNumber(volume ? result.VolumeSubtotal : result.AreaSubtotal));
  return steps;
}

// The sheet of a row whose computation fails before any result: its dimensions, legend and
// formulas, without results or checks.
TSheetContent SheetWithoutResults(const geometry::TSolidInfo& solid,
                                  const geometry::TSlotTexts& texts, const QImage& diagram,
                                  const TSheetHeader& header, const QDateTime& computedAt) {
  TSheetContent content;
  content.SolidName = FromUtf8(solid.DisplayName);
  content.Header = CleanSheetHeader(header);
  content.ComputedAt = computedAt;
  content.Diagram = diagram;
  for (std::size_t i = 0; i < solid.SlotCaptions.size(); ++i)
    content.Dimensions.push_back({SheetDimensionCaption(solid, i), FromUtf8(texts[i]), {}});
  for (const std::string& line : solid.LegendLines)
    if (!line.empty()) content.LegendLines << ShownText(line);
  content.FormulaLines = SolidFormulaLines(solid);
  for (const std::string& note : solid.FormulaNotes) content.FormulaNotes << ShownText(note);
  content.ProgramName = QCoreApplication::applicationName();
  content.ProgramVersion = QCoreApplication::applicationVersion();
  return content;
}

}  // namespace

const QImage& TBookDiagrams::Of(const geometry::TSolidInfo& solid) {
  const auto found = loaded_.find(solid.Kind);
  if (found != loaded_.end()) return found->second;
  return loaded_
      .emplace(solid.Kind, toolkit::LoadDataBitmap(QString::fromStdString(solid.DiagramFile)))
      .first->second;
}

TSheetContent BuildBookSheet(const takeoff::TQuantityList& list, std::size_t index,
                             const QImage& diagram, const QDateTime& computedAt) {
  const takeoff::TRow& row = list.Row(index);
  const takeoff::TRowInput& input = row.Input;
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  const takeoff::TListHeader& listHeader = list.Header();
  const TSheetHeader header{.Project = FromUtf8(listHeader.Project),
                            .Element = FromUtf8(input.Element),
                            .Author = FromUtf8(listHeader.Author),
                            .Note = FromUtf8(listHeader.Note),
                            .Checker = {},
                            .Approver = {}};

  // The row keeps only its values; the sheet's steps need the core's whole outcome.
  geometry::TCalcOutcome outcome;
  const geometry::TSlotTexts texts = input.Texts.Slots();
  bool computes = row.Result.Computed();
  if (computes) {
    try {
      outcome = geometry::ComputeSolid(solid, texts);
    } catch (const geometry::CalcError&) {
      computes = false;
    }
  }
  TSheetContent content =
      computes ? BuildSheetContent(solid, texts, outcome, diagram, header, computedAt)
               : SheetWithoutResults(solid, texts, diagram, header, computedAt);

  TSheetListRow listRow;
  listRow.Number = static_cast<int>(index + 1);
  listRow.Count = ListCellText(row, lcCount);
  listRow.Unit = ListCellText(row, lcUnit);
  listRow.LossFactor = ListCellText(row, lcLossFactor);
  listRow.Material = ListCellText(row, lcMaterial);
  if (input.Density) listRow.Density = ListCellText(row, lcDensity) + QStringLiteral(" kg/m³");
  listRow.Note = CleanHeaderText(FromUtf8(input.Note), kNoteMaxLength);
  if (computes) {
    listRow.Mass =
        row.Result.Mass ? ListCellText(row, lcMass) + QStringLiteral(" t") : QStringLiteral("不计");
    // The blocks stand in the order of the outcome's lines by their index.
    std::vector<int> lineOrder;
    for (const geometry::TResultLine& line : outcome.ResultLines)
      lineOrder.push_back(line.LineIndex);
    std::stable_sort(lineOrder.begin(), lineOrder.end());
    for (std::size_t b = 0; b < lineOrder.size() && b < content.Steps.Blocks.size(); ++b) {
      TSheetStepBlock& block = content.Steps.Blocks[b];
      if (lineOrder[b] == input.VolumeLine)
        block.Steps << QuantitySteps(row, outcome, input.VolumeLine, true);
      else if (input.AreaLine && lineOrder[b] == *input.AreaLine)
        block.Steps << QuantitySteps(row, outcome, *input.AreaLine, false);
    }
  } else {
    listRow.Mass = QStringLiteral("不计入");
    listRow.Failure = FromUtf8(row.Result.FailureText);
  }
  content.ListRow = std::move(listRow);
  return content;
}

namespace {

// The summary's closing note: where the parts after it begin.
QString FollowingNote(int takeOffPage, int billPage, int firstSheetPage) {
  QString note = QStringLiteral("第 %1 页起为工程量计算表，按分部列出各行的计算式、工程量及小计")
                     .arg(takeOffPage);
  if (billPage > 0) note += QStringLiteral("；第 %1 页起为清单汇总").arg(billPage);
  if (firstSheetPage > 0)
    note += QStringLiteral("；第 %1 页起为各形体行的计算书，每行一份，按清单顺序排列")
                .arg(firstSheetPage);
  return note + QStringLiteral("。");
}

}  // namespace

int PaintCalculationBook(QPainter& painter, QPagedPaintDevice& device, const QSizeF& paper,
                         const takeoff::TQuantityList& list, const QDateTime& computedAt,
                         const TBookProgress& progress, TBookLayout bookLayout) {
  const auto forget = qScopeGuard([] { ForgetBookDiagrams(); });
  const QSizeF a4 = QPageSize(QPageSize::A4).sizePixels(painter.device()->logicalDpiY());
  const double scale = std::min({1.0, paper.width() / a4.width(), paper.height() / a4.height()});
  painter.save();
  painter.translate((paper.width() - a4.width() * scale) / 2, 0);
  painter.scale(scale, scale);
  const QRectF page(QPointF(0, 0), a4);
  // The rows that get a sheet of their own: the solid rows, when asked.
  std::vector<std::size_t> sheetRows;
  if (bookLayout == TBookLayout::SheetPerRow)
    for (std::size_t row = 0; row < list.size(); ++row)
      if (list.Row(row).Input.Kind == takeoff::TRowKind::Solid) sheetRows.push_back(row);
  const std::size_t sheets = sheetRows.size();
  // The work: the sheets counted, the summary's rows and the take-off's lines counted, then
  // drawn, then the sheets drawn. The take-off's lines are its rows, the sections' headings and
  // subtotals and the bill items, near enough.
  const std::uint64_t summarySpan = list.size();
  const std::uint64_t takeOffSpan =
      list.size() + 3 * list.Sections().size() + 3 + list.BillItems().size();
  const std::uint64_t parts = summarySpan + takeOffSpan;
  const std::uint64_t work = 2 * static_cast<std::uint64_t>(sheets) + 2 * parts + 1;
  TBookDiagrams diagrams;
  TBookSummaryPaging paging;
  paging.ComputedAt = computedAt;
  paging.ProgramName = QCoreApplication::applicationName();
  paging.ProgramVersion = QCoreApplication::applicationVersion();
  TBookSummaryPaging partPaging = paging;
  const auto sheetOf = [&](std::size_t row) {
    const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(list.Row(row).Input.Solid);
    return BuildBookSheet(list, row, diagrams.Of(solid), computedAt);
  };
  const auto stopped = [&](std::uint64_t done) {
    if (!progress || progress(done, work)) return false;
    painter.restore();
    return true;
  };
  // A part's progress from `base`, its lines counted up to `span`.
  const auto partProgress = [&](std::uint64_t base, std::uint64_t span) {
    return [&progress, &work, base, span](std::size_t lines) {
      return !progress || progress(base + std::min<std::uint64_t>(lines, span), work);
    };
  };
  const auto stop = [&] {
    painter.restore();
    return 0;
  };

  // First the pages are counted: the sheets one by one, keeping only each sheet's number of
  // pages; the summary with its closing note, which names the pages the parts begin on.
  if (stopped(0)) return 0;
  std::vector<int> sheetPages(sheets);
  int sheetPagesInAll = 0;
  for (std::size_t s = 0; s < sheets; ++s) {
    if (stopped(s)) return 0;
    sheetPages[s] = CountSheetPages(painter, sheetOf(sheetRows[s]));
    sheetPagesInAll += sheetPages[s];
  }
  int summaryPages = 0;
  int takeOffPages = 0;
  int billPage = 0;
  paging.Following = FollowingNote(1, list.BillItems().empty() ? 0 : 1, sheets > 0 ? 1 : 0);
  paging.Progress = partProgress(sheets, summarySpan);
  partPaging.Progress = partProgress(sheets + summarySpan, takeOffSpan);
  for (int pass = 0; pass < 3; ++pass) {
    const int counted = PaintBookSummary(painter, page, list, paging, {}, false);
    if (counted == 0) return stop();
    if (counted == summaryPages) break;
    summaryPages = counted;
    partPaging.FirstPage = summaryPages + 1;
    takeOffPages = PaintBookTakeOff(painter, page, list, partPaging, {}, false, &billPage);
    if (takeOffPages == 0) return stop();
    paging.Following = FollowingNote(summaryPages + 1, billPage,
                                     sheets > 0 ? summaryPages + takeOffPages + 1 : 0);
  }
  const int pages = summaryPages + takeOffPages + sheetPagesInAll;

  // Then drawn, each sheet built afresh for its pages and dropped after them.
  paging.BookPages = pages;
  partPaging.BookPages = pages;
  const auto newPage = [&device] { device.newPage(); };
  paging.Progress = partProgress(sheets + parts, summarySpan);
  partPaging.Progress = partProgress(sheets + parts + summarySpan, takeOffSpan);
  if (PaintBookSummary(painter, page, list, paging, newPage, true) == 0) return stop();
  device.newPage();
  int next = summaryPages + 1;
  const int drawn = PaintBookTakeOff(painter, page, list, partPaging, newPage, true);
  if (drawn == 0) return stop();
  next += drawn;
  for (std::size_t s = 0; s < sheets; ++s) {
    if (stopped(sheets + 2 * parts + s)) return 0;
    TSheetContent sheet = sheetOf(sheetRows[s]);
    sheet.ListRow->FirstPage = next;
    sheet.ListRow->BookPages = pages;
    device.newPage();
    next += PaintSheet(painter, page, sheet, newPage);
  }
  painter.restore();
  if (progress && !progress(work, work)) return 0;
  return pages;
}

namespace {

// A file that remembers whether any write failed and how many bytes it took. A buffered file
// forgets a failed write at its next call, and the PDF writer does not look, so a full disk
// would otherwise pass for a complete book.
class TCheckedFile : public QFile {
 public:
  using QFile::QFile;
  bool failed() const { return failed_; }
  int failedErrno() const { return failedErrno_; }
  QFileDevice::FileError failedError() const { return failedError_; }
  qint64 accepted() const { return accepted_; }

 protected:
  qint64 writeData(const char* data, qint64 length) override {
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length && !failed_) {
      failed_ = true;
      failedErrno_ = errno;
      failedError_ = error();
    }
    if (written > 0) accepted_ += written;
    return written;
  }

 private:
  bool failed_ = false;
  int failedErrno_ = 0;
  QFileDevice::FileError failedError_ = QFileDevice::NoError;
  qint64 accepted_ = 0;
};

// Why a file could not be written, in Chinese.
std::string FileReason(QFileDevice::FileError error, int savedErrno) {
  switch (error) {
    case QFileDevice::ResourceError:
      return "磁盘空间不足";
    case QFileDevice::PermissionsError:
      return "没有写入该文件夹或文件的权限";
    default:
      break;
  }
  if (savedErrno != 0) return takeoff::FileErrorReason({savedErrno, std::generic_category()});
  return "磁盘读写出错";
}

QPageLayout A4Portrait() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

QString BookTitle(const takeoff::TQuantityList& list) {
  const QString project = FromUtf8(list.Header().Project);
  return project.isEmpty() ? QStringLiteral("工程量清单计算书")
                           : QStringLiteral("工程量清单计算书 %1").arg(project);
}

QString ProgramText() {
  return QStringLiteral("%1 %2")
      .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion())
      .trimmed();
}

}  // namespace

takeoff::TExportOutcome WriteCalculationBook(const QString& path,
                                             const takeoff::TQuantityList& list,
                                             const QDateTime& computedAt,
                                             const TBookProgress& progress,
                                             TBookLayout bookLayout,
                                             const QPageLayout& chosenLayout, int resolution) {
  takeoff::TExportOutcome outcome;
  const std::filesystem::path target(path.toStdU16String());
  // A file without any write permission is read-only to its owner's mind, and is left alone
  // even where the program could replace it.
  const QFileInfo existing(path);
  if (existing.exists() && !existing.isDir() &&
      !(existing.permissions() &
        (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther))) {
    outcome.Error = takeoff::CannotWriteMessage(target, "文件是只读的");
    return outcome;
  }
  takeoff::TReplacedFile file(target);
  if (!file.Create()) {
    outcome.Error = file.Error();
    return outcome;
  }
  const QString temporary = QString::fromStdU16String(file.TemporaryPath().u16string());
  TCheckedFile out(temporary);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    outcome.Error = takeoff::CannotWriteMessage(target, FileReason(out.error(), errno));
    return outcome;
  }
  int pages = 0;
  {
    QPdfWriter writer(&out);
    writer.setResolution(resolution);
    writer.setPageLayout(chosenLayout.isValid() ? chosenLayout : A4Portrait());
    writer.setTitle(BookTitle(list));
    writer.setCreator(ProgramText());
    QPainter painter;
    if (!painter.begin(&writer)) {
      outcome.Error = takeoff::CannotWriteMessage(target, "无法生成计算书的页面");
      return outcome;
    }
    const QSizeF paper = writer.pageLayout().fullRectPixels(resolution).size();
    pages = PaintCalculationBook(painter, writer, paper, list, computedAt, progress, bookLayout);
    painter.end();
  }
  if (pages == 0) {
    out.close();
    outcome.Cancelled = true;
    return outcome;  // the temporary file goes with `file`
  }
  errno = 0;
  const bool flushed = out.flush();
  const int flushErrno = errno;
  const QFileDevice::FileError flushError = out.error();
  out.close();
  // Every byte the writer gave must be in the file.
  const bool complete = flushed && !out.failed() && out.error() == QFileDevice::NoError &&
                        QFileInfo(temporary).size() == out.accepted();
  if (!complete) {
    const bool atFlush = !out.failed();
    outcome.Error =
        takeoff::CannotWriteMessage(target, FileReason(atFlush ? flushError : out.failedError(),
                                                       atFlush ? flushErrno : out.failedErrno()));
    return outcome;
  }
  QString repairError;
  if (!RepairPdfFileToUnicode(temporary, toolkit::kSongFamily, repairError)) {
    outcome.Error = takeoff::CannotWriteMessage(target, repairError.toStdString());
    return outcome;
  }
  if (!file.Commit()) outcome.Error = file.Error();
  return outcome;
}

takeoff::TExportOutcome PrintCalculationBook(QPrinter& printer, const takeoff::TQuantityList& list,
                                             const QDateTime& computedAt,
                                             const TBookProgress& progress,
                                             TBookLayout bookLayout) {
  printer.setFullPage(true);
  printer.setDocName(BookTitle(list));
  printer.setCreator(ProgramText());
  // Printing to a PDF file takes the export's way, so the file gets the same searchable text
  // and is never left half written.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    return WriteCalculationBook(printer.outputFileName(), list, computedAt, progress, bookLayout,
                                layout, printer.resolution());
  }
  takeoff::TExportOutcome outcome;
  QPainter painter;
  if (!painter.begin(&printer)) {
    outcome.Error = "无法打开打印机";
    return outcome;
  }
  const QSizeF paper = printer.paperRect(QPrinter::DevicePixel).size();
  if (PaintCalculationBook(painter, printer, paper, list, computedAt, progress, bookLayout) == 0) {
    printer.abort();
    painter.end();
    outcome.Cancelled = true;
    return outcome;
  }
  if (!painter.end()) outcome.Error = "打印失败：无法完成打印的页面";
  return outcome;
}
