/*
 * Asks for a calculation sheet's header fields in a modal dialog and hands the entries back
 * cleaned. The constructor fills six line edits from the given header, and header() reads the same
 * six back through CleanSheetHeader, so a further field needs an edit, a form row and an entry
 * there. AskSheetHeader runs the whole exchange and writes to the caller's header after
 * confirmation alone.
 */
#include "ui/sheet/sheet_header_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/sheet/dialog_parts.h"

TSheetHeaderDialog::TSheetHeaderDialog(const TSheetHeader& header, QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("SheetHeaderDialog"));
  setWindowTitle(QStringLiteral("计算书"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  project_ = HeaderField(QStringLiteral("ProjectEdit"), header.Project, kProjectMaxLength, this);
  element_ = HeaderField(QStringLiteral("ElementEdit"), header.Element, kNameMaxLength, this,
                         QStringLiteral("例如 J-3"));
  author_ = HeaderField(QStringLiteral("AuthorEdit"), header.Author, kNameMaxLength, this);
  checker_ = HeaderField(QStringLiteral("CheckerEdit"), header.Checker, kNameMaxLength, this);
  approver_ = HeaderField(QStringLiteral("ApproverEdit"), header.Approver, kNameMaxLength, this);
  note_ = HeaderField(QStringLiteral("NoteEdit"), header.Note, kNoteMaxLength, this);

  // The labels carry accelerators (Alt+letter) and name their fields for screen readers.
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("工程名称(&P)："), project_);
  form->addRow(QStringLiteral("构件(&E)："), element_);
  form->addRow(QStringLiteral("计算人(&A)："), author_);
  form->addRow(QStringLiteral("校核人(&C)："), checker_);
  form->addRow(QStringLiteral("审核人(&R)："), approver_);
  form->addRow(QStringLiteral("备注(&N)："), note_);

  QDialogButtonBox* buttons = AddOkCancelButtons(this, true).Box;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("计算书表头（均可留空）："), this));
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The size is frozen last, since the hint covers the rows and buttons only once the layout holds
  // them.
  setFixedSize(sizeHint());
}

TSheetHeader TSheetHeaderDialog::header() const {
  return CleanSheetHeader({
      .Project = project_->text(),
      .Element = element_->text(),
      .Author = author_->text(),
      .Note = note_->text(),
      .Checker = checker_->text(),
      .Approver = approver_->text(),
  });
}

bool AskSheetHeader(QWidget* owner, TSheetHeader& header) {
  TSheetHeaderDialog dialog(header, owner);
  // Cancelling or closing keeps the caller's header as it was, because the edits hold their own
  // copies of the texts.
  if (dialog.exec() != QDialog::Accepted) return false;
  header = dialog.header();
  return true;
}
