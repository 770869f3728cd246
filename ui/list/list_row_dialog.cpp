/*
 * Edits one row of the quantity list in a dialog and shows its value or its fault while the user
 * types. The fields are filled from the row given; input() builds a row back from them on top of
 * the original, so whatever the dialog has no field for is kept. A change in a field runs
 * update(), which asks rowProblem() first and computes the row only when there is none. accept()
 * asks rowProblem() again and refuses to close on a fault. Expression rows can have their formula
 * edited; for other kinds it is shown read-only.
 */
#include "ui/list/list_row_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "geometry/calc_frame.h"
#include "geometry/expression.h"
#include "takeoff/bill_items.h"
#include "takeoff/materials.h"
#include "takeoff/row_formula.h"
#include "takeoff/typed_text.h"
#include "ui/sheet/dialog_parts.h"
#include "ui/sheet/list_cell_text.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Lets numbers, units and codes typed with a Chinese input method's full-width characters be read
// like plain ones. Blanks at the ends go first.
std::string Ascii(const QString& text) {
  return takeoff::AsciiFromFullWidth(text.trimmed().toStdString());
}

// A number typed in the program's separator or with "."; nothing when it is none.
std::optional<double> Number(const QString& typed) {
  // Two readings are tried: ParseNumber, then Qt's own, which takes a point. A CalcError from the
  // first is expected and only leads on to the second. Empty text is no number, not zero.
  const std::string text = Ascii(typed);
  if (text.empty()) return std::nullopt;
  try {
    return geometry::ParseNumber(text);
  } catch (const geometry::CalcError&) {
  }
  bool ok = false;
  const double value = QString::fromStdString(text).toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

QString NumberText(double value) {
  // Fifteen significant digits, with the point exchanged for the program's separator: where that
  // is a comma, 1.05 appears as "1,05", which Number() reads back.
  return QString::number(value, 'g', 15).replace(u'.', FromUtf8(geometry::DecimalSeparator()));
}

}  // namespace

TListRowDialog::TListRowDialog(const takeoff::TQuantityList& list, const takeoff::TRowInput& input,
                               QWidget* owner)
    : QDialog(owner), list_(list), original_(input) {
  const bool expression = input.Kind == takeoff::TRowKind::Expression;
  setObjectName(QStringLiteral("ListRowDialog"));
  setWindowTitle(expression ? QStringLiteral("计算式行") : QStringLiteral("行的工程量"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  const auto named = [](QWidget* widget, const char* name, const QString& accessible) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessible);
  };
  element_ = new QLineEdit(FromUtf8(input.Element), this);
  named(element_, "ElementEdit", QStringLiteral("构件"));
  // An expression row shows the text the user typed; other rows show a formula made from their
  // input, which input() never reads back.
  expression_ =
      new QLineEdit(FromUtf8(expression ? input.Expression.str() : takeoff::RowFormulaText(input)), this);
  named(expression_, "ExpressionEdit", QStringLiteral("计算式"));
  expression_->setReadOnly(!expression);
  expression_->setMinimumWidth(expression_->fontMetrics().horizontalAdvance(u'0') * 44);
  expression_->setPlaceholderText(QStringLiteral("如 (3.6+0.24)×2×4.5×0.24"));
  value_ = new QLabel(this);
  named(value_, "ExpressionValue", QStringLiteral("计算结果"));
  value_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  unit_ = new QComboBox(this);
  named(unit_, "QuantityUnitBox", QStringLiteral("计量单位"));
  unit_->setEditable(true);
  unit_->setInsertPolicy(QComboBox::NoInsert);
  for (const takeoff::TQuantityUnit& unit : list.QuantityUnits())
    unit_->addItem(FromUtf8(unit.Name));
  // Set after the items are added, because adding the first item to an empty box makes it current
  // and would overwrite the row's own unit. This also shows a unit that is not in the list. The
  // material, section and code boxes follow the same order.
  unit_->setEditText(FromUtf8(input.QuantityUnit));
  millimetres_ = new QCheckBox(QStringLiteral("计算式以 mm 计(&M)"), this);
  named(millimetres_, "MillimetresBox", QStringLiteral("以 mm 计"));
  millimetres_->setChecked(input.InMillimetres);
  millimetres_->setVisible(expression);

  count_ = new QSpinBox(this);
  named(count_, "CountBox", QStringLiteral("数量"));
  // The range comes before the value: a spin box starts with 0 to 99, so a count of 250 set first
  // would be cut to 99.
  count_->setRange(1, static_cast<int>(takeoff::kMaxCount));
  count_->setValue(static_cast<int>(input.Count));
  loss_ = new QLineEdit(NumberText(input.LossFactor), this);
  named(loss_, "LossFactorEdit", QStringLiteral("损耗系数"));

  material_ = new QComboBox(this);
  named(material_, "MaterialBox", QStringLiteral("材料"));
  material_->setEditable(true);
  material_->setInsertPolicy(QComboBox::NoInsert);
  for (const takeoff::TMaterial& material : list.Materials())
    material_->addItem(FromUtf8(material.Name));
  material_->setEditText(FromUtf8(input.Material));
  density_ = new QLineEdit(input.Density ? NumberText(*input.Density) : QString(), this);
  named(density_, "DensityEdit", QStringLiteral("密度"));
  density_->setPlaceholderText(QStringLiteral("留空：不计质量"));
  // Choosing a known material brings its density along, or clears the field if it has none; an
  // unknown name leaves the density as it is. Connected only after the row's material was set, so
  // opening the dialog does not replace a density that the row holds different from the table's.
  connect(material_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (const takeoff::TMaterial* known =
            takeoff::FindMaterial(list_.Materials(), name.toStdString()))
      density_->setText(known->Density ? NumberText(*known->Density) : QString());
  });

  deduction_ = new QCheckBox(QStringLiteral("扣减(&D)：在各项合计中减去"), this);
  named(deduction_, "DeductionBox", QStringLiteral("扣减"));
  deduction_->setChecked(input.Deduction);

  section_ = new QComboBox(this);
  named(section_, "SectionBox", QStringLiteral("分部"));
  section_->setEditable(true);
  section_->setInsertPolicy(QComboBox::NoInsert);
  // The empty entry lets the user choose no section from the popup.
  section_->addItem(QString());
  for (const std::string& section : list.Sections()) section_->addItem(FromUtf8(section));
  section_->setEditText(FromUtf8(input.Section));
  section_->lineEdit()->setPlaceholderText(QStringLiteral("无"));

  billCode_ = new QComboBox(this);
  named(billCode_, "BillCodeBox", QStringLiteral("项目编码"));
  billCode_->setEditable(true);
  billCode_->setInsertPolicy(QComboBox::NoInsert);
  billCode_->addItem(QString());
  for (const takeoff::TBillItem& item : list.BillItems()) billCode_->addItem(FromUtf8(item.Code));
  billCode_->setEditText(FromUtf8(input.BillCode));
  billCode_->lineEdit()->setPlaceholderText(QStringLiteral("无"));
  billName_ = new QLabel(this);
  billName_->setObjectName(QStringLiteral("BillNameLabel"));
  note_ = new QLineEdit(FromUtf8(input.Note), this);
  named(note_, "NoteEdit", QStringLiteral("备注"));

  // Every caption names its field, so its mnemonic reaches the field (also beside a layout).
  auto* form = new QFormLayout;
  const auto row = [this, form](const QString& caption, QWidget* buddy, auto* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(buddy);
    form->addRow(label, field);
  };
  row(QStringLiteral("构件(&E)："), element_, element_);
  row(QStringLiteral("计算式(&F)："), expression_, expression_);
  form->addRow(QString(), value_);
  auto* unitRow = new QHBoxLayout;
  unitRow->addWidget(unit_, 1);
  unitRow->addWidget(millimetres_);
  row(QStringLiteral("计量单位(&U)："), unit_, unitRow);
  row(QStringLiteral("数量(&N)："), count_, count_);
  row(QStringLiteral("损耗系数(&L)："), loss_, loss_);
  row(QStringLiteral("材料(&C)："), material_, material_);
  row(QStringLiteral("密度 (kg/m³)(&R)："), density_, density_);
  form->addRow(QString(), deduction_);
  row(QStringLiteral("分部(&S)："), section_, section_);
  auto* billRow = new QHBoxLayout;
  billRow->addWidget(billCode_, 1);
  billRow->addWidget(billName_, 1);
  row(QStringLiteral("项目编码(&B)："), billCode_, billRow);
  row(QStringLiteral("备注(&O)："), note_, note_);

  QDialogButtonBox* buttons = AddOkCancelButtons(this, true).Box;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Connected only now, when the fields exist and are filled, since update() reads nearly all of
  // them. The call below then gives the first display.
  for (QLineEdit* edit : {element_, expression_, loss_, density_, note_})
    connect(edit, &QLineEdit::textChanged, this, [this] { update(); });
  for (QComboBox* box : {unit_, material_, section_, billCode_})
    connect(box, &QComboBox::currentTextChanged, this, [this] { update(); });
  connect(count_, &QSpinBox::valueChanged, this, [this] { update(); });
  for (QCheckBox* box : {millimetres_, deduction_})
    connect(box, &QCheckBox::toggled, this, [this] { update(); });
  update();
  (expression ? expression_ : element_)->setFocus();
}

// Builds the row without judging it: text that is no number becomes a value rowProblem() can
// recognise, so this can be called at any moment while the user types. Expression and millimetre
// setting are taken only for expression rows.
takeoff::TRowInput TListRowDialog::input() const {
  takeoff::TRowInput input = original_;
  input.Element = element_->text().trimmed().toStdString();
  if (input.Kind == takeoff::TRowKind::Expression) {
    input.Expression = Ascii(expression_->text());
    // The tick counts only while the unit allows it. If the user ticks the box and then types a
    // unit without a millimetre scale, the box is greyed but stays ticked, and the row must not be
    // taken as in mm.
    input.InMillimetres = millimetres_->isChecked() && millimetres_->isEnabled();
  }
  input.QuantityUnit = Ascii(unit_->currentText());
  input.Count = count_->value();
  // NaN stands for a loss factor that could not be read; rowProblem() reports it before the row is
  // computed.
  if (const std::optional<double> loss = Number(loss_->text()))
    input.LossFactor = *loss;
  else
    input.LossFactor = std::nan("");
  input.Material = material_->currentText().trimmed().toStdString();
  // An emptied material field is stored as this name, not as an empty one.
  if (input.Material.empty()) input.Material = "无";
  const QString density = density_->text().trimmed();
  // Empty or "无" means no density, so no mass. Other text that is no number becomes -1, which
  // rowProblem() tells apart from a typed negative number by reading the field again.
  if (density.isEmpty() || density == QStringLiteral("无"))
    input.Density.reset();
  else
    input.Density = Number(density).value_or(-1);
  input.Deduction = deduction_->isChecked();
  input.Section = section_->currentText().trimmed().toStdString();
  input.BillCode = Ascii(billCode_->currentText());
  input.Note = note_->text().toStdString();
  return input;
}

// Empty when the row can be accepted, otherwise the first problem found. The expression's own
// fault comes first because it has a place to point to; unreadable numbers follow, and
// RowInputProblem judges the remaining row last.
QString TListRowDialog::rowProblem() const {
  const takeoff::TRowInput row = input();
  if (const std::optional<geometry::ExpressionError> fault = expressionFault())
    return FromUtf8(fault->Message());
  if (!std::isfinite(row.LossFactor)) return QStringLiteral("损耗系数必须是数字");
  // Typing "abc" gives -1 from input() and no number here, so this message appears. Typing "-5" is
  // a number and passes on to RowInputProblem below.
  if (row.Density && *row.Density < 0 && !Number(density_->text()))
    return QStringLiteral("密度必须是数字，或留空表示不计质量");
  if (const std::optional<std::string> problem = takeoff::RowInputProblem(row))
    return FromUtf8(*problem);
  return {};
}

// The 计算式 as typed, blanks and all, so that the fault's place counts the characters the user
// sees.
std::optional<geometry::ExpressionError> TListRowDialog::expressionFault() const {
  // Other kinds have no typed expression, so there is nothing to parse.
  if (original_.Kind != takeoff::TRowKind::Expression) return std::nullopt;
  try {
    geometry::EvaluateExpression(takeoff::AsciiFromFullWidth(expression_->text().toStdString()));
  } catch (const geometry::ExpressionError& error) {
    return error;
  }
  return std::nullopt;
}

// The value as typed, or the fault and its place, and the row's quantity, at every keystroke.
void TListRowDialog::update() {
  const bool expression = original_.Kind == takeoff::TRowKind::Expression;
  // Must come before rowProblem() and input(), which look at whether this box is enabled.
  millimetres_->setEnabled(takeoff::MillimetreScale(Ascii(unit_->currentText())).has_value());
  // Material and density are open for rows in cubic metres and for rows that are not expressions.
  // Greying them does not clear them: input() still reads both fields.
  const bool volume = Ascii(unit_->currentText()) == takeoff::kCubicMetre || !expression;
  material_->setEnabled(volume);
  density_->setEnabled(volume);
  // An unknown or empty code may give no item; the name beside it is then blanked so that it does
  // not show the name of the previous code.
  const takeoff::TBillItem* item = list_.BillItemOf(Ascii(billCode_->currentText()));
  billName_->setText(item ? FromUtf8(item->Name) : QString());

  const QString problem = rowProblem();
  QPalette palette = value_->palette();
  // Set on each run, since the label keeps its palette and would otherwise stay red after the
  // fault is mended.
  palette.setColor(QPalette::WindowText,
                   problem.isEmpty() ? palette.color(QPalette::Text) : QColor(0xC0, 0x00, 0x00));
  value_->setPalette(palette);
  if (!problem.isEmpty()) {
    value_->setText(problem);
    return;
  }
  const takeoff::TRowInput row = input();
  const takeoff::TRowResult result = takeoff::ComputeRow(row);
  // A row without an input problem can still fail to compute; the reason then takes the place of
  // the quantity.
  if (!result.Computed()) {
    value_->setText(FromUtf8(result.FailureText));
    return;
  }
  QString text;
  if (expression) {
    // Evaluated outside a try block, which relies on rowProblem() having found no fault in the
    // expression above. The value is shown as typed, before the quantity: 3000×2 evaluates to 6000
    // and is marked (mm) when the box counts.
    const long double value = geometry::EvaluateExpression(row.Expression);
    text = QStringLiteral("= %1").arg(FromUtf8(geometry::FormatResult(static_cast<double>(value))));
    if (row.InMillimetres) text += QStringLiteral(" (mm)");
    text += QStringLiteral("，");
  }
  // Rounded for display to the decimals the list keeps for this unit.
  text += QStringLiteral("工程量 %1 %2")
              .arg(ListQuantity(result.Quantity, list_.Decimals(row.QuantityUnit)),
                   FromUtf8(row.QuantityUnit));
  if (result.IsDeduction) text += QStringLiteral("（扣减）");
  value_->setText(text);
}

void TListRowDialog::accept() {
  const QString problem = rowProblem();
  if (!problem.isEmpty()) {
    value_->setText(problem);
    // The cursor goes to the fault of the 计算式, where it needs mending.
    if (const std::optional<geometry::ExpressionError> fault = expressionFault()) {
      expression_->setFocus();
      // Position counts from 1 and the cursor from 0: a fault at 5 puts the cursor at 4, just
      // before the fifth character. At 0 there is no place to show and the cursor stays where it
      // was.
      if (fault->Position() > 0)
        expression_->setCursorPosition(static_cast<int>(fault->Position()) - 1);
    }
    return;
  }
  QDialog::accept();
}

std::function<bool(QWidget*, const takeoff::TQuantityList&, takeoff::TRowInput&)>&
ListRowQuestion() {
  static std::function<bool(QWidget*, const takeoff::TQuantityList&, takeoff::TRowInput&)>
      question = [](QWidget* owner, const takeoff::TQuantityList& list, takeoff::TRowInput& input) {
        TListRowDialog dialog(list, input, owner);
        // A cancel returns before `input` is assigned, so the caller's row is unchanged.
        if (dialog.exec() != QDialog::Accepted) return false;
        input = dialog.input();
        return true;
      };
  return question;
}
