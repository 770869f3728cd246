// Finding and ordering the list window's rows on the screen only: Ctrl+F opens a find bar that
// shows just the rows whose 构件, 形体, 材料, 分部 or 备注 hold the text typed, the totals then
// counting those rows and saying so; a click on a column's header orders the rows by it (again:
// the other way; a third time, or 视图 → 按序号排列: back to 序号 order). The list itself, its
// file and its 序号 stay in their order.
#pragma once

#include <QString>
#include <vector>

#include "takeoff/quantity_list.h"

class QMainWindow;
class QMenu;
class QTableView;
class TListTableModel;

// Whether the row's 构件, 形体, 材料, 分部 or 备注 contain `text` (case ignored); every row does
// for an empty text.
bool ListRowMatches(const takeoff::TRowInput& input, const QString& text);

// The rows of `list` in the order a click on `column`'s header shows them: by number for the
// columns of numbers, by text otherwise; rows that tie keep their 序号 order.
std::vector<int> ListRowOrder(const takeoff::TQuantityList& list, int column, bool ascending);

void InstallListFindAndSort(QMainWindow* window, TListTableModel* model, QTableView* table,
                            QMenu* viewMenu);
