/*
 * Builds the quantity list's main window and carries out its commands: it shows the rows of one
 * TListTableModel in a table, with the totals below. Changes to rows, header and materials go as
 * commands onto one undo stack, and the model's listChanged signal then refreshes totals, title
 * and actions and restarts the recovery timer. Opening, starting or recovering a list replaces the
 * whole model instead and empties the stack. The modified flag, worked out in updateTitle, decides
 * whether the user is asked about unsaved changes and whether a recovery copy is written or
 * removed, so it has to be current before either runs.
 */
#include "ui/list_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "ui/list_commands.h"
#include "ui/list_exports.h"
#include "ui/list_file_access.h"
#include "ui/list_header_dialog.h"
#include "ui/list_item_delegate.h"
#include "ui/list_materials_dialog.h"
#include "ui/list_questions.h"
#include "ui/list_recovery.h"
#include "ui/list_settings.h"
#include "ui/list_table_model.h"
#include "ui/list_totals_text.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/platform_seams.h"

namespace {

// Returns the slot itself by reference, so callers can fill and empty it. Instance,
// DestroyInstance and the window's destructor all write this one pointer; null means that no
// window exists.
TListWindow*& InstanceStorage() {
  static TListWindow* instance = nullptr;
  return instance;
}

// Counted from the last change, because listChanged restarts the timer: edits at 0, 2 and 4
// seconds lead to one write at about 7 seconds.
constexpr int kRecoveryDelayMs = 3000;
constexpr int kRecentFileCount = 8;
const QString kFileFilter = QStringLiteral("工程量清单 (*.qlist);;所有文件 (*)");

// A string_view need not end in a null character, so its length is passed along; without it
// fromUtf8 could read past the end.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The owner becomes the action's parent and also gets it through addAction, so the shortcut works
// from the owner even when no menu holds the action. An empty shortcut is left unset.
QAction* MakeAction(QWidget* owner, const QString& text, const char* name,
                    const QKeySequence& shortcut = {}) {
  auto* action = new QAction(text, owner);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  owner->addAction(action);
  return action;
}

// The dimensions as the list will show them, unit hints included.
QString DimensionsShown(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                        int unitIndex) {
  // The index is cast straight to the unit, so it must be a valid TLengthUnit value; the units
  // offered in addComputed have to stand in the enum's order.
  return FromUtf8(
      takeoff::DimensionText(solid, texts, static_cast<takeoff::TLengthUnit>(unitIndex)));
}

}  // namespace

// The window is made on first use and without a parent, so nothing else deletes it: it lives until
// DestroyInstance or another delete.
TListWindow* TListWindow::Instance() {
  if (InstanceStorage() == nullptr) InstanceStorage() = new TListWindow;
  return InstanceStorage();
}

// Returns null when no window has been made, so a caller can look for one without creating it.
TListWindow* TListWindow::ExistingInstance() {
  return InstanceStorage();
}

// Deleting null does nothing, so this may run with no window or twice. The destructor still writes
// or removes the recovery copy on the way.
void TListWindow::DestroyInstance() {
  delete InstanceStorage();
  InstanceStorage() = nullptr;
}

// The order of steps matters: the model needs the undo stack, the delegate needs the model, the
// menus need the actions, and connectModel needs the selection model that setModel creates. The
// three updates at the end read all of these.
TListWindow::TListWindow(QWidget* parent) : QMainWindow(parent), undo_(new QUndoStack(this)) {
  setObjectName(QStringLiteral("ListWindow"));
  setAccessibleName(QStringLiteral("工程量清单"));
  // Closing only hides the window. The pointer in InstanceStorage stays valid and a later
  // bringToFront shows the same object again, which is why closeEvent has to empty a list the user
  // gave up.
  setAttribute(Qt::WA_DeleteOnClose, false);
  model_ = new TListTableModel(undo_, this);

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("ListTable"));
  table_->setAccessibleName(QStringLiteral("清单表格"));
  table_->setModel(model_);
  table_->setItemDelegate(new TListItemDelegate(model_, table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->setTabKeyNavigation(false);  // Tab leaves the table for the totals, as elsewhere
  table_->verticalHeader()->hide();
  // Fixed row heights and column widths: a long list never measures every row.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // One line of text plus 8 pixels. As the sections are fixed, this single height serves all rows.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->horizontalHeader()->setStretchLastSection(true);
  const int digit = table_->fontMetrics().horizontalAdvance(u'0');
  // Widths in digits of the table's font, one for each column in column order; a new column needs
  // its entry here as well.
  const int widths[kListColumnCount] = {6, 10, 14, 30, 5, 6, 12, 8, 12, 12, 12, 10, 11, 10, 12};
  // Takes the larger of the content width and the title's width. With a digit 8 pixels wide, 6
  // digits give 6 * 8 + 12 = 60; a title 50 pixels wide needs 50 + 16 = 66, so the column gets 66.
  for (int column = 0; column < kListColumnCount; ++column)
    table_->setColumnWidth(column,
                           std::max(widths[column] * digit + 12,
                                    table_->horizontalHeader()->fontMetrics().horizontalAdvance(
                                        TListTableModel::ColumnTitle(column)) +
                                        16));

  totals_ = new QLabel(this);
  totals_->setObjectName(QStringLiteral("TotalsLabel"));
  totals_->setAccessibleName(QStringLiteral("合计"));
  totals_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // A label takes no focus by default. With this, Tab and the caption's mnemonic can reach the
  // totals, and their text can be selected from the keyboard.
  totals_->setFocusPolicy(Qt::StrongFocus);
  totals_->setFrameShape(QFrame::StyledPanel);
  totals_->setMargin(6);

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->addWidget(table_, 1);
  // The buddy link makes Alt+T on the caption move the focus to the totals label.
  auto* totalsCaption = new QLabel(QStringLiteral("合计(&T)："), centre);
  totalsCaption->setBuddy(totals_);
  layout->addWidget(totalsCaption);
  layout->addWidget(totals_);
  setCentralWidget(centre);
  statusBar()->setObjectName(QStringLiteral("ListStatusBar"));
  statusBar()->setAccessibleName(QStringLiteral("状态栏"));

  createActions();
  createMenus();
  connectModel();

  recovery_ = std::make_unique<TListRecovery>();
  // Single shot, so one burst of changes gives one write; the next change starts the timer again.
  recoveryTimer_.setSingleShot(true);
  recoveryTimer_.setInterval(kRecoveryDelayMs);
  connect(&recoveryTimer_, &QTimer::timeout, this, [this] { writeRecoveryNow(); });

  // Wide enough for most columns, never wider than the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // On a screen with 1024 by 600 pixels available this gives 984 by 520; on 1920 by 1040 the
  // preferred 1100 by 560 stands.
  resize(std::min(1100, screen.width() - 40), std::min(560, screen.height() - 80));
  updateTitle();
  updateTotals();
  updateActions();
}

// The recovery copy is dealt with first, while the model, a child object, is still alive.
// recovery_ is a member and goes before the children do, so this cannot wait for their
// destruction.
TListWindow::~TListWindow() {
  // A list with unsaved changes keeps its copy (the window went without being closed); any
  // other list's copy goes.
  if (isWindowModified())
    writeRecoveryNow();
  else
    recovery_->remove();
  // Covers a window deleted by some other way than DestroyInstance: the next Instance call then
  // makes a new one instead of returning a dangling pointer. The comparison leaves the slot alone
  // when it holds another window.
  if (InstanceStorage() == this) InstanceStorage() = nullptr;
  // The undo stack and the model are children, deleted after this body: their last signals
  // (the stack's clear() announces canUndoChanged) must not reach a window half torn down.
  disconnect(undo_, nullptr, this, nullptr);
  disconnect(model_, nullptr, this, nullptr);
  disconnect(table_->selectionModel(), nullptr, this, nullptr);
}

// Makes the actions and ties each to its method. It runs once, before createMenus, which places
// the same objects in the menus, so enabling or renaming an action in updateActions shows in every
// place it appears.
void TListWindow::createActions() {
  new_ = MakeAction(this, QStringLiteral("新建(&N)"), "NewListAction", QKeySequence::New);
  open_ = MakeAction(this, QStringLiteral("打开(&O)…"), "OpenListAction", QKeySequence::Open);
  save_ = MakeAction(this, QStringLiteral("保存(&S)"), "SaveListAction",
                     QKeySequence(Qt::CTRL | Qt::Key_S));
  saveAs_ = MakeAction(this, QStringLiteral("另存为(&A)…"), "SaveListAsAction",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  close_ = MakeAction(this, QStringLiteral("关闭(&C)"), "CloseListAction",
                      QKeySequence(Qt::CTRL | Qt::Key_W));
  // Without a workbook writer the action is not made at all; the connection below and the File
  // menu therefore test the pointer before using it.
  if (ListWorkbookAvailable())
    exportWorkbook_ = MakeAction(this, QStringLiteral("导出 Excel(&X)…"), "ExportWorkbookAction");
  exportCsv_ = MakeAction(this, QStringLiteral("导出 CSV(&V)…"), "ExportCsvAction");
  importCsv_ = MakeAction(this, QStringLiteral("导入 CSV(&I)…"), "ImportCsvAction",
                          QKeySequence(Qt::CTRL | Qt::Key_I));
  exportBook_ = MakeAction(this, QStringLiteral("导出计算书(PDF)…"), "ExportBookAction",
                           QKeySequence(Qt::CTRL | Qt::Key_E));
  printBook_ =
      MakeAction(this, QStringLiteral("打印计算书…"), "PrintBookAction", QKeySequence::Print);
  exportBook_->setStatusTip(
      QStringLiteral("把整个清单写成一份 PDF 计算书：汇总表和每行一页计算书"));
  printBook_->setStatusTip(QStringLiteral("打印整个清单的计算书：汇总表和每行一页计算书"));
  header_ = MakeAction(this, QStringLiteral("工程信息(&J)…"), "ListHeaderAction");
  materials_ = MakeAction(this, QStringLiteral("材料(&L)…"), "MaterialsAction");
  undoAction_ = MakeAction(this, QStringLiteral("撤销(&U)"), "UndoAction",
                           QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction_ = MakeAction(this, QStringLiteral("重做(&R)"), "RedoAction",
                           QKeySequence(Qt::CTRL | Qt::Key_Y));
  delete_ = MakeAction(this, QStringLiteral("删除行(&D)"), "DeleteRowsAction",
                       QKeySequence(Qt::Key_Delete));
  moveUp_ = MakeAction(this, QStringLiteral("上移(&P)"), "MoveUpAction",
                       QKeySequence(Qt::CTRL | Qt::Key_Up));
  moveDown_ = MakeAction(this, QStringLiteral("下移(&W)"), "MoveDownAction",
                         QKeySequence(Qt::CTRL | Qt::Key_Down));
  duplicate_ = MakeAction(this, QStringLiteral("复制行(&C)"), "DuplicateRowsAction",
                          QKeySequence(Qt::CTRL | Qt::Key_D));
  showInMain_ = MakeAction(this, QStringLiteral("在主窗口中打开(&M)"), "ShowInMainAction",
                           QKeySequence(Qt::CTRL | Qt::Key_M));
  about_ = MakeAction(this, QStringLiteral("关于工程量清单(&A)"), "ListHelpAction",
                      QKeySequence::HelpContents);
  // Delete acts on rows only while the table has the keyboard, so a cell editor's Delete key
  // still deletes characters.
  delete_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // MakeAction has put the action on the window, where this shortcut context would cover every
  // widget inside it. Handing it to the table and taking it off the window narrows the key to the
  // table.
  table_->addAction(delete_);
  removeAction(delete_);

  // The lambdas drop the checked flag that triggered carries and call the methods without a path,
  // so saving under a new name, the file exports and the import ask the user for a file.
  toolkit::ConnectGuarded(new_, &QAction::triggered, this, [this] { newList(); });
  toolkit::ConnectGuarded(open_, &QAction::triggered, this, [this] { openChosenFile(); });
  toolkit::ConnectGuarded(save_, &QAction::triggered, this, [this] { save(); });
  toolkit::ConnectGuarded(saveAs_, &QAction::triggered, this, [this] { saveAs(); });
  toolkit::ConnectGuarded(close_, &QAction::triggered, this, [this] { close(); });
  if (exportWorkbook_ != nullptr)
    toolkit::ConnectGuarded(exportWorkbook_, &QAction::triggered, this,
                            [this] { exportWorkbook(); });
  toolkit::ConnectGuarded(exportCsv_, &QAction::triggered, this, [this] { exportCsv(); });
  toolkit::ConnectGuarded(importCsv_, &QAction::triggered, this, [this] { importCsv(); });
  toolkit::ConnectGuarded(exportBook_, &QAction::triggered, this, [this] { exportBook(); });
  toolkit::ConnectGuarded(printBook_, &QAction::triggered, this, [this] { printBook(); });
  toolkit::ConnectGuarded(header_, &QAction::triggered, this, [this] { editHeader(); });
  toolkit::ConnectGuarded(materials_, &QAction::triggered, this, [this] { editMaterials(); });
  toolkit::ConnectGuarded(undoAction_, &QAction::triggered, this, [this] { undo_->undo(); });
  toolkit::ConnectGuarded(redoAction_, &QAction::triggered, this, [this] { undo_->redo(); });
  toolkit::ConnectGuarded(delete_, &QAction::triggered, this, [this] { deleteRows(); });
  toolkit::ConnectGuarded(moveUp_, &QAction::triggered, this, [this] { moveRows(-1); });
  toolkit::ConnectGuarded(moveDown_, &QAction::triggered, this, [this] { moveRows(+1); });
  toolkit::ConnectGuarded(duplicate_, &QAction::triggered, this, [this] { duplicateRows(); });
  toolkit::ConnectGuarded(showInMain_, &QAction::triggered, this, [this] { openInMainWindow(); });
  toolkit::ConnectGuarded(about_, &QAction::triggered, this, [this] { showAbout(); });
}

// Places the actions made by createActions, so it has to run after it. The recent files submenu is
// created empty here and filled by rebuildRecentMenu at the end.
void TListWindow::createMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("FileMenu"));
  file->addActions({new_, open_});
  recentMenu_ = file->addMenu(QStringLiteral("最近的文件(&R)"));
  recentMenu_->setObjectName(QStringLiteral("RecentFilesMenu"));
  file->addSeparator();
  file->addActions({save_, saveAs_});
  file->addSeparator();
  if (exportWorkbook_ != nullptr) file->addAction(exportWorkbook_);
  file->addActions({exportCsv_, importCsv_});
  file->addSeparator();
  file->addActions({exportBook_, printBook_});
  file->addSeparator();
  file->addAction(header_);
  file->addSeparator();
  file->addAction(close_);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
  edit->setObjectName(QStringLiteral("EditMenu"));
  edit->addActions({undoAction_, redoAction_});
  edit->addSeparator();
  edit->addActions({delete_, moveUp_, moveDown_, duplicate_});
  edit->addSeparator();
  edit->addAction(showInMain_);
  edit->addSeparator();
  edit->addAction(materials_);

  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  help->addAction(about_);

  // With this policy the table's context menu is its own action list in the order added: delete_
  // from createActions comes first, then these four.
  table_->setContextMenuPolicy(Qt::ActionsContextMenu);
  table_->addActions({duplicate_, moveUp_, moveDown_, showInMain_});
  rebuildRecentMenu();
}

// Must run after setModel, since a view gets a new selection model with each model; giving the
// table another model later would leave the selection connections behind on the old one.
void TListWindow::connectModel() {
  connect(model_, &TListTableModel::listChanged, this, [this] { listChanged(); });
  connect(model_, &TListTableModel::rejectedEdit, this, [this](const QString& reason) {
    statusBar()->showMessage(QStringLiteral("未修改：%1").arg(reason), 8000);
  });
  // Undoing back to the saved state, or moving away from it, changes the modified mark even where
  // no action's state changes, so this signal refreshes the title and the ones below refresh the
  // actions.
  connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
  connect(undo_, &QUndoStack::canUndoChanged, this, [this] { updateActions(); });
  connect(undo_, &QUndoStack::canRedoChanged, this, [this] { updateActions(); });
  connect(undo_, &QUndoStack::undoTextChanged, this, [this] { updateActions(); });
  connect(undo_, &QUndoStack::redoTextChanged, this, [this] { updateActions(); });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateActions(); });
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { updateActions(); });
  // Only the solid's column leads to the main window. openInMainWindow works on the current row,
  // which the double click has already set to the clicked one.
  toolkit::ConnectGuardedWithData(table_, &QTableView::doubleClicked, this,
                                  [this](const QModelIndex& index) {
                                    if (index.column() == lcSolid) openInMainWindow();
                                  });
}

// A minimised window has to be restored before raising it has a visible effect. The focus goes to
// the table so that the arrow keys and Delete work on rows at once.
void TListWindow::bringToFront() {
  show();
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  table_->setFocus();
}

// Something changed in the list: totals, title, the recovery copy's timer and, for a row that
// no longer computes, the status bar.
void TListWindow::listChanged() {
  updateTotals();
  updateTitle();
  updateActions();
  // Starting a running timer begins its interval anew, which pushes the write back until the edits
  // pause.
  recoveryTimer_.start();
  const QModelIndex current = table_->currentIndex();
  // The current index is checked against the row count before Row is called, as the list may just
  // have become shorter.
  if (current.isValid() && current.row() < model_->rowCount()) {
    const takeoff::TRow& row = model_->list().Row(static_cast<std::size_t>(current.row()));
    // The failure message has no timeout and stays until the current row computes again. The
    // second branch recognises it by its opening characters, so other messages, such as those for
    // saving or importing, are not wiped by it.
    if (!row.Result.Computed())
      statusBar()->showMessage(QStringLiteral("第 %1 行不能计算，不计入合计：%2")
                                   .arg(current.row() + 1)
                                   .arg(FromUtf8(row.Result.FailureText)));
    else if (statusBar()->currentMessage().startsWith(QStringLiteral("第 ")))
      statusBar()->clearMessage();
  }
}

void TListWindow::updateTotals() {
  totals_->setText(ListTotalsText(model_->list().Totals()));
}

// Sets both the caption and the modified flag. Code that changes filePath_ or forcedModified_ has
// to call this afterwards, because maybeKeepChanges, closeEvent and writeRecoveryNow read the flag
// and not its sources.
void TListWindow::updateTitle() {
  const QString name =
      filePath_.isEmpty() ? QStringLiteral("未命名") : QFileInfo(filePath_).fileName();
  // Qt shows the [*] mark as an asterisk while the window is modified and as nothing otherwise.
  setWindowTitle(QStringLiteral("%1[*] - 工程量清单 - Qelvaro").arg(name));
  // A recovered list starts with an empty and therefore clean undo stack although it is not saved;
  // forcedModified_ keeps it marked as modified until markClean.
  setWindowModified(forcedModified_ || !undo_->isClean());
}

void TListWindow::updateActions() {
  undoAction_->setEnabled(undo_->canUndo());
  redoAction_->setEnabled(undo_->canRedo());
  undoAction_->setText(undo_->canUndo() ? QStringLiteral("撤销“%1”(&U)").arg(undo_->undoText())
                                        : QStringLiteral("撤销(&U)"));
  redoAction_->setText(undo_->canRedo() ? QStringLiteral("重做“%1”(&R)").arg(undo_->redoText())
                                        : QStringLiteral("重做(&R)"));
  const QList<int> rows = selectedRows();
  const bool any = !rows.isEmpty();
  delete_->setEnabled(any);
  duplicate_->setEnabled(any);
  // Only one unbroken block of rows can move. Rows 2, 3 and 4 give 4 - 2 + 1 = 3, equal to their
  // number; rows 2 and 4 give 3 against 2 and leave the action off. Testing any first keeps front
  // and back from being called on an empty list.
  moveUp_->setEnabled(any && rows.front() > 0 && rows.back() - rows.front() + 1 == rows.size());
  moveDown_->setEnabled(any && rows.back() + 1 < model_->rowCount() &&
                        rows.back() - rows.front() + 1 == rows.size());
  // Needs a current cell and also the callback to the main window; until that is set the action
  // stays disabled.
  showInMain_->setEnabled(table_->currentIndex().isValid() && bool(showInMainWindow_));
  // An empty list has no book.
  exportBook_->setEnabled(model_->rowCount() > 0);
  printBook_->setEnabled(model_->rowCount() > 0);
}

// The rows with a selected cell, or the current cell's row, ascending.
QList<int> TListWindow::selectedRows() const {
  QList<int> rows;
  // Gives one entry per selected cell, so a row selected across several columns comes up several
  // times.
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) rows << index.row();
  if (rows.isEmpty() && table_->currentIndex().isValid() &&
      table_->selectionModel()->isSelected(table_->currentIndex()))
    rows << table_->currentIndex().row();
  // unique drops only neighbouring duplicates, so the sort must come first: 3, 1, 3 becomes 1, 3,
  // 3 and then 1, 3. Callers rely on the order, taking front as the first row and back as the
  // last.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Ignores an empty range and a first row outside the list, so callers may pass the -1 that comes
// from an emptied list. The end is the caller's duty: first + count must not exceed the row count.
void TListWindow::selectRows(int first, int count) {
  if (count <= 0 || first < 0 || first >= model_->rowCount()) return;
  // Keeps the user's column while the row changes; with no current cell the column is -1 and
  // becomes 0.
  const int column = std::max(0, table_->currentIndex().column());
  // The current cell is set before the rows are selected, because setCurrentIndex makes a
  // selection of its own. In the other order the block would shrink to a single cell.
  table_->setCurrentIndex(model_->index(first, column));
  table_->selectionModel()->select(
      QItemSelection(model_->index(first, 0),
                     model_->index(first + count - 1, kListColumnCount - 1)),
      QItemSelectionModel::ClearAndSelect);
  table_->scrollTo(model_->index(first, column));
}

// Offers a computed solid for the list and appends it as one row. computed.Solid must not be null.
// Returns true only when the row went in; a cancelled question or a failed check returns false
// with the list unchanged.
bool TListWindow::addComputed(const TSheetComputation& computed) {
  const geometry::TSolidInfo& solid = *computed.Solid;
  TListAddOffer offer;
  offer.SolidName = FromUtf8(solid.DisplayName);
  for (const takeoff::TResultLineChoice& line : takeoff::ResultLineChoices(solid.Kind)) {
    // A line the computation shows is offered with its full text and value; a line it does not
    // show is still offered, by its prefix alone.
    const auto shown = std::find_if(
        computed.Outcome.ResultLines.begin(), computed.Outcome.ResultLines.end(),
        [&](const geometry::TResultLine& result) { return result.LineIndex == line.LineIndex; });
    QString text = FromUtf8(line.Prefix);
    if (shown != computed.Outcome.ResultLines.end())
      text = FromUtf8(geometry::ShownText(geometry::LineText(*shown))).trimmed();
    (line.IsVolume ? offer.VolumeLines : offer.AreaLines).push_back({line.LineIndex, text});
  }
  // The question works with plain numbers, so a material without a density is offered as 0; the
  // code after the question turns that 0 back into no density.
  for (const takeoff::TMaterial& material : model_->list().Materials())
    offer.Materials.push_back({FromUtf8(material.Name), material.Density.value_or(0)});
  // The position in this list becomes choice.UnitIndex and is later cast to TLengthUnit, so the
  // order here must follow the enum.
  for (takeoff::TLengthUnit unit : {takeoff::TLengthUnit::Millimetre,
                                    takeoff::TLengthUnit::Centimetre, takeoff::TLengthUnit::Metre})
    offer.UnitNames << FromUtf8(takeoff::UnitName(unit));
  // The texts are copied into the function, but the solid is held by reference; that works because
  // the offer does not outlive this call.
  offer.DimensionsText = [&solid, texts = computed.Texts](int unitIndex) {
    return DimensionsShown(solid, texts, unitIndex);
  };

  // Fields such as the element and the material carry over from the last accepted question. Count,
  // unit and the two result lines are set anew, as the lines depend on the kind of solid; -1 means
  // no area line.
  TListAddChoice choice = lastChoice_;
  choice.Count = 1;
  choice.UnitIndex = RememberedListUnit();
  choice.VolumeLine = takeoff::DefaultVolumeLine(solid.Kind);
  choice.AreaLine = -1;
  if (choice.Material.isEmpty()) choice.Material = FromUtf8(takeoff::kNoMaterialName);
  // The question edits choice in place. While the list window is hidden it gets no parent, so it
  // is not tied to a window the user cannot see.
  if (!ListAddQuestion()(isVisible() ? this : nullptr, offer, choice)) return false;
  lastChoice_ = choice;
  RememberListUnit(choice.UnitIndex);

  takeoff::TRowInput input = takeoff::NewRowInput(solid.Kind);
  input.Element = choice.Element.toStdString();
  input.Texts = computed.Texts;
  input.Unit = static_cast<takeoff::TLengthUnit>(choice.UnitIndex);
  input.Count = choice.Count;
  input.VolumeLine = choice.VolumeLine;
  if (choice.AreaLine >= 0) input.AreaLine = choice.AreaLine;
  input.Material = choice.Material.toStdString();
  // Points into the list's own material table, so it may be used only until the commands below
  // change the list.
  const takeoff::TMaterial* known =
      takeoff::FindMaterial(model_->list().Materials(), input.Material);
  const bool noWeight = input.Material == takeoff::kNoMaterialName || choice.Density <= 0;
  // An unchanged density is taken from the material itself, so a material without one passes on
  // its empty value (0 equals 0). A different positive value becomes the row's own: 7.9 for a
  // material of 7.85 gives 7.9. Otherwise the density stays as NewRowInput set it.
  if (known != nullptr && known->Density.value_or(0) == choice.Density)
    input.Density = known->Density;
  else if (!noWeight)
    input.Density = choice.Density;
  // Checked before the first push, so a refused row leaves neither a change nor an undo step.
  if (const std::optional<std::string> problem = takeoff::RowInputProblem(input)) {
    statusBar()->showMessage(QStringLiteral("未加入：%1").arg(FromUtf8(*problem)), 8000);
    return false;
  }
  // A material typed anew joins the table with its density, checked before anything changes.
  std::optional<std::vector<takeoff::TMaterial>> materials;
  if (known == nullptr) {
    materials = model_->list().Materials();
    materials->push_back({input.Material, input.Density});
    // SetMaterials throws on a table it refuses. Trying it on a temporary empty list brings that
    // out while the real list is untouched and no macro is open.
    try {
      takeoff::TQuantityList().SetMaterials(*materials);
    } catch (const std::exception& problem) {
      statusBar()->showMessage(QStringLiteral("未加入：%1").arg(QString::fromUtf8(problem.what())),
                               8000);
      return false;
    }
  }
  // The macro joins the row and a new material into one undo step; a single undo takes both back.
  undo_->beginMacro(QStringLiteral("加入%1").arg(offer.SolidName));
  // push runs the command at once, so the count has grown by the next line: with 4 rows the new
  // one goes in at index 4, and the update then addresses 5 - 1 = 4.
  undo_->push(new TInsertRowsCommand(model_, model_->rowCount(), {input}, QString()));
  // The row goes in first so that the material change rides on an undoable command.
  if (materials)
    undo_->push(new TUpdateRowCommand(model_, model_->rowCount() - 1, input, materials, QString()));
  undo_->endMacro();
  selectRows(model_->rowCount() - 1, 1);
  statusBar()->showMessage(QStringLiteral("已加入第 %1 行：%2 %3")
                               .arg(model_->rowCount())
                               .arg(choice.Element, offer.SolidName),
                           5000);
  return true;
}

void TListWindow::deleteRows() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) return;
  undo_->push(new TRemoveRowsCommand(model_, std::vector<int>(rows.begin(), rows.end())));
  // Selects the row that moved up into the first gap, or the last row if the end was deleted:
  // removing rows 3 and 4 of 5 leaves 3 and selects min(3, 2) = 2. An emptied list gives -1, which
  // selectRows ignores.
  selectRows(std::min(rows.front(), model_->rowCount() - 1), 1);
}

// Moves the selected block by one place, up for -1 and down for +1. It repeats the tests of
// updateActions and so does not depend on the action's enabled state.
void TListWindow::moveRows(int by) {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty() || rows.back() - rows.front() + 1 != rows.size()) return;
  const int first = rows.front(), count = static_cast<int>(rows.size());
  // The block must stay inside the list: rows 3 and 4 of 5 moved by +1 would end at 3 + 2 + 1 = 6,
  // more than 5, so nothing happens.
  if (first + by < 0 || first + count + by > model_->rowCount()) return;
  undo_->push(new TMoveRowsCommand(model_, first, count, by));
  // Selects the block at its new place, so repeated key presses keep moving the same rows.
  selectRows(first + by, count);
}

void TListWindow::duplicateRows() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) return;
  std::vector<takeoff::TRowInput> copies;
  // Only the inputs are copied, and before the insertion shifts any rows. The selection may have
  // gaps: rows 1 and 3 give two copies in that order at 4 and 5, right after the last selected
  // row.
  for (int row : rows) copies.push_back(model_->list().Row(static_cast<std::size_t>(row)).Input);
  const int at = rows.back() + 1;
  undo_->push(new TInsertRowsCommand(model_, at, std::move(copies),
                                     QStringLiteral("复制 %1 行").arg(rows.size())));
  selectRows(at, static_cast<int>(rows.size()));
}

void TListWindow::openInMainWindow() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid() || !showInMainWindow_) return;
  const takeoff::TRowInput& input =
      model_->list().Row(static_cast<std::size_t>(current.row())).Input;
  showInMainWindow_(geometry::SolidCatalog::InfoOf(input.Solid), input.Texts);
}

void TListWindow::showAbout() {
  toolkit::PlatformSeams().ShowMessageBox(
      {this, QMessageBox::Information, QStringLiteral("工程量清单"),
       QStringLiteral("在主窗口计算形体后，右键单击计算结果，选择“加入工程量清单”(Ctrl+L)。\n\n"
                      "双击单元格可修改构件、尺寸、单位、数量、损耗系数、材料、密度和备注；"
                      "Delete 删除行，Ctrl+↑/↓ 移动行，Ctrl+Z/Ctrl+Y 撤销和重做。\n\n"
                      "体积以 m³、面积以 m²、质量以 t 计。面积类输入按单位的平方输入，"
                      "个数 n 为纯数，角度以弧度计。")});
}

// ---- files ----

bool TListWindow::maybeKeepChanges() {
  // Returns true when the caller may replace or close the list. Choosing not to save changes
  // nothing here: the window stays marked as modified, and the caller has to reset the list.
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
  // The answer is the index of the button. Saving counts as consent only if it succeeds, so a
  // failed save or a cancelled file dialog also stops the caller.
  if (answer == 0) return save();
  return answer == 1;
}

bool TListWindow::newList() {
  if (!maybeKeepChanges()) return false;
  // Replacing the list comes first and markClean last: markClean stops the recovery timer that a
  // change signal would have started, and its title update needs the cleared path.
  model_->resetList(takeoff::TQuantityList());
  filePath_.clear();
  markClean();
  return true;
}

void TListWindow::openChosenFile() {
  if (!maybeKeepChanges()) return;
  const QString folder =
      filePath_.isEmpty() ? RememberedListFolder() : QFileInfo(filePath_).absolutePath();
  const QString path =
      ListQuestions().GetOpenFileName(this, QStringLiteral("打开工程量清单"), folder, kFileFilter);
  // The question about unsaved changes was already put before the file dialog; openFile would put
  // it a second time.
  if (!path.isEmpty()) openFileUnasked(path);
}

bool TListWindow::openFile(const QString& path) {
  if (!maybeKeepChanges()) return false;
  return openFileUnasked(path);
}

// Reads the whole file before anything changes: a refused or cancelled file leaves the open
// list as it was.
bool TListWindow::openFileUnasked(const QString& path) {
  TListReadResult read = ReadListWithProgress(this, path);
  // A cancelled read is told apart before the test for a missing list, so it gets a short status
  // message and not an error box.
  if (read.Cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消打开“%1”").arg(QFileInfo(path).fileName()),
                             5000);
    return false;
  }
  if (!read.List) {
    toolkit::PlatformSeams().ShowMessageBox(
        {this, QMessageBox::Critical, QStringLiteral("工程量清单"),
         QStringLiteral("无法打开“%1”：\n%2").arg(QDir::toNativeSeparators(path), read.Error)});
    return false;
  }
  model_->resetList(std::move(*read.List));
  // Stored as an absolute path, so later saves do not depend on the working directory and the
  // recent list recognises the same file by its text.
  filePath_ = QFileInfo(path).absoluteFilePath();
  markClean();
  addRecentFile(filePath_);
  RememberListFolder(QFileInfo(filePath_).absolutePath());
  if (model_->rowCount() > 0) selectRows(0, 1);
  statusBar()->showMessage(QStringLiteral("已打开“%1”，共 %2 行")
                               .arg(QFileInfo(path).fileName())
                               .arg(model_->rowCount()),
                           5000);
  return true;
}

bool TListWindow::save() {
  // saveAs sets filePath_ and calls back into save, which then takes the writing branch, so the
  // two do not call each other endlessly.
  if (filePath_.isEmpty()) return saveAs();
  QString error;
  if (!SaveListFile(this, filePath_, model_->list(), error)) {
    toolkit::PlatformSeams().ShowMessageBox({this, QMessageBox::Critical,
                                             QStringLiteral("工程量清单"),
                                             QStringLiteral("无法保存“%1”：%2\n原有文件没有改动。")
                                                 .arg(QDir::toNativeSeparators(filePath_), error)});
    return false;
  }
  markClean();
  addRecentFile(filePath_);
  statusBar()->showMessage(QStringLiteral("已保存“%1”").arg(QFileInfo(filePath_).fileName()), 5000);
  return true;
}

// Saves under a new path, asking for one when chosen is empty. On success the list belongs to the
// new file; on failure or cancel it keeps its former one.
bool TListWindow::saveAs(const QString& chosen) {
  QString path = chosen;
  if (path.isEmpty()) {
    const QString suggested =
        filePath_.isEmpty()
            ? QDir(RememberedListFolder()).filePath(QStringLiteral("工程量清单.qlist"))
            : filePath_;
    // The dialog takes the suffix without its dot, so the first character is removed; the line
    // after the dialog appends the extension with it.
    path = toolkit::PlatformSeams().GetSaveFileName(
        this, QStringLiteral("保存工程量清单"), suggested, kFileFilter,
        FromUtf8(takeoff::kListFileExtension).remove(0, 1));
    if (path.isEmpty()) return false;
  }
  if (QFileInfo(path).suffix().isEmpty()) path += FromUtf8(takeoff::kListFileExtension);
  const QString previous = filePath_;
  // save writes to filePath_, so the new path has to be in place before it runs. If it fails the
  // old path returns, and a later save goes to the former file or, for a list without one, asks
  // again.
  filePath_ = QFileInfo(path).absoluteFilePath();
  if (!save()) {
    filePath_ = previous;
    updateTitle();
    return false;
  }
  RememberListFolder(QFileInfo(filePath_).absolutePath());
  return true;
}

// Makes the present list the saved state, after a save, an open or a new list. It clears the undo
// history too, so steps from before a save cannot be undone. Callers set filePath_ first, because
// the title is built from it.
void TListWindow::markClean() {
  forcedModified_ = false;
  undo_->clear();
  undo_->setClean();
  recoveryTimer_.stop();
  recovery_->remove();
  // Called directly because the stack sends cleanChanged only on a change: a recovered list
  // without edits has a clean stack already, and its modified mark would otherwise remain.
  updateTitle();
  updateActions();
}

// Runs from the timer, from the destructor and after a recovery; stopping the timer first spares a
// second write of the same state. It goes by the window's modified flag, so a list undone back to
// its saved state loses its copy.
void TListWindow::writeRecoveryNow() {
  recoveryTimer_.stop();
  if (!isWindowModified()) {
    recovery_->remove();
    return;
  }
  QString error;
  // The list's path goes along with the text and is empty for a list that has no file yet. A
  // failed write only shows a message and leaves the list and its modified mark alone.
  if (!recovery_->write(QByteArray::fromStdString(takeoff::ListFileText(model_->list())), filePath_,
                        error))
    statusBar()->showMessage(QStringLiteral("恢复副本写入失败：%1").arg(error), 8000);
}

QString TListWindow::recoveryPath() const {
  return recovery_->path();
}

// Refusing the event keeps the window open when the user cancels or a save fails. After a
// successful save the list stays loaded in the hidden window.
void TListWindow::closeEvent(QCloseEvent* event) {
  if (!maybeKeepChanges()) {
    event->ignore();
    return;
  }
  // 不保存: the list goes, and so does its copy.
  if (isWindowModified()) {
    // The window object survives closing, so the unwanted list is replaced by an empty one;
    // otherwise it would be back, still modified, the next time the window is shown.
    model_->resetList(takeoff::TQuantityList());
    filePath_.clear();
    markClean();
  }
  recovery_->remove();
  event->accept();
}

// ---- exports, imports, header and materials ----

void TListWindow::showError(const QString& text) {
  toolkit::PlatformSeams().ShowMessageBox(
      {this, QMessageBox::Critical, QStringLiteral("工程量清单"), text});
}

// Asks where an export goes: the list's name with the export's suffix, in the folder the last
// export went to.
QString TListWindow::exportTarget(const QString& caption, const QString& suffix,
                                  const QString& filter) {
  // completeBaseName drops only the last suffix, so a list named a.b.qlist suggests a.b.xlsx.
  const QString base =
      filePath_.isEmpty() ? QStringLiteral("工程量清单") : QFileInfo(filePath_).completeBaseName();
  const QString suggested = QDir(RememberedExportFolder()).filePath(base + '.' + suffix);
  QString path = toolkit::PlatformSeams().GetSaveFileName(this, caption, suggested, filter, suffix);
  if (path.isEmpty()) return {};
  // A name typed without a suffix gets the export's own, while one with another suffix is kept as
  // typed. The folder is remembered as soon as a file is chosen, whether or not the export then
  // succeeds.
  if (QFileInfo(path).suffix().isEmpty()) path += '.' + suffix;
  RememberExportFolder(QFileInfo(path).absolutePath());
  return path;
}

// Shared by the workbook and CSV exports; format must be a TListExportFormat value. A path passed
// in is used as it stands, without a dialog, an added suffix or a change to the remembered folder.
// Returns true only when the export succeeded.
bool TListWindow::exportList(int format, const QString& chosen) {
  const bool workbook = format == static_cast<int>(TListExportFormat::Workbook);
  const QString path =
      !chosen.isEmpty() ? chosen
      : workbook ? exportTarget(QStringLiteral("导出 Excel 工作簿"), QStringLiteral("xlsx"),
                                QStringLiteral("Excel 工作簿 (*.xlsx);;所有文件 (*)"))
                 : exportTarget(QStringLiteral("导出 CSV"), QStringLiteral("csv"),
                                QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
  if (path.isEmpty()) return false;
  const TListExportResult result =
      ExportListWithProgress(this, static_cast<TListExportFormat>(format), path, model_->list());
  const QString name = QFileInfo(path).fileName();
  // A cancelled export is handled before the success test, so that it is not reported as a
  // failure.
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

bool TListWindow::exportWorkbook(const QString& path) {
  if (!ListWorkbookAvailable()) return false;
  return exportList(static_cast<int>(TListExportFormat::Workbook), path);
}

bool TListWindow::exportCsv(const QString& path) {
  return exportList(static_cast<int>(TListExportFormat::Csv), path);
}

bool TListWindow::exportBook(const QString& chosen) {
  if (model_->rowCount() == 0) return false;
  const QString path = !chosen.isEmpty()
                           ? chosen
                           : exportTarget(QStringLiteral("导出计算书"), QStringLiteral("pdf"),
                                          QStringLiteral("PDF 文件 (*.pdf);;所有文件 (*)"));
  if (path.isEmpty()) return false;
  const TListExportResult result = ExportBookWithProgress(
      this, path, model_->list(), toolkit::PlatformSeams().CurrentDateTime());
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

bool TListWindow::printBook() {
  if (model_->rowCount() == 0) return false;
  // Page size and orientation are set before the dialog, so they are its starting values and the
  // user can still change them there. The printer lives until the printing call below has
  // returned.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName(QStringLiteral("工程量清单计算书"));
  if (!toolkit::PlatformSeams().RunPrintDialog(this, printer)) return false;
  const TListExportResult result = PrintBookWithProgress(
      this, printer, model_->list(), toolkit::PlatformSeams().CurrentDateTime());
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
  TListImportResult read = ReadListCsvWithProgress(this, path, model_->list());
  // Both early exits come before the first push, so the list is unchanged as their messages say.
  if (read.Import.Cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消导入“%1”，清单没有改动").arg(name), 5000);
    return false;
  }
  if (!read.Error.isEmpty()) {
    showError(QStringLiteral("无法导入“%1”：\n%2\n清单没有改动。")
                  .arg(QDir::toNativeSeparators(path), read.Error));
    return false;
  }
  const int first = model_->rowCount();
  // Counted now because the rows are moved into the command below, after which their vector can no
  // longer be relied on; the count also gives the selection, the messages and the return value.
  const int taken = static_cast<int>(read.Import.Rows.size());
  // A file without usable rows adds no empty undo step.
  if (taken > 0) {
    undo_->push(new TInsertRowsCommand(model_, first, std::move(read.Import.Rows),
                                       QStringLiteral("导入 %1 行").arg(taken)));
    selectRows(first, taken);
  }
  // Problem lines do not stop the good ones: with 10 usable rows and 2 bad lines, the 10 are
  // already in the list when the warning appears, and the method returns true.
  if (read.Import.ProblemCount > 0)
    toolkit::PlatformSeams().ShowMessageBox(
        {this, QMessageBox::Warning, QStringLiteral("导入 CSV"),
         ImportProblemsText(read.Import, static_cast<std::size_t>(taken))});
  statusBar()->showMessage(QStringLiteral("已从“%1”导入 %2 行").arg(name).arg(taken), 5000);
  return taken > 0;
}

bool TListWindow::editHeader() {
  takeoff::TListHeader header = model_->list().Header();
  if (!ListHeaderQuestion()(this, header)) return false;
  // The edited copy is cleaned before it is compared, so input that comes down to the same header
  // after cleaning leaves no undo step.
  header = CleanListHeader(header);
  if (header == model_->list().Header()) return false;
  undo_->push(new TSetHeaderCommand(model_, std::move(header)));
  return true;
}

// The new table, and the rows it changes: a renamed material's rows take the new name, and
// rows whose density was the material's take its new density; a row given a density of its
// own keeps it.
bool TListWindow::editMaterials() {
  // A reference to the model's own list. It stays unchanged until the push at the end, so all
  // comparisons below are against the old state.
  const takeoff::TQuantityList& list = model_->list();
  // Counts rows by material name, for the question and for the check below that no used material
  // disappears.
  std::map<std::string, std::size_t> rowsUsing;
  for (std::size_t row = 0; row < list.size(); ++row) ++rowsUsing[list.Row(row).Input.Material];
  std::vector<TMaterialEdit> edits;
  if (!ListMaterialsQuestion()(this, list.Materials(), rowsUsing, edits)) return false;

  std::vector<takeoff::TMaterial> materials;
  // Maps a material's old name to its old density and its new form. Rows are looked up by their
  // old name and once only, so even two materials swapping names come out right.
  std::map<std::string, std::pair<std::optional<double>, takeoff::TMaterial>> changed;
  for (const TMaterialEdit& edit : edits) {
    materials.push_back(edit.Material);
    // An edit without an original name is a newly added material; no row can refer to it yet.
    if (edit.OriginalName.empty()) continue;
    const takeoff::TMaterial* before = takeoff::FindMaterial(list.Materials(), edit.OriginalName);
    if (before != nullptr && !(*before == edit.Material))
      changed[edit.OriginalName] = {before->Density, edit.Material};
  }
  if (const auto problem = takeoff::MaterialTableProblem(materials)) {
    showError(QStringLiteral("材料表没有修改：%1").arg(FromUtf8(*problem)));
    return false;
  }
  // A material rows use must stay in the table.
  for (const auto& [name, count] : rowsUsing) {
    // Compares original names, so a renamed material counts as kept. A name that rows use but the
    // table did not hold before does not block the change.
    const bool kept = std::any_of(edits.begin(), edits.end(), [&name](const TMaterialEdit& e) {
      return e.OriginalName == name;
    });
    if (!kept && takeoff::FindMaterial(list.Materials(), name) != nullptr) {
      showError(
          QStringLiteral("清单中有 %1 行使用“%2”，不能删除。").arg(count).arg(FromUtf8(name)));
      return false;
    }
  }
  std::vector<std::pair<int, takeoff::TRowInput>> rows;
  for (std::size_t row = 0; row < list.size(); ++row) {
    const takeoff::TRowInput& input = list.Row(row).Input;
    const auto change = changed.find(input.Material);
    if (change == changed.end()) continue;
    takeoff::TRowInput after = input;
    after.Material = change->second.second.Name;
    // If the material goes from 7.85 to 7.9, a row with 7.85 follows to 7.9 and a row with 8.0
    // keeps its value. Two empty densities also compare equal, so a row without one receives the
    // density its material gains.
    if (input.Density == change->second.first) after.Density = change->second.second.Density;
    if (!(after == input)) rows.emplace_back(static_cast<int>(row), std::move(after));
  }
  // Accepting the dialog without a change adds no undo step; otherwise table and rows go in one
  // command, so undo restores them together.
  if (materials == list.Materials() && rows.empty()) return false;
  undo_->push(new TChangeMaterialsCommand(model_, std::move(materials), std::move(rows)));
  return true;
}

// ---- recent files ----

QStringList TListWindow::recentFiles() const {
  return RecentListFiles();
}

void TListWindow::addRecentFile(const QString& path) {
  QStringList files = RecentListFiles();
  // Removing the path before putting it in front moves a known file to the top instead of listing
  // it twice. With 8 entries kept, a ninth file pushes out the oldest.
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
    // Copied so that the lambda owns its path; the list it comes from ends with this function.
    const QString path = files[i];
    QAction* entry = recentMenu_->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
    toolkit::ConnectGuarded(entry, &QAction::triggered, this, [this, path] { openFile(path); });
  }
  recentMenu_->setEnabled(!files.isEmpty());
}

// ---- recovery at start ----

bool TListWindow::OfferRecovery(QWidget* owner) {
  // One copy is offered per call, the first that Orphans returns; the others stay on disk.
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
  // The answers are button indexes. Putting it off leaves the copy for a later start, and
  // discarding deletes it; neither creates the list window.
  if (answer == 1) return false;
  if (answer == 2) {
    TListRecovery::Discard(newest.Path);
    return false;
  }
  TListWindow* window = Instance();
  // The window may already hold a list with changes, and those have to be saved or given up before
  // the recovered one replaces it.
  if (!window->maybeKeepChanges()) return false;
  TListReadResult read = ReadListWithProgress(owner, newest.Path);
  // When reading fails or is cancelled the copy is kept and the window's list is left alone; only
  // a failure gets an error box.
  if (!read.List) {
    if (!read.Cancelled)
      toolkit::PlatformSeams().ShowMessageBox(
          {owner, QMessageBox::Critical, QStringLiteral("恢复工程量清单"),
           QStringLiteral("无法恢复：\n%1\n副本保留在“%2”。")
               .arg(read.Error, QDir::toNativeSeparators(newest.Path))});
    return false;
  }
  window->model_->resetList(std::move(*read.List));
  // The recovered list belongs to its former file again, so a plain save writes there; with an
  // empty path save asks for a name.
  window->filePath_ = newest.ListFile;
  // markClean would not do here: it clears forcedModified_ and removes this session's copy, while
  // the recovered list still needs both.
  window->undo_->clear();
  window->forcedModified_ = true;
  // Has to come before writeRecoveryNow, which tests the flag set here and would remove the copy
  // instead of writing it if the window were not yet marked as modified.
  window->updateTitle();
  window->writeRecoveryNow();  // this session's copy holds it before the old one goes
  TListRecovery::Discard(newest.Path);
  window->bringToFront();
  window->statusBar()->showMessage(
      QStringLiteral("已恢复 %1 行，尚未保存").arg(window->model_->rowCount()));
  return true;
}
