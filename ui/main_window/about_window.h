// TForm2, the About window: the program's name, version and maker, a mail link and a web link
// that light up under the pointer, the emblem and the OK button. Created once just after the
// main window's first frame, hidden, and shown modally by the main window's About panel.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QPushButton>

#include "ui/toolkit/bevel_panel.h"
#include "ui/toolkit/form.h"
#include "ui/toolkit/image_box.h"
#include "ui/toolkit/pointer_widgets.h"

class TForm2 : public toolkit::TForm {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  toolkit::TLabel* Label4;
  toolkit::TLabel* Label5;
  toolkit::TPanel* Panel1;
  toolkit::TImageBox* Image1;
  toolkit::TBevel* Bevel1;
  QPushButton* BitBtn1;

  void Label4Click(QObject* Sender);
  void Label4MouseMove(QObject* Sender, QPoint Position);
  void Label5MouseMove(QObject* Sender, QPoint Position);
  void Label5Click(QObject* Sender);
  void FormMouseMove(QObject* Sender, QPoint Position);
  void BitBtn1Click(QObject* Sender);
  void FormCreate(QObject* Sender);

 private:
  void CreateControls();
  void ConnectHandlers();
};

extern TForm2* Form2;
