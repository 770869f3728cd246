/*
 * Supplies the real message box and file dialogs behind the list's questions. ListQuestions()
 * keeps one shared set, filled from RealListQuestions() on first use; callers go through its
 * members, so replacing a member changes the answer for later callers. RealListQuestions() builds
 * a fresh set each time, which is what restores the shared one.
 */
#include "ui/list/list_questions.h"

#include <QFileDialog>
#include <QPushButton>
#include <memory>
#include <vector>

#include "ui/toolkit/save_file_dialog.h"

namespace {

int ChooseInRealBox(const TListChoiceRequest& request) {
  QMessageBox box(request.Icon, request.Caption, request.Text, QMessageBox::NoButton,
                  request.Owner);
  // Kept in the order of request.Buttons, so a button's place here is the index to return.
  std::vector<QPushButton*> buttons;
  for (const QString& text : request.Buttons)
    buttons.push_back(box.addButton(text, QMessageBox::ActionRole));
  // A negative index sets no default button; one past the end makes at() throw. The same holds for
  // the escape button.
  if (request.DefaultButton >= 0) box.setDefaultButton(buttons.at(request.DefaultButton));
  if (request.EscapeButton >= 0) box.setEscapeButton(buttons.at(request.EscapeButton));
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return request.EscapeButton;
}

}  // namespace

TListQuestions RealListQuestions() {
  return {
      .Choose = ChooseInRealBox,
      .GetOpenFileName =
          [](QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
            return QFileDialog::getOpenFileName(owner, caption, folder, filter);
          },
      .GetSaveFileNameWithType =
          [](QWidget* owner, const QString& caption, const QString& suggestedPath,
             const QStringList& filters, const QString& defaultSuffix, int& chosen) {
            const std::unique_ptr<QFileDialog> dialog = toolkit::MakeSaveFileDialog(
                owner, caption, suggestedPath, filters.join(QStringLiteral(";;")), defaultSuffix);
            if (chosen >= 0 && chosen < filters.size()) dialog->selectNameFilter(filters[chosen]);
            if (dialog->exec() != QDialog::Accepted) return QString();
            // `chosen` keeps its old value if the selected type is not found among `filters`.
            const qsizetype type = filters.indexOf(dialog->selectedNameFilter());
            if (type >= 0) chosen = static_cast<int>(type);
            return dialog->selectedFiles().value(0);
          },
  };
}

TListQuestions& ListQuestions() {
  static TListQuestions questions = RealListQuestions();
  return questions;
}
