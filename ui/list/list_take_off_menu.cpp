/*
 * Builds the 计算表 menu of the list window and carries out its actions. An action takes the current
 * or selected rows, usually asks the user through a question function, and works out changed
 * copies of the rows and tables. The list itself changes only through commands pushed on the
 * shared undo stack. Where a change could break the section or bill item tables it is checked
 * first, and a refusal goes to the status bar with nothing pushed. The model's listChanged then
 * brings the actions' state and an open summary window up to date, so undo and redo are followed
 * as well.
 */
#include "ui/list/list_take_off_menu.h"

#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "takeoff/bill_items.h"
#include "takeoff/limits.h"
#include "takeoff/materials.h"
#include "ui/list/list_actions.h"
#include "ui/list/list_bill_items_dialog.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_row_dialog.h"
#include "ui/list/list_sections_dialog.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_take_off_summary.h"
#include "ui/list/list_takeoff_commands.h"
#include "ui/toolkit/guarded_connect.h"

namespace {

const QString kNone = QStringLiteral("（无）");

// The length is passed along, so the view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "010501001001  带形基础": what the pick offers for a bill item; the code is its first word.
QString BillChoiceText(const takeoff::TBillItem& item) {
  // A line break in the name becomes a blank so that the choice stays on one line. assignBillItem
  // finds the picked item again by comparing this whole text, so equal items must give equal text
  // on each call.
  QString text = FromUtf8(item.Code);
  if (!item.Name.empty()) text += QStringLiteral("  ") + FromUtf8(item.Name).replace(u'\n', u' ');
  return text;
}

// The table reads as a 工程量计算表 from the left: which element, how it is worked out, in what
// unit, how much, in which section and bill item; the solid's inputs and results, the material
// and the notes follow. Only the view's order changes: the columns keep their numbers.
void ArrangeTakeOffColumns(QTableView* table) {
  // The position in this array is the place on screen and the value is the model's column number.
  static constexpr int kOrder[] = {
      lcNumber,   lcElement,    lcSolid,      lcFormula,      lcQuantityUnit, lcCount,
      lcQuantity, lcDeduction,  lcSection,    lcBillCode,     lcBillName,     lcDimensions,
      lcUnit,     lcUnitVolume, lcLossFactor, lcVolume,       lcUnitArea,     lcArea,
      lcMaterial, lcDensity,    lcMass,       lcBillFeatures, lcNote};
  // Stops the build when a column is added to the model but not placed here. Only the count is
  // checked, so each column must be listed exactly once.
  static_assert(std::size(kOrder) == kListColumnCount);
  QHeaderView* header = table->horizontalHeader();
  // Places are filled from the left. Each move shifts the columns between the old and the new
  // place, so the current place is looked up anew every time. Moving a column from place 5 to
  // place 2 pushes those at 2 to 4 one to the right, while places 0 and 1, already settled, stay
  // put.
  for (int visual = 0; visual < kListColumnCount; ++visual)
    header->moveSection(header->visualIndex(kOrder[visual]), visual);
}

}  // namespace

std::function<bool(QWidget*, const QString&, const QString&, const QStringList&, bool, QString&)>&
ListPickQuestion() {
  // The function object lives for the whole program and is handed out by reference, so assigning
  // to the result replaces the question for every later call.
  static std::function<bool(QWidget*, const QString&, const QString&, const QStringList&, bool,
                            QString&)>
      question = [](QWidget* owner, const QString& title, const QString& label,
                    const QStringList& items, bool editable, QString& chosen) {
        bool ok = false;
        // indexOf gives -1 when `chosen` is not among the items; the first entry is then
        // preselected.
        const int current = std::max<qsizetype>(0, items.indexOf(chosen));
        const QString text = QInputDialog::getItem(owner, title, label, items,
                                                   static_cast<int>(current), editable, &ok);
        // On cancel `chosen` keeps the value it came with.
        if (!ok) return false;
        chosen = text;
        return true;
      };
  return question;
}

// The table must already have its model set: the constructor rearranges its columns and connects
// to its selection model. A later setModel on the table would bring a new selection model, which
// these connections would not follow.
TListTakeOffMenu::TListTakeOffMenu(QMainWindow* window, TListTableModel* model, QTableView* table,
                                   QUndoStack* undo)
    : QObject(window), window_(window), model_(model), table_(table), undo_(undo) {
  setObjectName(QStringLiteral("ListTakeOffMenu"));
  insert_ = MakeListAction(window, QStringLiteral("插入计算式行(&I)…"), "InsertExpressionRowAction",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  insert_->setStatusTip(QStringLiteral("在当前行之后插入一行计算式，如 (3.6+0.24)×2×4.5×0.24"));
  edit_ = MakeListAction(window, QStringLiteral("修改行(&E)…"), "EditRowAction",
                     QKeySequence(Qt::ALT | Qt::Key_Return));
  edit_->setStatusTip(QStringLiteral("修改当前行的计算式、计量单位、扣减、分部和清单项"));
  sections_ = MakeListAction(window, QStringLiteral("分部(&S)…"), "SectionsAction");
  moveToSection_ = MakeListAction(window, QStringLiteral("移入分部(&M)…"), "MoveToSectionAction",
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  billItems_ = MakeListAction(window, QStringLiteral("清单项(&B)…"), "BillItemsAction");
  assignBill_ = MakeListAction(window, QStringLiteral("归入清单项(&G)…"), "AssignBillItemAction",
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
  summaryAction_ = MakeListAction(window, QStringLiteral("清单汇总(&H)…"), "BillSummaryAction",
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
  rounding_ = MakeListAction(window, QStringLiteral("按清单规则取舍小数(&R)"), "BillRoundingAction");
  // Being checkable makes triggered carry the new state, which is passed on to setBillRounding.
  rounding_->setCheckable(true);
  rounding_->setStatusTip(
      QStringLiteral("工程量按清单的写法取舍：m³、m²、m、kg 两位小数，t "
                     "三位，个、根等取整；合计等于各行所示之和"));

  toolkit::ConnectGuarded(insert_, &QAction::triggered, this, [this] { insertExpressionRow(); });
  toolkit::ConnectGuarded(edit_, &QAction::triggered, this, [this] { editRow(); });
  toolkit::ConnectGuarded(sections_, &QAction::triggered, this, [this] { editSections(); });
  toolkit::ConnectGuarded(moveToSection_, &QAction::triggered, this, [this] { moveToSection(); });
  toolkit::ConnectGuarded(billItems_, &QAction::triggered, this, [this] { editBillItems(); });
  toolkit::ConnectGuarded(assignBill_, &QAction::triggered, this, [this] { assignBillItem(); });
  toolkit::ConnectGuarded(summaryAction_, &QAction::triggered, this, [this] { showSummary(); });
  // Listens to triggered and not toggled: updateActions calls setChecked, which emits toggled but
  // not triggered, so following an undo does not push another command.
  toolkit::ConnectGuardedWithData(rounding_, &QAction::triggered, this,
                                  [this](bool on) { setBillRounding(on); });

  auto* menu = new QMenu(QStringLiteral("计算表(&T)"), window);
  menu->setObjectName(QStringLiteral("TakeOffMenu"));
  menu->addActions({insert_, edit_});
  menu->addSeparator();
  menu->addActions({sections_, moveToSection_});
  menu->addSeparator();
  menu->addActions({billItems_, assignBill_, summaryAction_});
  menu->addSeparator();
  menu->addAction(rounding_);
  // The help menu is found by its object name, so it has to be in the menu bar before this object
  // is made; otherwise the new menu goes to the end.
  QMenu* help = window->menuBar()->findChild<QMenu*>(QStringLiteral("HelpMenu"));
  if (help != nullptr)
    window->menuBar()->insertMenu(help->menuAction(), menu);
  else
    window->menuBar()->addMenu(menu);
  table->addActions({insert_, edit_, moveToSection_, assignBill_});
  ArrangeTakeOffColumns(table);

  // Commands reach this on undo and redo too. A hidden summary is skipped, because showSummary
  // refreshes it before showing it.
  connect(model_, &TListTableModel::listChanged, this, [this] {
    updateActions();
    if (summary_ != nullptr && summary_->isVisible()) summary_->refresh(model_->list());
  });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateActions(); });
  // The current cell can move without the selection changing, and both the edit action and the
  // fallback in selectedRows depend on it.
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { updateActions(); });
  // Resetting the model clears the selection without the selection signals, so the actions need
  // this connection to notice it.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateActions(); });
  updateActions();
}

void TListTakeOffMenu::updateActions() {
  const bool any = !selectedRows().empty();
  edit_->setEnabled(table_->currentIndex().isValid());
  moveToSection_->setEnabled(any);
  // Without bill items there is nothing to assign to, so a selection alone is not enough.
  assignBill_->setEnabled(any && !model_->list().BillItems().empty());
  // The check mark is read back from the list, which keeps it right after undo, redo or a newly
  // opened list.
  rounding_->setChecked(model_->list().BillRounding());
}

// The message disappears by itself after 8000 milliseconds.
void TListTakeOffMenu::say(const QString& text) {
  window_->statusBar()->showMessage(text, 8000);
}

// The selection holds one index per cell. The set reduces these to distinct rows in ascending
// order: three cells in row 4 and one in row 2 give {2, 4}. With nothing selected the current row
// stands in, so the result is empty only when there is no current cell either.
std::vector<int> TListTakeOffMenu::selectedRows() const {
  std::set<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
    rows.insert(index.row());
  if (rows.empty() && table_->currentIndex().isValid()) rows.insert(table_->currentIndex().row());
  return {rows.begin(), rows.end()};
}

// The common last step of insertExpressionRow and editRow. The tables are changed as copies and
// all checks come before the first push, so a refusal leaves both the list and the undo stack as
// they were. The caller has already checked the input itself with RowInputProblem.
bool TListTakeOffMenu::putRow(int at, const takeoff::TRowInput& input, bool insert) {
  const takeoff::TQuantityList& list = model_->list();
  std::vector<std::string> sections = list.Sections();
  std::vector<takeoff::TBillItem> bills = list.BillItems();
  bool tables = false;
  if (!input.Section.empty() &&
      std::find(sections.begin(), sections.end(), input.Section) == sections.end()) {
    sections.push_back(input.Section);
    tables = true;
  }
  if (!input.BillCode.empty() && takeoff::FindBillItem(bills, input.BillCode) == nullptr) {
    // A code typed anew makes an item in the row's unit, named later in 清单项.
    bills.push_back({input.BillCode, "", "", input.QuantityUnit});
    tables = true;
  }
  if (tables) {
    // No changed rows are passed, as only the tables grow here; the row follows in a command of
    // its own.
    if (const auto problem = TakeOffChangeProblem(list, sections, bills, {})) {
      say(QStringLiteral("未修改：%1").arg(FromUtf8(*problem)));
      return false;
    }
  }
  // A material typed anew joins the table with the row's density, as in the table's cells.
  std::optional<std::vector<takeoff::TMaterial>> materials;
  // `materials` stays empty when the material is already known, and that is what the steps below
  // test.
  if (!takeoff::FindMaterial(list.Materials(), input.Material)) {
    materials = list.Materials();
    materials->push_back({input.Material, input.Density});
    if (const auto problem = takeoff::MaterialTableProblem(*materials)) {
      say(QStringLiteral("未修改：%1").arg(FromUtf8(*problem)));
      return false;
    }
  }
  const QString text =
      insert ? QStringLiteral("插入计算式行") : QStringLiteral("修改第 %1 行").arg(at + 1);
  // A macro is needed only when more than one command is pushed. Inserting a row with a new
  // section gives two commands and so a macro; editing a row with just a new material gives one,
  // because the update command carries the material table itself.
  const bool macro = tables || (insert && materials);
  if (macro) undo_->beginMacro(text);
  // The tables go first so that the row's section and bill item exist when the row arrives.
  // Undoing the macro runs backwards, so the row gives them up before they disappear. Both vectors
  // are moved from here and must not be read afterwards.
  if (tables)
    undo_->push(new TChangeTakeOffCommand(model_, std::move(sections), std::move(bills), {}, text));
  if (insert) {
    // Unlike the update command, the insert command takes no material table, so a new material
    // needs a command of its own before the row.
    if (materials) undo_->push(new TChangeMaterialsCommand(model_, std::move(*materials), {}));
    undo_->push(new TInsertRowsCommand(model_, at, {input}, text));
  } else {
    undo_->push(new TUpdateRowCommand(model_, at, input, std::move(materials), text));
  }
  if (macro) undo_->endMacro();
  // push has already run the command, so an inserted row exists by now and can be made current.
  table_->setCurrentIndex(model_->index(at, lcFormula));
  table_->selectRow(at);
  return true;
}

bool TListTakeOffMenu::insertExpressionRow() {
  const takeoff::TQuantityList& list = model_->list();
  // Tested before the dialog opens, so the user does not fill in a row that cannot be added.
  if (list.size() >= takeoff::kMaxRows) {
    say(FromUtf8(takeoff::RowCountMessage()));
    return false;
  }
  const QModelIndex current = table_->currentIndex();
  // With row 4 current the new row becomes row 5; with no current row it goes to the end.
  const int at = current.isValid() ? current.row() + 1 : model_->rowCount();
  // The new row starts in the section and bill item of the row it follows.
  takeoff::TRowInput input = takeoff::NewExpressionRowInput("");
  if (current.isValid()) {
    const takeoff::TRowInput& before = list.Row(static_cast<std::size_t>(current.row())).Input;
    input.Section = before.Section;
    input.BillCode = before.BillCode;
    // Unit and millimetre setting are taken over only from another expression row; after a row of
    // another kind the defaults of NewExpressionRowInput stay.
    if (before.Kind == takeoff::TRowKind::Expression) {
      input.QuantityUnit = before.QuantityUnit;
      input.InMillimetres = before.InMillimetres;
    }
  }
  if (!ListRowQuestion()(window_, list, input)) return false;
  if (takeoff::RowInputProblem(input)) return false;
  return putRow(at, input, true);
}

// Works on the current row, not on the selection, which is why updateActions enables this action
// by the current index.
bool TListTakeOffMenu::editRow() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid()) return false;
  const takeoff::TRowInput before =
      model_->list().Row(static_cast<std::size_t>(current.row())).Input;
  takeoff::TRowInput input = before;
  if (!ListRowQuestion()(window_, model_->list(), input)) return false;
  // Confirming the dialog without a change returns here, so no empty step lands on the undo stack.
  if (input == before || takeoff::RowInputProblem(input)) return false;
  return putRow(current.row(), input, false);
}

// The dialog returns the whole new table, each entry with the name it had before. From these pairs
// the rows are carried along with renamed sections, and rows of a removed section end up in none.
bool TListTakeOffMenu::editSections() {
  const takeoff::TQuantityList& list = model_->list();
  std::map<std::string, std::size_t> rows;
  // A name not met before starts at zero; rows without a section are counted under the empty name.
  for (std::size_t i = 0; i < list.size(); ++i) ++rows[list.Row(i).Input.Section];
  std::vector<TSectionEdit> edits;
  if (!ListSectionsQuestion()(window_, list.Sections(), rows, edits)) return false;
  std::vector<std::string> sections;
  std::map<std::string, std::string> renamed;  // old name → new; a removed one is absent
  for (const TSectionEdit& edit : edits) {
    sections.push_back(edit.Name);
    // An entry without an original name is new, so no row can refer to it yet.
    if (!edit.Original.empty()) renamed[edit.Original] = edit.Name;
  }
  std::vector<std::pair<int, takeoff::TRowInput>> changed;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const takeoff::TRowInput& input = list.Row(i).Input;
    if (input.Section.empty()) continue;
    const auto found = renamed.find(input.Section);
    // Each row is looked up once by its old name, so exchanged names work: with A renamed to B and
    // B to A, a row in A goes to B and is not renamed again.
    const std::string after = found == renamed.end() ? std::string() : found->second;
    if (after == input.Section) continue;
    takeoff::TRowInput moved = input;
    moved.Section = after;
    changed.emplace_back(static_cast<int>(i), std::move(moved));
  }
  // The vectors are compared in order, so merely rearranging the sections counts as a change.
  if (sections == list.Sections() && changed.empty()) return false;
  if (const auto problem = TakeOffChangeProblem(list, sections, list.BillItems(), changed)) {
    say(QStringLiteral("分部没有修改：%1").arg(FromUtf8(*problem)));
    return false;
  }
  // Table and rows travel in one command, so a single undo restores both together.
  undo_->push(new TChangeTakeOffCommand(model_, std::move(sections), list.BillItems(),
                                        std::move(changed), QStringLiteral("修改分部")));
  return true;
}

// Moves the selected rows to a section picked or typed by the user; a typed name not in the table
// is added to it in the same command.
bool TListTakeOffMenu::moveToSection() {
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) return false;
  const takeoff::TQuantityList& list = model_->list();
  QStringList items{kNone};
  for (const std::string& section : list.Sections()) items << FromUtf8(section);
  // The dialog starts with the section of the topmost selected row, whatever the others have.
  QString chosen = FromUtf8(list.Row(static_cast<std::size_t>(rows.front())).Input.Section);
  if (chosen.isEmpty()) chosen = kNone;
  if (!ListPickQuestion()(
          window_, QStringLiteral("移入分部"),
          QStringLiteral("把所选的 %1 行移入分部（可输入新的分部）：").arg(rows.size()), items,
          true, chosen))
    return false;
  // Blanks around a typed name are dropped, so that " A " finds the section "A". Blank text and
  // the （无） entry both lead to the empty name, which takes the rows out of their section.
  chosen = chosen.trimmed();
  const std::string section = chosen == kNone ? std::string() : chosen.toStdString();
  std::vector<std::string> sections = list.Sections();
  if (!section.empty() && std::find(sections.begin(), sections.end(), section) == sections.end())
    sections.push_back(section);
  std::vector<std::pair<int, takeoff::TRowInput>> changed;
  for (const int row : rows) {
    takeoff::TRowInput input = list.Row(static_cast<std::size_t>(row)).Input;
    // Rows already in the section are left out; when that is all of them, nothing is pushed.
    if (input.Section == section) continue;
    input.Section = section;
    changed.emplace_back(row, std::move(input));
  }
  if (changed.empty()) return false;
  if (const auto problem = TakeOffChangeProblem(list, sections, list.BillItems(), changed)) {
    say(QStringLiteral("未修改：%1").arg(FromUtf8(*problem)));
    return false;
  }
  const QString text =
      section.empty() ? QStringLiteral("移出分部") : QStringLiteral("移入分部“%1”").arg(chosen);
  undo_->push(new TChangeTakeOffCommand(model_, std::move(sections), list.BillItems(),
                                        std::move(changed), text));
  return true;
}

// Follows the same course as editSections, with the item's code as the link between rows and
// table.
bool TListTakeOffMenu::editBillItems() {
  const takeoff::TQuantityList& list = model_->list();
  std::vector<TBillItemEdit> edits;
  if (!ListBillItemsQuestion()(window_, list.BillItems(), list.QuantityUnits(), edits))
    return false;
  std::vector<takeoff::TBillItem> items;
  std::map<std::string, std::string> recoded;  // old code → new; a removed one is absent
  for (const TBillItemEdit& edit : edits) {
    items.push_back(edit.Item);
    if (!edit.OriginalCode.empty()) recoded[edit.OriginalCode] = edit.Item.Code;
  }
  std::vector<std::pair<int, takeoff::TRowInput>> changed;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const takeoff::TRowInput& input = list.Row(i).Input;
    if (input.BillCode.empty()) continue;
    const auto found = recoded.find(input.BillCode);
    const std::string after = found == recoded.end() ? std::string() : found->second;
    // Rows hold only the code, so an item changed in name, features or unit leaves them alone; the
    // comparison of `items` below still notices such a change.
    if (after == input.BillCode) continue;
    takeoff::TRowInput moved = input;
    moved.BillCode = after;
    changed.emplace_back(static_cast<int>(i), std::move(moved));
  }
  if (items == list.BillItems() && changed.empty()) return false;
  if (const auto problem = TakeOffChangeProblem(list, list.Sections(), items, changed)) {
    say(QStringLiteral("清单项没有修改：%1").arg(FromUtf8(*problem)));
    return false;
  }
  undo_->push(new TChangeTakeOffCommand(model_, list.Sections(), std::move(items),
                                        std::move(changed), QStringLiteral("修改清单项")));
  return true;
}

bool TListTakeOffMenu::assignBillItem() {
  const std::vector<int> rows = selectedRows();
  const takeoff::TQuantityList& list = model_->list();
  if (rows.empty() || list.BillItems().empty()) return false;
  QStringList items{kNone};
  for (const takeoff::TBillItem& item : list.BillItems()) items << BillChoiceText(item);
  QString chosen = kNone;
  // A row without a known bill item yields null, and （无） stays preselected.
  if (const takeoff::TBillItem* item =
          list.BillItemOf(list.Row(static_cast<std::size_t>(rows.front())).Input.BillCode))
    chosen = BillChoiceText(*item);
  if (!ListPickQuestion()(window_, QStringLiteral("归入清单项"),
                          QStringLiteral("把所选的 %1 行归入清单项：").arg(rows.size()), items,
                          false, chosen))
    return false;
  // The choice is identified by its place in the list, not by taking the code out of the text. A
  // replaced question may return text that is not on offer, which gives -1.
  const qsizetype index = items.indexOf(chosen);
  if (index < 0) return false;
  // Entry 0 is （无）, so the items are shifted by one: index 2 means BillItems()[1].
  const takeoff::TBillItem* item =
      index == 0 ? nullptr : &list.BillItems()[static_cast<std::size_t>(index - 1)];
  const std::string code = item ? item->Code : std::string();
  // `item` points into the model's list, which the push below changes, so the unit needed for the
  // message afterwards is copied here.
  const QString unit = item ? FromUtf8(item->Unit) : QString();
  std::vector<std::pair<int, takeoff::TRowInput>> changed;
  std::size_t otherUnit = 0;
  for (const int row : rows) {
    takeoff::TRowInput input = list.Row(static_cast<std::size_t>(row)).Input;
    // Counted before rows already in the item are skipped, so the message covers the whole
    // selection and not just the rows that change.
    if (item && input.QuantityUnit != item->Unit) ++otherUnit;
    if (input.BillCode == code) continue;
    input.BillCode = code;
    changed.emplace_back(row, std::move(input));
  }
  if (changed.empty()) return false;
  const QString text =
      item ? QStringLiteral("归入清单项 %1").arg(FromUtf8(code)) : QStringLiteral("移出清单项");
  // The tables are passed on unchanged and the code is either empty or taken from them, so this
  // change goes without the TakeOffChangeProblem check.
  undo_->push(new TChangeTakeOffCommand(model_, list.Sections(), list.BillItems(),
                                        std::move(changed), text));
  // Rows in another unit cannot be added to the item's quantity; the user hears of it at once.
  if (otherUnit > 0)
    say(QStringLiteral("其中 %1 行的计量单位不是 %2，不计入该清单项的工程量")
            .arg(otherUnit)
            .arg(unit));
  return true;
}

void TListTakeOffMenu::showSummary() {
  // Made on first use and kept for later calls; the window, as its parent, deletes it.
  if (summary_ == nullptr) summary_ = new TListSummaryDialog(window_);
  summary_->refresh(model_->list());
  summary_->show();
  // An already open summary may lie behind other windows, where show alone would not bring it
  // forward.
  summary_->raise();
  summary_->activateWindow();
}

void TListTakeOffMenu::setBillRounding(bool on) {
  // Setting the state the list already has would only leave an empty step on the undo stack.
  if (on == model_->list().BillRounding()) return;
  undo_->push(new TSetBillRoundingCommand(model_, on));
}
