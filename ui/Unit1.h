// TForm1, the main window: pick a solid, type its dimensions, read its volume and surfaces.
#pragma once

#include <QChar>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <array>

#include "geometry/solid_catalog.h"
#include "ui/toolkit/bevel_panel.h"
#include "ui/toolkit/form.h"
#include "ui/toolkit/group_box.h"
#include "ui/toolkit/image_box.h"
#include "ui/toolkit/key_edit.h"
#include "ui/toolkit/line_memo.h"
#include "ui/toolkit/pointer_widgets.h"

// The widgets and handlers are public, so code outside the class can reach them. The handlers are
// plain member functions, not declared as Qt slots, so a string-based SIGNAL/SLOT connection
// cannot find them; connect them through a member pointer or a lambda.
class TForm1 : public toolkit::TForm {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The pointers from here to PopupMenu1 have no initialiser, so each is indeterminate, not null,
  // until it is set; a null test before that proves nothing.
  QPushButton* Button1;
  QLabel* Label1;
  QComboBox* ComboBox1;
  toolkit::TPanel* Panel1;
  toolkit::TGroupBox* GroupBox1;
  toolkit::TLineMemo* Memo1;
  toolkit::TGroupBox* GroupBox2;
  toolkit::TGroupBox* GroupBox3;
  toolkit::TLineMemo* Memo2;
  toolkit::TPanel* Panel2;
  toolkit::TLineMemo* Memo3;
  toolkit::TPanel* Panel4;
  toolkit::TImageBox* Image1;
  toolkit::TPanel* Panel3;
  toolkit::TGroupBox* GroupBox4;
  QLabel* Label2;
  QLabel* s1;
  QLabel* s2;
  QLabel* s3;
  QLabel* s4;
  toolkit::TKeyEdit* Edit1;
  toolkit::TKeyEdit* Edit2;
  toolkit::TKeyEdit* Edit3;
  toolkit::TKeyEdit* Edit4;
  QLabel* s5;
  QLabel* s6;
  QLabel* s7;
  QLabel* s8;
  toolkit::TKeyEdit* Edit5;
  toolkit::TKeyEdit* Edit6;
  toolkit::TKeyEdit* Edit7;
  toolkit::TKeyEdit* Edit8;
  toolkit::TGroupBox* GroupBox5;
  toolkit::TLabel* Label3;
  QLabel* Label4;
  QTimer* Timer1;
  QLabel* Label5;
  QTimer* Timer2;
  toolkit::TBevel* Bevel1;
  toolkit::TImageBox* Image2;
  QMenu* PopupMenu1;

  void ComboBox1Change(QObject* Sender);
  void Panel4MouseDown(QObject* Sender, Qt::MouseButton Button, QPoint Position);
  void Panel4MouseUp(QObject* Sender, Qt::MouseButton Button, QPoint Position);
  // Key is a non-const reference: what a handler writes to it lands in the caller's own variable,
  // and a temporary QChar cannot be passed.
  void Edit1KeyPress(QObject* Sender, QChar& Key);
  void Edit2KeyPress(QObject* Sender, QChar& Key);
  void Edit3KeyPress(QObject* Sender, QChar& Key);
  void Edit4KeyPress(QObject* Sender, QChar& Key);
  void Edit5KeyPress(QObject* Sender, QChar& Key);
  void Edit6KeyPress(QObject* Sender, QChar& Key);
  void Edit7KeyPress(QObject* Sender, QChar& Key);
  void Edit8KeyPress(QObject* Sender, QChar& Key);
  void Button1Click(QObject* Sender);
  void FormCreate(QObject* Sender);
  void Panel4Click(QObject* Sender);
  void Timer1Timer(QObject* Sender);
  void Timer2Timer(QObject* Sender);
  void GroupBox5MouseMove(QObject* Sender, QPoint Position);
  void Panel3MouseMove(QObject* Sender, QPoint Position);
  void Panel2MouseMove(QObject* Sender, QPoint Position);
  void FormMouseMove(QObject* Sender, QPoint Position);
  void Panel1MouseMove(QObject* Sender, QPoint Position);
  void Label3MouseMove(QObject* Sender, QPoint Position);
  void Label3Click(QObject* Sender);

 private:
  // The array is returned by value, but its pointers refer to the widgets themselves, so even this
  // const method lets a caller change them.
  std::array<QLabel*, geometry::kSlotCount> SlotLabels() const;
  // Has the same length as the SlotLabels() array, so an index from 0 to kSlotCount - 1 is valid
  // in both.
  std::array<toolkit::TKeyEdit*, geometry::kSlotCount> SlotEdits() const;
  void CreateControls();
  void NameForAssistiveTechnology();
  void ConnectHandlers();
};

// Only declares the pointer; its storage needs exactly one definition in a source file, as
// Unit2.cpp has for Form2.
extern TForm1* Form1;
