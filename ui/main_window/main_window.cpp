// TForm1, the main window: its construction and its event handlers; its controls are set up in
// main_window_controls.cpp.
#include "ui/main_window/main_window.h"

#include <QDateTime>
#include <QLocale>
#include <exception>
#include <optional>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/addresses.h"
#include "ui/main_window/control_look.h"
#include "ui/main_window/list_actions.h"
#include "ui/main_window/slot_key_filter.h"
#include "ui/sheet/sheet_actions.h"
#include "ui/sheet/shown_text.h"
#include "ui/toolkit/date_time_text.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/platform_seams.h"
#include "ui/toolkit/popup_menu.h"
#include "ui/toolkit/warning_box.h"

TForm1* Form1 = nullptr;

namespace {

QString ClockText() {
  return toolkit::DateTimeText(toolkit::PlatformSeams().CurrentDateTime(), QLocale::system());
}

void SetFontStyle(QWidget* control, bool boldAndUnderlined) {
  QFont font = control->font();
  toolkit::SetSongBold(font, boldAndUnderlined);
  font.setUnderline(boldAndUnderlined);
  font.setItalic(false);
  font.setStrikeOut(false);
  control->setFont(font);
}

void SetFontName(QWidget* control, const QString& family) {
  QFont font = control->font();
  font.setFamily(family);
  control->setFont(font);
}

// The calculation sheet and the quantity list: their entries follow the edit entries of Memo3's
// standard menu, and Ctrl+S (export), Ctrl+P (print), Ctrl+L (add to the list) and Ctrl+Shift+L
// (open the list) act on the whole window. The shortcuts reach the window before a slot edit's
// key filter sees them as control characters.
void ConnectCalculationSheet(TForm1* form) {
  auto* sheet = new TSheetActions(form, [form] { return form->ComputeIntoMemo3(); });
  auto* list = new TListActions(form, [form] { return form->ComputeIntoMemo3(); });
  toolkit::ExtendStandardMenu(form->Memo3, sheet->entries() + list->entries());
  sheet->exportAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  sheet->printAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  list->addAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  list->openAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  form->addAction(sheet->exportAction());
  form->addAction(sheet->printAction());
  form->addAction(list->addAction());
  form->addAction(list->openAction());
  QObject::connect(form->ComboBox1, &QComboBox::currentIndexChanged, sheet, [form, sheet, list] {
    const bool selected = form->SelectedSolid() != nullptr;
    sheet->setSolidSelected(selected);
    list->setSolidSelected(selected);
  });
}

}  // namespace

TForm1::TForm1(QWidget* parent) : toolkit::TForm(parent, 596, 529) {
  CreateControls();
  ConnectHandlers();
  ConnectCalculationSheet(this);
  FormCreate(this);
  Timer1->start();
  Timer2->start();
  Button1->setFocus();
}

std::array<QLabel*, geometry::kSlotCount> TForm1::SlotLabels() const {
  return {s1, s2, s3, s4, s5, s6, s7, s8};
}

std::array<toolkit::TKeyEdit*, geometry::kSlotCount> TForm1::SlotEdits() const {
  return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
}

void TForm1::ConnectHandlers() {
  toolkit::ConnectGuarded(ComboBox1, &QComboBox::activated, this,
                          [this] { ComboBox1Change(ComboBox1); });
  toolkit::ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
  using TKeyPressHandler = void (TForm1::*)(QObject*, QChar&);
  const std::array<TKeyPressHandler, geometry::kSlotCount> keyPressHandlers = {
      &TForm1::Edit1KeyPress, &TForm1::Edit2KeyPress, &TForm1::Edit3KeyPress,
      &TForm1::Edit4KeyPress, &TForm1::Edit5KeyPress, &TForm1::Edit6KeyPress,
      &TForm1::Edit7KeyPress, &TForm1::Edit8KeyPress};
  const std::array<toolkit::TKeyEdit*, geometry::kSlotCount> edits = SlotEdits();
  for (std::size_t i = 0; i < edits.size(); ++i) {
    toolkit::TKeyEdit* edit = edits[i];
    const TKeyPressHandler handler = keyPressHandlers[i];
    edit->setKeyPressHook([this, edit, handler](QChar& key) { (this->*handler)(edit, key); });
  }

  toolkit::ConnectGuardedWithData(Panel4, &toolkit::TPanel::mousePressed, this,
                                  [this](Qt::MouseButton button, QPoint position) {
                                    Panel4MouseDown(Panel4, button, position);
                                  });
  // The panel emits its click before the release, so the bevel rises only after the About
  // window has closed.
  toolkit::ConnectGuarded(Panel4, &toolkit::TPanel::clicked, this, [this] { Panel4Click(Panel4); });
  toolkit::ConnectGuardedWithData(
      Panel4, &toolkit::TPanel::mouseReleased, this,
      [this](Qt::MouseButton button, QPoint position) { Panel4MouseUp(Panel4, button, position); });
  toolkit::ConnectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
  toolkit::ConnectGuarded(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(Timer2); });

  toolkit::ConnectGuardedWithData(
      GroupBox5, &toolkit::TGroupBox::mouseMoved, this,
      [this](QPoint position) { GroupBox5MouseMove(GroupBox5, position); });
  toolkit::ConnectGuardedWithData(Label3, &toolkit::TLabel::mouseMoved, this,
                                  [this](QPoint position) { Label3MouseMove(Label3, position); });
  toolkit::ConnectGuarded(Label3, &toolkit::TLabel::clicked, this, [this] { Label3Click(Label3); });
  toolkit::ConnectGuardedWithData(Panel1, &toolkit::TPanel::mouseMoved, this,
                                  [this](QPoint position) { Panel1MouseMove(Panel1, position); });
  toolkit::ConnectGuardedWithData(Panel2, &toolkit::TPanel::mouseMoved, this,
                                  [this](QPoint position) { Panel2MouseMove(Panel2, position); });
  toolkit::ConnectGuardedWithData(Panel3, &toolkit::TPanel::mouseMoved, this,
                                  [this](QPoint position) { Panel3MouseMove(Panel3, position); });
  toolkit::ConnectGuardedWithData(this, &toolkit::TForm::mouseMoved, this,
                                  [this](QPoint position) { FormMouseMove(this, position); });
}

// The list holds the solids in TSolidKind order, so an item's position is its solid's kind.
const geometry::TSolidInfo* TForm1::SelectedSolid() const {
  const int index = ComboBox1->currentIndex();
  if (index < 0 || index >= geometry::kSolidCount) return nullptr;
  return &geometry::SolidCatalog::InfoOf(static_cast<geometry::TSolidKind>(index));
}

void TForm1::FormCreate(QObject*) {
  Label3->hide();
  Label4->hide();
  move(122, 28);  // the frame's outer corner
  Label5->setText(ClockText());
  Label5->adjustSize();
  for (QLabel* label : SlotLabels()) label->hide();
  for (toolkit::TKeyEdit* edit : SlotEdits()) edit->hide();
}

// Applies the picked solid's view in a fixed order. A diagram that fails to load leaves the
// picture empty; the rest of the view is still applied, so the window never shows one solid's
// inputs beside another's legend and formulas, and then the failure goes on to its error box.
void TForm1::ComboBox1Change(QObject*) {
  const geometry::TSolidInfo* solid = SelectedSolid();
  if (solid == nullptr) return;
  const std::size_t shown = solid->SlotCaptions.size();

  const std::array<QLabel*, geometry::kSlotCount> labels = SlotLabels();
  for (std::size_t i = 0; i < shown; ++i) {
    labels[i]->show();
    labels[i]->setText(ShownText(solid->SlotCaptions[i]));
    labels[i]->adjustSize();
  }
  for (std::size_t i = shown; i < labels.size(); ++i) labels[i]->hide();

  const std::array<toolkit::TKeyEdit*, geometry::kSlotCount> edits = SlotEdits();
  for (std::size_t i = 0; i < shown; ++i) {
    edits[i]->show();
    edits[i]->clear();
  }
  for (std::size_t i = shown; i < edits.size(); ++i) edits[i]->hide();

  Edit1->setFocus();

  std::exception_ptr diagramFailure;
  try {
    Image1->loadFromFile(QString::fromStdString(solid->DiagramFile));
  } catch (const std::exception&) {
    Image1->setPicture(QImage());
    diagramFailure = std::current_exception();
  }

  for (int line : solid->BlankedResultLines) Memo3->setLine(line, QString());
  for (int i = 0; i < geometry::kLegendLineCount; ++i)
    Memo1->setLine(i, ShownText(solid->LegendLines[i]));
  for (int i = 0; i < geometry::kFormulaLineCount; ++i)
    Memo2->setLine(i, ShownText(solid->FormulaLines[i]));
  if (diagramFailure) std::rethrow_exception(diagramFailure);
}

void TForm1::Edit1KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}
void TForm1::Edit2KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}
void TForm1::Edit3KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}
void TForm1::Edit4KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}
void TForm1::Edit5KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}
void TForm1::Edit6KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}
void TForm1::Edit7KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}
void TForm1::Edit8KeyPress(QObject*, QChar& Key) {
  FilterSlotKey(Key);
}

// Runs the selected solid's calculator on the eight slot texts. A failure raised by the
// conversion or the arithmetic leaves Memo3 untouched: the core returns all lines or none.
void TForm1::Button1Click(QObject*) { ComputeIntoMemo3(); }

std::optional<TSheetComputation> TForm1::ComputeIntoMemo3() {
  const geometry::TSolidInfo* solid = SelectedSolid();
  if (solid == nullptr) return std::nullopt;

  geometry::TSlotTexts texts;
  const std::array<toolkit::TKeyEdit*, geometry::kSlotCount> edits = SlotEdits();
  for (std::size_t i = 0; i < edits.size(); ++i) texts[i] = edits[i]->text().toStdString();

  geometry::TCalcOutcome outcome = geometry::ComputeSolid(*solid, texts);
  if (outcome.MissingInput) {
    toolkit::ShowWarningBox(this, QString::fromUtf8(geometry::kMissingInputWarning),
                            QStringLiteral("警告！"));
    Edit1->setFocus();
    Edit1->selectAll();  // also when it had the focus already: the next digit replaces the text
    return std::nullopt;
  }
  for (const geometry::TResultLine& line : outcome.ResultLines)
    Memo3->setLine(line.LineIndex, ShownText(geometry::LineText(line)));
  return TSheetComputation{solid, texts, std::move(outcome)};
}

// The About panel presses in like a button: any button lowers it, any release raises it.
void TForm1::Panel4MouseDown(QObject*, Qt::MouseButton, QPoint) {
  Panel4->setBevelOuter(toolkit::TBevelCut::Lowered);
}

void TForm1::Panel4MouseUp(QObject*, Qt::MouseButton, QPoint) {
  Panel4->setBevelOuter(toolkit::TBevelCut::Raised);
}

// Returns only when the About window has closed; its result means nothing here. The timers
// go on ticking in the About window's modal loop.
void TForm1::Panel4Click(QObject*) {
  if (Form2 != nullptr) Form2->exec();
}

// The About panel blinks: from olive to gray at the first tick, then green and gray in turn.
void TForm1::Timer1Timer(QObject*) {
  Panel4->setColor(Panel4->color() == kGray ? kGreen : kGray);
}

void TForm1::Timer2Timer(QObject*) {
  Label5->setText(ClockText());
  Label5->adjustSize();
}

// Over the "已知条件" group the advert line shows in its plain look.
void TForm1::GroupBox5MouseMove(QObject*, QPoint) {
  Label3->show();
  Label4->show();
  SetFontColor(Label3, kRed);
  SetFontName(Label3, toolkit::kSongFamily);
  Label3->setCursor(Qt::ArrowCursor);
  SetFontStyle(Label3, false);
}

// Under the pointer the advert line lights up; its hint stays once set.
void TForm1::Label3MouseMove(QObject*, QPoint) {
  SetFontStyle(Label3, true);
  SetFontColor(Label3, kGreen);
  Label3->setCursor(Qt::PointingHandCursor);
  Label3->setToolTip(QStringLiteral("马上升级"));
}

// Anywhere else on the window's surface the advert line goes away.
void TForm1::HideAdvertLine() {
  Label3->hide();
  Label4->hide();
}

void TForm1::Panel3MouseMove(QObject*, QPoint) {
  HideAdvertLine();
}

void TForm1::Panel2MouseMove(QObject*, QPoint) {
  HideAdvertLine();
}

void TForm1::FormMouseMove(QObject*, QPoint) {
  HideAdvertLine();
}

void TForm1::Panel1MouseMove(QObject*, QPoint) {
  HideAdvertLine();
}

// Opens the website in the desktop's browser; a failure to open is the desktop's to show.
void TForm1::Label3Click(QObject*) {
  toolkit::PlatformSeams().OpenUrl(WebsiteUrl());
}
