#include "ui/sheet_header_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* Field(const QString& name, const QString& text, const QString& placeholder,
                 QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  edit->setMinimumWidth(260);
  return edit;
}

}  // namespace

TSheetHeaderDialog::TSheetHeaderDialog(const TSheetHeader& header, QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("SheetHeaderDialog"));
  setWindowTitle(QStringLiteral("计算书"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  project_ = Field(QStringLiteral("ProjectEdit"), header.Project, QString(), this);
  element_ = Field(QStringLiteral("ElementEdit"), header.Element, QStringLiteral("例如 J-3"), this);
  author_ = Field(QStringLiteral("AuthorEdit"), header.Author, QString(), this);
  note_ = Field(QStringLiteral("NoteEdit"), header.Note, QString(), this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("工程名称："), project_);
  form->addRow(QStringLiteral("构件："), element_);
  form->addRow(QStringLiteral("计算人："), author_);
  form->addRow(QStringLiteral("备注："), note_);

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
  setFixedSize(sizeHint());
}

TSheetHeader TSheetHeaderDialog::header() const {
  return {project_->text(), element_->text(), author_->text(), note_->text()};
}

bool AskSheetHeader(QWidget* owner, TSheetHeader& header) {
  TSheetHeaderDialog dialog(header, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  header = dialog.header();
  return true;
}
