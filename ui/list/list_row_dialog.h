// The dialog for one line of the 工程量计算表: a new 计算式 row, or the take-off fields of any
// row (构件, 计算式 with its value as typed, 计量单位, 以 mm 计, 数量, 损耗系数, 材料 and 密度 for
// m³, 扣减, 分部, 项目编码, 备注). A solid row's 计算式 follows from its solid and is shown only.
#pragma once

#include <QDialog>
#include <functional>

#include <optional>

#include "geometry/expression.h"
#include "takeoff/quantity_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TListRowDialog : public QDialog {
  Q_OBJECT

 public:
  // `list` gives the units, materials, sections and bill items offered; it must outlive the
  // dialog.
  TListRowDialog(const takeoff::TQuantityList& list, const takeoff::TRowInput& input,
                 QWidget* owner);
  // The row as filled in, full-width input read as ASCII; meaningful when rowProblem() is empty.
  takeoff::TRowInput input() const;
  // Why the row cannot be taken as it is (Chinese, with the 计算式's fault and its place), or
  // an empty text.
  QString rowProblem() const;

  void accept() override;

 private:
  void update();
  std::optional<geometry::ExpressionError> expressionFault() const;

  const takeoff::TQuantityList& list_;
  takeoff::TRowInput original_;
  QLineEdit* element_;
  QLineEdit* expression_;
  QLabel* value_;
  QComboBox* unit_;
  QCheckBox* millimetres_;
  QSpinBox* count_;
  QLineEdit* loss_;
  QComboBox* material_;
  QLineEdit* density_;
  QCheckBox* deduction_;
  QComboBox* section_;
  QComboBox* billCode_;
  QLabel* billName_;
  QLineEdit* note_;
};

// Shows the dialog for `input`; true, and `input` holds the row, when confirmed. Tests replace
// it.
std::function<bool(QWidget* owner, const takeoff::TQuantityList& list, takeoff::TRowInput& input)>&
ListRowQuestion();
