// Pieces the program's small dialogs share, so that they look and answer alike.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The 确定 and 取消 buttons (objectNames OkButton and CancelButton), accepting and rejecting
// `dialog`. With `okIsDefault` Enter presses 确定; without, no button is pressed by Enter.
struct TOkCancelButtons {
  QDialogButtonBox* Box;
  QPushButton* Ok;
  QPushButton* Cancel;
};
TOkCancelButtons AddOkCancelButtons(QDialog* dialog, bool okIsDefault);

// A one-line field of a header dialog: named, holding `text`, at most `maxLength` characters,
// wide enough for a project's name.
QLineEdit* HeaderField(const QString& name, const QString& text, int maxLength, QWidget* parent,
                       const QString& placeholder = QString());
