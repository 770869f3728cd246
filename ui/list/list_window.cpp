// The list window: its single instance, its actions and menus, the totals, title and enabled
// entries, closing, and the header and materials dialogs. The row edits are in
// list_window_table.cpp; files, exports, the import and the recovery copy in list_window_files.cpp.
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
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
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
#include "ui/list/list_actions.h"
#include "ui/list/list_clipboard.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_entry_panel.h"
#include "ui/list/list_exports.h"
#include "ui/list/list_file_access.h"
#include "ui/list/list_find_sort.h"
#include "ui/list/list_header_dialog.h"
#include "ui/list/list_item_delegate.h"
#include "ui/list/list_materials_dialog.h"
#include "ui/list/list_questions.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_row_editing.h"
#include "ui/list/list_section_view.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_take_off_menu.h"
#include "ui/list/list_take_off_summary.h"
#include "ui/list/list_window_layout.h"
#include "ui/sheet/list_totals_text.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/platform_seams.h"

namespace {

// The totals under the table, as tall as their lines up to kTotalsLines of them and scrolled
// beyond: a list of many materials must not push the table off a small screen.
constexpr int kTotalsLines = 7;

// Takes its height from the label inside it: sizeHint() follows the text up to a limit, the Fixed
// vertical policy holds the layout to that height, and viewportEvent() has it worked out again
// when the text changes.
class TTotalsArea : public QScrollArea {
 public:
  // setWidget() makes the label a child of the scroll area's viewport and gives it to the area to
  // delete, whatever parent it was made with.
  TTotalsArea(QLabel* totals, QWidget* parent) : QScrollArea(parent), totals_(totals) {
    setObjectName(QStringLiteral("TotalsArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(totals);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The lines that matter most, 总计 and the row counts, come last: they stay in sight.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int most) { verticalScrollBar()->setValue(most); });
  }
  QSize sizeHint() const override {
    // With a line spacing of 20, a margin of 6 and a frame of 1 the limit is 20 * 7 + 12 + 2 =
    // 154. A label wanting 60 gets 60, one wanting 300 gets 154 and scrolls.
    const int most = totals_->fontMetrics().lineSpacing() * kTotalsLines + 2 * totals_->margin() +
                     2 * totals_->frameWidth();
    const QSize wanted = totals_->sizeHint();
    return {wanted.width(), std::min(wanted.height(), most)};
  }
  // The horizontal policy lets the layout shrink the area to this size. There is no horizontal
  // scroll bar, so a smaller width here would let long lines be cut.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // The label's text changed: its height may have, and with it the area's.
  bool viewportEvent(QEvent* event) override {
    // The label's request for a new layout arrives at the viewport, its parent, and would not by
    // itself reach the layout that holds this area. updateGeometry() makes that layout ask
    // sizeHint() again.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::viewportEvent(event);
  }

 private:
  QLabel* totals_;
};

// Returns the pointer by reference, so that Instance(), DestroyInstance() and the destructor all
// read and assign the same one.
TListWindow*& InstanceStorage() {
  static TListWindow* instance = nullptr;
  return instance;
}

// The pause counts from the last change, since listChanged() restarts the timer each time: edits
// at 0, 2 and 4 seconds lead to one write at 7 seconds.
constexpr int kRecoveryDelayMs = 3000;

// The length is passed on because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The window is made without a parent, so no other widget deletes it and DestroyInstance() has to.
// A call after that makes a new window.
TListWindow* TListWindow::Instance() {
  if (InstanceStorage() == nullptr) InstanceStorage() = new TListWindow;
  return InstanceStorage();
}

// Makes nothing: the result is null while there is no window, and callers must test it.
TListWindow* TListWindow::ExistingInstance() {
  return InstanceStorage();
}

// Deleting null does nothing, so this may be called when no window was made. Like any widget, the
// window must go while the QApplication still exists.
void TListWindow::DestroyInstance() {
  delete InstanceStorage();
  InstanceStorage() = nullptr;
}

// The order of the steps matters. The model takes the undo stack, the table needs its model before
// connectModel() can reach the selection model, and createMenus() places actions that
// createActions() has made. The Install functions come after the menus they add to, and the update
// calls come last because they read the actions, the label and the table.
TListWindow::TListWindow(QWidget* parent) : QMainWindow(parent), undo_(new QUndoStack(this)) {
  setObjectName(QStringLiteral("ListWindow"));
  setAccessibleName(QStringLiteral("工程量清单"));
  // Closing just hides the window. The pointer in InstanceStorage() stays valid and bringToFront()
  // shows the same object again.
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
  // Eight pixels beyond the font's height: a font 16 high gives rows of 24.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->horizontalHeader()->setStretchLastSection(true);
  const int digit = table_->fontMetrics().horizontalAdvance(u'0');
  // Widths in digits, one per column in column order. With a digit 7 pixels wide, a 6 gives 6 * 7
  // + 12 = 54, but a title 48 wide needs 48 + 16 = 64 and wins. A column added without an entry
  // here would count as 0 and be just as wide as its title.
  const int widths[kListColumnCount] = {6,  10, 14, 30, 5, 6,  12, 8,  12, 12, 12, 10,
                                        11, 10, 12, 30, 6, 12, 8,  14, 14, 16, 5};
  for (int column = 0; column < kListColumnCount; ++column)
    table_->setColumnWidth(column,
                           std::max(widths[column] * digit + 12,
                                    table_->horizontalHeader()->fontMetrics().horizontalAdvance(
                                        TListTableModel::ColumnTitle(column)) +
                                        16));
  // 序号 takes the seven digits of the last row a list may have and, beside them, the mark of a
  // suspicious or failed row.
  const int lastNumber =
      table_->fontMetrics().horizontalAdvance(QString::number(takeoff::kMaxRows));
  // Must follow the loop above, which would otherwise set this column back; the loop's width
  // serves as the lower bound.
  table_->setColumnWidth(
      lcNumber, std::max(table_->columnWidth(lcNumber),
                         lastNumber + table_->style()->pixelMetric(QStyle::PM_SmallIconSize) + 24));

  totals_ = new QLabel(this);
  totals_->setObjectName(QStringLiteral("TotalsLabel"));
  totals_->setAccessibleName(QStringLiteral("合计"));
  totals_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Lets Tab and a click give the label the keyboard, which selecting its text with the keys
  // needs.
  totals_->setFocusPolicy(Qt::StrongFocus);
  totals_->setFrameShape(QFrame::StyledPanel);
  totals_->setMargin(6);

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->addWidget(table_, 1);
  auto* totalsCaption = new QLabel(QStringLiteral("合计(&O)："), centre);
  // The buddy makes the caption's mnemonic, O, move the keyboard to the totals.
  totalsCaption->setBuddy(totals_);
  layout->addWidget(totalsCaption);
  layout->addWidget(new TTotalsArea(totals_, centre));
  setCentralWidget(centre);
  statusBar()->setObjectName(QStringLiteral("ListStatusBar"));
  statusBar()->setAccessibleName(QStringLiteral("状态栏"));

  createActions();
  createMenus();
  connectModel();
  new TListTakeOffMenu(this, model_, table_, undo_);  // the 计算表 menu, a child of the window
  // viewMenu_ is null until createMenus() has run, and the panel made here is handed to
  // InstallListRowEditing() below, so this line must stay between the two.
  entryPanel_ = InstallListEntryPanel(this, model_, undo_, table_, viewMenu_);
  InstallListColumnMenu(table_);
  // The menu is found by the object name createMenus() gives it. A name changed there alone would
  // pass null here.
  InstallListClipboard(this, model_, undo_, table_, findChild<QMenu*>(QStringLiteral("EditMenu")));
  InstallListRowEditing(this, model_, undo_, table_, findChild<QMenu*>(QStringLiteral("EditMenu")),
                        entryPanel_);
  InstallListFindAndSort(this, model_, table_, viewMenu_);
  InstallListSectionView(this, model_, table_, viewMenu_);

  recovery_ = std::make_unique<TListRecovery>();
  claim_ = std::make_unique<TListFileClaim>();
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { fileChangedOnDisk(); });
  recoveryTimer_.setSingleShot(true);
  recoveryTimer_.setInterval(kRecoveryDelayMs);
  connect(&recoveryTimer_, &QTimer::timeout, this, [this] { writeRecoveryNow(); });

  // Wide enough for most columns, never wider than the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // On a screen with 1024 by 600 available, this gives 984 by 520 instead of 1100 by 560.
  resize(std::min(1100, screen.width() - 40), std::min(560, screen.height() - 80));
  updateTitle();
  updateTotals();
  updateActions();
}

TListWindow::~TListWindow() {
  // A list with unsaved changes keeps its copy (the window went without being closed); any
  // other list's copy goes.
  if (isWindowModified())
    writeRecoveryNow();
  else
    recovery_->remove();
  // The constructor is public, so a window other than the shared one can exist; its end must not
  // clear the shared pointer.
  if (InstanceStorage() == this) InstanceStorage() = nullptr;
  // The undo stack and the model are children, deleted after this body: their last signals
  // (the stack's clear() announces canUndoChanged) must not reach a window half torn down.
  disconnect(undo_, nullptr, this, nullptr);
  disconnect(model_, nullptr, this, nullptr);
  disconnect(table_->selectionModel(), nullptr, this, nullptr);
}

void TListWindow::createActions() {
  new_ = MakeListAction(this, QStringLiteral("新建(&N)"), "NewListAction", QKeySequence::New);
  open_ = MakeListAction(this, QStringLiteral("打开(&O)…"), "OpenListAction", QKeySequence::Open);
  save_ = MakeListAction(this, QStringLiteral("保存(&S)"), "SaveListAction",
                     QKeySequence(Qt::CTRL | Qt::Key_S));
  saveAs_ = MakeListAction(this, QStringLiteral("另存为(&A)…"), "SaveListAsAction",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  close_ = MakeListAction(this, QStringLiteral("关闭(&C)"), "CloseListAction",
                      QKeySequence(Qt::CTRL | Qt::Key_W));
  // Elsewhere exportWorkbook_ stays null, so each use of it has to test for that, as the
  // connection below and createMenus() do.
  if (ListWorkbookAvailable())
    exportWorkbook_ = MakeListAction(this, QStringLiteral("导出 Excel(&X)…"), "ExportWorkbookAction");
  exportCsv_ = MakeListAction(this, QStringLiteral("导出 CSV(&V)…"), "ExportCsvAction");
  importCsv_ = MakeListAction(this, QStringLiteral("导入 CSV(&I)…"), "ImportCsvAction",
                          QKeySequence(Qt::CTRL | Qt::Key_I));
  exportBook_ = MakeListAction(this, QStringLiteral("导出计算书(PDF)…"), "ExportBookAction",
                           QKeySequence(Qt::CTRL | Qt::Key_E));
  printBook_ =
      MakeListAction(this, QStringLiteral("打印计算书…"), "PrintBookAction", QKeySequence::Print);
  exportBook_->setStatusTip(
      QStringLiteral("把整个清单写成一份 PDF 计算书：汇总表、工程量计算表和清单汇总，"
                     "可选每个形体行另附一页计算书"));
  printBook_->setStatusTip(
      QStringLiteral("打印整个清单的计算书，版式为导出计算书时最后选的（紧凑或每行一页）"));
  header_ = MakeListAction(this, QStringLiteral("工程信息(&J)…"), "ListHeaderAction");
  materials_ = MakeListAction(this, QStringLiteral("材料(&L)…"), "MaterialsAction");
  undoAction_ = MakeListAction(this, QStringLiteral("撤销(&U)"), "UndoAction",
                           QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction_ = MakeListAction(this, QStringLiteral("重做(&R)"), "RedoAction",
                           QKeySequence(Qt::CTRL | Qt::Key_Y));
  delete_ = MakeListAction(this, QStringLiteral("删除行(&D)"), "DeleteRowsAction",
                       QKeySequence(Qt::Key_Delete));
  moveUp_ = MakeListAction(this, QStringLiteral("上移(&K)"), "MoveUpAction",
                       QKeySequence(Qt::CTRL | Qt::Key_Up));
  moveDown_ = MakeListAction(this, QStringLiteral("下移(&W)"), "MoveDownAction",
                         QKeySequence(Qt::CTRL | Qt::Key_Down));
  duplicate_ = MakeListAction(this, QStringLiteral("复制行(&T)"), "DuplicateRowsAction",
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
  showInMain_ = MakeListAction(this, QStringLiteral("在主窗口中打开(&M)"), "ShowInMainAction",
                           QKeySequence(Qt::CTRL | Qt::Key_M));
  about_ = MakeListAction(this, QStringLiteral("关于工程量清单(&A)"), "ListHelpAction",
                      QKeySequence::HelpContents);
  // Delete acts on rows only while the table has the keyboard, so a cell editor's Delete key
  // still deletes characters.
  delete_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // This shortcut context counts from the widgets an action is added to. The action therefore
  // belongs to the table and is taken off the window, where the key would delete rows with the
  // focus on any child, the totals included.
  table_->addAction(delete_);
  removeAction(delete_);

  // The lambdas drop the signal's checked flag and the commands' results. Commands with a path
  // parameter run with it empty, which makes them ask for a file.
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

// Runs after createActions(), whose pointers it places. The object names are more than labels: the
// constructor looks up EditMenu by its name. The view menu is left empty here and passed to the
// Install functions.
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

  viewMenu_ = menuBar()->addMenu(QStringLiteral("视图(&V)"));
  viewMenu_->setObjectName(QStringLiteral("ViewMenu"));

  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  help->addAction(about_);

  // The context menu shows the table's own actions in the order they were added, so 删除行, added in
  // createActions(), comes before these.
  table_->setContextMenuPolicy(Qt::ActionsContextMenu);
  table_->addActions({duplicate_, moveUp_, moveDown_, showInMain_});
  rebuildRecentMenu();
}

// Needs the table's model to be set already: setModel() gives the view a new selection model, and
// connections made to an earlier one would no longer hear the selection.
void TListWindow::connectModel() {
  connect(model_, &TListTableModel::listChanged, this, [this] { listChanged(); });
  connect(model_, &TListTableModel::rejectedEdit, this, [this](const QString& reason) {
    const QString text = QStringLiteral("未修改：%1").arg(reason);
    statusBar()->showMessage(text, 8000);
    // Said at the cell as well, where the eyes are.
    const QRect cell = table_->visualRect(table_->currentIndex());
    // Without a current cell the rectangle is invalid, and the reason appears in the status bar
    // alone.
    if (cell.isValid())
      QToolTip::showText(table_->viewport()->mapToGlobal(cell.bottomLeft()), text,
                         table_->viewport());
  });
  connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
  // Both kinds of signal are needed: a second edit leaves canUndo true but changes the text the
  // menu entry shows.
  connect(undo_, &QUndoStack::canUndoChanged, this, [this] { updateActions(); });
  connect(undo_, &QUndoStack::canRedoChanged, this, [this] { updateActions(); });
  connect(undo_, &QUndoStack::undoTextChanged, this, [this] { updateActions(); });
  connect(undo_, &QUndoStack::redoTextChanged, this, [this] { updateActions(); });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateActions(); });
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { updateActions(); });
  toolkit::ConnectGuardedWithData(table_, &QTableView::doubleClicked, this,
                                  [this](const QModelIndex& index) {
                                    // Just this column leads to the main window; on the others a
                                    // double click is left to the table's edit trigger.
                                    if (index.column() == lcSolid) openInMainWindow();
                                  });
}

void TListWindow::bringToFront() {
  // Opened beside the main window, so its results and buttons stay in sight where the screen
  // has room for both.
  if (!isVisible()) PlaceListWindow(this, ListWindowAnchor(this));
  show();
  // show() leaves a minimized window minimized, so it has to be restored separately.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  table_->setFocus();
}

// Something changed in the list: totals, title, the recovery copy's timer and, for a row that
// no longer computes, the status bar.
void TListWindow::listChanged() {
  updateTotals();
  // QUndoStack::push() runs redo() before it moves its index, so when a command's redo() leads
  // here the stack may still report its old state. The stack's own signals, connected in
  // connectModel(), refresh the title and the actions once it has moved.
  updateTitle();
  updateActions();
  recoveryTimer_.start();
  const QModelIndex current = table_->currentIndex();
  // Keeps Row() from being asked for a row the list does not have.
  if (current.isValid() && current.row() < model_->rowCount()) {
    const takeoff::TRow& row = model_->list().Row(static_cast<std::size_t>(current.row()));
    // The failure message is recognised later by its opening “第 ”, and is cleared once the current
    // row computes; messages that start otherwise stay. If its wording changes, the test below
    // must change with it.
    if (!row.Result.Computed())
      statusBar()->showMessage(QStringLiteral("第 %1 行不能计算，不计入合计：%2")
                                   .arg(current.row() + 1)
                                   .arg(FromUtf8(row.Result.FailureText)));
    else if (statusBar()->currentMessage().startsWith(QStringLiteral("第 ")))
      statusBar()->clearMessage();
  }
}

void TListWindow::updateTotals() {
  const takeoff::TTotals totals = model_->list().Totals();
  QString text = ListTotalsText(totals);
  // The line break is added only with text to follow, so a list without take-off lines ends in no
  // blank line.
  if (const QString takeOff = TakeOffTotalsText(totals); !takeOff.isEmpty())
    text += u'\n' + takeOff;
  totals_->setText(text);
}

void TListWindow::updateTitle() {
  const QString name =
      filePath_.isEmpty() ? QStringLiteral("未命名") : QFileInfo(filePath_).fileName();
  // Qt shows the [*] as an asterisk while the window is marked modified and leaves it out
  // otherwise.
  setWindowTitle(QStringLiteral("%1[*] - 工程量清单 - Qelvaro").arg(name));
  // More than a matter of the title: closeEvent() and the destructor read this flag to decide
  // whether a list is dropped and whether its recovery copy stays. A restored list has a clean
  // undo stack, so forcedModified_ has to mark it as unsaved.
  setWindowModified(forcedModified_ || !undo_->isClean());
}

void TListWindow::updateActions() {
  undoAction_->setEnabled(undo_->canUndo());
  redoAction_->setEnabled(undo_->canRedo());
  // The entry names the step: after bill rounding is switched on it reads 撤销“按清单规则取舍小数”(&U).
  undoAction_->setText(undo_->canUndo() ? QStringLiteral("撤销“%1”(&U)").arg(undo_->undoText())
                                        : QStringLiteral("撤销(&U)"));
  redoAction_->setText(undo_->canRedo() ? QStringLiteral("重做“%1”(&R)").arg(undo_->redoText())
                                        : QStringLiteral("重做(&R)"));
  // The tests below rely on these rows being in ascending order, each listed once.
  const QList<int> rows = selectedRows();
  const bool any = !rows.isEmpty();
  delete_->setEnabled(any);
  duplicate_->setEnabled(any);
  // Only an unbroken block moves. Rows 2, 3 and 4 give 4 - 2 + 1 = 3, their count; rows 2 and 4
  // also give 3 but are two rows, so the entry is off. The emptiness test comes first because
  // front() and back() need a row.
  moveUp_->setEnabled(any && rows.front() > 0 && rows.back() - rows.front() + 1 == rows.size());
  // In a list of ten rows a block ending at row 9 fails, since 9 + 1 is not below 10.
  moveDown_->setEnabled(any && rows.back() + 1 < model_->rowCount() &&
                        rows.back() - rows.front() + 1 == rows.size());
  // Needs both a current cell and a function given through setShowInMainWindow().
  showInMain_->setEnabled(table_->currentIndex().isValid() && bool(showInMainWindow_));
  // An empty list has no book.
  exportBook_->setEnabled(model_->rowCount() > 0);
  printBook_->setEnabled(model_->rowCount() > 0);
}

// The keys named in this text are written out by hand, so a shortcut changed in createActions()
// must be changed here too.
void TListWindow::showAbout() {
  toolkit::PlatformSeams().ShowMessageBox(
      {this, QMessageBox::Information, QStringLiteral("工程量清单"),
       QStringLiteral("在主窗口计算形体后，右键单击计算结果，选择“加入工程量清单”(Ctrl+L)；"
                      "或在下方的录入面板中选择形体，输入尺寸后按 Enter 加入（F6 显示或隐藏）。\n\n"
                      "双击单元格可修改构件、尺寸、单位、数量、损耗系数、材料、密度和备注；"
                      "Delete 删除行，Ctrl+↑/↓ 移动行，Ctrl+D 向下填充，Ctrl+Z/Ctrl+Y 撤销和重做；"
                      "Ctrl+C/Ctrl+V 与 Excel、WPS 交换行，Ctrl+F 查找。\n\n"
                      "“计算表”菜单插入计算式行（Ctrl+Shift+E），管理分部和清单项，"
                      "打开清单汇总（Ctrl+Shift+H）。\n\n"
                      "体积以 m³、面积以 m²、质量以 t 计。面积类输入按单位的平方输入，"
                      "个数 n 为纯数，角度以弧度计。")});
}

// ---- files ----

void TListWindow::closeEvent(QCloseEvent* event) {
  // True covers both a saved list and 不保存; the modified mark tested below tells them apart.
  // Cancelling ignores the event, and the window stays open with its list.
  if (!maybeKeepChanges()) {
    event->ignore();
    return;
  }
  // 不保存: the list goes, and so does its copy.
  if (isWindowModified()) {
    // The hidden window is used again, so without the reset the dropped edits would be back the
    // next time it is shown. An unmodified list is left in the model.
    model_->resetList(takeoff::TQuantityList());
    filePath_.clear();
    markClean();
  }
  recovery_->remove();
  adoptFile({}, {});  // lets go of the file for another window
  event->accept();
}

// ---- exports, imports, header and materials ----

void TListWindow::showError(const QString& text) {
  toolkit::PlatformSeams().ShowMessageBox(
      {this, QMessageBox::Critical, QStringLiteral("工程量清单"), text});
}

bool TListWindow::editHeader() {
  // A copy for the dialog to edit, so cancelling leaves the model's header as it was.
  takeoff::TListHeader header = model_->list().Header();
  if (!ListHeaderQuestion()(this, header)) return false;
  header = CleanListHeader(header);
  // Compared after the cleaning: an edit that CleanListHeader() takes back adds no undo step.
  if (header == model_->list().Header()) return false;
  undo_->push(new TSetHeaderCommand(model_, std::move(header)));
  return true;
}

// The new table, and the rows it changes: a renamed material's rows take the new name, and
// rows whose density was the material's take its new density; a row given a density of its
// own keeps it.
bool TListWindow::editMaterials() {
  // A reference into the model, not a copy. Everything needed from the old list must be read
  // before the push at the end changes it.
  const takeoff::TQuantityList& list = model_->list();
  // Rows counted by material name, for the dialog and for the check on removed materials: three
  // rows of C30 give rowsUsing["C30"] = 3.
  std::map<std::string, std::size_t> rowsUsing;
  for (std::size_t row = 0; row < list.size(); ++row) ++rowsUsing[list.Row(row).Input.Material];
  std::vector<TMaterialEdit> edits;
  if (!ListMaterialsQuestion()(this, list.Materials(), rowsUsing, edits)) return false;

  std::vector<takeoff::TMaterial> materials;
  // Keyed by the old name, each entry holding the old density and the new material. Materials that
  // stay as they were are left out, so their rows are passed over below.
  std::map<std::string, std::pair<std::optional<double>, takeoff::TMaterial>> changed;
  for (const TMaterialEdit& edit : edits) {
    materials.push_back(edit.Material);
    // An empty original name marks a material new to the table: it joins the table, but no row can
    // refer to it yet.
    if (edit.OriginalName.empty()) continue;
    const takeoff::TMaterial* before = takeoff::FindMaterial(list.Materials(), edit.OriginalName);
    if (before != nullptr && !(*before == edit.Material))
      changed[edit.OriginalName] = {before->Density, edit.Material};
  }
  // The new table is checked as a whole before anything is pushed, so a refusal leaves both the
  // list and the undo stack unchanged.
  if (const auto problem = takeoff::MaterialTableProblem(materials)) {
    showError(QStringLiteral("材料表没有修改：%1").arg(FromUtf8(*problem)));
    return false;
  }
  // A material rows use must stay in the table.
  for (const auto& [name, count] : rowsUsing) {
    // Compares the original name, so a renamed material counts as kept: C30 renamed to C35 still
    // has C30 here.
    const bool kept = std::any_of(edits.begin(), edits.end(), [&name](const TMaterialEdit& e) {
      return e.OriginalName == name;
    });
    // A name the old table does not hold, such as that of a row without a material, has no entry
    // to lose and does not block the edit.
    if (!kept && takeoff::FindMaterial(list.Materials(), name) != nullptr) {
      showError(
          QStringLiteral("清单中有 %1 行使用“%2”，不能删除。").arg(count).arg(FromUtf8(name)));
      return false;
    }
  }
  std::vector<std::pair<int, takeoff::TRowInput>> rows;
  for (std::size_t row = 0; row < list.size(); ++row) {
    const takeoff::TRowInput& input = list.Row(row).Input;
    // Each row is looked up once, by its old name, so two materials that swap names in one edit do
    // not run into each other.
    const auto change = changed.find(input.Material);
    if (change == changed.end()) continue;
    takeoff::TRowInput after = input;
    after.Material = change->second.second.Name;
    // When a material goes from 7.85 to 7.9, a row at 7.85 moves to 7.9, while a row set to 7.8
    // keeps its value.
    if (input.Density == change->second.first) after.Density = change->second.second.Density;
    if (!(after == input)) rows.emplace_back(static_cast<int>(row), std::move(after));
  }
  // Confirming the dialog without a change adds no undo step and returns false, just as cancelling
  // does.
  if (materials == list.Materials() && rows.empty()) return false;
  // Table and rows travel in one command, so a single undo takes back a rename together with its
  // rows.
  undo_->push(new TChangeMaterialsCommand(model_, std::move(materials), std::move(rows)));
  return true;
}

// ---- recent files ----
