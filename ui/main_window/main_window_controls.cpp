// TForm1's controls: kind, container, place, size, texts, fonts and colours, in creation order
// (containers first; where siblings overlap, the later one lies on top).
#include <QStringList>

#include "geometry/solid_catalog.h"
#include "ui/main_window/control_look.h"
#include "ui/main_window/emblem.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/after_first_paint.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/list_popup.h"
#include "ui/toolkit/popup_menu.h"
#include "ui/toolkit/system_colors.h"

using toolkit::SongFont;
using toolkit::THeight;

namespace {

// Three roles are set because Qt widgets draw text from different ones: labels from WindowText,
// edits and memos from Text, push buttons from ButtonText. Starting from the control's own palette
// keeps its other colours.
void SetTextColor(QWidget* control, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::ButtonText, color);
  control->setPalette(palette);
}

// A child widget normally lets its parent show through, so the Window colour needs
// autoFillBackground to be painted at all.
void SetBackgroundColor(QWidget* control, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Window, color);
  control->setPalette(palette);
  control->setAutoFillBackground(true);
}

// Keeps the catalog's order unsorted and unfiltered: SelectedSolid casts the item's position
// straight to TSolidKind, so a moved or dropped name would select the wrong solid.
QStringList SolidDisplayNames() {
  QStringList names;
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All())
    names << QString::fromStdString(solid.DisplayName);
  return names;
}

toolkit::TPanel* RaisedPanel(QWidget* parent, const char* name, int left, int top, int width,
                             int height) {
  auto* panel = Placed(new toolkit::TPanel(parent), name, left, top, width, height);
  panel->setColor(toolkit::ButtonFaceColor());
  return panel;
}

// A memo filling a group box's inner area.
toolkit::TLineMemo* GroupMemo(QWidget* groupBox, const char* name, int lineCount) {
  // The numbers fit only a 200 x 130 group box: 2 + 196 and 16 + 112 leave two pixels at the right
  // and the bottom, and the top 16 go to the title. A box of another size needs its own numbers.
  auto* memo = Placed(new toolkit::TLineMemo(lineCount, groupBox), name, 2, 16, 196, 112);
  // Takes focus by mouse, for selecting text, but stays out of the Tab chain.
  memo->setFocusPolicy(Qt::ClickFocus);
  return memo;
}

}  // namespace

// Must run first in the constructor: the control pointers have no initial value, and
// ConnectHandlers, ConnectCalculationSheet and FormCreate all dereference them. Each control gets
// a parent here, so Qt deletes it with the window.
void TForm1::CreateControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Qelvaro"));
  // Children without a font or text colour of their own inherit the window's; the later calls on
  // single controls override it for those alone.
  setFont(SongFont(14, THeight::Cell));
  SetTextColor(this, toolkit::WindowTextColor());
  SetBackgroundColor(this, toolkit::ActiveBorderColor());

  Label1 =
      Placed(new QLabel(QStringLiteral("请选择要计算的图形："), this), "Label1", 8, 14, 140, 14);

  Label5 = PlacedAt(new QLabel(this), "Label5", 23, 499);
  Label5->setFont(SongFont(19, THeight::Character, QFont::Bold));
  SetTextColor(Label5, kNavy);
  // FormCreate and Timer2Timer call adjustSize after each new text; the fixed height lets that
  // change only the width. The clock then keeps to y 499..518, three pixels inside Bevel1
  // (496..521) above and below.
  Label5->setFixedHeight(19);

  Bevel1 = Placed(new toolkit::TBevel(this), "Bevel1", 8, 496, 305, 25);

  Image2 = Placed(new toolkit::TImageBox(this), "Image2", 361, 6, 32, 32);
  Image2->setPicture(EmblemPicture());

  Button1 = Placed(new QPushButton(QStringLiteral("计 算"), this), "Button1", 472, 491, 121, 33);
  Button1->setDefault(true);
  Button1->setAutoDefault(false);
  Button1->setFont(SongFont(14, THeight::Character, QFont::Bold));
  SetTextColor(Button1, kTeal);

  // Eight rows of 14 pixels in the opened list, with a scroll bar.
  ComboBox1 = Placed(new toolkit::TListComboBox(8, 14, this), "ComboBox1", 144, 8, 145, 22);
  ComboBox1->addItems(SolidDisplayNames());
  // Adding items to an empty combo box selects the first one. Back at -1, SelectedSolid returns
  // nullptr and the compute button does nothing until a solid is picked.
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setToolTip(QStringLiteral("在下拉列表中选择想要计算的物体类型"));

  Panel1 = RaisedPanel(this, "Panel1", 8, 48, 585, 153);
  GroupBox1 = Placed(new toolkit::TGroupBox(QStringLiteral("尺寸符号"), Panel1), "GroupBox1", 8, 8,
                     200, 130);
  Memo1 = GroupMemo(GroupBox1, "Memo1", geometry::kLegendLineCount);
  GroupBox2 = Placed(new toolkit::TGroupBox(QStringLiteral("简  图"), Panel1), "GroupBox2", 424, 8,
                     145, 129);
  Image1 = Placed(new toolkit::TImageBox(GroupBox2), "Image1", 2, 16, 141, 111);
  GroupBox3 = Placed(new toolkit::TGroupBox(QStringLiteral("计算公式"), Panel1), "GroupBox3", 216,
                     8, 200, 130);
  Memo2 = GroupMemo(GroupBox3, "Memo2", geometry::kFormulaLineCount);

  Panel2 = RaisedPanel(this, "Panel2", 9, 328, 584, 153);
  Label2 = Placed(new QLabel(QStringLiteral("计算结果"), Panel2), "Label2", 216, 6, 56, 14);
  // Results are written by LineIndex, so a new result line must stay below kResultLineCount.
  Memo3 = Placed(new toolkit::TLineMemo(geometry::kResultLineCount, Panel2), "Memo3", 1, 24, 582,
                 128);
  Memo3->setFocusPolicy(Qt::ClickFocus);
  Memo3->setFont(SongFont(14, THeight::Character));
  SetTextColor(Memo3, kNavy);

  Panel4 = Placed(new toolkit::TPanel(this), "Panel4", 456, 8, 137, 25);
  Panel4->setCaption(QStringLiteral("关于本软件"));
  Panel4->setColor(kOlive);
  Panel4->setBorderWidth(3);
  Panel4->setFont(SongFont(14, THeight::Character, QFont::Bold, true));
  SetTextColor(Panel4, kRed);
  // A click on the panel leaves the focus, and so the typing position, in the edit that had it.
  Panel4->setFocusPolicy(Qt::NoFocus);

  Panel3 = RaisedPanel(this, "Panel3", 8, 208, 585, 113);
  GroupBox4 = Placed(new toolkit::TGroupBox(QStringLiteral("输入己知数据"), Panel3), "GroupBox4",
                     296, 8, 280, 97);
  s1 = PlacedAt(new QLabel(QStringLiteral("s1"), GroupBox4), "s1", 8, 16);
  s2 = PlacedAt(new QLabel(QStringLiteral("s2"), GroupBox4), "s2", 8, 35);
  s3 = PlacedAt(new QLabel(QStringLiteral("s3"), GroupBox4), "s3", 8, 53);
  s4 = PlacedAt(new QLabel(QStringLiteral("s4"), GroupBox4), "s4", 8, 72);
  // The edits are 22 pixels high but their rows only 18 or 19 apart, so neighbours overlap: Edit1
  // ends at 38 and Edit2 starts at 35. Creation order decides which border shows.
  Edit1 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit1", 64, 16, 65, 22);
  Edit2 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit2", 64, 35, 65, 22);
  Edit3 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit3", 64, 53, 65, 22);
  Edit4 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit4", 64, 72, 65, 22);
  // Slots 5 to 8 repeat the four row heights in a second column, so slot order runs down the left
  // column, then down the right.
  s5 = PlacedAt(new QLabel(QStringLiteral("s5"), GroupBox4), "s5", 160, 16);
  s6 = PlacedAt(new QLabel(QStringLiteral("s6"), GroupBox4), "s6", 160, 35);
  s7 = PlacedAt(new QLabel(QStringLiteral("s7"), GroupBox4), "s7", 160, 53);
  s8 = PlacedAt(new QLabel(QStringLiteral("s8"), GroupBox4), "s8", 160, 72);
  Edit5 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit5", 208, 16, 65, 22);
  Edit6 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit6", 208, 35, 65, 22);
  Edit7 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit7", 208, 53, 65, 22);
  Edit8 = Placed(new toolkit::TKeyEdit(GroupBox4), "Edit8", 208, 72, 65, 22);
  // The slot captions are hidden until a solid is picked, which sizes them to their captions;
  // sized to their names here only once the window has shown, since measuring them would load
  // their Latin glyphs before the first frame, which has none of them.
  toolkit::AfterFirstPaint(this, [this] {
    // Harmless if a solid has been picked by then, since adjustSize measures whatever caption the
    // label holds.
    for (QLabel* label : SlotLabels()) label->adjustSize();
  });

  GroupBox5 = Placed(new toolkit::TGroupBox(QStringLiteral("已知条件"), Panel3), "GroupBox5", 8, 8,
                     265, 97);
  GroupBox5->setToolTip(QStringLiteral("1.0.1.2版本不用手工计算底面积"));
  Label3 =
      Placed(new toolkit::TLabel(QStringLiteral("只有升级到1.0.1.2版本才有此项功能"), GroupBox5),
             "Label3", 16, 56, 231, 14);
  Label3->setFont(SongFont(14, THeight::Cell));
  // Label3MouseMove underlines this text while the pointer is over it.
  Label3->makeRoomForUnderline();
  SetTextColor(Label3, kRed);
  Label4 = Placed(new QLabel(QStringLiteral("您现在的版本是1.0.1.1"), GroupBox5), "Label4", 56, 24,
                  147, 14);
  Label4->setFont(SongFont(14, THeight::Cell));
  SetTextColor(Label4, kGreen);

  // The timers are only prepared here; the constructor starts them once the handlers are connected
  // and FormCreate has run.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  for (toolkit::TKeyEdit* edit : SlotEdits()) toolkit::AttachPopupMenu(edit, PopupMenu1);
  toolkit::AttachPopupMenu(Memo1, PopupMenu1);
  // Memo3 is left out because ConnectCalculationSheet extends its standard menu with the sheet and
  // list entries.
  toolkit::AttachPopupMenu(Memo2, PopupMenu1);

  // Comes after the controls exist and carry their titles, which it reads.
  NameForAssistiveTechnology();

  // Tab reaches the compute button, the drop-down, then the visible edits in slot order.
  QWidget::setTabOrder(Button1, ComboBox1);
  QWidget::setTabOrder(ComboBox1, Edit1);
  const std::array<toolkit::TKeyEdit*, geometry::kSlotCount> edits = SlotEdits();
  // Links neighbours in pairs, Edit1 to Edit2 up to Edit7 to Edit8; Tab passes over the edits that
  // are hidden.
  for (std::size_t i = 0; i + 1 < edits.size(); ++i) QWidget::setTabOrder(edits[i], edits[i + 1]);
}

// Screen readers name a control by its caption. The drop-down and the edits take the label
// beside them (an edit's name follows its slot caption as solids change); the memos and
// pictures take the caption of their group.
void TForm1::NameForAssistiveTechnology() {
  Label1->setBuddy(ComboBox1);
  const std::array<QLabel*, geometry::kSlotCount> labels = SlotLabels();
  const std::array<toolkit::TKeyEdit*, geometry::kSlotCount> edits = SlotEdits();
  // Pairs by index, so SlotLabels and SlotEdits must list the slots in the same order.
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->setBuddy(edits[i]);
  // These names are copied once, unlike the buddies: code that changes a title later must set the
  // name again.
  Memo1->setAccessibleName(GroupBox1->title());
  Memo2->setAccessibleName(GroupBox3->title());
  Memo3->setAccessibleName(Label2->text());
  Image1->setAccessibleName(GroupBox2->title());
  Image2->setAccessibleName(windowTitle());
  Panel4->setAccessibleName(Panel4->caption());
}
