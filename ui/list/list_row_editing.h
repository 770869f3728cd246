// Edits over several selected rows, each one undoable step: fill down (Ctrl+D) of 数量, 单位,
// 材料 (with its density), 损耗系数 and 分部 from the first selected row, and the entry panel's
// row inserted above the selection.
#pragma once

#include <QList>
#include <QUndoCommand>
#include <utility>
#include <vector>

#include "takeoff/row.h"

class QMainWindow;
class QMenu;
class QTableView;
class QUndoStack;
class TListEntryPanel;
class TListTableModel;

// What fill down copies.
enum TFillField { ffCount = 1, ffUnit = 2, ffMaterial = 4, ffLossFactor = 8, ffSection = 16 };

// The fields a selection fills: those of its columns among 数量, 单位, 材料 and 损耗系数, or all
// five (分部 too) when whole rows are selected.
int FillFieldsOf(const QTableView* table);

// The rows with a selected cell that are shown (not filtered out), in the order shown.
QList<int> ShownSelectedRows(const QTableView* table);

// `rows` (the first the source, the others in any order) with the source's fields; only the rows that change.
std::vector<std::pair<int, takeoff::TRowInput>> FilledRows(const TListTableModel* model,
                                                           const QList<int>& rows, int fields);

// Several rows replaced at once.
class TReplaceRowsCommand : public QUndoCommand {
 public:
  TReplaceRowsCommand(TListTableModel* model, std::vector<std::pair<int, takeoff::TRowInput>> rows,
                      const QString& text);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  std::vector<std::pair<int, takeoff::TRowInput>> before_, after_;
};

// 向下填充 (Ctrl+D) and 在上方插入 (Ctrl+Shift+Enter) in `editMenu` and the table's menu.
void InstallListRowEditing(QMainWindow* window, TListTableModel* model, QUndoStack* undo,
                           QTableView* table, QMenu* editMenu, TListEntryPanel* panel);
