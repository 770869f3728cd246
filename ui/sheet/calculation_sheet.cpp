// The calculation sheet's content, its pages (through the painter of sheet_painter.h), its PDF
// file and its printing.
#include "ui/sheet/calculation_sheet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "ui/sheet/pdf_text_repair.h"
#include "ui/sheet/sheet_fonts.h"
#include "ui/sheet/sheet_painter.h"
#include "ui/sheet/shown_text.h"
#include "ui/toolkit/fonts.h"

namespace {

using sheet_painting::TSheetPainter;

// What the sheet adds to a value whose number is not a plain length.
QString UnitText(geometry::TSlotKind kind) {
  switch (kind) {
    case geometry::slAngleRadians:
      return QStringLiteral("弧度");
    case geometry::slLength:
    case geometry::slArea:
    case geometry::slCount:
      break;
  }
  return {};
}

QPageLayout A4Portrait() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

}  // namespace

namespace {

// Characters that would change what the page shows without being seen: the bidirectional
// embeddings, overrides and isolates and the implicit direction marks.
bool IsHiddenFormatting(char16_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

// Characters that break a line: they become one blank.
bool IsLineBreaking(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

}  // namespace

QString CleanHeaderText(const QString& text, int maxLength) {
  QString clean;
  clean.reserve(std::min<qsizetype>(text.size(), maxLength + 1));
  for (const QChar character : text) {
    const char16_t c = character.unicode();
    if (IsLineBreaking(c))
      clean += u' ';
    else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsHiddenFormatting(c))
      continue;
    else
      clean += character;
  }
  clean = clean.trimmed();
  if (clean.size() > maxLength) {
    clean.truncate(maxLength);
    // Never leave half of a character that takes two UTF-16 units.
    if (clean.back().isHighSurrogate()) clean.chop(1);
  }
  return clean;
}

TSheetHeader CleanSheetHeader(const TSheetHeader& header) {
  return {
      .Project = CleanHeaderText(header.Project, kProjectMaxLength),
      .Element = CleanHeaderText(header.Element, kNameMaxLength),
      .Author = CleanHeaderText(header.Author, kNameMaxLength),
      .Note = CleanHeaderText(header.Note, kNoteMaxLength),
      .Checker = CleanHeaderText(header.Checker, kNameMaxLength),
      .Approver = CleanHeaderText(header.Approver, kNameMaxLength),
  };
}

TSheetContent BuildSheetContent(const geometry::TSolidInfo& solid,
                                const geometry::TSlotTexts& texts,
                                const geometry::TCalcOutcome& outcome, const QImage& diagram,
                                const TSheetHeader& header, const QDateTime& computedAt) {
  TSheetContent content;
  content.SolidName = QString::fromStdString(solid.DisplayName);
  content.Header = CleanSheetHeader(header);
  content.ComputedAt = computedAt;
  content.Diagram = diagram;
  for (std::size_t i = 0; i < solid.SlotCaptions.size(); ++i)
    content.Dimensions.push_back({SheetDimensionCaption(solid, i),
                                  QString::fromStdString(texts[i]),
                                  UnitText(geometry::SlotKindOf(solid, i))});
  for (const std::string& line : solid.LegendLines)
    if (!line.empty()) content.LegendLines << ShownText(line);
  // The sheet's formulas are the steps' own, not the main window's panel texts.
  content.FormulaLines = SheetFormulaLines(solid, texts, outcome);
  for (const std::string& note : solid.FormulaNotes) content.FormulaNotes << ShownText(note);
  content.ResultLines = ShownResultTexts(outcome);
  content.Steps = BuildSheetSteps(solid, texts, outcome);
  content.ProgramName = QCoreApplication::applicationName();
  content.ProgramVersion = QCoreApplication::applicationVersion();
  return content;
}

int PaintSheet(QPainter& painter, const QRectF& page, const TSheetContent& content,
               const std::function<void()>& newPage) {
  // The first sheet of a run registers the Latin face; the windows never use it, so start-up
  // does not pay for it.
  LoadSheetFonts();
  return TSheetPainter(painter, page, content, newPage).paint();
}

int CountSheetPages(QPainter& painter, const TSheetContent& content) {
  // The dry pass measures with the faces the drawing uses.
  LoadSheetFonts();
  return TSheetPainter(painter, QRectF(), content, {}).paint(false);
}

void ForgetBookDiagrams() {
  sheet_painting::KeptDiagrams().clear();
}

const QStringList& SheetFontFamilies() {
  // Whoever sets text in the sheet's faces (the book's summary comes before any sheet) gets
  // them registered first.
  LoadSheetFonts();
  return sheet_painting::kSheetFamilies;
}

namespace {

// Paints the sheet on a paged device whose paper may not be A4 (Letter, say): each page is
// scaled down evenly to fit the paper and centred across.
void PaintOnPaper(QPainter& painter, QPagedPaintDevice& device, const QSizeF& paper,
                  const TSheetContent& content) {
  const QSizeF a4 = QPageSize(QPageSize::A4).sizePixels(painter.device()->logicalDpiY());
  const double scale = std::min({1.0, paper.width() / a4.width(), paper.height() / a4.height()});
  painter.translate((paper.width() - a4.width() * scale) / 2, 0);
  painter.scale(scale, scale);
  PaintSheet(painter, QRectF(QPointF(0, 0), a4), content, [&device] { device.newPage(); });
}

QByteArray PdfBytes(const TSheetContent& content, const QPageLayout& layout, int resolution) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageLayout(layout);
    writer.setTitle(QStringLiteral("计算书 %1").arg(content.SolidName));
    writer.setCreator(QStringLiteral("%1 %2").arg(content.ProgramName, content.ProgramVersion));
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("无法生成计算书的页面");
    const QRectF paper = writer.pageLayout().fullRectPixels(resolution);
    PaintOnPaper(painter, writer, paper.size(), content);
    if (!painter.end()) throw std::runtime_error("无法生成计算书的页面");
  }
  RepairPdfToUnicode(bytes, toolkit::kSongFamily);
  return bytes;
}

std::runtime_error WriteFailure(const QString& path, const QString& reason) {
  return std::runtime_error(QStringLiteral("无法写入文件 %1：%2")
                                .arg(QDir::toNativeSeparators(path), reason)
                                .toStdString());
}

// Puts `bytes` in place as the file `path` through a temporary file beside it. A file without
// any write permission is read-only to its owner's mind, and is left alone even where the
// program could replace it (run as the administrator, say).
void SaveFileBytes(const QString& path, const QByteArray& bytes) {
  const QFileInfo existing(path);
  if (existing.exists() && !existing.isDir() &&
      !(existing.permissions() &
        (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
    throw WriteFailure(path, QStringLiteral("文件是只读的"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw WriteFailure(path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw WriteFailure(path, reason);
  }
  if (!file.commit()) throw WriteFailure(path, file.errorString());
}

}  // namespace

QByteArray SheetPdfBytes(const TSheetContent& content) {
  return PdfBytes(content, A4Portrait(), 1200);
}

void WriteSheetPdf(const QString& path, const TSheetContent& content) {
  SaveFileBytes(path, SheetPdfBytes(content));
}

// Printing to a PDF file takes the same way as an export, on the paper chosen in the print
// dialog, so the file gets the same searchable text and is never left half written. A printer
// gets the pages directly.
void PrintSheet(QPrinter& printer, const TSheetContent& content) {
  printer.setFullPage(true);
  printer.setDocName(QStringLiteral("计算书 %1").arg(content.SolidName));
  printer.setCreator(QStringLiteral("%1 %2").arg(content.ProgramName, content.ProgramVersion));
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    SaveFileBytes(printer.outputFileName(), PdfBytes(content, layout, printer.resolution()));
    return;
  }
  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("无法打开打印机");
  const QSizeF paper = printer.paperRect(QPrinter::DevicePixel).size();
  PaintOnPaper(painter, printer, paper, content);
  if (!painter.end()) throw std::runtime_error("打印失败：无法完成打印的页面");
}
