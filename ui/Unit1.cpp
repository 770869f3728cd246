/*
 * Lets the user pick a solid, type up to eight values and have it calculated. Both handlers look
 * the solid up by the combo box's current text, so no selection is stored that could go stale.
 * Picking one rearranges the slots and reloads the picture and texts; the button sends the slot
 * texts to ComputeSolid and writes the returned lines to Memo3. Position i means the same slot
 * among the labels, the edits, the captions and the texts.
 */
#include "ui/Unit1.h"

#include <QDateTime>
#include <QLocale>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "ui/toolkit/date_time_text.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/warning_box.h"

// Starts as null, and the constructor below does not set it.
TForm1* Form1 = nullptr;

namespace {

// Memo lines show the fourteen private-use formula symbols in their composite form ("R²"),
// which every font can draw.
QString DisplayText(const std::string& text) {
  return QString::fromStdString(geometry::ToCompositeText(text));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : toolkit::TForm(parent, 596, 529) {
  // The controls must exist first, as every later step uses their pointers. FormCreate is called
  // directly and hides the slots before the timers start.
  CreateControls();
  ConnectHandlers();
  FormCreate(this);
  Timer1->start();
  Timer2->start();
  Button1->setFocus();
}

std::array<QLabel*, 8> TForm1::SlotLabels() const {
  // The order matters: it pairs each label with the edit at the same position in SlotEdits and
  // with the solid's caption.
  return {s1, s2, s3, s4, s5, s6, s7, s8};
}

std::array<toolkit::TKeyEdit*, 8> TForm1::SlotEdits() const {
  return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
}

void TForm1::ConnectHandlers() {
  // Qt emits activated when the user picks an entry, even the current one again, but not when code
  // changes the index. Picking the same solid twice therefore clears its inputs.
  toolkit::ConnectGuarded(ComboBox1, &QComboBox::activated, this,
                          [this] { ComboBox1Change(ComboBox1); });
  toolkit::ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
  // The key is passed by reference, so a handler could change it; the eight handlers have empty
  // bodies and leave it as it is.
  Edit1->setKeyPressHook([this](QChar& key) { Edit1KeyPress(Edit1, key); });
  Edit2->setKeyPressHook([this](QChar& key) { Edit2KeyPress(Edit2, key); });
  Edit3->setKeyPressHook([this](QChar& key) { Edit3KeyPress(Edit3, key); });
  Edit4->setKeyPressHook([this](QChar& key) { Edit4KeyPress(Edit4, key); });
  Edit5->setKeyPressHook([this](QChar& key) { Edit5KeyPress(Edit5, key); });
  Edit6->setKeyPressHook([this](QChar& key) { Edit6KeyPress(Edit6, key); });
  Edit7->setKeyPressHook([this](QChar& key) { Edit7KeyPress(Edit7, key); });
  Edit8->setKeyPressHook([this](QChar& key) { Edit8KeyPress(Edit8, key); });
}

void TForm1::FormCreate(QObject*) {
  Label3->hide();
  Label4->hide();
  move(122, 28);  // the frame's outer corner
  Label5->setText(toolkit::DateTimeText(QDateTime::currentDateTime(), QLocale::system()));
  // The label is resized after its text is set, since the size follows from the text.
  Label5->adjustSize();
  for (QLabel* label : SlotLabels()) label->hide();
  for (toolkit::TKeyEdit* edit : SlotEdits()) edit->hide();
}

// Applies the picked solid's view in a fixed order. A diagram that fails to load ends the
// handler after the slots are shown, leaving the legend, formulas and results as they were.
void TForm1::ComboBox1Change(QObject*) {
  const geometry::TSolidInfo* solid =
      geometry::SolidCatalog::FindByDisplayName(ComboBox1->currentText().toStdString());
  // A text that matches no solid leaves the whole form as it was.
  if (solid == nullptr) return;
  // Must not exceed eight, because it indexes both arrays directly. Five captions, for example,
  // show slots 0 to 4 and hide 5 to 7.
  const std::size_t shown = solid->SlotCaptions.size();

  const std::array<QLabel*, 8> labels = SlotLabels();
  for (std::size_t i = 0; i < shown; ++i) {
    labels[i]->show();
    labels[i]->setText(DisplayText(solid->SlotCaptions[i]));
    labels[i]->adjustSize();
  }
  for (std::size_t i = shown; i < labels.size(); ++i) labels[i]->hide();

  const std::array<toolkit::TKeyEdit*, 8> edits = SlotEdits();
  for (std::size_t i = 0; i < shown; ++i) {
    edits[i]->show();
    edits[i]->clear();
  }
  for (std::size_t i = shown; i < edits.size(); ++i) edits[i]->hide();

  Edit1->setFocus();

  Image1->loadFromFile(QString::fromStdString(solid->DiagramFile));

  // Only the lines named by the solid are blanked; the others keep what an earlier calculation
  // wrote.
  for (int line : solid->BlankedResultLines) Memo3->setLine(line, QString());
  for (int i = 0; i < geometry::kLegendLineCount; ++i)
    Memo1->setLine(i, DisplayText(solid->LegendLines[i]));
  for (int i = 0; i < geometry::kFormulaLineCount; ++i)
    Memo2->setLine(i, DisplayText(solid->FormulaLines[i]));
}

void TForm1::Edit1KeyPress(QObject*, QChar&) {}
void TForm1::Edit2KeyPress(QObject*, QChar&) {}
void TForm1::Edit3KeyPress(QObject*, QChar&) {}
void TForm1::Edit4KeyPress(QObject*, QChar&) {}
void TForm1::Edit5KeyPress(QObject*, QChar&) {}
void TForm1::Edit6KeyPress(QObject*, QChar&) {}
void TForm1::Edit7KeyPress(QObject*, QChar&) {}
void TForm1::Edit8KeyPress(QObject*, QChar&) {}

// Runs the selected solid's calculator on the eight slot texts. A failure raised by the
// conversion or the arithmetic leaves Memo3 untouched: the core returns all lines or none.
void TForm1::Button1Click(QObject*) {
  const geometry::TSolidInfo* solid =
      geometry::SolidCatalog::FindByDisplayName(ComboBox1->currentText().toStdString());
  if (solid == nullptr) return;

  geometry::TSlotTexts texts;
  const std::array<toolkit::TKeyEdit*, 8> edits = SlotEdits();
  // All eight texts are sent, hidden slots included, so that positions stay aligned with the
  // captions.
  for (std::size_t i = 0; i < edits.size(); ++i) texts[i] = edits[i]->text().toStdString();

  const geometry::TCalcOutcome outcome = geometry::ComputeSolid(*solid, texts);
  // Checked before anything is written, so missing input brings up the warning and leaves the
  // earlier results standing.
  if (outcome.MissingInput) {
    toolkit::ShowWarningBox(this, QStringLiteral("必须在输入框中输入数据"),
                            QStringLiteral("警告！"));
    Edit1->setFocus();
    return;
  }
  // Each result carries its own line number, so lines that are not returned keep their text.
  for (const geometry::TResultLine& line : outcome.ResultLines)
    Memo3->setLine(line.LineIndex, DisplayText(geometry::LineText(line)));
}
