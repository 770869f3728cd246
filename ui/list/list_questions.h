// The questions the quantity list asks the user: choices among buttons, which file to open or
// save, and the add dialog. They go through replaceable functions so window tests can answer
// them without a modal loop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct TListChoiceRequest {
  QWidget* Owner;
  QMessageBox::Icon Icon;
  QString Caption;
  QString Text;
  QStringList Buttons;  // left to right
  int DefaultButton;    // index into Buttons, taken by Enter
  int EscapeButton;     // index into Buttons, taken by Escape and the close button
};

struct TListQuestions {
  // Shows a modal box with the buttons and returns the index of the one chosen.
  std::function<int(const TListChoiceRequest&)> Choose;
  // A modal open dialog; an empty text when the user cancelled.
  std::function<QString(QWidget* owner, const QString& caption, const QString& folder,
                        const QString& filter)>
      GetOpenFileName;
  // A modal save dialog opened on `suggestedPath` whose file types are `filters`, `chosen`
  // selected at first; returns the path and sets `chosen` to the type the user left selected,
  // or returns an empty text when the user cancelled.
  std::function<QString(QWidget* owner, const QString& caption, const QString& suggestedPath,
                        const QStringList& filters, const QString& defaultSuffix, int& chosen)>
      GetSaveFileNameWithType;
};

// The questions in use; tests replace members and restore them with RealListQuestions().
TListQuestions& ListQuestions();
TListQuestions RealListQuestions();
