// The table of the list window over the take-off list: one table row per list row, the columns
// the window shows, three decimals as the result panel writes them. Edits made in the table do
// not change the list directly: they become undoable commands on the window's undo stack, and
// only those commands change the list, through the members below.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <vector>

#include "takeoff/quantity_list.h"
#include "ui/sheet/list_cell_text.h"

class QUndoStack;

class TListTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TListTableModel(QUndoStack* undo, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Turns the edit into an undoable command; an edit the list cannot take changes nothing and
  // reports why through rejectedEdit.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  const takeoff::TQuantityList& list() const { return list_; }

  // The changes the undo commands make. Each keeps the totals up to date and emits listChanged.
  void insertInputs(int at, const std::vector<takeoff::TRowInput>& inputs);
  std::vector<takeoff::TRowInput> removeInputs(int at, int count);
  void replaceInput(int row, const takeoff::TRowInput& input);
  void moveInputs(int first, int count, int to);  // rows first..first+count-1 end at `to`
  void replaceMaterials(const std::vector<takeoff::TMaterial>& materials);
  // Several rows at once, with one listChanged.
  void replaceInputs(const std::vector<std::pair<int, takeoff::TRowInput>>& inputs);
  void replaceHeader(const takeoff::TListHeader& header);
  // The take-off's tables: the rows given take their inputs, then the sections and bill items
  // become those given (which must hold every row's section and code).
  void replaceTakeOff(const std::vector<std::string>& sections,
                      const std::vector<takeoff::TBillItem>& billItems,
                      const std::vector<std::pair<int, takeoff::TRowInput>>& rows);
  // Whether quantities are shown as bills write them; every row's 工程量 is shown anew.
  void setBillRounding(bool on);
  // Replaces the whole list (opening a file, a new list); not undoable.
  void resetList(takeoff::TQuantityList list);

  // The input a cell edit would give, or the reason it is refused (Chinese).
  bool inputForEdit(const QModelIndex& index, const QVariant& value, takeoff::TRowInput& input,
                    QString& refusal) const;

  static QString ColumnTitle(int column);

 signals:
  void listChanged();
  void rejectedEdit(const QString& reason);

 private:
  QString displayText(int row, int column) const;
  void allRowsChanged();

  takeoff::TQuantityList list_;
  QUndoStack* undo_;
};

// A number typed into a cell or a field, blanks around it ignored, in the program's decimal
// separator or with "."; nothing when it is none.
std::optional<double> TypedNumber(QString text);

// The texts of the 尺寸 column's editor ("R=1200 r=300") back into slot texts: captions and
// unit hints may be kept or left out, values are taken in slot order. False when more values
// are given than the solid has slots.
bool SlotTextsFromDimensions(const geometry::TSolidInfo& solid, const QString& text,
                             geometry::TSlotTexts& texts);
// The 尺寸 column's editor text: the captions and the texts as typed, without unit hints.
QString DimensionsEditText(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts);
