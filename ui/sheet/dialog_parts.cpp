/*
 * Builds the confirm and cancel buttons and the one-line fields of small dialogs, each owned by
 * its Qt parent.
 */
#include "ui/sheet/dialog_parts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

TOkCancelButtons AddOkCancelButtons(QDialog* dialog, bool okIsDefault) {
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  if (okIsDefault)
    ok->setDefault(true);
  else
    ok->setAutoDefault(false);
  QPushButton* cancel = box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  // The box's signals end the dialog; accept() and reject() are virtual, so a dialog that
  // overrides them gets its own version called.
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return {box, ok, cancel};
}

QLineEdit* HeaderField(const QString& name, const QString& text, int maxLength, QWidget* parent,
                       const QString& placeholder) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  // Also cuts `text` already set: with a limit of 40, a 45-character name keeps its first 40.
  edit->setMaxLength(maxLength);
  edit->setMinimumWidth(320);
  return edit;
}
