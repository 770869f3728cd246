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
#include <optional>

#include "geometry/solid_catalog.h"
#include "ui/sheet/sheet_computation_result.h"
#include "ui/toolkit/bevel_panel.h"
#include "ui/toolkit/form.h"
#include "ui/toolkit/group_box.h"
#include "ui/toolkit/image_box.h"
#include "ui/toolkit/key_edit.h"
#include "ui/toolkit/line_memo.h"
#include "ui/toolkit/pointer_widgets.h"

// The controls keep their numbered names (tests and accessibility tools find them by these).
// What each one is:
//   Label1      the caption of the drop-down: "请选择要计算的图形："
//   ComboBox1   the drop-down list of the seventeen solids
//   Panel1      the upper band: GroupBox1 with Memo1 (the legend of symbols), GroupBox3 with
//               Memo2 (the formulas) and GroupBox2 with Image1 (the solid's diagram)
//   Panel3      the middle band: GroupBox5, the "已知条件" group with the advert line, and
//               GroupBox4 with the input slots s1..s8 (captions) and Edit1..Edit8
//   Label3      the advert line, shown while the pointer is over GroupBox5; a click opens the
//               website
//   Label4      the installed version shown beside the advert line
//   Panel2      the lower band: Label2 ("计算结果") above Memo3, the result lines
//   Button1     the compute button, the window's default button
//   Panel4      the About button, a panel that blinks (Timer1) and opens the About window
//   Timer1      the About button's blink, once a second
//   Label5      the clock in Bevel1 at the bottom, updated by Timer2 every second
//   Image2      the emblem beside the drop-down
//   PopupMenu1  the empty context menu of the edits and the upper memos
class TForm1 : public toolkit::TForm {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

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
  void Edit1KeyPress(QObject* Sender, QChar& Key);
  void Edit2KeyPress(QObject* Sender, QChar& Key);
  void Edit3KeyPress(QObject* Sender, QChar& Key);
  void Edit4KeyPress(QObject* Sender, QChar& Key);
  void Edit5KeyPress(QObject* Sender, QChar& Key);
  void Edit6KeyPress(QObject* Sender, QChar& Key);
  void Edit7KeyPress(QObject* Sender, QChar& Key);
  void Edit8KeyPress(QObject* Sender, QChar& Key);
  void Button1Click(QObject* Sender);
  // What Button1Click does, handing the outcome on for the calculation sheet: computes the
  // selected solid from the slot texts and writes the lines into Memo3, or on a missing input
  // shows the warning and selects Edit1's text. A conversion or arithmetic failure throws and
  // leaves Memo3 untouched: the core returns all lines or none.
  std::optional<TSheetComputation> ComputeIntoMemo3();
  // The solid the drop-down shows, or nullptr before the first selection.
  const geometry::TSolidInfo* SelectedSolid() const;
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
  void HideAdvertLine();
  std::array<QLabel*, geometry::kSlotCount> SlotLabels() const;
  std::array<toolkit::TKeyEdit*, geometry::kSlotCount> SlotEdits() const;
  void CreateControls();
  void NameForAssistiveTechnology();
  void ConnectHandlers();
};

extern TForm1* Form1;
