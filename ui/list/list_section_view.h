// The list window's second view of its rows, 按分部 (视图 → 按分部显示, Ctrl+Shift+T): the
// take-off as a 工程量计算表 reads, each section a heading that folds, its rows by unit with a
// 小计 line after each unit's rows, and the 合计 lines at the end, in the order the workbook and
// the book print them. The view shows the table's own cells (序号, 构件, 计算式, 计量单位, 数量,
// 工程量) and edits nothing itself: the rows selected in it are the table's selection, so the
// window's commands (修改行, 删除, 移入分部, fill down …) act on what the view shows selected,
// and Enter or a double click on a row goes back to the table at that row.
#pragma once

#include <QAbstractItemModel>
#include <QSet>
#include <QString>
#include <vector>

#include "takeoff/take_off_lines.h"

class QMainWindow;
class QMenu;
class QTableView;
class QTreeView;
class TListTableModel;

// The take-off lines as a tree: the section headings at the top level with their rows and
// subtotals below them, then the totals. Built anew from the list on refresh().
class TListSectionModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum TColumn { scNumber, scElement, scFormula, scUnit, scCount, scQuantity, scColumnCount };

  explicit TListSectionModel(const TListTableModel* rows, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void refresh();
  // The take-off line an index shows, or nullptr for an invalid index.
  const takeoff::TTakeOffLine* line(const QModelIndex& index) const;
  // The index of the line that shows list row `row` in `column`, or an invalid one.
  QModelIndex indexOfRow(int row, int column = scElement) const;

 private:
  struct TGroup {
    int Line;                   // the heading's or the total's line
    std::vector<int> Children;  // a heading's rows and subtotals
  };

  const TListTableModel* rows_;
  std::vector<takeoff::TTakeOffLine> lines_;
  std::vector<TGroup> groups_;
  std::vector<int> groupOfRow_, childOfRow_;  // per list row: where its line is
};

// Puts the view beside the window's table (the two share the table's place; the view menu's
// checkable action switches) and keeps it and its selection in step with the table.
QTreeView* InstallListSectionView(QMainWindow* window, TListTableModel* model, QTableView* table,
                                  QMenu* viewMenu);
