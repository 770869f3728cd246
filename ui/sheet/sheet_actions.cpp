/*
 * Computes the selected solid and delivers the result as clipboard text, a PDF file or a print
 * job. Each action starts with a fresh call of compute_; export and print then share makeSheet,
 * which asks for the header fields and stores the accepted ones, so the next question starts from
 * them. An empty computation or a refused dialog ends the action without output. Settings and the
 * header question are reached through replaceable functions, looked up at each use.
 */
#include "ui/sheet/sheet_actions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>

#include "ui/sheet/sheet_header_dialog.h"
#include "ui/sheet/shown_text.h"
#include "ui/toolkit/data_folder.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/platform_seams.h"

// The reference is to a function-local static, so assigning through it changes the question for
// every later sheet. The callee edits the header in place and returns false to stop the sheet.
std::function<bool(QWidget*, TSheetHeader&)>& SheetHeaderQuestion() {
  static std::function<bool(QWidget*, TSheetHeader&)> question = AskSheetHeader;
  return question;
}

// Each call of the stored function makes a new QSettings that the caller owns. Its destructor
// writes pending changes, so the functions below need no explicit sync.
std::function<std::unique_ptr<QSettings>()>& SheetSettingsStore() {
  static std::function<std::unique_ptr<QSettings>()> store = [] {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Qelvaro"), QStringLiteral("Qelvaro"));
  };
  return store;
}

namespace {

// Values from earlier runs are found by these keys; after a renaming, the old value is no longer
// read.
const QString kProjectKey = QStringLiteral("sheet/project");
const QString kElementKey = QStringLiteral("sheet/element");
const QString kAuthorKey = QStringLiteral("sheet/author");
const QString kCheckerKey = QStringLiteral("sheet/checker");
const QString kApproverKey = QStringLiteral("sheet/approver");
const QString kNoteKey = QStringLiteral("sheet/note");
const QString kFolderKey = QStringLiteral("sheet/folder");

QString DefaultSheetFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // QDir takes an empty path as the current directory, which would pass exists(), so emptiness is
  // tested first.
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// A text as part of a file name: the characters Windows refuses in names (and "/", which no
// system allows) and control characters become "_"; blanks and dots at the ends go, since
// Windows drops them.
QString FileNamePart(const QString& text) {
  // For example " .A/B:1. " becomes " .A_B_1. " in the loop and "A_B_1" after trimming. Text of
  // only blanks and dots ends up empty.
  QString part;
  for (const QChar c : text)
    part += (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) ? u'_' : c;
  while (!part.isEmpty() && (part.front() == u' ' || part.front() == u'.')) part.remove(0, 1);
  while (!part.isEmpty() && (part.back() == u' ' || part.back() == u'.')) part.chop(1);
  return part;
}

}  // namespace

TSheetHeader RememberedSheetHeader() {
  const std::unique_ptr<QSettings> settings = SheetSettingsStore()();
  // Designated initialisers must follow the declaration order of the members, so Note has to stay
  // before Checker here.
  return CleanSheetHeader({
      .Project = settings->value(kProjectKey).toString(),
      .Element = settings->value(kElementKey).toString(),
      .Author = settings->value(kAuthorKey).toString(),
      .Note = settings->value(kNoteKey).toString(),
      .Checker = settings->value(kCheckerKey).toString(),
      .Approver = settings->value(kApproverKey).toString(),
  });
}

// Empty fields are written too, so a field the user cleared doesn't return with its older value.
void RememberSheetHeader(const TSheetHeader& header) {
  const std::unique_ptr<QSettings> settings = SheetSettingsStore()();
  settings->setValue(kProjectKey, header.Project);
  settings->setValue(kElementKey, header.Element);
  settings->setValue(kAuthorKey, header.Author);
  settings->setValue(kCheckerKey, header.Checker);
  settings->setValue(kApproverKey, header.Approver);
  settings->setValue(kNoteKey, header.Note);
}

// A stored folder that is missing now is passed over but not erased, so it is used again once it
// reappears.
QString RememberedSheetFolder() {
  const QString folder = SheetSettingsStore()()->value(kFolderKey).toString();
  return !folder.isEmpty() && QDir(folder).exists() ? folder : DefaultSheetFolder();
}

void RememberSheetFolder(const QString& folder) {
  SheetSettingsStore()()->setValue(kFolderKey, folder);
}

// An element that cleans to nothing is dropped along with its separator: solid "A" with element
// ".." on 17 December 2026 gives "A_2026-12-17.pdf".
QString SuggestedSheetFileName(const QString& solidName, const QString& element,
                               const QDate& date) {
  QStringList parts{FileNamePart(solidName)};
  const QString elementPart = FileNamePart(element);
  if (!elementPart.isEmpty()) parts << elementPart;
  parts << date.toString(QStringLiteral("yyyy-MM-dd"));
  return parts.join(u'_') + QStringLiteral(".pdf");
}

// The window is the parent of this object and this object the parent of the actions, so Qt deletes
// them together.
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
  // A new QAction is enabled, so the entries are switched off until a selection is reported.
  setSolidSelected(false);
}

void TSheetActions::setSolidSelected(bool selected) {
  for (QAction* action : entries()) action->setEnabled(selected);
}

// The lines exactly as the result panel shows them, one per line.
void TSheetActions::copyResults() {
  const std::optional<TSheetComputation> computed = compute_();
  // Returning here leaves the clipboard's previous content in place.
  if (!computed) return;
  toolkit::PlatformSeams().SetClipboardText(ShownResultTexts(computed->Outcome).join(u'\n'));
}

// Computes, loads the solid's own diagram afresh (the diagram box may still show an older one
// after a failed load) and asks for the header fields. Nothing when any step stops.
std::optional<TSheetContent> TSheetActions::makeSheet() {
  const std::optional<TSheetComputation> computed = compute_();
  if (!computed) return std::nullopt;
  const QImage diagram =
      toolkit::LoadDataBitmap(QString::fromStdString(computed->Solid->DiagramFile));
  TSheetHeader header = RememberedSheetHeader();
  // A refusal returns before anything is stored, so edits in a cancelled dialog are lost and the
  // earlier fields stay remembered.
  if (!SheetHeaderQuestion()(window_, header)) return std::nullopt;
  // Cleaning comes before both storing and building, so the settings and the sheet receive the
  // same text.
  header = CleanSheetHeader(header);
  RememberSheetHeader(header);
  return BuildSheetContent(*computed->Solid, computed->Texts, computed->Outcome, diagram, header,
                           toolkit::PlatformSeams().CurrentDateTime());
}

void TSheetActions::exportSheet() {
  const std::optional<TSheetContent> sheet = makeSheet();
  if (!sheet) return;
  // The date is taken from the sheet, not from a second clock reading, so the two can't differ
  // across midnight.
  const QString suggested =
      QDir(RememberedSheetFolder())
          .filePath(SuggestedSheetFileName(sheet->SolidName, sheet->Header.Element,
                                           sheet->ComputedAt.date()));
  // The dialog adds ".pdf" to a name typed without it and has asked about replacing the file by
  // its final name; the path it gives is written as it is.
  const QString path = toolkit::PlatformSeams().GetSaveFileName(
      window_, QStringLiteral("导出计算书"), suggested, QStringLiteral("PDF 文件 (*.pdf)"),
      QStringLiteral("pdf"));
  // Cancelling here writes no file, but makeSheet has already stored the header fields.
  if (path.isEmpty()) return;
  WriteSheetPdf(path, *sheet);
  // Only reached once the writing call has returned; a cancelled dialog or an exception leaves the
  // remembered folder unchanged.
  RememberSheetFolder(QFileInfo(path).absolutePath());
}

void TSheetActions::printSheet() {
  const std::optional<TSheetContent> sheet = makeSheet();
  if (!sheet) return;
  // Page size, orientation and name are set before the dialog runs, so that it receives them as
  // its starting values; PrintSheet then uses the same printer object as the dialog left it.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName(QStringLiteral("计算书 %1").arg(sheet->SolidName));
  if (!toolkit::PlatformSeams().RunPrintDialog(window_, printer)) return;
  PrintSheet(printer, *sheet);
}
