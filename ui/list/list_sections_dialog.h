// The sections (分部) of the take-off: added, renamed, reordered and removed in one dialog,
// confirmed as one undoable step. A removed section's rows are left without a section.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// A section as the dialog leaves it: its name before ("" for a new one) and after.
struct TSectionEdit {
  std::string Original;
  std::string Name;
  bool operator==(const TSectionEdit&) const = default;
};

class TListSectionsDialog : public QDialog {
  Q_OBJECT

 public:
  // `rows` counts the rows of each section, for the user's information.
  TListSectionsDialog(const std::vector<std::string>& sections,
                      const std::map<std::string, std::size_t>& rows, QWidget* owner);
  std::vector<TSectionEdit> edits() const;
  // Why the sections cannot be taken (an empty or repeated name), or an empty text.
  QString problem() const;
  void accept() override;

  // The buttons' work, also for tests.
  void addSection(const QString& name);
  void moveCurrent(int by);
  void removeCurrent();

 private:
  void updateButtons();

  QListWidget* list_;
  QLabel* message_;
  QPushButton* rename_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* remove_;
  std::map<std::string, std::size_t> rows_;
};

// Shows the dialog; true, and `edits` holds the sections in their new order, when confirmed.
// Tests replace it.
std::function<bool(QWidget* owner, const std::vector<std::string>& sections,
                   const std::map<std::string, std::size_t>& rows,
                   std::vector<TSectionEdit>& edits)>&
ListSectionsQuestion();
