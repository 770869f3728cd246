/*
 * Asks for a list's project, author and note in a small modal dialog and hands them back cleaned.
 * The constructor fills three line edits from the header given; header() reads them back through
 * CleanListHeader, which can also be called without a dialog. ListHeaderQuestion holds the
 * function that runs the dialog, and that function changes the caller's header only after OK.
 */
#include "ui/list/list_header_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/sheet/calculation_sheet.h"
#include "ui/sheet/dialog_parts.h"

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TListHeaderDialog::TListHeaderDialog(const takeoff::TListHeader& header, QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("ListHeaderDialog"));
  setWindowTitle(QStringLiteral("工程信息"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  project_ =
      HeaderField(QStringLiteral("ProjectEdit"), FromUtf8(header.Project), kProjectMaxLength, this);
  author_ =
      HeaderField(QStringLiteral("AuthorEdit"), FromUtf8(header.Author), kNameMaxLength, this);
  note_ = HeaderField(QStringLiteral("NoteEdit"), FromUtf8(header.Note), kNoteMaxLength, this);
  project_->setAccessibleName(QStringLiteral("工程名称"));
  author_->setAccessibleName(QStringLiteral("计算人"));
  note_->setAccessibleName(QStringLiteral("备注"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("工程名称(&P)："), project_);
  form->addRow(QStringLiteral("计算人(&A)："), author_);
  form->addRow(QStringLiteral("备注(&N)："), note_);

  QDialogButtonBox* buttons = AddOkCancelButtons(this, true).Box;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("清单的表头（均可留空）："), this));
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Comes last because the size hint counts only what the layout already holds, and the dialog
  // cannot be resized afterwards.
  setFixedSize(sizeHint());
}

takeoff::TListHeader TListHeaderDialog::header() const {
  return CleanListHeader(
      {project_->text().toStdString(), author_->text().toStdString(), note_->text().toStdString()});
}

// Goes through QString because CleanHeaderText is given one, then back to UTF-8. The three limits
// are those the dialog's fields are made with, so change both places together.
takeoff::TListHeader CleanListHeader(const takeoff::TListHeader& header) {
  const auto clean = [](const std::string& text, int maxLength) {
    return CleanHeaderText(FromUtf8(text), maxLength).toStdString();
  };
  return {clean(header.Project, kProjectMaxLength), clean(header.Author, kNameMaxLength),
          clean(header.Note, kNoteMaxLength)};
}

// Returned by reference, so assigning to the result replaces the question for later callers. On
// cancel `header` stays as it was.
std::function<bool(QWidget*, takeoff::TListHeader&)>& ListHeaderQuestion() {
  static std::function<bool(QWidget*, takeoff::TListHeader&)> question =
      [](QWidget* owner, takeoff::TListHeader& header) {
        TListHeaderDialog dialog(header, owner);
        if (dialog.exec() != QDialog::Accepted) return false;
        header = dialog.header();
        return true;
      };
  return question;
}
