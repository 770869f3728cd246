// The list's material table in a dialog: names and densities, added, edited and removed. A
// material that rows use cannot be removed.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "takeoff/materials.h"

class QLabel;
class QPushButton;
class QTableWidget;

// One line of the edited table: the material it was (empty for one added in the dialog) and
// what it is now.
struct TMaterialEdit {
  std::string OriginalName;
  takeoff::TMaterial Material;
};

class TListMaterialsDialog : public QDialog {
  Q_OBJECT

 public:
  // `rowsUsing` counts the list's rows by material name.
  TListMaterialsDialog(const std::vector<takeoff::TMaterial>& materials,
                       std::map<std::string, std::size_t> rowsUsing, QWidget* owner);
  std::vector<TMaterialEdit> edits() const;
  QTableWidget* table() const { return table_; }

  void accept() override;

 private:
  void addMaterial();
  void removeMaterial();
  // The table's lines as edits, or the problem with them (Chinese).
  bool readTable(std::vector<TMaterialEdit>& edits, QString& problem) const;

  QTableWidget* table_;
  QLabel* problem_;
  QPushButton* remove_;
  std::map<std::string, std::size_t> rowsUsing_;
  std::vector<TMaterialEdit> edits_;
};

// Shows the dialog; true, and `edits` holds the table, when confirmed. Tests replace it.
std::function<bool(QWidget* owner, const std::vector<takeoff::TMaterial>& materials,
                   const std::map<std::string, std::size_t>& rowsUsing,
                   std::vector<TMaterialEdit>& edits)>&
ListMaterialsQuestion();
