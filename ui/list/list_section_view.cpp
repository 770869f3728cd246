/*
 * Shows the quantity list as a two-level tree, with sections and totals at the top and rows and
 * subtotals beneath their section, in a stack it shares with the flat table. The tree model keeps
 * its own copy of the take-off lines and fetches the cells of ordinary rows from the table model.
 * A link object rebuilds those lines after list changes, but puts this off while the tree is
 * hidden. It also carries selection and current row both ways, with flags that stop one side's
 * update from echoing back to the other.
 */
#include "ui/list/list_section_view.h"

#include <QAction>
#include <QBoxLayout>
#include <QFont>
#include <QHeaderView>
#include <QItemSelection>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "ui/list/list_actions.h"
#include "ui/list/list_table_model.h"
#include "ui/sheet/list_cell_text.h"

namespace {

// The table's column each of the view's columns shows.
constexpr int kTableColumn[TListSectionModel::scColumnCount] = {
    lcNumber, lcElement, lcFormula, lcQuantityUnit, lcCount, lcQuantity};

// Line breaks turn into spaces so the text stays on one line, which the tree's uniform row heights
// rely on; a "\r\n" pair becomes two spaces.
QString FromUtf8(std::string_view text) {
  QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  line.replace(u'\n', u' ').replace(u'\r', u' ');
  return line;
}

// The title is also the key under which the link remembers folded sections, so both uses must go
// through this function.
QString SectionTitle(const std::string& section) {
  return section.empty() ? QStringLiteral("（未分部）") : FromUtf8(section);
}

}  // namespace

TListSectionModel::TListSectionModel(const TListTableModel* rows, QObject* parent)
    : QAbstractItemModel(parent), rows_(rows) {}

void TListSectionModel::refresh() {
  beginResetModel();
  const takeoff::TQuantityList& list = rows_->list();
  lines_ = takeoff::TakeOffLines(list);
  groups_.clear();
  // -1 marks a list row that has no line in the tree; indexOfRow() answers such a row with an
  // invalid index.
  groupOfRow_.assign(list.size(), -1);
  childOfRow_.assign(list.size(), -1);
  for (int at = 0; at < static_cast<int>(lines_.size()); ++at) {
    const takeoff::TTakeOffLine& line = lines_[static_cast<std::size_t>(at)];
    switch (line.Kind) {
      case takeoff::TTakeOffLineKind::Section:
      case takeoff::TTakeOffLineKind::Total:
        groups_.push_back({at, {}});
        break;
      case takeoff::TTakeOffLineKind::Row:
      case takeoff::TTakeOffLineKind::Subtotal:
        // Rows and subtotals always follow their section's heading.
        if (groups_.empty()) break;
        if (line.Kind == takeoff::TTakeOffLineKind::Row && line.Row < list.size()) {
          // The child position is the size of Children before the push below, so this has to come
          // first.
          groupOfRow_[line.Row] = static_cast<int>(groups_.size()) - 1;
          childOfRow_[line.Row] = static_cast<int>(groups_.back().Children.size());
        }
        groups_.back().Children.push_back(at);
        break;
    }
  }
  endResetModel();
}

const takeoff::TTakeOffLine* TListSectionModel::line(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return nullptr;
  // The internal id tells the levels apart: 0 is a top-level line, and g + 1 is a child of group
  // g. The offset of one keeps children of group 0 distinct from headings.
  if (index.internalId() == 0) {
    if (index.row() >= static_cast<int>(groups_.size())) return nullptr;
    return &lines_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(index.row())].Line)];
  }
  const std::size_t group = index.internalId() - 1;
  if (group >= groups_.size()) return nullptr;
  const std::vector<int>& children = groups_[group].Children;
  if (index.row() >= static_cast<int>(children.size())) return nullptr;
  return &lines_[static_cast<std::size_t>(children[static_cast<std::size_t>(index.row())])];
}

// The row is a row of the table model, not a line number. An invalid QModelIndex has row -1, so
// callers can pass its row without checking and get an invalid index back.
QModelIndex TListSectionModel::indexOfRow(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(groupOfRow_.size())) return {};
  const int group = groupOfRow_[static_cast<std::size_t>(row)];
  if (group < 0) return {};
  return createIndex(childOfRow_[static_cast<std::size_t>(row)], column,
                     static_cast<quintptr>(group) + 1);
}

QModelIndex TListSectionModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= scColumnCount) return {};
  if (!parent.isValid())
    return row < static_cast<int>(groups_.size()) ? createIndex(row, column, quintptr(0))
                                                   : QModelIndex();
  // A parent with a non-zero id is itself a child, and children have nothing beneath them.
  if (parent.internalId() != 0 || parent.row() >= static_cast<int>(groups_.size())) return {};
  if (row >= static_cast<int>(groups_[static_cast<std::size_t>(parent.row())].Children.size()))
    return {};
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

// A child with id 3 belongs to group 2, so its parent is top-level row 2. Column 0 is used because
// rowCount() reports children only there.
QModelIndex TListSectionModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TListSectionModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(groups_.size());
  if (parent.internalId() != 0 || parent.column() != 0 ||
      parent.row() >= static_cast<int>(groups_.size()))
    return 0;
  return static_cast<int>(groups_[static_cast<std::size_t>(parent.row())].Children.size());
}

int TListSectionModel::columnCount(const QModelIndex&) const { return scColumnCount; }

// Row lines hand nearly every role to the table model, so their text and appearance follow the
// table. Headings and sums are formatted here from the take-off line.
QVariant TListSectionModel::data(const QModelIndex& index, int role) const {
  const takeoff::TTakeOffLine* shown = line(index);
  if (!shown) return {};
  const int column = index.column();
  if (shown->Kind == takeoff::TTakeOffLineKind::Row) {
    // Edit values are withheld because the tree is for display; editing happens in the table.
    if (role == Qt::EditRole) return {};
    return rows_->index(static_cast<int>(shown->Row), kTableColumn[column]).data(role);
  }
  if (role == Qt::FontRole) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::TextAlignmentRole && column == scQuantity)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (shown->Kind) {
    case takeoff::TTakeOffLineKind::Section:
      if (column != scNumber) return {};
      if (role == Qt::ToolTipRole) return {};
      return SectionTitle(shown->Section);
    case takeoff::TTakeOffLineKind::Subtotal:
    case takeoff::TTakeOffLineKind::Total: {
      const bool subtotal = shown->Kind == takeoff::TTakeOffLineKind::Subtotal;
      if (role == Qt::ToolTipRole)
        return subtotal ? QStringLiteral("%1 中计量单位为 %2 的 %3 行之和（扣减已减去）")
                              .arg(SectionTitle(shown->Section), FromUtf8(shown->Unit))
                              .arg(shown->Rows)
                        : QStringLiteral("全部计量单位为 %1 的行之和（扣减已减去）")
                              .arg(FromUtf8(shown->Unit));
      if (column == scElement) return subtotal ? QStringLiteral("小计") : QStringLiteral("合计");
      if (column == scUnit) return FromUtf8(shown->Unit);
      if (column == scQuantity) return ListShownSum(shown->Shown);
      return {};
    }
    // Row lines have returned above, so this case is here to make the switch cover every kind.
    case takeoff::TTakeOffLineKind::Row:
      break;
  }
  return {};
}

QVariant TListSectionModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= scColumnCount)
    return {};
  return TListTableModel::ColumnTitle(kTableColumn[section]);
}

// Headings leave out ItemNeverHasChildren so they can be folded. Totals sit at the top level too
// but have no children, so they carry the flag like rows and subtotals.
Qt::ItemFlags TListSectionModel::flags(const QModelIndex& index) const {
  const takeoff::TTakeOffLine* shown = line(index);
  if (!shown) return Qt::NoItemFlags;
  // Only the rows are the list's: headings and sums are read, not picked.
  if (shown->Kind == takeoff::TTakeOffLineKind::Row)
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  return shown->Kind == takeoff::TTakeOffLineKind::Section
             ? Qt::ItemIsEnabled
             : Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

namespace {

// Keeps the view in step with the table: its lines after every change of the list (only while
// it shows; otherwise once it is shown again), the folded sections by name, and the selection.
class TSectionViewLink : public QObject {
 public:
  // The link is a child of the window and lives as long as it does. No lines are built here:
  // stale_ starts out true, so the first switch to the tree builds them.
  TSectionViewLink(QMainWindow* window, TListTableModel* model, QTableView* table, QMenu* viewMenu)
      : QObject(window), model_(model), table_(table) {
    sections_ = new TListSectionModel(model, this);
    tree_ = new QTreeView(window);
    tree_->setObjectName(QStringLiteral("SectionView"));
    tree_->setAccessibleName(QStringLiteral("按分部的工程量计算表"));
    tree_->setModel(sections_);
    tree_->setUniformRowHeights(true);  // a long list never measures every line
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setAllColumnsShowFocus(true);
    tree_->header()->setStretchLastSection(false);
    // Column widths are copied from the table once. The first column gets the tree's indentation
    // on top, so a width of 60 with an indentation of 20 becomes 80.
    for (int column = 0; column < TListSectionModel::scColumnCount; ++column)
      tree_->setColumnWidth(column, table->columnWidth(kTableColumn[column]) +
                                        (column == 0 ? tree_->indentation() : 0));

    // The view takes the table's place; the two share it.
    QWidget* place = table->parentWidget();
    stack_ = new QStackedWidget(place);
    stack_->setObjectName(QStringLiteral("ListViews"));
    if (QLayout* layout = place->layout()) {
      // replaceWidget() returns the layout item that held the table, and the caller owns it. The
      // swap has to come before the table moves into the stack, while the layout still contains
      // it.
      delete layout->replaceWidget(table, stack_);
      if (auto* box = qobject_cast<QBoxLayout*>(layout)) box->setStretchFactor(stack_, 1);
    }
    stack_->addWidget(table);
    stack_->addWidget(tree_);
    stack_->setCurrentWidget(table);

    action_ = MakeListAction(window, QStringLiteral("按分部显示(&G)"), "SectionViewAction",
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    action_->setCheckable(true);
    action_->setStatusTip(
        QStringLiteral("按分部显示各行，每个计量单位之后一行小计，最后为合计；再按一次回到表格"));
    if (viewMenu) {
      viewMenu->addSeparator();
      viewMenu->addAction(action_);
    }
    // The action's checked state drives the switch, so code that wants to change views toggles the
    // action instead of calling show().
    connect(action_, &QAction::toggled, this, [this](bool on) { show(on); });

    auto changed = [this] { listChanged(); };
    connect(model, &TListTableModel::listChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    // Folding is remembered by title because indexes do not survive a rebuild. While restoring_ is
    // set the signal comes from rebuild() itself and says nothing about what the user wants.
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
      if (const takeoff::TTakeOffLine* line = sections_->line(index); line && !restoring_)
        folded_.insert(SectionTitle(line->Section));
    });
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
      if (const takeoff::TTakeOffLine* line = sections_->line(index); line && !restoring_)
        folded_.remove(SectionTitle(line->Section));
    });
    // A view gets its selection model in setModel(), so these connections have to be made after
    // that call.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectInTable(); });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { currentInTable(current); });
    connect(tree_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
      const takeoff::TTakeOffLine* line = sections_->line(index);
      if (!line || line->Kind != takeoff::TTakeOffLineKind::Row) return;
      const QModelIndex cell = model_->index(static_cast<int>(line->Row), lcElement);
      // Unchecking runs show(false), which brings the table back and scrolls to its old current
      // cell. The activated row is therefore made current afterwards, so that it has the last
      // word.
      action_->setChecked(false);
      table_->setCurrentIndex(cell);
      table_->scrollTo(cell);
    });
  }

  QTreeView* tree() const { return tree_; }

 private:
  void show(bool on) {
    if (on) {
      // The rebuild comes before selectFromTable(), which looks up its indexes in the fresh lines.
      if (stale_) rebuild();
      stack_->setCurrentWidget(tree_);
      selectFromTable();
      tree_->setFocus();
    } else {
      stack_->setCurrentWidget(table_);
      table_->setFocus();
      if (table_->currentIndex().isValid()) table_->scrollTo(table_->currentIndex());
    }
  }

  void listChanged() {
    // The flag is set even while the tree is hidden, so that the next show() knows it must
    // rebuild.
    stale_ = true;
    if (stack_->currentWidget() != tree_ || pending_) return;
    // Several signals of one change make one rebuild.
    pending_ = true;
    // A zero timer fires once control is back in the event loop, after the signals of the current
    // change. Both conditions are checked again there, since by then the user may have gone back
    // to the table or show() may already have rebuilt.
    QTimer::singleShot(0, this, [this] {
      pending_ = false;
      if (stale_ && stack_->currentWidget() == tree_) {
        rebuild();
        selectFromTable();
      }
    });
  }

  // The reset loses spans, expansion and selection. Spans and expansion are restored here, while
  // the selection is left to selectFromTable(), which both callers run afterwards. With syncing_
  // set, selection signals raised on the way do not reach the table.
  void rebuild() {
    stale_ = false;
    restoring_ = true;
    syncing_ = true;
    sections_->refresh();
    for (int group = 0; group < sections_->rowCount(); ++group) {
      const QModelIndex heading = sections_->index(group, 0);
      const takeoff::TTakeOffLine* line = sections_->line(heading);
      if (!line || line->Kind != takeoff::TTakeOffLineKind::Section) continue;
      tree_->setFirstColumnSpanned(group, {}, true);
      // Sections are open unless their title is in folded_, so a new or renamed section starts
      // unfolded.
      tree_->setExpanded(heading, !folded_.contains(SectionTitle(line->Section)));
    }
    syncing_ = false;
    restoring_ = false;
  }

  // The table's selection and current row, shown in the view.
  void selectFromTable() {
    syncing_ = true;
    QItemSelection selection;
    // selectedRows() returns rows in which every column is selected, so a few single cells picked
    // in the table do not select a line here.
    const QModelIndexList rows = table_->selectionModel()->selectedRows(lcElement);
    for (const QModelIndex& row : rows) {
      const QModelIndex at = sections_->indexOfRow(row.row(), 0);
      if (at.isValid()) selection.select(at, at);
    }
    const QModelIndex current = sections_->indexOfRow(table_->currentIndex().row());
    // NoUpdate moves the current line without selecting it; the selection is set separately below.
    if (current.isValid())
      tree_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    // The selection holds first-column cells, and the Rows flag widens them to whole lines. An
    // empty selection clears the tree's.
    tree_->selectionModel()->select(selection,
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (current.isValid()) tree_->scrollTo(current);
    syncing_ = false;
  }

  // The rows picked in the view become the table's selection, so the window's commands act on
  // them.
  void selectInTable() {
    // Without this check, selectFromTable() would write its own result back to the table and
    // replace the selection it had just read.
    if (syncing_) return;
    std::vector<int> rows;
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows(0))
      if (const takeoff::TTakeOffLine* line = sections_->line(index);
          line && line->Kind == takeoff::TTakeOffLineKind::Row)
        rows.push_back(static_cast<int>(line->Row));
    // The tree orders lines by section, so the list rows may arrive out of order; the merging
    // below needs them ascending.
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int last = model_->columnCount() - 1;
    // Neighbouring rows are merged into one range, so 2, 3, 4 and 9 give the ranges 2 to 4 and 9
    // to 9. This keeps the selection small when long sections are picked.
    for (std::size_t at = 0; at < rows.size();) {
      std::size_t end = at + 1;
      while (end < rows.size() && rows[end] == rows[end - 1] + 1) ++end;
      selection.select(model_->index(rows[at], 0), model_->index(rows[end - 1], last));
      at = end;
    }
    // The table's former selection is replaced; if no row line is picked, it ends up empty.
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  }

  void currentInTable(const QModelIndex& current) {
    if (syncing_) return;
    const takeoff::TTakeOffLine* line = sections_->line(current);
    // On a heading or a sum the table keeps its current cell, as there is no list row to move to.
    if (!line || line->Kind != takeoff::TTakeOffLineKind::Row) return;
    table_->selectionModel()->setCurrentIndex(
        model_->index(static_cast<int>(line->Row), lcElement), QItemSelectionModel::NoUpdate);
  }

  TListTableModel* model_;
  QTableView* table_;
  TListSectionModel* sections_;
  QTreeView* tree_;
  QStackedWidget* stack_;
  QAction* action_;
  QSet<QString> folded_;  // sections the engineer folded, by name
  // stale_ means the tree's lines lag behind the list, and pending_ that a rebuild is already
  // queued. restoring_ mutes the fold signals and syncing_ the selection signals while the link
  // changes the tree itself.
  bool stale_ = true, pending_ = false, restoring_ = false, syncing_ = false;
};

}  // namespace

QTreeView* InstallListSectionView(QMainWindow* window, TListTableModel* model, QTableView* table,
                                  QMenu* viewMenu) {
  // The window owns the link through QObject parentage, so nothing has to delete it here.
  return (new TSectionViewLink(window, model, table, viewMenu))->tree();
}
