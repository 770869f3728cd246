/*
 * Narrows the list's table to rows containing a text and shows them in the order of a clicked
 * column, without changing the list itself. Filtering hides table rows, and ordering moves
 * sections of the vertical header, so model row numbers stay valid throughout. One object parented
 * to the window holds the current text field, column and direction. Typing and list changes rerun
 * both the filter and the order, while a header click reruns only the order. The matching and
 * ordering rules are free functions that need no widgets.
 */
#include "ui/list/list_find_sort.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>

#include "takeoff/list_columns.h"
#include "ui/list/list_table_model.h"
#include "ui/sheet/list_cell_text.h"
#include "ui/sheet/list_totals_text.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Ordering moves the table's rows one by one on the screen; beyond this many rows it would take
// too long and is not offered.
constexpr int kMaxSortedRows = 5000;

// The value a column of numbers orders by; none for a row that has no such value (a failed
// row's results), which goes last.
std::optional<long double> NumberOf(const takeoff::TQuantityList& list, int row, int column) {
  const takeoff::TRow& entry = list.Row(static_cast<std::size_t>(row));
  const takeoff::TRowResult& result = entry.Result;
  const bool computed = result.Computed();
  switch (column) {
    case lcNumber:
      // The row index stands in for 序号, since both rise together.
      return row;
    case lcCount:
      return entry.Input.Count;
    case lcLossFactor:
      return entry.Input.LossFactor;
    case lcDensity:
      return entry.Input.Density ? std::optional<long double>(*entry.Input.Density) : std::nullopt;
    case lcUnitVolume:
      return computed ? std::optional<long double>(result.UnitVolume) : std::nullopt;
    case lcVolume:
      return computed ? std::optional<long double>(result.VolumeSubtotal) : std::nullopt;
    case lcUnitArea:
      return computed ? result.UnitArea : std::nullopt;
    case lcArea:
      // A row without a unit area has no area to rank, so it goes last instead of being placed by
      // its subtotal.
      return computed && result.UnitArea ? std::optional<long double>(result.AreaSubtotal)
                                         : std::nullopt;
    case lcMass:
      return computed ? result.Mass : std::nullopt;
    case lcQuantity:  // with its sign: a deduction orders below the rows it subtracts from
      return computed ? std::optional<long double>(result.Quantity) : std::nullopt;
    default:
      return std::nullopt;
  }
}

// Has to name the same columns as the cases in NumberOf. A column missing here would be ordered as
// text, so 10 could come before 9; one listed only here would have no values and keep the 序号
// order.
bool NumberColumn(int column) {
  switch (column) {
    case lcNumber:
    case lcCount:
    case lcLossFactor:
    case lcDensity:
    case lcUnitVolume:
    case lcVolume:
    case lcUnitArea:
    case lcArea:
    case lcMass:
    case lcQuantity:
      return true;
    default:
      return false;
  }
}

// The find bar and the order shown, kept with the window.
class TFindSort : public QObject {
 public:
  // The window becomes the parent and deletes this object; the model and the table are only
  // borrowed.
  TFindSort(QMainWindow* window, TListTableModel* model, QTableView* table)
      : QObject(window), window_(window), model_(model), table_(table) {
    setObjectName(QStringLiteral("ListFindSort"));
  }

  // Puts the bar above everything else in the layout, hidden until openBar. If this is never
  // called, edit_ stays null and applyFilter treats that as an empty text.
  void buildBar(QVBoxLayout* layout) {
    bar_ = new QWidget(window_);
    bar_->setObjectName(QStringLiteral("FindBar"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 0, 0, 0);
    edit_ = new QLineEdit(bar_);
    edit_->setObjectName(QStringLiteral("FindEdit"));
    edit_->setAccessibleName(QStringLiteral("查找"));
    edit_->setPlaceholderText(QStringLiteral("构件、形体、材料、分部或备注中的文字"));
    edit_->setClearButtonEnabled(true);
    auto* label = new QLabel(QStringLiteral("查找(&F)："), bar_);
    label->setBuddy(edit_);
    shown_ = new QLabel(bar_);
    shown_->setObjectName(QStringLiteral("FindCountLabel"));
    auto* close = new QToolButton(bar_);
    close->setText(QStringLiteral("关闭"));
    close->setAccessibleName(QStringLiteral("关闭查找"));
    close->setToolTip(QStringLiteral("显示全部行 (Esc)"));
    row->addWidget(label);
    row->addWidget(edit_, 1);
    row->addWidget(shown_);
    row->addWidget(close);
    layout->insertWidget(0, bar_);
    bar_->hide();
    connect(edit_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(close, &QToolButton::clicked, this, [this] { closeBar(); });
    // The line edit gets its key presses first, so Esc has to be caught on its way there.
    edit_->installEventFilter(this);
  }

  void openBar() {
    bar_->show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it at once.
    edit_->selectAll();
  }

  void closeBar() {
    // Clearing a non-empty field emits textChanged, which runs refresh and brings the hidden rows
    // back. Hiding the bar alone would leave the table filtered with nothing on screen to explain
    // it.
    edit_->clear();
    bar_->hide();
    table_->setFocus();
  }

  // Repeated clicks on one column go ascending, descending, then back to 序号 order; another column
  // starts ascending again. Column lcNumber and negative values go back to 序号 order directly.
  void sortBy(int column) {
    if (column == lcNumber || column < 0) {
      column_ = -1;
    } else if (column == column_) {
      if (ascending_)
        ascending_ = false;
      else
        column_ = -1;  // the third click: back to 序号 order
    } else {
      column_ = column;
      ascending_ = true;
    }
    applyOrder();
  }

  // The filter, the order and the totals again, after a change of the list or of the text.
  void refresh() {
    applyFilter();
    applyOrder();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      closeBar();
      // True ends the handling of the key here, so nothing else reacts to the same Esc.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void applyFilter() {
    const QString text = edit_ != nullptr ? edit_->text().trimmed() : QString();
    const takeoff::TQuantityList& list = model_->list();
    const int rows = model_->rowCount();
    // The label belongs to the window and is found by its object name; without one, the rows are
    // still filtered and only the totals text is skipped.
    QLabel* totals = window_->findChild<QLabel*>(QStringLiteral("TotalsLabel"));
    if (text.isEmpty()) {
      // When nothing was filtered, the totals label is left as it is and no row is touched.
      if (!filtered_) return;
      for (int row = 0; row < rows; ++row) table_->setRowHidden(row, false);
      filtered_ = false;
      shown_->clear();
      if (totals != nullptr) totals->setText(ListTotalsText(list.Totals()));
      return;
    }
    filtered_ = true;
    std::vector<takeoff::TRowInput> matching;
    // Each row is judged afresh, hidden or not, because after a change of the list a row number
    // may stand for different content.
    for (int row = 0; row < rows; ++row) {
      const takeoff::TRowInput& input = list.Row(static_cast<std::size_t>(row)).Input;
      const bool match = ListRowMatches(input, text);
      table_->setRowHidden(row, !match);
      if (match) matching.push_back(input);
    }
    shown_->setText(QStringLiteral("显示 %1 / %2 行").arg(matching.size()).arg(rows));
    // The totals of the rows shown, under the list's own tables and settings.
    takeoff::TQuantityList shownRows;
    // A temporary list works out the totals, so the same rounding and units apply as for the full
    // list. Only the rows' inputs are copied in, and the real list stays untouched.
    shownRows.SetMaterials(list.Materials());
    shownRows.SetQuantityUnits(list.QuantityUnits());
    shownRows.SetBillRounding(list.BillRounding());
    shownRows.SetSections(list.Sections());
    shownRows.SetBillItems(list.BillItems());
    shownRows.InsertRows(0, std::move(matching));
    if (totals != nullptr)
      totals->setText(QStringLiteral("已筛选（“%1”）：只计显示的 %2 行，共 %3 行\n%4")
                          .arg(text)
                          .arg(shownRows.size())
                          .arg(rows)
                          .arg(ListTotalsText(shownRows.Totals())));
  }

  // Brings the vertical header into the wanted order. Logical rows keep their numbers, so hidden
  // rows stay hidden wherever they are moved.
  void applyOrder() {
    QHeaderView* header = table_->horizontalHeader();
    QHeaderView* rows = table_->verticalHeader();
    const int count = model_->rowCount();
    // Also met when a sorted list grows past the limit. The column is dropped and the code runs
    // on, so rows moved earlier return to 序号 order.
    if (column_ >= 0 && count > kMaxSortedRows) {
      window_->statusBar()->showMessage(
          QStringLiteral("超过 %1 行的清单不能按列排序").arg(kMaxSortedRows), 8000);
      column_ = -1;
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    if (column_ < 0)
      std::iota(order.begin(), order.end(), 0);
    else
      order = ListRowOrder(model_->list(), column_, ascending_);
    if (column_ < 0 && !ordered_) return;  // already in 序号 order
    // Position by position, the row that belongs there is fetched from where it now stands. Places
    // before it are already final, so the row comes from further down and the ones between shift
    // by one. With order {2, 0, 1}, moving row 2 from place 2 to 0 gives 2, 0, 1 and the remaining
    // steps move nothing.
    for (int visual = 0; visual < count; ++visual) {
      const int from = rows->visualIndex(order[static_cast<std::size_t>(visual)]);
      if (from != visual) rows->moveSection(from, visual);
    }
    ordered_ = column_ >= 0;
    header->setSortIndicatorShown(ordered_);
    if (ordered_)
      header->setSortIndicator(column_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  }

  QMainWindow* window_;
  TListTableModel* model_;
  QTableView* table_;
  QWidget* bar_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QLabel* shown_ = nullptr;
  int column_ = -1;  // the column ordered by; -1: 序号 order
  bool ascending_ = true;
  bool ordered_ = false;   // the rows are shown in another order than 序号
  bool filtered_ = false;  // some rows may be hidden
};

}  // namespace

// The text is expected trimmed, as applyFilter passes it; an empty one matches every row. Case is
// ignored in the plain comparison.
bool ListRowMatches(const takeoff::TRowInput& input, const QString& text) {
  if (text.isEmpty()) return true;
  const std::string solid = takeoff::SolidCellText(input);
  for (const std::string_view field :
       {input.Element.view(), std::string_view(solid), input.Material.view(),
        input.Section.view(), input.Note.view()})
    if (FromUtf8(field).contains(text, Qt::CaseInsensitive)) return true;
  // The solid's name may be looked for with 圆 as well as 园.
  QString folded = text;
  // Only the solid's text is searched with the replaced character: 圆柱 is also looked for there as
  // 园柱. When the text holds no 圆, the second search is skipped because it could find nothing new.
  folded.replace(QStringLiteral("圆"), QStringLiteral("园"));
  return folded != text && FromUtf8(solid).contains(folded);
}

// The result gives, for each place on the screen, the row to show there. Keys are computed once
// per row beforehand, since the sort compares each row many times.
std::vector<int> ListRowOrder(const takeoff::TQuantityList& list, int column, bool ascending) {
  std::vector<int> order(list.size());
  std::iota(order.begin(), order.end(), 0);
  if (NumberColumn(column)) {
    std::vector<std::optional<long double>> keys;
    keys.reserve(list.size());
    for (int row = 0; row < static_cast<int>(list.size()); ++row)
      keys.push_back(NumberOf(list, row, column));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const auto& x = keys[static_cast<std::size_t>(a)];
      const auto& y = keys[static_cast<std::size_t>(b)];
      // Tested before the direction, so such rows stay at the end both ways; two of them count as
      // equal. Keys {5, none, 2} give rows {2, 0, 1} ascending and {0, 2, 1} descending.
      if (!x || !y) return x.has_value() && !y.has_value();  // rows without a value go last
      return ascending ? *x < *y : *y < *x;
    });
    return order;
  }
  std::vector<QString> keys;
  keys.reserve(list.size());
  for (std::size_t row = 0; row < list.size(); ++row)
    keys.push_back(ListCellText(list, row, column));  // the take-off columns' texts too
  // The stable sort keeps rows with equal texts in 序号 order in both directions, because descending
  // swaps the comparison and does not reverse the result.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int compared = QString::localeAwareCompare(keys[static_cast<std::size_t>(a)],
                                                     keys[static_cast<std::size_t>(b)]);
    return ascending ? compared < 0 : compared > 0;
  });
  return order;
}

void InstallListFindAndSort(QMainWindow* window, TListTableModel* model, QTableView* table,
                            QMenu* viewMenu) {
  auto* state = new TFindSort(window, model, table);
  // The window must already have its central widget with a layout. The bar is built only if that
  // layout is vertical.
  if (auto* layout = qobject_cast<QVBoxLayout*>(window->centralWidget()->layout()))
    state->buildBar(layout);
  auto* find = new QAction(QStringLiteral("查找(&F)…"), window);
  find->setObjectName(QStringLiteral("FindRowsAction"));
  find->setShortcut(QKeySequence::Find);
  find->setStatusTip(QStringLiteral("只显示构件、形体、材料、分部或备注中含有所查文字的行"));
  // Adding the action to the window as well as to the menu keeps its shortcut tied to the window
  // itself.
  window->addAction(find);
  auto* numberOrder = new QAction(QStringLiteral("按序号排列(&O)"), window);
  numberOrder->setObjectName(QStringLiteral("NumberOrderAction"));
  numberOrder->setStatusTip(QStringLiteral("单击列标题可按该列排序；这里回到序号的顺序"));
  window->addAction(numberOrder);
  viewMenu->addSeparator();
  viewMenu->addActions({find, numberOrder});
  QObject::connect(find, &QAction::triggered, state, [state] { state->openBar(); });
  QObject::connect(numberOrder, &QAction::triggered, state, [state] { state->sortBy(-1); });
  QHeaderView* header = table->horizontalHeader();
  // Without this the header emits no sectionClicked and clicks on titles would do nothing.
  header->setSectionsClickable(true);
  QObject::connect(header, &QHeaderView::sectionClicked, state,
                   [state](int column) { state->sortBy(column); });
  // An edit can change which rows match, their place in the order and the filtered totals, so all
  // of them are worked out again.
  QObject::connect(model, &TListTableModel::listChanged, state, [state] { state->refresh(); });
}
