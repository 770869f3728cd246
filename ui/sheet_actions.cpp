/*
 * Offers three actions on the selected solid: copying its results, exporting a sheet as PDF and
 * printing it. Each one computes afresh when triggered and ends quietly if there is no
 * computation. Export and print share one path that collects the diagram and the header fields
 * into the sheet's content before any file or printer is chosen. The header fields and the last
 * folder live in function statics, so they last for the program's run and are shared by all
 * instances.
 */
#include "ui/sheet_actions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

#include "ui/sheet_header_dialog.h"
#include "ui/toolkit/bitmap_file.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/platform_seams.h"

// Returns a reference to the stored function, so assigning to it replaces the dialog for every
// later call.
std::function<bool(QWidget*, TSheetHeader&)>& SheetHeaderQuestion() {
  static std::function<bool(QWidget*, TSheetHeader&)> question = AskSheetHeader;
  return question;
}

TSheetHeader& RememberedSheetHeader() {
  static TSheetHeader header;
  return header;
}

QString& RememberedSheetFolder() {
  // The user's documents folder where there is one, else the home folder.
  static QString folder = [] {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
  }();
  return folder;
}

QString SuggestedSheetFileName(const QString& solidName, const QDate& date) {
  return QStringLiteral("%1_%2.pdf").arg(solidName, date.toString(QStringLiteral("yyyy-MM-dd")));
}

TSheetActions::TSheetActions(QWidget* window, TSheetCompute compute)
    : QObject(window),
      window_(window),
      compute_(std::move(compute)),
      copy_(new QAction(QStringLiteral("复制计算结果"), this)),
      export_(new QAction(QStringLiteral("导出计算书(PDF)…"), this)),
      print_(new QAction(QStringLiteral("打印计算书…"), this)) {
  copy_->setObjectName(QStringLiteral("CopyResultsAction"));
  export_->setObjectName(QStringLiteral("ExportSheetAction"));
  print_->setObjectName(QStringLiteral("PrintSheetAction"));
  toolkit::ConnectGuarded(copy_, &QAction::triggered, this, [this] { copyResults(); });
  toolkit::ConnectGuarded(export_, &QAction::triggered, this, [this] { exportSheet(); });
  toolkit::ConnectGuarded(print_, &QAction::triggered, this, [this] { printSheet(); });
  // Starts with all actions disabled; the owner has to call setSolidSelected(true) once there is
  // something to compute.
  setSolidSelected(false);
}

void TSheetActions::setSolidSelected(bool selected) {
  for (QAction* action : entries()) action->setEnabled(selected);
}

// The lines exactly as the result panel shows them, one per line.
void TSheetActions::copyResults() {
  const std::optional<TSheetComputation> computed = compute_();
  if (!computed) return;
  toolkit::PlatformSeams().SetClipboardText(ShownResultLines(computed->Outcome).join(u'\n'));
}

// Computes, loads the solid's own diagram afresh (the diagram box may still show an older one
// after a failed load) and asks for the header fields. Nothing when any step stops.
std::optional<TSheetContent> TSheetActions::makeSheet() {
  const std::optional<TSheetComputation> computed = compute_();
  if (!computed) return std::nullopt;
  const QImage diagram =
      toolkit::LoadBitmapFile(QString::fromStdString(computed->Solid->DiagramFile));
  // The question edits a copy. If it is cancelled, the remembered header keeps its earlier values.
  TSheetHeader header = RememberedSheetHeader();
  if (!SheetHeaderQuestion()(window_, header)) return std::nullopt;
  RememberedSheetHeader() = header;
  return BuildSheetContent(*computed->Solid, computed->Texts, computed->Outcome, diagram, header,
                           toolkit::PlatformSeams().CurrentDateTime());
}

void TSheetActions::exportSheet() {
  const std::optional<TSheetContent> sheet = makeSheet();
  if (!sheet) return;
  const QString suggested =
      QDir(RememberedSheetFolder())
          .filePath(SuggestedSheetFileName(sheet->SolidName, sheet->ComputedAt.date()));
  QString path = toolkit::PlatformSeams().GetSaveFileName(
      window_, QStringLiteral("导出计算书"), suggested, QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  // Adds the ending only where there is none: "sheet" becomes "sheet.pdf", while "sheet.txt" stays
  // as chosen.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  WriteSheetPdf(path, *sheet);
  // Comes after the writing, so an exception from it leaves the remembered folder as it was.
  RememberedSheetFolder() = QFileInfo(path).absolutePath();
}

void TSheetActions::printSheet() {
  const std::optional<TSheetContent> sheet = makeSheet();
  if (!sheet) return;
  QPrinter printer(QPrinter::HighResolution);
  // Page size, orientation and document name are set before the dialog, which receives this
  // printer and may change them.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName(QStringLiteral("计算书 %1").arg(sheet->SolidName));
  if (!toolkit::PlatformSeams().RunPrintDialog(window_, printer)) return;
  PrintSheet(printer, *sheet);
}
