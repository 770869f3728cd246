// The undoable changes of the quantity list. Every change the window makes goes through one of
// these on its undo stack, so 撤销 and 重做 reach all of them.
#pragma once

#include <QUndoCommand>
#include <optional>
#include <utility>
#include <vector>

#include "takeoff/quantity_list.h"

class TListTableModel;

class TInsertRowsCommand : public QUndoCommand {
 public:
  TInsertRowsCommand(TListTableModel* model, int at, std::vector<takeoff::TRowInput> inputs,
                     const QString& text);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  int at_;
  std::vector<takeoff::TRowInput> inputs_;
};

// Removes rows that need not be next to each other.
class TRemoveRowsCommand : public QUndoCommand {
 public:
  TRemoveRowsCommand(TListTableModel* model, std::vector<int> rows);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  std::vector<int> rows_;  // ascending
  std::vector<takeoff::TRowInput> removed_;
};

class TUpdateRowCommand : public QUndoCommand {
 public:
  // `materials`, when given, replaces the material table together with the row (a new material
  // typed into the row joins the table).
  TUpdateRowCommand(TListTableModel* model, int row, takeoff::TRowInput after,
                    std::optional<std::vector<takeoff::TMaterial>> materials, const QString& text);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  int row_;
  takeoff::TRowInput before_, after_;
  std::optional<std::vector<takeoff::TMaterial>> materialsBefore_, materialsAfter_;
};

// Moves a block of rows up or down by one place.
class TMoveRowsCommand : public QUndoCommand {
 public:
  TMoveRowsCommand(TListTableModel* model, int first, int count, int by);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  int first_, count_, by_;
};

// The list's header fields.
class TSetHeaderCommand : public QUndoCommand {
 public:
  TSetHeaderCommand(TListTableModel* model, takeoff::TListHeader after);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  takeoff::TListHeader before_, after_;
};

// The material table together with the rows it changes (a renamed material, a new density).
class TChangeMaterialsCommand : public QUndoCommand {
 public:
  TChangeMaterialsCommand(TListTableModel* model, std::vector<takeoff::TMaterial> materials,
                          std::vector<std::pair<int, takeoff::TRowInput>> rows);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  std::vector<takeoff::TMaterial> materialsBefore_, materialsAfter_;
  std::vector<std::pair<int, takeoff::TRowInput>> rowsBefore_, rowsAfter_;
};
