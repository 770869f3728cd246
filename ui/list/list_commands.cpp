/*
 * Undoable steps for changing the list: adding, removing, editing and moving rows, and replacing
 * the header or the materials. The constructors only record what to do; pushing a command on the
 * undo stack calls its redo, which makes the change through the model. Rows are remembered by
 * index, so a command fits only the list state it was built for, which the stack keeps by
 * replaying commands strictly in order.
 */
#include "ui/list/list_commands.h"

#include <algorithm>

#include "ui/list/list_table_model.h"

TInsertRowsCommand::TInsertRowsCommand(TListTableModel* model, int at,
                                       std::vector<takeoff::TRowInput> inputs, const QString& text)
    : QUndoCommand(text), model_(model), at_(at), inputs_(std::move(inputs)) {}

void TInsertRowsCommand::redo() {
  model_->insertInputs(at_, inputs_);
}
// The rows handed back by the model are dropped here, since inputs_ still holds them for the next
// redo.
void TInsertRowsCommand::undo() {
  model_->removeInputs(at_, static_cast<int>(inputs_.size()));
}

TRemoveRowsCommand::TRemoveRowsCommand(TListTableModel* model, std::vector<int> rows)
    : QUndoCommand(rows.size() == 1 ? QStringLiteral("删除行")
                                    : QStringLiteral("删除 %1 行").arg(rows.size())),
      model_(model),
      rows_(std::move(rows)) {
  // Both redo and undo find runs by comparing neighbouring entries, so the indexes must be
  // ascending and without repeats.
  std::sort(rows_.begin(), rows_.end());
  rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
}

// From the last row backwards, so the indexes still to come stay valid; runs of neighbouring
// rows go in one step.
void TRemoveRowsCommand::redo() {
  // Refilled on each redo, with removed_[i] holding the input taken from row rows_[i].
  removed_.assign(rows_.size(), {});
  std::size_t end = rows_.size();
  while (end > 0) {
    // With rows 2, 3 and 7, the first pass removes row 7 alone, the second removes two rows
    // starting at 2.
    std::size_t begin = end - 1;
    while (begin > 0 && rows_[begin - 1] + 1 == rows_[begin]) --begin;
    std::vector<takeoff::TRowInput> run =
        model_->removeInputs(rows_[begin], static_cast<int>(end - begin));
    std::move(run.begin(), run.end(), removed_.begin() + static_cast<std::ptrdiff_t>(begin));
    end = begin;
  }
}

// Goes from the first run forwards, the reverse of redo: once rows 2 and 3 are back, index 7 again
// means the original place of row 7.
void TRemoveRowsCommand::undo() {
  std::size_t begin = 0;
  while (begin < rows_.size()) {
    std::size_t end = begin + 1;
    while (end < rows_.size() && rows_[end - 1] + 1 == rows_[end]) ++end;
    model_->insertInputs(rows_[begin], std::vector<takeoff::TRowInput>(removed_.begin() + begin,
                                                                       removed_.begin() + end));
    begin = end;
  }
}

TUpdateRowCommand::TUpdateRowCommand(TListTableModel* model, int row, takeoff::TRowInput after,
                                     std::optional<std::vector<takeoff::TMaterial>> materials,
                                     const QString& text)
    : QUndoCommand(text),
      model_(model),
      row_(row),
      before_(model->list().Row(static_cast<std::size_t>(row)).Input),
      after_(std::move(after)),
      materialsAfter_(std::move(materials)) {
  // Stays unset when the edit brings no materials, so undo then leaves the material list alone.
  if (materialsAfter_) materialsBefore_ = model->list().Materials();
}

void TUpdateRowCommand::redo() {
  if (materialsAfter_) model_->replaceMaterials(*materialsAfter_);
  model_->replaceInput(row_, after_);
}

void TUpdateRowCommand::undo() {
  if (materialsBefore_) model_->replaceMaterials(*materialsBefore_);
  model_->replaceInput(row_, before_);
}

TMoveRowsCommand::TMoveRowsCommand(TListTableModel* model, int first, int count, int by)
    : QUndoCommand(by < 0 ? QStringLiteral("上移") : QStringLiteral("下移")),
      model_(model),
      first_(first),
      count_(count),
      by_(by) {}

void TMoveRowsCommand::redo() {
  model_->moveInputs(first_, count_, first_ + by_);
}
// The block is picked up where redo left it: two rows at 4 moved by 1 stand at 5, and go from 5
// back to 4.
void TMoveRowsCommand::undo() {
  model_->moveInputs(first_ + by_, count_, first_);
}

TSetHeaderCommand::TSetHeaderCommand(TListTableModel* model, takeoff::TListHeader after)
    : QUndoCommand(QStringLiteral("修改工程信息")),
      model_(model),
      before_(model->list().Header()),
      after_(std::move(after)) {}

void TSetHeaderCommand::redo() {
  model_->replaceHeader(after_);
}

void TSetHeaderCommand::undo() {
  model_->replaceHeader(before_);
}

TChangeMaterialsCommand::TChangeMaterialsCommand(
    TListTableModel* model, std::vector<takeoff::TMaterial> materials,
    std::vector<std::pair<int, takeoff::TRowInput>> rows)
    : QUndoCommand(QStringLiteral("修改材料")),
      model_(model),
      materialsBefore_(model->list().Materials()),
      materialsAfter_(std::move(materials)),
      rowsAfter_(std::move(rows)) {
  // Reads the old inputs before the first redo overwrites them, under the same indexes, which must
  // exist in the list.
  for (const auto& [row, input] : rowsAfter_)
    rowsBefore_.emplace_back(row, model->list().Row(static_cast<std::size_t>(row)).Input);
}

void TChangeMaterialsCommand::redo() {
  model_->replaceMaterials(materialsAfter_);
  if (!rowsAfter_.empty()) model_->replaceInputs(rowsAfter_);
}

void TChangeMaterialsCommand::undo() {
  model_->replaceMaterials(materialsBefore_);
  if (!rowsBefore_.empty()) model_->replaceInputs(rowsBefore_);
}
