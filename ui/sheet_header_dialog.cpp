/*
 * Shows a modal form for the heading of a calculation sheet and hands back what was entered.
 * AskSheetHeader builds the dialog from the caller's header, the constructor fills one line edit
 * per field, and header() reads the edits back through CleanSheetHeader.
 */
#include "ui/sheet_header_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// setMaxLength also cuts text already present, so an over-long `text` is shortened before the user
// sees it: a limit of 3 would turn "J-12" into "J-1".
QLineEdit* Field(const QString& name, const QString& text, const QString& placeholder,
                 int maxLength, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  edit->setMaxLength(maxLength);
  edit->setMinimumWidth(320);
  return edit;
}

}  // namespace

TSheetHeaderDialog::TSheetHeaderDialog(const TSheetHeader& header, QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("SheetHeaderDialog"));
  setWindowTitle(QStringLiteral("计算书"));
  // This replaces the whole flag set, so Qt::Dialog is named again; without it a dialog with an
  // owner would stop being a window of its own.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  project_ =
      Field(QStringLiteral("ProjectEdit"), header.Project, QString(), kProjectMaxLength, this);
  element_ = Field(QStringLiteral("ElementEdit"), header.Element, QStringLiteral("例如 J-3"),
                   kNameMaxLength, this);
  author_ = Field(QStringLiteral("AuthorEdit"), header.Author, QString(), kNameMaxLength, this);
  checker_ = Field(QStringLiteral("CheckerEdit"), header.Checker, QString(), kNameMaxLength, this);
  approver_ =
      Field(QStringLiteral("ApproverEdit"), header.Approver, QString(), kNameMaxLength, this);
  note_ = Field(QStringLiteral("NoteEdit"), header.Note, QString(), kNoteMaxLength, this);

  // The labels carry accelerators (Alt+letter) and name their fields for screen readers.
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("工程名称(&P)："), project_);
  form->addRow(QStringLiteral("构件(&E)："), element_);
  form->addRow(QStringLiteral("计算人(&A)："), author_);
  form->addRow(QStringLiteral("校核人(&C)："), checker_);
  form->addRow(QStringLiteral("审核人(&R)："), approver_);
  form->addRow(QStringLiteral("备注(&N)："), note_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("CancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("计算书表头（均可留空）："), this));
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Comes last because sizeHint() is computed from the finished layout.
  setFixedSize(sizeHint());
}

TSheetHeader TSheetHeaderDialog::header() const {
  // Designated initialisers must follow the declaration order of TSheetHeader, hence Note before
  // Checker, unlike the form.
  return CleanSheetHeader({
      .Project = project_->text(),
      .Element = element_->text(),
      .Author = author_->text(),
      .Note = note_->text(),
      .Checker = checker_->text(),
      .Approver = approver_->text(),
  });
}

// On Cancel, Escape or the close button, returns false and leaves `header` as it was.
bool AskSheetHeader(QWidget* owner, TSheetHeader& header) {
  TSheetHeaderDialog dialog(header, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  header = dialog.header();
  return true;
}
