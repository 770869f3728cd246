/*
 * Fill down takes the rows and columns selected in the table, turns them into a source row, target
 * rows and a bit mask of fields, and works out the changed inputs without touching the model. The
 * result goes into an undo command that holds the inputs from before and after and hands one or
 * the other to the model. The command has to be built while the model still has the old values,
 * because it reads them itself. Inserting takes a shorter path: the selection yields a position,
 * and the entry panel does the rest.
 */
#include "ui/list/list_row_editing.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>
#include <set>

#include "ui/list/list_entry_panel.h"
#include "ui/list/list_table_model.h"
#include "ui/sheet/list_cell_text.h"
#include "ui/toolkit/guarded_connect.h"

QList<int> ShownSelectedRows(const QTableView* table) {
  QList<int> rows;
  for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
    if (!table->isRowHidden(index.row())) rows << index.row();
  const QHeaderView* header = table->verticalHeader();
  // Sorting goes by place on screen, so if row 7 is displayed above row 2, row 7 comes first and
  // becomes the source of a fill.
  std::sort(rows.begin(), rows.end(),
            [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
  // The selection lists cells, so a row with three selected cells was added three times. Sorting
  // has put these next to each other, which std::unique needs.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Columns are gathered over the whole selection, not row by row. The result is a mask of
// TFillField bits: cells in the count and density columns give ffCount | ffMaterial, which is 5.
// Zero means that no selected column can be filled.
int FillFieldsOf(const QTableView* table) {
  std::set<int> columns;
  for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
    columns.insert(index.column());
  const int visible = table->model()->columnCount();
  if (static_cast<int>(columns.size()) >= visible || columns.contains(lcNumber))
    return ffCount | ffUnit | ffMaterial | ffLossFactor | ffSection;
  int fields = 0;
  if (columns.contains(lcCount)) fields |= ffCount;
  if (columns.contains(lcUnit)) fields |= ffUnit;
  if (columns.contains(lcMaterial) || columns.contains(lcDensity)) fields |= ffMaterial;
  if (columns.contains(lcLossFactor)) fields |= ffLossFactor;
  return fields;
}

std::vector<std::pair<int, takeoff::TRowInput>> FilledRows(const TListTableModel* model,
                                                           const QList<int>& rows, int fields) {
  // The result is empty for fewer than two rows, for an empty mask, and when every target already
  // matches the source.
  std::vector<std::pair<int, takeoff::TRowInput>> filled;
  if (rows.size() < 2 || fields == 0) return filled;
  const takeoff::TRowInput& source = model->list().Row(static_cast<std::size_t>(rows.front())).Input;
  for (qsizetype i = 1; i < rows.size(); ++i) {
    takeoff::TRowInput input = model->list().Row(static_cast<std::size_t>(rows[i])).Input;
    const takeoff::TRowInput before = input;
    if (fields & ffCount) input.Count = source.Count;
    // A length unit belongs to a solid's dimensions; a 计算式 row has none to take.
    if ((fields & ffUnit) && input.Kind == takeoff::TRowKind::Solid &&
        source.Kind == takeoff::TRowKind::Solid)
      input.Unit = source.Unit;
    if (fields & ffMaterial) {
      input.Material = source.Material;
      input.Density = source.Density;
    }
    if (fields & ffLossFactor) input.LossFactor = source.LossFactor;
    if (fields & ffSection) input.Section = source.Section;
    // With counts 3, 3 and 5 and ffCount set, the second row stays equal and is left out; the
    // third is returned with count 3.
    if (!(input == before)) filled.emplace_back(rows[i], std::move(input));
  }
  return filled;
}

TReplaceRowsCommand::TReplaceRowsCommand(TListTableModel* model,
                                         std::vector<std::pair<int, takeoff::TRowInput>> rows,
                                         const QString& text)
    : QUndoCommand(text), model_(model), after_(std::move(rows)) {
  // The loop runs over after_ because `rows` has been moved from by now.
  for (const auto& [row, input] : after_)
    before_.emplace_back(row, model->list().Row(static_cast<std::size_t>(row)).Input);
}

// QUndoStack::push calls this at once, so the first application of the edit happens here too.
void TReplaceRowsCommand::redo() {
  model_->replaceInputs(after_);
}

void TReplaceRowsCommand::undo() {
  model_->replaceInputs(before_);
}

void InstallListRowEditing(QMainWindow* window, TListTableModel* model, QUndoStack* undo,
                           QTableView* table, QMenu* editMenu, TListEntryPanel* panel) {
  auto* fill = new QAction(QStringLiteral("向下填充(&F)"), window);
  fill->setObjectName(QStringLiteral("FillDownAction"));
  fill->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  fill->setStatusTip(
      QStringLiteral("把选中的第一行的数量、单位、材料、损耗系数（选中整行时还有分部）填到其余选中的行"));
  // Ctrl+D works only while the table or a child of it has the focus, which is why the action is
  // added to the table.
  fill->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  table->addAction(fill);
  auto* insert = new QAction(QStringLiteral("在上方插入录入的行(&I)"), window);
  insert->setObjectName(QStringLiteral("InsertAboveAction"));
  insert->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return));
  insert->setStatusTip(QStringLiteral("把录入面板中的构件插入到选中的第一行上方"));
  window->addAction(insert);
  editMenu->addSeparator();
  editMenu->addActions({fill, insert});

  const auto status = [window](const QString& text) {
    window->statusBar()->showMessage(text, 8000);
  };
  toolkit::ConnectGuarded(fill, &QAction::triggered, window, [model, undo, table, status] {
    const QList<int> rows = ShownSelectedRows(table);
    if (rows.size() < 2) {
      status(QStringLiteral("未填充：请选中两行以上，第一行为来源"));
      return;
    }
    const int fields = FillFieldsOf(table);
    if (fields == 0) {
      status(QStringLiteral("未填充：只能向下填充数量、单位、材料、损耗系数和分部"));
      return;
    }
    std::vector<std::pair<int, takeoff::TRowInput>> filled = FilledRows(model, rows, fields);
    if (filled.empty()) {
      status(QStringLiteral("选中的行已与第一行相同，没有修改"));
      return;
    }
    // The count is taken before `filled` is moved into the command, as the message below still
    // needs it.
    const auto count = filled.size();
    undo->push(new TReplaceRowsCommand(model, std::move(filled),
                                       QStringLiteral("向下填充 %1 行").arg(count)));
    status(QStringLiteral("已向下填充 %1 行").arg(count));
  });
  toolkit::ConnectGuarded(insert, &QAction::triggered, window, [model, table, panel] {
    const QList<int> rows = ShownSelectedRows(table);
    const QModelIndex current = table->currentIndex();
    // The first selected row on screen wins, then the current cell's row; with neither, the
    // position is 0.
    const int at = !rows.isEmpty() ? rows.front() : current.isValid() ? current.row() : 0;
    panel->insertRowAt(std::min(at, model->rowCount()));
  });
}
