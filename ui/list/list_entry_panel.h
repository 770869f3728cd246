// The entry panel of the list window: a take-off typed straight into the list, element after
// element, without the main window. The solid is picked by typing its name (园 or 圆, or its
// short English name), its slots carry the solid's captions, and Enter adds the row as one
// undoable step and puts the keyboard back on the first slot for the next element. Selecting a
// row shows it in the panel; 修改本行 writes the panel back into that row. The solid's diagram,
// the main window's picture scaled down, stands beside the slots.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

#include "geometry/solid_catalog.h"
#include "takeoff/row.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QTableView;
class QUndoStack;
class TListTableModel;

class TListEntryPanel : public QWidget {
  Q_OBJECT

 public:
  TListEntryPanel(TListTableModel* model, QUndoStack* undo, QTableView* table,
                  QWidget* parent = nullptr);

  // The row the panel describes, or why it cannot be one (Chinese). `base` keeps what the panel
  // does not show (a row's section of the bill, its quantity unit).
  std::optional<takeoff::TRowInput> input(const takeoff::TRowInput& base, QString& problem) const;
  // Shows a row's input (a 计算式 row leaves the panel as it is).
  void showInput(const takeoff::TRowInput& input);

  // Adds the panel's row at the end of the list, or puts it in at row `at`; false, with the
  // reason said, when it cannot.
  bool addRow();
  bool insertRowAt(int at);
  // Writes the panel into the table's current row; false when it cannot or nothing changed.
  bool updateRow();

  geometry::TSolidKind solid() const { return solid_; }
  void setSolid(geometry::TSolidKind kind);
  QLineEdit* slotEdit(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  QComboBox* solidBox() const { return solidBox_; }
  // The solid's diagram, drawn small beside the slots.
  QLabel* diagram() const { return diagram_; }
  // Where the keyboard goes after a row was added: the first slot, its text selected.
  void focusFirstSlot();

 signals:
  // What happened, for the status bar.
  void message(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildSolidBox();
  void solidTyped();
  void showSlots();
  void showDiagram();
  void showLines();
  void defaultLines();
  void refreshMaterials();
  void refreshSections();
  void materialPicked();
  // Adds the row (and its new material) as one undoable step.
  void pushRow(int at, const takeoff::TRowInput& input, bool replace);

  TListTableModel* model_;
  QUndoStack* undo_;
  QTableView* table_;
  geometry::TSolidKind solid_ = geometry::skCuboid;
  bool linesChosen_ = false;  // the user picked the volume or area line for this row
  bool filling_ = false;      // the panel is being filled, not typed into

  QComboBox* solidBox_;
  QLabel* diagram_;
  std::array<QLabel*, geometry::kSlotCount> captions_{};
  std::array<QLineEdit*, geometry::kSlotCount> slots_{};
  QComboBox* unit_;
  QLineEdit* count_;
  QLineEdit* loss_;
  QLineEdit* element_;
  QComboBox* material_;
  QLineEdit* density_;
  QComboBox* section_;
  QLineEdit* note_;
  QComboBox* volume_;
  QComboBox* area_;
  QPushButton* add_;
  QPushButton* update_;
};

// Puts the panel into the window as a dock below the table, with an entry in `viewMenu` that
// hides and shows it; whether it is shown is remembered.
TListEntryPanel* InstallListEntryPanel(QMainWindow* window, TListTableModel* model,
                                       QUndoStack* undo, QTableView* table, QMenu* viewMenu);
