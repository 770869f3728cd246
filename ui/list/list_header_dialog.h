// The list's header fields (工程名称, 计算人, 备注), asked in a small dialog and cleaned as the
// calculation sheet's header is.
#pragma once

#include <QDialog>
#include <functional>

#include "takeoff/quantity_list.h"

class QLineEdit;

class TListHeaderDialog : public QDialog {
  Q_OBJECT

 public:
  TListHeaderDialog(const takeoff::TListHeader& header, QWidget* owner);
  // The fields as typed, cleaned.
  takeoff::TListHeader header() const;

 private:
  QLineEdit* project_;
  QLineEdit* author_;
  QLineEdit* note_;
};

// Control characters and the marks that could reorder text taken out, blanks at the ends
// trimmed, each field cut to the sheet header's length.
takeoff::TListHeader CleanListHeader(const takeoff::TListHeader& header);

// Shows the dialog filled with `header`; true, and `header` holds the fields, when confirmed.
// Tests replace it.
std::function<bool(QWidget* owner, takeoff::TListHeader& header)>& ListHeaderQuestion();
