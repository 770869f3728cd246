// The small dialog that asks for a calculation sheet's optional header fields.
#pragma once

#include <QDialog>

#include "ui/sheet/calculation_sheet.h"

class QLineEdit;

class TSheetHeaderDialog : public QDialog {
  Q_OBJECT

 public:
  TSheetHeaderDialog(const TSheetHeader& header, QWidget* owner);
  // The fields as typed, cleaned as the sheet prints them.
  TSheetHeader header() const;

 private:
  QLineEdit* project_;
  QLineEdit* element_;
  QLineEdit* author_;
  QLineEdit* checker_;
  QLineEdit* approver_;
  QLineEdit* note_;
};

// Shows the dialog filled with `header`; when the user confirms, `header` takes the fields and
// the result is true.
bool AskSheetHeader(QWidget* owner, TSheetHeader& header);
