// The list window as a 工程量计算表: 计算式 rows entered through the row dialog, deductions,
// sections and bill items through their dialogs, the totals area and the 汇总 window, and the
// bill rounding toggle, each undone. The take-off below is worked by hand:
//
//   基础  JL-1   (3.6+0.24)×2×0.8×0.5   = 7.68 × 0.4          = 3.072 m³   shown 3.07
//         M-1 洞  1.2×0.8×0.5  扣减    = −0.48 m³                         shown −0.48
//   一层  B-1    6×4.2×0.12 (typed full-width)                 = 3.024 m³   shown 3.02
//         GZ ×12 0.24×0.24×3            = 0.1728 × 12          = 2.0736 m³  shown 2.07
//         门 ×5   1 个                                          = 5 个
//
// As bills write them (two decimals for m³, whole 个): 基础 3.07 − 0.48 = 2.59 m³, 一层
// 3.02 + 2.07 = 5.09 m³ and 5 个, in all 7.68 m³ — the rows as shown, where the full sum
// 7.6896 would round to 7.69. With three decimals: 2.592, 5.098 and 7.690 m³.
// Bill items 010501002001 带形基础 (JL-1 and its opening): 2.59 m³; 010505001001 有梁板 (B-1):
// 3.02 m³.
#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QStackedWidget>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <optional>

#include "test_registry.h"
#include "ui/list/list_bill_items_dialog.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_row_dialog.h"
#include "ui/list/list_sections_dialog.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_take_off_menu.h"
#include "ui/list/list_take_off_summary.h"
#include "ui/list/list_window.h"

namespace {

takeoff::TRowInput Expression(const char* element, const QString& expression, const char* section,
                              std::int64_t count = 1, const char* unit = "m³",
                              bool deduction = false) {
  takeoff::TRowInput input = takeoff::NewExpressionRowInput(expression.toStdString());
  input.Element = element;
  input.Section = section;
  input.Count = count;
  input.QuantityUnit = unit;
  input.Deduction = deduction;
  return input;
}

}  // namespace

class TestListTakeOff : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;
  // What the row dialog answers next; nothing: cancelled.
  std::optional<takeoff::TRowInput> row_;
  QString pick_;  // what the pick answers
  std::optional<std::vector<TSectionEdit>> sections_;
  std::optional<std::vector<TBillItemEdit>> bills_;

  TListWindow* list() const { return TListWindow::Instance(); }
  TListTableModel* model() const { return list()->tableModel(); }
  QAction* action(const char* name) const {
    return list()->findChild<QAction*>(QString::fromLatin1(name));
  }
  QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
  QString totals() const {
    return list()->findChild<QLabel*>(QStringLiteral("TotalsLabel"))->text();
  }
  void select(const std::vector<int>& rows) {
    list()->table()->clearSelection();
    list()->table()->setCurrentIndex(model()->index(rows.front(), lcElement));
    for (const int row : rows)
      list()->table()->selectionModel()->select(
          model()->index(row, lcElement), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Enters a row through 插入计算式行 after the current row.
  void insert(const takeoff::TRowInput& input) {
    row_ = input;
    action("InsertExpressionRowAction")->trigger();
  }

  // The take-off of the header comment, with its two bill items.
  void enterTakeOff() {
    insert(Expression("JL-1", QStringLiteral("(3.6+0.24)*2*0.8*0.5"), "基础"));
    insert(Expression("M-1 洞口", QStringLiteral("1.2*0.8*0.5"), "基础", 1, "m³", true));
    insert(Expression("B-1", QStringLiteral("６×４.２×０.１２"), "一层"));
    insert(Expression("GZ", QStringLiteral("0.24×0.24×3"), "一层", 12));
    insert(Expression("门", QStringLiteral("1"), "一层", 5, "个"));
    bills_ = std::vector<TBillItemEdit>{{"", {"010501002001", "带形基础", "C30 商品混凝土", "m³"}},
                                        {"", {"010505001001", "有梁板", "C30，板厚 120", "m³"}}};
    QVERIFY(action("BillItemsAction")->isEnabled());
    action("BillItemsAction")->trigger();
    select({0, 1});
    pick_ = QStringLiteral("010501002001  带形基础");
    action("AssignBillItemAction")->trigger();
    select({2});
    pick_ = QStringLiteral("010505001001  有梁板");
    action("AssignBillItemAction")->trigger();
  }

 private slots:
  void initTestCase() {
    ListSettingsFileOverride() = folder_.filePath(QStringLiteral("settings.ini"));
    TListRecovery::FolderOverride() = folder_.filePath(QStringLiteral("recovery"));
    // The row goes through the dialog's fields as if typed there, and is read back as the
    // dialog reads it (full-width text as ASCII).
    ListRowQuestion() = [this](QWidget*, const takeoff::TQuantityList& list,
                               takeoff::TRowInput& input) {
      if (!row_) return false;
      TListRowDialog dialog(list, *row_, nullptr);
      if (!dialog.rowProblem().isEmpty()) return false;
      input = dialog.input();
      return true;
    };
    ListPickQuestion() = [this](QWidget*, const QString&, const QString&, const QStringList& items,
                                bool editable, QString& chosen) {
      if (!editable && !items.contains(pick_)) return false;
      chosen = pick_;
      return true;
    };
    ListSectionsQuestion() = [this](QWidget*, const std::vector<std::string>&,
                                    const std::map<std::string, std::size_t>&,
                                    std::vector<TSectionEdit>& edits) {
      if (!sections_) return false;
      edits = *sections_;
      return true;
    };
    ListBillItemsQuestion() = [this](QWidget*, const std::vector<takeoff::TBillItem>&,
                                     const std::vector<takeoff::TQuantityUnit>&,
                                     std::vector<TBillItemEdit>& edits) {
      if (!bills_) return false;
      edits = *bills_;
      return true;
    };
  }

  void init() {
    model()->resetList(takeoff::TQuantityList());
    list()->undoStack()->clear();
  }

  void cleanupTestCase() {
    list()->undoStack()->clear();
    model()->resetList(takeoff::TQuantityList());
    TListWindow::DestroyInstance();
    ListSettingsFileOverride().clear();
    TListRecovery::FolderOverride().clear();
  }

  // Each row reads as a line of a 工程量计算表; the totals area and the 汇总 window give the
  // sums worked by hand above, the rows as shown.
  void rowsSectionsAndBillItemsAddAsShown() {
    enterTakeOff();
    QCOMPARE(model()->rowCount(), 5);
    struct TLine {
      int Row;
      const char* Formula;
      const char* Unit;
      const char* Quantity;
      const char* Section;
      const char* Code;
      const char* Deduction;
    };
    const TLine lines[] = {
        {0, "(3.6+0.24)*2*0.8*0.5", "m³", "3.07", "基础", "010501002001", ""},
        {1, "1.2*0.8*0.5", "m³", "-0.48", "基础", "010501002001", "扣减"},
        {2, "6×4.2×0.12", "m³", "3.02", "一层", "010505001001", ""},
        {3, "0.24×0.24×3", "m³", "2.07", "一层", "", ""},
        {4, "1", "个", "5", "一层", "", ""},
    };
    for (const TLine& line : lines) {
      QCOMPARE(cell(line.Row, lcSolid), QStringLiteral("计算式"));
      QCOMPARE(cell(line.Row, lcFormula), QString::fromUtf8(line.Formula));
      QCOMPARE(cell(line.Row, lcQuantityUnit), QString::fromUtf8(line.Unit));
      QCOMPARE(cell(line.Row, lcQuantity), QString::fromUtf8(line.Quantity));
      QCOMPARE(cell(line.Row, lcSection), QString::fromUtf8(line.Section));
      QCOMPARE(cell(line.Row, lcBillCode), QString::fromUtf8(line.Code));
      QCOMPARE(cell(line.Row, lcDeduction), QString::fromUtf8(line.Deduction));
    }
    QCOMPARE(cell(0, lcBillName), QStringLiteral("带形基础"));
    QCOMPARE(cell(3, lcVolume), QStringLiteral("2.07"));  // 12 × 0.1728, the result column
    QCOMPARE(cell(4, lcVolume), QString());                // 个 is no volume
    // The deduction stands out beside the others.
    QVERIFY(model()->index(1, lcQuantity).data(Qt::ForegroundRole).isValid());
    QVERIFY(!model()->index(0, lcQuantity).data(Qt::ForegroundRole).isValid());

    const QString text = totals();
    QVERIFY2(text.contains(QStringLiteral("工程量：7.68 m³，5 个（含扣减 1 行）")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("分部：基础 2.59 m³；一层 5.09 m³，5 个")),
             qPrintable(text));
    QVERIFY2(
        text.contains(QStringLiteral("010501002001 带形基础 2.59 m³；010505001001 有梁板 3.02 m³")),
        qPrintable(text));

    action("BillSummaryAction")->trigger();
    TListSummaryDialog* summary = list()->findChild<TListSummaryDialog*>();
    QVERIFY(summary != nullptr);
    QTableWidget* bills = summary->billTable();
    QCOMPARE(bills->rowCount(), 2);
    const QStringList first = {"1", "010501002001", "带形基础", "C30 商品混凝土", "m³", "2.59"};
    const QStringList second = {"2", "010505001001", "有梁板", "C30，板厚 120", "m³", "3.02"};
    for (int column = 0; column < 6; ++column) {
      QCOMPARE(bills->item(0, column)->text(), first[column]);
      QCOMPARE(bills->item(1, column)->text(), second[column]);
    }
    // 基础 m³, 一层 m³, 一层 个, then 合计 m³ and 个.
    QTableWidget* sections = summary->sectionTable();
    QCOMPARE(sections->rowCount(), 5);
    QCOMPARE(sections->item(1, 0)->text(), QStringLiteral("一层"));
    QCOMPARE(sections->item(1, 2)->text(), QStringLiteral("5.09"));
    QCOMPARE(sections->item(3, 0)->text(), QStringLiteral("合计"));
    QCOMPARE(sections->item(3, 2)->text(), QStringLiteral("7.68"));
    QCOMPARE(sections->item(0, 4)->text(), QStringLiteral("1"));  // 基础's deduction
    // It follows the list while open.
    list()->undoStack()->undo();  // the second assignment
    QCOMPARE(bills->item(1, 5)->text(), QStringLiteral("0.00"));
    summary->close();
  }

  // 按清单规则取舍小数: on for a new list; off shows three decimals that still add up; undone
  // in one step, the menu's check following.
  // 按分部显示: the take-off above as a 工程量计算表 reads it, each unit's rows closed by their
  // 小计 and the 合计 last; what is picked there is what the window's commands act on.
  void sectionViewShowsSubtotalsAndActsOnItsSelection() {
    enterTakeOff();
    auto* tree = list()->findChild<QTreeView*>(QStringLiteral("SectionView"));
    QVERIFY(tree);
    auto* views = list()->findChild<QStackedWidget*>(QStringLiteral("ListViews"));
    QVERIFY(views);
    QCOMPARE(views->currentWidget(), static_cast<QWidget*>(list()->table()));
    action("SectionViewAction")->trigger();
    QCOMPARE(views->currentWidget(), static_cast<QWidget*>(tree));
    QAbstractItemModel* lines = tree->model();

    // Each top-level line as "heading: child | child", a child as 构件 计量单位 工程量.
    const auto outline = [lines] {
      QStringList groups;
      for (int group = 0; group < lines->rowCount(); ++group) {
        const QModelIndex heading = lines->index(group, 0);
        QStringList parts;
        if (!heading.data().toString().isEmpty()) parts << heading.data().toString();
        QStringList children;
        const auto line = [lines](const QModelIndex& at) {
          return QStringList{lines->index(at.row(), 1, at.parent()).data().toString(),
                             lines->index(at.row(), 3, at.parent()).data().toString(),
                             lines->index(at.row(), 5, at.parent()).data().toString()}
              .join(u' ');
        };
        for (int child = 0; child < lines->rowCount(heading); ++child)
          children << line(lines->index(child, 0, heading));
        if (lines->rowCount(heading) == 0 && parts.isEmpty()) parts << line(heading);
        groups << (parts + children).join(QStringLiteral(" | "));
      }
      return groups;
    };
    const QStringList expected = {
        QStringLiteral("基础 | JL-1 m³ 3.07 | M-1 洞口 m³ -0.48 | 小计 m³ 2.59"),
        QStringLiteral("一层 | B-1 m³ 3.02 | GZ m³ 2.07 | 小计 m³ 5.09 | 门 个 5 | 小计 个 5"),
        QStringLiteral("合计 m³ 7.68"),
        QStringLiteral("合计 个 5"),
    };
    QCOMPARE(outline(), expected);

    // GZ picked in the view is the table's selection; deleting it changes the 一层 subtotal.
    const QModelIndex storey = lines->index(1, 0);
    const QModelIndex columns = lines->index(1, 0, storey);
    QCOMPARE(lines->index(1, 1, storey).data().toString(), QStringLiteral("GZ"));
    tree->selectionModel()->setCurrentIndex(
        columns, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(list()->table()->currentIndex().row(), 3);
    QCOMPARE(list()->table()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list()->table()->selectionModel()->selectedRows().front().row(), 3);
    // A heading or a sum cannot be picked: the table keeps no row for it.
    QVERIFY(!(lines->flags(lines->index(2, 1, storey)) & Qt::ItemIsSelectable));
    QVERIFY(!(lines->flags(storey) & Qt::ItemIsSelectable));

    // 基础 folded stays folded while the list changes.
    tree->collapse(lines->index(0, 0));
    action("DeleteRowsAction")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(model()->rowCount(), 4);
    QVERIFY(outline().at(1).contains(QStringLiteral("小计 m³ 3.02")));
    QVERIFY(!tree->isExpanded(lines->index(0, 0)));
    QVERIFY(tree->isExpanded(lines->index(1, 0)));
    list()->undoStack()->undo();
    QCoreApplication::processEvents();
    QCOMPARE(outline(), expected);
    QVERIFY(!tree->isExpanded(lines->index(0, 0)));

    // Enter on B-1 goes back to the table at that row.
    const QModelIndex slab = lines->index(0, 1, lines->index(1, 0));
    QCOMPARE(slab.data().toString(), QStringLiteral("B-1"));
    emit tree->activated(slab);
    QVERIFY(!action("SectionViewAction")->isChecked());
    QCOMPARE(views->currentWidget(), static_cast<QWidget*>(list()->table()));
    QCOMPARE(list()->table()->currentIndex().row(), 2);
  }

  void roundingToggleIsUndoable() {
    enterTakeOff();
    QAction* rounding = action("BillRoundingAction");
    QVERIFY(rounding->isChecked());
    rounding->trigger();
    QVERIFY(!model()->list().BillRounding());
    QVERIFY(!rounding->isChecked());
    QCOMPARE(cell(0, lcQuantity), QStringLiteral("3.072"));
    QCOMPARE(cell(1, lcQuantity), QStringLiteral("-0.480"));
    QCOMPARE(cell(3, lcQuantity), QStringLiteral("2.074"));
    QCOMPARE(cell(4, lcQuantity), QStringLiteral("5.000"));
    QVERIFY2(totals().contains(QStringLiteral("分部：基础 2.592 m³；一层 5.098 m³，5.000 个")),
             qPrintable(totals()));
    QVERIFY2(totals().contains(QStringLiteral("工程量：7.690 m³")), qPrintable(totals()));
    QVERIFY(list()->isWindowModified());

    list()->undoStack()->undo();
    QVERIFY(model()->list().BillRounding());
    QVERIFY(rounding->isChecked());
    QCOMPARE(cell(0, lcQuantity), QStringLiteral("3.07"));
    QVERIFY(totals().contains(QStringLiteral("工程量：7.68 m³")));
    list()->undoStack()->redo();
    QCOMPARE(cell(4, lcQuantity), QStringLiteral("5.000"));
  }

  // A row inserted with a new section adds the section; one undo takes both away.
  void insertedRowBringsItsSectionAndUndoes() {
    select({0});  // nothing there: the row goes at the end
    insert(Expression("JL-1", QStringLiteral("(3.6+0.24)*2*0.8*0.5"), "基础"));
    QCOMPARE(model()->list().Sections(), std::vector<std::string>{"基础"});
    QCOMPARE(list()->undoStack()->count(), 1);
    list()->undoStack()->undo();
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY(model()->list().Sections().empty());
    // A material typed anew joins the table with the row's density; one undo takes both.
    takeoff::TRowInput slab = Expression("B-1", QStringLiteral("6*4.2*0.12"), "");
    slab.Material = "C30 混凝土";
    slab.Density = 2400;
    insert(slab);
    QVERIFY(takeoff::FindMaterial(model()->list().Materials(), "C30 混凝土") != nullptr);
    QCOMPARE(cell(0, lcMass), QStringLiteral("7.258"));  // 3.024 m³ × 2.4 t/m³
    list()->undoStack()->undo();
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY(takeoff::FindMaterial(model()->list().Materials(), "C30 混凝土") == nullptr);
    // A cancelled dialog changes nothing.
    row_.reset();
    action("InsertExpressionRowAction")->trigger();
    QCOMPARE(model()->rowCount(), 0);
  }

  // 修改行 changes a row's unit, deduction and section in one undoable step.
  void editRowThroughTheDialog() {
    enterTakeOff();
    list()->table()->setCurrentIndex(model()->index(4, lcElement));
    takeoff::TRowInput door = model()->list().Row(4).Input;
    door.QuantityUnit = "樘";
    door.Section = "基础";
    row_ = door;
    action("EditRowAction")->trigger();
    QCOMPARE(cell(4, lcQuantityUnit), QStringLiteral("樘"));
    QVERIFY(totals().contains(QStringLiteral("基础 2.59 m³，5 樘；一层 5.09 m³")));
    list()->undoStack()->undo();
    QCOMPARE(cell(4, lcQuantityUnit), QStringLiteral("个"));
    QCOMPARE(cell(4, lcSection), QStringLiteral("一层"));
  }

  // Sections renamed, reordered and removed: the rows follow, the totals follow the order, and
  // one undo brings all back. Rows moved into a section, likewise.
  void sectionsDialogMovesTheRows() {
    enterTakeOff();
    sections_ = std::vector<TSectionEdit>{{"一层", "一层"}, {"基础", "基础工程"}, {"", "屋面"}};
    action("SectionsAction")->trigger();
    QCOMPARE(model()->list().Sections(), (std::vector<std::string>{"一层", "基础工程", "屋面"}));
    QCOMPARE(cell(0, lcSection), QStringLiteral("基础工程"));
    QVERIFY2(totals().contains(QStringLiteral("分部：一层 5.09 m³，5 个；基础工程 2.59 m³")),
             qPrintable(totals()));
    select({3, 4});
    pick_ = QStringLiteral("屋面");
    action("MoveToSectionAction")->trigger();
    QCOMPARE(cell(3, lcSection), QStringLiteral("屋面"));
    QVERIFY2(
        totals().contains(QStringLiteral("一层 3.02 m³；基础工程 2.59 m³；屋面 2.07 m³，5 个")),
        qPrintable(totals()));
    // A section removed leaves its rows without one.
    sections_ = std::vector<TSectionEdit>{{"一层", "一层"}, {"基础工程", "基础工程"}};
    action("SectionsAction")->trigger();
    QCOMPARE(cell(3, lcSection), QString());
    QVERIFY2(totals().contains(QStringLiteral("分部：（未分部） 2.07 m³，5 个；一层 3.02 m³")),
             qPrintable(totals()));
    list()->undoStack()->undo();
    list()->undoStack()->undo();
    list()->undoStack()->undo();
    QCOMPARE(model()->list().Sections(), (std::vector<std::string>{"基础", "一层"}));
    QCOMPARE(cell(0, lcSection), QStringLiteral("基础"));
    QCOMPARE(cell(4, lcSection), QStringLiteral("一层"));
  }

  // A bill item's new code takes its rows along; a removed item leaves them without one.
  void billItemsDialogRecodesAndRemoves() {
    enterTakeOff();
    bills_ = std::vector<TBillItemEdit>{{"010505001001", {"010505001002", "有梁板", "C35", "m³"}}};
    action("BillItemsAction")->trigger();
    QCOMPARE(cell(2, lcBillCode), QStringLiteral("010505001002"));
    QCOMPARE(cell(0, lcBillCode), QString());
    QCOMPARE(model()->list().BillItems().size(), std::size_t{1});
    list()->undoStack()->undo();
    QCOMPARE(cell(0, lcBillCode), QStringLiteral("010501002001"));
    QCOMPARE(cell(2, lcBillCode), QStringLiteral("010505001001"));
  }

  // An expression row's 计算式 and 计量单位 are edited in their cells too: full-width typing is
  // read as ASCII, a refused 计算式 changes nothing and says where it fails; one undo each.
  void expressionCellsAreEditable() {
    insert(Expression("B-1", QStringLiteral("6*4.2*0.12"), ""));
    QVERIFY(model()->flags(model()->index(0, lcFormula)) & Qt::ItemIsEditable);
    QVERIFY(!(model()->flags(model()->index(0, lcUnit)) & Qt::ItemIsEditable));
    QVERIFY(model()->setData(model()->index(0, lcFormula), QStringLiteral("（６＋１）×２"),
                             Qt::EditRole));
    QCOMPARE(cell(0, lcFormula), QStringLiteral("(6+1)×2"));
    QCOMPARE(cell(0, lcQuantity), QStringLiteral("14.00"));
    // The unit's editor offers the list's units.
    QWidget* editor = list()->table()->itemDelegate()->createEditor(
        list()->table()->viewport(), {}, model()->index(0, lcQuantityUnit));
    auto* units = qobject_cast<QComboBox*>(editor);
    QVERIFY(units != nullptr && units->isEditable() && units->findText(QStringLiteral("樘")) >= 0);
    delete editor;
    QVERIFY(
        model()->setData(model()->index(0, lcQuantityUnit), QStringLiteral("m²"), Qt::EditRole));
    QCOMPARE(cell(0, lcArea), QStringLiteral("14.00"));
    QCOMPARE(cell(0, lcVolume), QString());
    QSignalSpy refused(model(), &TListTableModel::rejectedEdit);
    QVERIFY(
        !model()->setData(model()->index(0, lcFormula), QStringLiteral("2×(3+4"), Qt::EditRole));
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("第 7 个字符：缺少右括号"));
    QCOMPARE(cell(0, lcFormula), QStringLiteral("(6+1)×2"));
    list()->undoStack()->undo();
    list()->undoStack()->undo();
    QCOMPARE(cell(0, lcFormula), QStringLiteral("6*4.2*0.12"));
    QCOMPARE(cell(0, lcQuantityUnit), QStringLiteral("m³"));
  }

  // An expression row has no solid: 在主窗口中打开 leaves the main window's entries alone and
  // says why.
  void expressionRowIsNotPutIntoTheMainWindow() {
    int shown = 0;
    list()->setShowInMainWindow(
        [&shown](const geometry::TSolidInfo&, const geometry::TSlotTexts&) { ++shown; });
    insert(Expression("B-1", QStringLiteral("6*4.2*0.12"), ""));
    list()->table()->setCurrentIndex(model()->index(0, lcSolid));
    action("ShowInMainAction")->trigger();
    QCOMPARE(shown, 0);
    QVERIFY(list()->statusBar()->currentMessage().contains(QStringLiteral("计算式行")));
    list()->setShowInMainWindow({});
  }

  // The dialogs themselves: the row dialog evaluates as typed and names the fault and its
  // place; the sections and bill items dialogs refuse what the list cannot take.
  void dialogsCheckWhatIsTyped() {
    const takeoff::TQuantityList list;
    TListRowDialog dialog(list, takeoff::NewExpressionRowInput(""), nullptr);
    auto* expression = dialog.findChild<QLineEdit*>(QStringLiteral("ExpressionEdit"));
    auto* value = dialog.findChild<QLabel*>(QStringLiteral("ExpressionValue"));
    const struct {
      QString Typed;
      QString Shown;
    } cases[] = {
        {QStringLiteral("(3.6+0.24)*2*4.5*0.24"), QStringLiteral("= 8.294，工程量 8.29 m³")},
        {QStringLiteral("（３.６＋０.２４）×２"), QStringLiteral("= 7.680，工程量 7.68 m³")},
        {QStringLiteral("(1+2"), QStringLiteral("第 5 个字符：缺少右括号")},
        {QStringLiteral("2×/3"), QStringLiteral("第 3 个字符：缺少数值")},
        {QStringLiteral("1/0"), QStringLiteral("第 2 个字符：除数为零")},
    };
    for (const auto& c : cases) {
      expression->setText(c.Typed);
      QVERIFY2(value->text().startsWith(c.Shown), qPrintable(c.Typed + " → " + value->text()));
    }
    // 以 mm 计 scales by 10⁻⁹ for m³: 3600×240×1000 mm³ = 0.864 m³.
    expression->setText(QStringLiteral("3600×240×1000"));
    dialog.findChild<QCheckBox*>(QStringLiteral("MillimetresBox"))->setChecked(true);
    QVERIFY2(value->text().contains(QStringLiteral("工程量 0.86 m³")), qPrintable(value->text()));
    QCOMPARE(dialog.input().Expression, std::string("3600×240×1000"));
    QVERIFY(dialog.input().InMillimetres);
    // A faulty 计算式 keeps the dialog open with the cursor at the fault.
    expression->setText(QStringLiteral("2*(3+4"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(expression->cursorPosition(), 6);

    TListSectionsDialog sections({"基础"}, {{"基础", 2}}, nullptr);
    sections.addSection(QStringLiteral("基础"));
    QCOMPARE(sections.problem(), QStringLiteral("分部“基础”出现了两次"));
    sections.removeCurrent();
    sections.addSection(QStringLiteral("一层"));
    sections.moveCurrent(-1);
    QVERIFY(sections.problem().isEmpty());
    QCOMPARE(sections.edits(), (std::vector<TSectionEdit>{{"", "一层"}, {"基础", "基础"}}));

    TListBillItemsDialog bills({}, takeoff::DefaultQuantityUnits(), nullptr);
    bills.addItem({"0105010010", "带形基础", "", "m³"});  // ten digits
    QVERIFY(!bills.problem().isEmpty());
    bills.table()->item(0, 0)->setText(QStringLiteral("０１０５０１００１００１"));  // full-width
    QVERIFY2(bills.problem().isEmpty(), qPrintable(bills.problem()));
    QCOMPARE(bills.edits().at(0).Item.Code, std::string("010501001001"));
  }
};

QELVARO_REGISTER_TEST(TestListTakeOff);

#include "list_take_off_test.moc"
