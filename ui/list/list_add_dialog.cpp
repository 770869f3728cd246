/*
 * Asks how a computed solid goes into the quantity list and returns the answers as one value. The
 * function behind ListAddQuestion() builds the dialog from an offer and the previous answers, runs
 * it modally and overwrites the caller's choice only on confirmation. The constructor fills the
 * fields first and connects its signals afterwards, so later changes of material or unit refresh
 * the density, the dimensions and the title line. The widgets alone hold the answers until
 * choice() reads them.
 */
#include "ui/list/list_add_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "takeoff/typed_text.h"
#include "ui/sheet/dialog_parts.h"

namespace {

// Spin boxes that take the full-width digits and signs a Chinese input method types (２，．) as
// the ASCII ones, instead of dropping them.
template <class TBase>
class TWideDigitBox : public TBase {
 public:
  using TBase::TBase;

 protected:
  QValidator::State validate(QString& input, int& pos) const override {
    // The input is rewritten in place before the base class judges it, so the converted text is
    // also what the box goes on to show and parse.
    input = QString::fromStdString(takeoff::AsciiFromFullWidth(input.toStdString()));
    return TBase::validate(input, pos);
  }
};

// A label that names its field for the keyboard (Alt+letter) and for assistive technology.
void AddRow(QFormLayout* form, const QString& caption, QWidget* field) {
  auto* label = new QLabel(caption, field->parentWidget());
  label->setBuddy(field);
  // The accessible name is the caption without its shortcut mark and full-width colon: "数量(&Q)："
  // becomes "数量(Q)".
  field->setAccessibleName(QString(caption).remove(u'&').remove(u'：'));
  form->addRow(label, field);
}

// `choice` is both the initial state and the result; on cancel it keeps the values it came with.
bool AskWithDialog(QWidget* owner, const TListAddOffer& offer, TListAddChoice& choice) {
  TListAddDialog dialog(offer, choice, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.choice();
  return true;
}

}  // namespace

std::function<bool(QWidget*, const TListAddOffer&, TListAddChoice&)>& ListAddQuestion() {
  // The static is built on the first call and returned by reference, so assigning to the result
  // replaces the question for all later callers.
  static std::function<bool(QWidget*, const TListAddOffer&, TListAddChoice&)> question =
      AskWithDialog;
  return question;
}

// The offer is copied because its DimensionsText is called again at each change of unit; `initial`
// is read only here.
TListAddDialog::TListAddDialog(const TListAddOffer& offer, const TListAddChoice& initial,
                               QWidget* owner)
    : QDialog(owner), offer_(offer) {
  setObjectName(QStringLiteral("ListAddDialog"));
  setWindowTitle(QStringLiteral("加入工程量清单"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  element_ = new QLineEdit(initial.Element, this);
  element_->setObjectName(QStringLiteral("ElementEdit"));
  element_->setPlaceholderText(QStringLiteral("例如 KZ-3"));
  element_->setMinimumWidth(280);

  count_ = new TWideDigitBox<QSpinBox>(this);
  count_->setObjectName(QStringLiteral("CountBox"));
  count_->setRange(1, 1000000);
  count_->setValue(std::max(1, initial.Count));

  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("UnitBox"));
  unit_->addItems(offer.UnitNames);
  // A remembered index outside the list is pulled to its nearest end: with three units, 5 becomes
  // 2 and -1 becomes 0. The offer must name at least one unit for these bounds to be valid.
  unit_->setCurrentIndex(std::clamp(initial.UnitIndex, 0, int(offer.UnitNames.size()) - 1));

  // The material's name may be typed anew; its density is then the one beside it.
  material_ = new QComboBox(this);
  material_->setObjectName(QStringLiteral("MaterialBox"));
  material_->setEditable(true);
  material_->setInsertPolicy(QComboBox::NoInsert);
  for (const TListMaterialChoice& material : offer.Materials)
    material_->addItem(QStringLiteral("%1").arg(material.Name), material.Density);
  density_ = new TWideDigitBox<QDoubleSpinBox>(this);
  density_->setObjectName(QStringLiteral("DensityBox"));
  density_->setRange(0, 1e6);
  density_->setDecimals(1);
  density_->setSuffix(QStringLiteral(" kg/m³"));
  // Shown in place of the number at the range's minimum, which is 0 here, the density of a
  // material without weight.
  density_->setSpecialValueText(QStringLiteral("无（不计质量）"));

  volume_ = new QComboBox(this);
  volume_->setObjectName(QStringLiteral("VolumeLineBox"));
  // Each entry carries its index in the result panel, since its position in this box can differ
  // from that index.
  for (const TListLineChoice& line : offer.VolumeLines) volume_->addItem(line.Text, line.LineIndex);
  area_ = new QComboBox(this);
  area_->setObjectName(QStringLiteral("AreaLineBox"));
  area_->addItem(QStringLiteral("无"), -1);
  for (const TListLineChoice& line : offer.AreaLines) area_->addItem(line.Text, line.LineIndex);
  // A line that is not offered leaves the box on its first entry. The default VolumeLine of -1
  // thus gives the first volume line, while an AreaLine of -1 finds the "无" entry, whose data is
  // -1.
  if (const int at = volume_->findData(initial.VolumeLine); at >= 0) volume_->setCurrentIndex(at);
  if (const int at = area_->findData(initial.AreaLine); at >= 0) area_->setCurrentIndex(at);

  loss_ = new TWideDigitBox<QDoubleSpinBox>(this);
  loss_->setObjectName(QStringLiteral("LossFactorBox"));
  loss_->setRange(0.01, 100);
  loss_->setDecimals(3);
  loss_->setSingleStep(0.01);
  loss_->setValue(initial.LossFactor > 0 ? initial.LossFactor : 1);
  note_ = new QLineEdit(initial.Note, this);
  note_->setObjectName(QStringLiteral("NoteEdit"));

  dimensions_ = new QLabel(this);
  dimensions_->setObjectName(QStringLiteral("DimensionsLabel"));
  dimensions_->setWordWrap(true);
  dimensions_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* form = new QFormLayout;
  AddRow(form, QStringLiteral("构件名称/编号(&N)："), element_);
  AddRow(form, QStringLiteral("数量(&Q)："), count_);
  AddRow(form, QStringLiteral("尺寸单位(&U)："), unit_);
  // This row has no shortcut and nothing to edit, so it bypasses AddRow and gets its accessible
  // name by hand.
  form->addRow(QStringLiteral("尺寸："), dimensions_);
  dimensions_->setAccessibleName(QStringLiteral("尺寸"));
  AddRow(form, QStringLiteral("材料(&M)："), material_);
  AddRow(form, QStringLiteral("密度(&D)："), density_);
  AddRow(form, QStringLiteral("体积(&V)："), volume_);
  AddRow(form, QStringLiteral("面积(&A)："), area_);
  AddRow(form, QStringLiteral("损耗系数(&L)："), loss_);
  AddRow(form, QStringLiteral("备注(&R)："), note_);

  const TOkCancelButtons okCancel = AddOkCancelButtons(this, true);
  QDialogButtonBox* buttons = okCancel.Box;
  okCancel.Ok->setAccessibleName(QStringLiteral("确定"));
  okCancel.Cancel->setAccessibleName(QStringLiteral("取消"));

  auto* layout = new QVBoxLayout(this);
  // The solid and the unit its dimensions are taken in head the dialog: the unit is remembered
  // from the last row, and a remembered unit must never go unseen.
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("SolidLabel"));
  title_->setTextFormat(Qt::PlainText);
  layout->addWidget(title_);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // The material chosen last comes first; a name not in the list keeps the density given.
  const int materialAt = material_->findText(initial.Material);
  // The index is set before the edit text, because selecting an entry replaces that text. With an
  // unknown name the index stays on the first entry while the edit line shows the name, and the
  // density comes from `initial` instead of the entry.
  material_->setCurrentIndex(materialAt >= 0 ? materialAt : 0);
  if (materialAt < 0 && !initial.Material.isEmpty()) {
    material_->setEditText(initial.Material);
    density_->setValue(initial.Density);
  } else {
    showMaterialDensity();
  }
  // Connected only now, so that selecting the initial material above cannot overwrite a density
  // given with an unlisted name.
  connect(material_, &QComboBox::currentIndexChanged, this, [this] { showMaterialDensity(); });
  connect(unit_, &QComboBox::currentIndexChanged, this, [this] {
    showDimensions();
    showTitleLine();
  });
  showDimensions();
  showTitleLine();
  element_->setFocus();
}

void TListAddDialog::showMaterialDensity() {
  // Without a current entry currentData() is invalid and would read as 0, wiping the density in
  // the box.
  if (material_->currentIndex() >= 0) density_->setValue(material_->currentData().toDouble());
}

void TListAddDialog::showTitleLine() {
  title_->setText(QStringLiteral("形体：%1　　尺寸单位：%2")
                      .arg(offer_.SolidName, unit_->currentText()));
}

void TListAddDialog::showDimensions() {
  // An empty std::function throws when called, so an offer without this callback leaves the label
  // blank.
  if (offer_.DimensionsText) dimensions_->setText(offer_.DimensionsText(unit_->currentIndex()));
}

// Name and density are read from their own fields, not from the selected entry, so a typed
// material or a corrected density comes through. The volume and area are given as result panel
// indexes, not box positions.
TListAddChoice TListAddDialog::choice() const {
  return {
      .Element = element_->text().trimmed(),
      .Count = count_->value(),
      .UnitIndex = unit_->currentIndex(),
      .Material = material_->currentText().trimmed(),
      .Density = density_->value(),
      .VolumeLine = volume_->currentData().toInt(),
      .AreaLine = area_->currentData().toInt(),
      .LossFactor = loss_->value(),
      .Note = note_->text(),
  };
}
