#include "ui/list/list_questions.h"

#include <QFileDialog>
#include <QPushButton>
#include <vector>

namespace {

int ChooseInRealBox(const TListChoiceRequest& request) {
  QMessageBox box(request.Icon, request.Caption, request.Text, QMessageBox::NoButton,
                  request.Owner);
  std::vector<QPushButton*> buttons;
  for (const QString& text : request.Buttons)
    buttons.push_back(box.addButton(text, QMessageBox::ActionRole));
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
  };
}

TListQuestions& ListQuestions() {
  static TListQuestions questions = RealListQuestions();
  return questions;
}
