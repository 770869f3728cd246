// The quantity list window: a table of elements over the take-off list, the totals below it,
// menus for files and editing, undo of every change, and a recovery copy written shortly after
// each change. There is one list window; asking for it again brings it to the front.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "takeoff/quantity_list.h"
#include "ui/list/list_add_dialog.h"
#include "ui/sheet/calculation_book.h"
#include "ui/sheet/sheet_computation_result.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QTableView;
class QUndoStack;
class TListTableModel;
class TListRecovery;
class TListFileClaim;
class TListEntryPanel;

// Puts a solid and its slot texts back into the main window.
using TShowInMainWindow =
    std::function<void(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts)>;

class TListWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TListWindow(QWidget* parent = nullptr);
  ~TListWindow() override;

  // The one list window, made on first use; null after DestroyInstance.
  static TListWindow* Instance();
  static TListWindow* ExistingInstance();
  static void DestroyInstance();
  // Shows the window, brings it to the front and gives it the keyboard.
  void bringToFront();

  void setShowInMainWindow(TShowInMainWindow show) { showInMainWindow_ = std::move(show); }

  // Asks how the computed solid goes into the list and adds it as the last row; false when the
  // user cancelled.
  bool addComputed(const TSheetComputation& computed);

  // File commands; each returns false when it did not happen (cancelled or failed).
  bool newList();
  bool openFile(const QString& path);
  bool save();
  bool saveAs(const QString& path = {});
  // Exports and imports; an empty path asks for one. False when it did not happen.
  bool exportWorkbook(const QString& path = {});
  bool exportCsv(const QString& path = {});
  bool importCsv(const QString& path = {});
  // The calculation book of the whole list: exported as PDF (an empty path asks for one and for
  // the layout, 紧凑 or 每行一页, among the dialog's file types; a path given takes `layout`, or
  // the layout last chosen), or printed through the print dialog in the layout last chosen.
  // False when it did not happen.
  bool exportBook(const QString& path = {}, std::optional<TBookLayout> layout = {});
  bool printBook();
  // The header and material dialogs, each confirmed edit one undoable step.
  bool editHeader();
  bool editMaterials();
  // Asks about unsaved changes (保存 / 不保存 / 取消); true when the list may go.
  bool maybeKeepChanges();

  // Restores a recovery copy left by a session that did not end cleanly, when the user agrees.
  // Returns true when the list window now shows it.
  static bool OfferRecovery(QWidget* owner);

  TListTableModel* tableModel() const { return model_; }
  TListEntryPanel* entryPanel() const { return entryPanel_; }
  QTableView* table() const { return table_; }
  QUndoStack* undoStack() const { return undo_; }
  QString filePath() const { return filePath_; }
  QStringList recentFiles() const;
  // Writes the recovery copy now instead of after the pause (tests, and the window's close).
  void writeRecoveryNow();
  QString recoveryPath() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void createActions();
  void createMenus();
  void connectModel();
  void updateTitle();
  void updateTotals();
  void updateActions();
  void listChanged();
  void addRecentFile(const QString& path);
  void rebuildRecentMenu();
  void openChosenFile();
  void deleteRows();
  void moveRows(int by);
  void duplicateRows();
  void openInMainWindow();
  void showAbout();
  QList<int> selectedRows() const;
  void selectRows(int first, int count);
  bool openFileUnasked(const QString& path);
  bool openWhatIsThere(const QString& path, takeoff::TQuantityList partial);
  // The list now belongs to `path` (empty: to no file), whose content was `fingerprint` when
  // read or written: it is watched for changes by others and claimed against a second window.
  void adoptFile(const QString& path, const QByteArray& fingerprint);
  // Someone else changed the file (another window saved it, say): said once, and the list counts
  // as unsaved, since it no longer matches the file.
  void fileChangedOnDisk();
  // Before a save over the list's file: whether the file is still as this window last read or
  // wrote it, or the user chose to overwrite it; `saveAsInstead` when the user chose 另存为.
  bool mayOverwrite(bool& saveAsInstead);
  void markClean();
  bool exportList(int format, const QString& chosen);
  QString exportTarget(const QString& caption, const QString& suffix, const QString& filter);
  void showError(const QString& text);

  TListTableModel* model_;
  QTableView* table_;
  QLabel* totals_;
  QUndoStack* undo_;
  std::unique_ptr<TListRecovery> recovery_;
  QTimer recoveryTimer_;
  QString filePath_;
  QByteArray fingerprint_;  // of filePath_ as last read or written; empty when not known
  bool changedOnDisk_ = false;
  QFileSystemWatcher* watcher_;
  std::unique_ptr<TListFileClaim> claim_;
  TShowInMainWindow showInMainWindow_;
  TListAddChoice lastChoice_;
  bool forcedModified_ = false;  // a restored copy: unsaved although nothing was undone

  QAction* new_;
  QAction* open_;
  QAction* save_;
  QAction* saveAs_;
  QAction* close_;
  QAction* exportWorkbook_ = nullptr;  // only where workbooks can be written
  QAction* exportCsv_;
  QAction* importCsv_;
  QAction* exportBook_;
  QAction* printBook_;
  QAction* header_;
  QAction* materials_;
  QAction* undoAction_;
  QAction* redoAction_;
  QAction* delete_;
  QAction* moveUp_;
  QAction* moveDown_;
  QAction* duplicate_;
  QAction* showInMain_;
  QAction* about_;
  QMenu* recentMenu_;
  QMenu* viewMenu_ = nullptr;
  TListEntryPanel* entryPanel_ = nullptr;
};
