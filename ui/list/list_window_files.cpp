// The list window's files: new, open and save, the exports and the import, the recent files
// and the recovery copy.
#include "ui/list/list_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <sstream>

#include "geometry/shown_text.h"
#include "takeoff/dimension_text.h"
#include "takeoff/list_file.h"
#include "takeoff/result_lines.h"
#include "takeoff/units.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_exports.h"
#include "ui/list/list_file_access.h"
#include "ui/list/list_header_dialog.h"
#include "ui/list/list_item_delegate.h"
#include "ui/list/list_materials_dialog.h"
#include "ui/list/list_questions.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/sheet/list_totals_text.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/platform_seams.h"

namespace {

// With eight paths the numbers rebuildRecentMenu puts before the entries run from 1 to 8, so the
// single digit after the & is the whole number and works as the entry's menu key.
constexpr int kRecentFileCount = 8;
const QString kFileFilter = QStringLiteral("工程量清单 (*.qlist);;所有文件 (*)");

// A string_view need not end in a null character, so its length is passed along instead of being
// searched for.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Returns true when the caller may replace the open list. An unmodified window passes without a
// question. Callers must stop on false, which covers a cancelled question as well as a save that
// failed or was itself cancelled.
bool TListWindow::maybeKeepChanges() {
  if (!isWindowModified()) return true;
  const QString name =
      filePath_.isEmpty() ? QStringLiteral("未命名的清单") : QFileInfo(filePath_).fileName();
  const int answer = ListQuestions().Choose(
      {this,
       QMessageBox::Warning,
       QStringLiteral("工程量清单"),
       QStringLiteral("“%1”有未保存的修改。要保存吗？").arg(name),
       {QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")},
       0,
       2});
  if (answer == 0) return save();
  // Answer 1 gives the changes up, but nothing is dropped here: the list stays as it is until the
  // caller replaces it.
  return answer == 1;
}

// Starts an empty list with no file. The model is replaced first, then the old file is let go, and
// markClean comes last because the undo steps still on the stack were made for the rows just
// replaced.
bool TListWindow::newList() {
  if (!maybeKeepChanges()) return false;
  model_->resetList(takeoff::TQuantityList());
  adoptFile({}, {});
  markClean();
  return true;
}

// Asks about unsaved changes before showing the dialog, and therefore goes on to openFileUnasked;
// calling openFile would put the same question twice.
void TListWindow::openChosenFile() {
  if (!maybeKeepChanges()) return;
  const QString folder =
      filePath_.isEmpty() ? RememberedListFolder() : QFileInfo(filePath_).absolutePath();
  const QString path =
      ListQuestions().GetOpenFileName(this, QStringLiteral("打开工程量清单"), folder, kFileFilter);
  if (!path.isEmpty()) openFileUnasked(path);
}

// The way in when the path is already known, as from the recent files menu. False means the open
// list was kept, because of the user's answer or because the file could not be read.
bool TListWindow::openFile(const QString& path) {
  if (!maybeKeepChanges()) return false;
  return openFileUnasked(path);
}

// Reads the whole file before anything changes: a refused or cancelled file leaves the open
// list as it was.
bool TListWindow::openFileUnasked(const QString& path) {
  // The result is sorted out in a fixed order: cancelled first, then a cut-off file with usable
  // rows, then a plain failure. Past those checks read.List holds a list and may be dereferenced.
  TListReadResult read = ReadListWithProgress(this, path);
  if (read.Cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消打开“%1”").arg(QFileInfo(path).fileName()),
                             5000);
    return false;
  }
  // A cut-off file with rows before the cut may be opened for them; one without is refused.
  if (!read.List && read.Truncated && read.Partial && !read.Partial->empty())
    return openWhatIsThere(path, std::move(*read.Partial));
  if (!read.List) {
    toolkit::PlatformSeams().ShowMessageBox(
        {this, QMessageBox::Critical, QStringLiteral("工程量清单"),
         QStringLiteral("无法打开“%1”：\n%2").arg(QDir::toNativeSeparators(path), read.Error)});
    return false;
  }
  // The steps from here depend on their order: adoptFile sets filePath_, which the recent files
  // and the remembered folder then use, and markClean drops the undo steps of the replaced list.
  model_->resetList(std::move(*read.List));
  // The path is made absolute so that a file opened once by a relative and once by a full path
  // gets one entry among the recent files, which are compared as text.
  adoptFile(QFileInfo(path).absoluteFilePath(), read.Fingerprint);
  markClean();
  addRecentFile(filePath_);
  RememberListFolder(QFileInfo(filePath_).absolutePath());
  if (model_->rowCount() > 0) selectRows(0, 1);
  QString opened = QStringLiteral("已打开“%1”，共 %2 行")
                       .arg(QFileInfo(path).fileName())
                       .arg(model_->rowCount());
  if (!read.Note.isEmpty()) opened += QStringLiteral("。") + read.Note;
  // A timeout of 0 leaves the message up until another one replaces it, so a note from the reader
  // is not gone after five seconds like the plain message.
  statusBar()->showMessage(opened, read.Note.isEmpty() ? 5000 : 0);
  return true;
}

// A cut-off file: its whole records may still be worth having, as a new list that is not saved
// over the file (which stays as it is until the user decides).
bool TListWindow::openWhatIsThere(const QString& path, takeoff::TQuantityList partial) {
  const QString name = QFileInfo(path).fileName();
  const int answer = ListQuestions().Choose(
      {this,
       QMessageBox::Warning,
       QStringLiteral("工程量清单"),
       QStringLiteral("无法完整打开“%1”：文件不完整（可能被截断）。\n\n"
                      "文件中完整的 %2 行可以作为新的未保存清单打开，原文件不会改动。要打开吗？")
           .arg(name)
           .arg(partial.size()),
       {QStringLiteral("打开"), QStringLiteral("取消")},
       1,
       1});
  // Refusing leaves both the open list and the file untouched, since the partial rows have so far
  // been held in memory apart from the model.
  if (answer != 0) return false;
  model_->resetList(std::move(partial));
  // With no path adopted, the next save goes through saveAs and asks for a name, so a plain save
  // does not write the shortened list over the cut-off file.
  adoptFile({}, {});
  // markClean resets forcedModified_ and removes the recovery copy, so it has to run before the
  // flag is set and the new copy written below.
  markClean();
  forcedModified_ = true;  // nothing was undone, yet none of it is saved
  updateTitle();
  // writeRecoveryNow deletes the copy when the window does not count as modified, which is why it
  // follows the flag and updateTitle.
  writeRecoveryNow();
  if (model_->rowCount() > 0) selectRows(0, 1);
  statusBar()->showMessage(
      QStringLiteral("已打开“%1”中完整的 %2 行，尚未保存").arg(name).arg(model_->rowCount()));
  return true;
}

// Ties the window to a file: its path, the fingerprint of the contents last read or written, the
// watch for outside changes and the claim that tells other windows it is open here. An empty path
// stands for a list without a file. It runs after a save too, since the fingerprint is then new.
void TListWindow::adoptFile(const QString& path, const QByteArray& fingerprint) {
  filePath_ = path;
  fingerprint_ = fingerprint;
  changedOnDisk_ = false;
  // QFileSystemWatcher prints a warning when asked to remove an empty list of paths, hence the
  // check. Removing and adding again also renews the watch on a file that a save has replaced by
  // renaming.
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!path.isEmpty()) watcher_->addPath(path);
  if (!path.isEmpty() && claim_->path() == path) return;  // claimed already
  // A refused claim does not stop the opening: the path and fingerprint are already set, and the
  // user is just told that two windows hold the file.
  if (!claim_->claim(path))
    toolkit::PlatformSeams().ShowMessageBox(
        {this, QMessageBox::Information, QStringLiteral("工程量清单"),
         QStringLiteral("“%1”已在另一个 Qelvaro 窗口中打开。\n"
                        "两个窗口都保存时，后保存的会覆盖先保存的；保存前本窗口会先询问。")
             .arg(QFileInfo(path).fileName())});
}

// Answers the watcher. What counts is the contents, not the signal: a file whose fingerprint
// equals the stored one is left without a message, as after this window's own save once adoptFile
// has stored the new fingerprint.
void TListWindow::fileChangedOnDisk() {
  if (filePath_.isEmpty()) return;
  // A save by rename (as every save is) ends the watch on the old file: watch the new one.
  if (!watcher_->files().contains(filePath_) && QFileInfo::exists(filePath_))
    watcher_->addPath(filePath_);
  // changedOnDisk_ keeps the message from being repeated for further changes until adoptFile
  // resets it. An empty fingerprint means there are no known contents to compare with.
  if (changedOnDisk_ || fingerprint_.isEmpty() || ListFileFingerprintOf(filePath_) == fingerprint_)
    return;
  changedOnDisk_ = true;
  // The undo stack knows nothing of an outside change, so the flag is what marks the list as
  // differing from its file.
  forcedModified_ = true;
  updateTitle();
  statusBar()->showMessage(
      QStringLiteral("“%1”已被其他程序修改，与本窗口的清单不同；保存时会先询问")
          .arg(QFileInfo(filePath_).fileName()));
}

// Decides whether save may write to filePath_. True means write; false with saveAsInstead set
// means the user wants another file; false without it means cancel.
bool TListWindow::mayOverwrite(bool& saveAsInstead) {
  saveAsInstead = false;
  if (fingerprint_.isEmpty()) return true;  // a file this window never read: nothing to compare
  // The file is read again here instead of relying on changedOnDisk_, so a change the watcher has
  // not reported yet is noticed as well.
  const QByteArray now = ListFileFingerprintOf(filePath_);
  if (now.isEmpty() || now == fingerprint_) return true;  // unchanged, or gone: nothing lost
  const int answer = ListQuestions().Choose(
      {this,
       QMessageBox::Warning,
       QStringLiteral("工程量清单"),
       QStringLiteral("“%1”已被其他程序修改。").arg(QFileInfo(filePath_).fileName()),
       {QStringLiteral("覆盖"), QStringLiteral("另存为"), QStringLiteral("取消")},
       1,
       2});
  saveAsInstead = answer == 1;
  return answer == 0;
}

// Works hand in hand with saveAs: without a path it calls saveAs, which sets one and calls save
// again. This does not go round in circles, because filePath_ is no longer empty the second time.
bool TListWindow::save() {
  if (filePath_.isEmpty()) return saveAs();
  bool saveAsInstead = false;
  // Cancel returns false at once, while the choice of another file returns whatever saveAs
  // achieves.
  if (!mayOverwrite(saveAsInstead)) return saveAsInstead && saveAs();
  // Looked up before writing, because the failure message may speak of the old file being
  // unchanged just when there was one.
  const bool existed = QFileInfo::exists(filePath_);
  QString error;
  QByteArray fingerprint;
  if (!SaveListFile(this, filePath_, model_->list(), error, fingerprint)) {
    toolkit::PlatformSeams().ShowMessageBox(
        {this, QMessageBox::Critical, QStringLiteral("工程量清单"),
         QStringLiteral("无法保存“%1”。\n%2%3")
             .arg(QDir::toNativeSeparators(filePath_), error,
                  existed ? QStringLiteral("\n原有文件没有改动。") : QString())});
    return false;
  }
  // The path stays the same but the contents are new: without the new fingerprint the next save
  // would take this one for another program's change and ask about it.
  adoptFile(filePath_, fingerprint);
  // markClean empties the undo stack, so steps made before a save can no longer be undone after
  // it.
  markClean();
  addRecentFile(filePath_);
  statusBar()->showMessage(QStringLiteral("已保存“%1”").arg(QFileInfo(filePath_).fileName()), 5000);
  return true;
}

// Saves under another name. A given path skips the dialog. The new path is put into filePath_ on
// trial, as save writes there, and is taken back if save fails.
bool TListWindow::saveAs(const QString& chosen) {
  QString path = chosen;
  if (path.isEmpty()) {
    const QString suggested =
        filePath_.isEmpty()
            ? QDir(RememberedListFolder()).filePath(QStringLiteral("工程量清单.qlist"))
            : filePath_;
    // The extension constant carries its dot, as the line that appends it to a bare name shows.
    // The dialog takes the suffix without it, so the first character is removed.
    path = toolkit::PlatformSeams().GetSaveFileName(
        this, QStringLiteral("保存工程量清单"), suggested, kFileFilter,
        FromUtf8(takeoff::kListFileExtension).remove(0, 1));
    if (path.isEmpty()) return false;
  }
  // A name typed as "tower" gets the list's extension; one such as "tower.txt" already has a
  // suffix and is kept as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += FromUtf8(takeoff::kListFileExtension);
  const QString previous = filePath_;
  const QByteArray previousFingerprint = fingerprint_;
  filePath_ = QFileInfo(path).absoluteFilePath();
  // Another file: the save dialog asked about replacing it; only the list's own file is
  // compared with what this window last read or wrote.
  if (filePath_ != previous) fingerprint_.clear();
  // save returns false before it reaches adoptFile, so on failure the watch and the claim still
  // belong to the previous file, and putting back the path and fingerprint restores the state
  // fully.
  if (!save()) {
    filePath_ = previous;
    fingerprint_ = previousFingerprint;
    updateTitle();
    return false;
  }
  // Taken from filePath_ and not from path, since save may have led the user on to yet another
  // file.
  RememberListFolder(QFileInfo(filePath_).absolutePath());
  return true;
}

// Makes the current list the unmodified starting point. The timer is stopped along with removing
// the recovery copy, so that no write still pending follows for a list that no longer needs one.
void TListWindow::markClean() {
  forcedModified_ = false;
  undo_->clear();
  undo_->setClean();
  recoveryTimer_.stop();
  recovery_->remove();
  updateTitle();
  updateActions();
}

// Brings the recovery copy in line with the list at once. A pending timer is stopped because this
// call does its work. An unmodified list needs no copy, so the old one is removed.
void TListWindow::writeRecoveryNow() {
  recoveryTimer_.stop();
  if (!isWindowModified()) {
    recovery_->remove();
    return;
  }
  QString error;
  // The copy has the same text as a saved list, so OfferRecovery can read it with the ordinary
  // reader. filePath_ goes with it to tell which file it belongs to. A failed write is reported in
  // the status bar and does not interrupt the user.
  if (!recovery_->write(QByteArray::fromStdString(takeoff::ListFileText(model_->list())), filePath_,
                        error))
    statusBar()->showMessage(QStringLiteral("恢复副本写入失败：%1").arg(error), 8000);
}

QString TListWindow::recoveryPath() const {
  return recovery_->path();
}

// Asks where an export goes: the list's name with the export's suffix, in the folder the last
// export went to.
QString TListWindow::exportTarget(const QString& caption, const QString& suffix,
                                  const QString& filter) {
  // completeBaseName drops just the last suffix: "tower.v2.qlist" gives "tower.v2", and so
  // "tower.v2.csv" is suggested for a CSV export.
  const QString base =
      filePath_.isEmpty() ? QStringLiteral("工程量清单") : QFileInfo(filePath_).completeBaseName();
  const QString suggested = QDir(RememberedExportFolder()).filePath(base + '.' + suffix);
  QString path = toolkit::PlatformSeams().GetSaveFileName(this, caption, suggested, filter, suffix);
  if (path.isEmpty()) return {};
  if (QFileInfo(path).suffix().isEmpty()) path += '.' + suffix;
  // Stored after the user has chosen, so a cancelled dialog leaves the remembered folder alone.
  RememberExportFolder(QFileInfo(path).absolutePath());
  return path;
}

// Shared by the workbook and CSV exports. format must be the number of a TListExportFormat value,
// as it is cast back below. A given path skips the dialog and leaves the remembered folder
// unchanged. True is returned just for a finished export.
bool TListWindow::exportList(int format, const QString& chosen) {
  const bool workbook = format == static_cast<int>(TListExportFormat::Workbook);
  const QString path =
      !chosen.isEmpty() ? chosen
      : workbook ? exportTarget(QStringLiteral("导出 Excel 工作簿"), QStringLiteral("xlsx"),
                                QStringLiteral("Excel 工作簿 (*.xlsx);;所有文件 (*)"))
                 : exportTarget(QStringLiteral("导出 CSV"), QStringLiteral("csv"),
                                QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
  if (path.isEmpty()) return false;
  // The model's list is passed whole, so neither the selection nor rows hidden in the table narrow
  // down what is exported.
  const TListExportResult result =
      ExportListWithProgress(this, static_cast<TListExportFormat>(format), path, model_->list());
  const QString name = QFileInfo(path).fileName();
  if (result.Cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消导出“%1”").arg(name), 5000);
    return false;
  }
  if (!result.Succeeded()) {
    showError(QStringLiteral("导出失败：%1\n没有写入任何文件，原有的同名文件没有改动。")
                  .arg(result.Error));
    return false;
  }
  statusBar()->showMessage(QStringLiteral("已导出 %1 行到“%2”").arg(model_->rowCount()).arg(name),
                           5000);
  return true;
}

// Returns false without a message when workbooks are not available, before any dialog opens.
bool TListWindow::exportWorkbook(const QString& path) {
  if (!ListWorkbookAvailable()) return false;
  return exportList(static_cast<int>(TListExportFormat::Workbook), path);
}

bool TListWindow::exportCsv(const QString& path) {
  return exportList(static_cast<int>(TListExportFormat::Csv), path);
}

// Exports the calculation book as a PDF. An empty list is refused without a message. A layout
// passed in is used unless the dialog is shown and another is picked there; without one the
// remembered layout applies.
bool TListWindow::exportBook(const QString& chosen, std::optional<TBookLayout> layout) {
  if (model_->rowCount() == 0) return false;
  QString path = chosen;
  int type = layout ? static_cast<int>(*layout) : RememberedBookLayout();
  if (path.isEmpty()) {
    // The layout is the file type chosen in the save dialog, the last one chosen at first.
    const QString base = filePath_.isEmpty() ? QStringLiteral("工程量清单")
                                             : QFileInfo(filePath_).completeBaseName();
    // The position in this list is used directly as the TBookLayout number, so the entries must
    // stay in the order of that enum's values.
    const QStringList types = {QStringLiteral("PDF 计算书：紧凑 (*.pdf)"),
                               QStringLiteral("PDF 计算书：每行一页 (*.pdf)")};
    path = ListQuestions().GetSaveFileNameWithType(
        this, QStringLiteral("导出计算书"),
        QDir(RememberedExportFolder()).filePath(base + QStringLiteral(".pdf")), types,
        QStringLiteral("pdf"), type);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    RememberExportFolder(QFileInfo(path).absolutePath());
    // Remembered when it comes from the dialog, not when the caller gave the path. printBook uses
    // this value later.
    RememberBookLayout(type);
  }
  const TListExportResult result =
      ExportBookWithProgress(this, path, model_->list(), toolkit::PlatformSeams().CurrentDateTime(),
                             static_cast<TBookLayout>(type));
  const QString name = QFileInfo(path).fileName();
  if (result.Cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消导出计算书“%1”").arg(name), 5000);
    return false;
  }
  if (!result.Succeeded()) {
    showError(QStringLiteral("导出计算书失败：%1\n没有写入任何文件，原有的同名文件没有改动。")
                  .arg(result.Error));
    return false;
  }
  statusBar()->showMessage(
      QStringLiteral("已把 %1 行的计算书导出到“%2”").arg(model_->rowCount()).arg(name), 5000);
  return true;
}

// Prints the same book as exportBook writes. There is no file type to pick a layout by, so it
// takes the one last remembered from an export.
bool TListWindow::printBook() {
  if (model_->rowCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  // Page size, orientation and document name are set before the dialog opens, so that it starts
  // from A4 portrait and the user can still change them.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName(QStringLiteral("工程量清单计算书"));
  if (!toolkit::PlatformSeams().RunPrintDialog(this, printer)) return false;
  const TListExportResult result =
      PrintBookWithProgress(this, printer, model_->list(), toolkit::PlatformSeams().CurrentDateTime(),
                            static_cast<TBookLayout>(RememberedBookLayout()));
  if (result.Cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消打印计算书"), 5000);
    return false;
  }
  if (!result.Succeeded()) {
    showError(QStringLiteral("打印计算书失败：%1").arg(result.Error));
    return false;
  }
  statusBar()->showMessage(QStringLiteral("已打印 %1 行的计算书").arg(model_->rowCount()), 5000);
  return true;
}

// Appends the rows the file gives as one undoable step and names the lines it could not take.
bool TListWindow::importCsv(const QString& chosen) {
  QString path = chosen;
  if (path.isEmpty()) {
    path =
        ListQuestions().GetOpenFileName(this, QStringLiteral("导入 CSV"), RememberedExportFolder(),
                                        QStringLiteral("CSV 文件 (*.csv *.txt);;所有文件 (*)"));
    if (path.isEmpty()) return false;
    RememberExportFolder(QFileInfo(path).absolutePath());
  }
  const QString name = QFileInfo(path).fileName();
  // Reading finishes before the model is touched, so cancelling or an unreadable file leaves the
  // list and its undo steps as they were.
  TListImportResult read = ReadListCsvWithProgress(this, path, model_->list());
  if (read.Import.Cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消导入“%1”，清单没有改动").arg(name), 5000);
    return false;
  }
  if (!read.Error.isEmpty()) {
    showError(QStringLiteral("无法导入“%1”：\n%2\n清单没有改动。")
                  .arg(QDir::toNativeSeparators(path), read.Error));
    return false;
  }
  // The row count before the insertion is the index of the first new row: with 12 rows in the list
  // the imported ones start at index 12.
  const int first = model_->rowCount();
  // Counted before the rows are moved into the command, since the vector can no longer be relied
  // on for its size afterwards. The selection, the problem text and the result use this number.
  const int taken = static_cast<int>(read.Import.Rows.size());
  // A file that gives no rows adds no undo step and leaves the selection alone.
  if (taken > 0) {
    undo_->push(new TInsertRowsCommand(model_, first, std::move(read.Import.Rows),
                                       QStringLiteral("导入 %1 行").arg(taken)));
    selectRows(first, taken);
  }
  // Problems do not hold back the good rows: those are already in the list when the message opens.
  if (read.Import.ProblemCount > 0)
    toolkit::PlatformSeams().ShowMessageBox(
        {this, QMessageBox::Warning, QStringLiteral("导入 CSV"),
         ImportProblemsText(read.Import, static_cast<std::size_t>(taken))});
  statusBar()->showMessage(QStringLiteral("已从“%1”导入 %2 行").arg(name).arg(taken), 5000);
  // A file read without error but giving no rows still counts as false.
  return taken > 0;
}

QStringList TListWindow::recentFiles() const {
  return RecentListFiles();
}

// Puts the path at the top. Removing it first means a file opened again moves up and is not listed
// twice. A ninth path pushes out the oldest.
void TListWindow::addRecentFile(const QString& path) {
  QStringList files = RecentListFiles();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFileCount) files.removeLast();
  SetRecentListFiles(files);
  rebuildRecentMenu();
}

void TListWindow::rebuildRecentMenu() {
  recentMenu_->clear();
  const QStringList files = RecentListFiles();
  for (qsizetype i = 0; i < files.size(); ++i) {
    // Each entry's handler keeps its own copy of the path, because the list it comes from is gone
    // when the user clicks.
    const QString path = files[i];
    QAction* entry = recentMenu_->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
    toolkit::ConnectGuarded(entry, &QAction::triggered, this, [this, path] { openFile(path); });
  }
  recentMenu_->setEnabled(!files.isEmpty());
}

// ---- recovery at start ----

bool TListWindow::OfferRecovery(QWidget* owner) {
  // Copies left by earlier sessions. The first one is offered and the others stay on disk. True is
  // returned just when its list has been put into the window.
  const std::vector<TListRecovery::TOrphan> orphans = TListRecovery::Orphans();
  if (orphans.empty()) return false;
  const TListRecovery::TOrphan& newest = orphans.front();
  const QFileInfo copy(newest.Path);
  const QString belongsTo =
      newest.ListFile.isEmpty()
          ? QStringLiteral("未保存过的清单")
          : QStringLiteral("“%1”").arg(QDir::toNativeSeparators(newest.ListFile));
  const int answer = ListQuestions().Choose(
      {owner,
       QMessageBox::Question,
       QStringLiteral("恢复工程量清单"),
       QStringLiteral("上次没有正常关闭的工程量清单（%1，最后修改于 %2）可以恢复。\n要恢复它吗？")
           .arg(belongsTo, copy.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
       {QStringLiteral("恢复"), QStringLiteral("以后再说"), QStringLiteral("放弃")},
       0,
       1});
  // Later leaves the copy where it is, so it can be offered again, whereas answer 2 deletes it for
  // good.
  if (answer == 1) return false;
  if (answer == 2) {
    TListRecovery::Discard(newest.Path);
    return false;
  }
  TListWindow* window = Instance();
  // The window may already hold unsaved work, which the recovered list would replace. Cancelling
  // here keeps the copy too.
  if (!window->maybeKeepChanges()) return false;
  TListReadResult read = ReadListWithProgress(owner, newest.Path);
  // The copy is deleted only after its list is in the window, so neither a cancelled nor a failed
  // reading loses it.
  if (!read.List) {
    if (!read.Cancelled)
      toolkit::PlatformSeams().ShowMessageBox(
          {owner, QMessageBox::Critical, QStringLiteral("恢复工程量清单"),
           QStringLiteral("无法恢复：\n%1\n副本保留在“%2”。")
               .arg(read.Error, QDir::toNativeSeparators(newest.Path))});
    return false;
  }
  window->model_->resetList(std::move(*read.List));
  // The file the copy belongs to may have changed since: its content is not known here.
  window->adoptFile(newest.ListFile, {});
  // The undo steps belonged to the list just replaced. With an empty stack nothing would mark the
  // recovered list as unsaved, hence the flag set next.
  window->undo_->clear();
  window->forcedModified_ = true;
  window->updateTitle();
  window->writeRecoveryNow();  // this session's copy holds it before the old one goes
  TListRecovery::Discard(newest.Path);
  window->bringToFront();
  window->statusBar()->showMessage(
      QStringLiteral("已恢复 %1 行，尚未保存").arg(window->model_->rowCount()));
  return true;
}
