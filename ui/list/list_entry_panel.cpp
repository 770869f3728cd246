#include "ui/list/list_entry_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>

#include "geometry/calc_frame.h"
#include "geometry/computation.h"
#include "geometry/shown_text.h"
#include "takeoff/dimension_text.h"
#include "takeoff/limits.h"
#include "takeoff/main_lines.h"
#include "takeoff/materials.h"
#include "takeoff/result_lines.h"
#include "takeoff/typed_text.h"
#include "takeoff/units.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/toolkit/data_folder.h"
#include "ui/toolkit/guarded_connect.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What was typed, with the full-width digits and signs of a Chinese input method as ASCII.
QString Typed(const QLineEdit* edit) {
  return FromUtf8(takeoff::AsciiFromFullWidth(edit->text().trimmed().toStdString())).trimmed();
}


QString NumberText(double value) {
  return FromUtf8(geometry::PlainNumberText(value));
}

const QString kPanelShownKey = QStringLiteral("EntryPanelShown");

// The diagram's box: about the panel's three lines high, so that the panel grows no wider or
// taller than a 1024 × 768 screen allows; the pictures (about 130 × 115) are scaled into it.
constexpr QSize kDiagramBox(72, 64);

}  // namespace

TListEntryPanel::TListEntryPanel(TListTableModel* model, QUndoStack* undo, QTableView* table,
                                 QWidget* parent)
    : QWidget(parent), model_(model), undo_(undo), table_(table) {
  setObjectName(QStringLiteral("EntryPanel"));
  setAccessibleName(QStringLiteral("录入面板"));

  const auto labelled = [this](const QString& caption, QWidget* field, const char* name) {
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString(caption).remove(u'&'));
    auto* label = new QLabel(caption + QStringLiteral("："), this);
    label->setBuddy(field);
    return label;
  };
  const auto lineEdit = [this] {
    auto* edit = new QLineEdit(this);
    edit->installEventFilter(this);
    return edit;
  };
  const auto comboBox = [this](bool editable) {
    auto* box = new QComboBox(this);
    box->setEditable(editable);
    if (editable) box->setInsertPolicy(QComboBox::NoInsert);
    box->installEventFilter(this);
    if (box->lineEdit() != nullptr) box->lineEdit()->installEventFilter(this);
    return box;
  };

  solidBox_ = comboBox(true);
  buildSolidBox();
  diagram_ = new QLabel(this);
  diagram_->setObjectName(QStringLiteral("EntryDiagram"));
  diagram_->setFixedSize(kDiagramBox);
  diagram_->setAlignment(Qt::AlignCenter);
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    captions_[slot] = new QLabel(this);
    slots_[slot] = lineEdit();
    slots_[slot]->setObjectName(QStringLiteral("EntrySlot%1").arg(slot + 1));
    captions_[slot]->setBuddy(slots_[slot]);
    connect(slots_[slot], &QLineEdit::textChanged, this, [this] {
      if (!filling_ && !linesChosen_) defaultLines();
    });
  }
  unit_ = comboBox(false);
  for (takeoff::TLengthUnit unit : {takeoff::TLengthUnit::Millimetre,
                                    takeoff::TLengthUnit::Centimetre, takeoff::TLengthUnit::Metre})
    unit_->addItem(FromUtf8(takeoff::UnitName(unit)));
  unit_->setCurrentIndex(RememberedListUnit());
  count_ = lineEdit();
  count_->setText(QStringLiteral("1"));
  loss_ = lineEdit();
  loss_->setText(QStringLiteral("1"));
  element_ = lineEdit();
  element_->setPlaceholderText(QStringLiteral("例如 KZ-3"));
  material_ = comboBox(true);
  density_ = lineEdit();
  density_->setPlaceholderText(QStringLiteral("无"));
  density_->setToolTip(QStringLiteral("kg/m³；留空表示不计质量"));
  section_ = comboBox(true);
  note_ = lineEdit();
  volume_ = comboBox(false);
  area_ = comboBox(false);
  add_ = new QPushButton(QStringLiteral("加入(&A)"), this);
  add_->setObjectName(QStringLiteral("EntryAddButton"));
  add_->setAccessibleName(QStringLiteral("加入"));
  add_->setToolTip(QStringLiteral("把录入的构件加入清单末尾 (Enter)"));
  update_ = new QPushButton(QStringLiteral("修改本行(&G)"), this);
  update_->setObjectName(QStringLiteral("EntryUpdateButton"));
  update_->setAccessibleName(QStringLiteral("修改本行"));
  update_->setToolTip(QStringLiteral("把录入面板写回选中的行"));

  // First line: the solid and its slots, in the order they are typed; then the rest, in the
  // order of the tab chain.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(3);
  // The unit the dimensions are typed in stands right after them, where the eyes are: a unit
  // taken over from the row shown last must not go unseen.
  const int digit = fontMetrics().horizontalAdvance(u'0');
  auto* first = new QHBoxLayout;
  first->addWidget(labelled(QStringLiteral("形体(&B)"), solidBox_, "EntrySolidBox"));
  first->addWidget(solidBox_);
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    first->addWidget(captions_[slot]);
    first->addWidget(slots_[slot], 1);
    slots_[slot]->setMinimumWidth(digit * 6);
    slots_[slot]->setMaximumWidth(digit * 14);
  }
  first->addWidget(labelled(QStringLiteral("单位(&U)"), unit_, "EntryUnitBox"));
  first->addWidget(unit_);
  first->addStretch(0);
  grid->addLayout(first, 0, 0, 1, 10);
  const auto place = [&](int row, int column, const QString& caption, QWidget* field,
                         const char* name) {
    grid->addWidget(labelled(caption, field, name), row, column, Qt::AlignRight);
    grid->addWidget(field, row, column + 1);
  };
  place(1, 0, QStringLiteral("数量(&Q)"), count_, "EntryCountEdit");
  place(1, 2, QStringLiteral("构件(&N)"), element_, "EntryElementEdit");
  place(1, 4, QStringLiteral("损耗系数(&L)"), loss_, "EntryLossEdit");
  place(1, 6, QStringLiteral("材料(&M)"), material_, "EntryMaterialBox");
  place(1, 8, QStringLiteral("密度(&D)"), density_, "EntryDensityEdit");
  place(2, 0, QStringLiteral("分部(&S)"), section_, "EntrySectionBox");
  place(2, 2, QStringLiteral("备注(&R)"), note_, "EntryNoteEdit");
  place(2, 4, QStringLiteral("体积(&K)"), volume_, "EntryVolumeBox");
  place(2, 6, QStringLiteral("面积(&J)"), area_, "EntryAreaBox");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_);
  buttons->addWidget(update_);
  grid->addLayout(buttons, 2, 8, 1, 2);
  grid->addWidget(diagram_, 0, 10, 3, 1, Qt::AlignRight | Qt::AlignVCenter);
  grid->setColumnStretch(3, 3);
  grid->setColumnStretch(5, 1);
  grid->setColumnStretch(7, 2);
  // Combo boxes as narrow as a few characters need, however long their items: the panel must
  // fit a 1024 pixel wide screen with any solid.
  for (QComboBox* box : {solidBox_, material_, section_, volume_, area_}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
  }
  solidBox_->setMinimumContentsLength(7);
  element_->setMinimumWidth(digit * 8);
  note_->setMinimumWidth(digit * 8);
  count_->setMaximumWidth(digit * 10);
  loss_->setMaximumWidth(digit * 8);
  density_->setMaximumWidth(digit * 10);

  // The tab chain follows the typing: solid, slots, unit, then the row's other fields.
  QWidget* previous = solidBox_;
  for (QWidget* next : std::initializer_list<QWidget*>{
           slots_[0], slots_[1], slots_[2], slots_[3], slots_[4], slots_[5], slots_[6], slots_[7],
           unit_, count_, element_, loss_, material_, density_, section_, note_, volume_, area_,
           add_, update_}) {
    setTabOrder(previous, next);
    previous = next;
  }

  toolkit::ConnectGuarded(add_, &QPushButton::clicked, this, [this] { addRow(); });
  toolkit::ConnectGuarded(update_, &QPushButton::clicked, this, [this] { updateRow(); });
  connect(solidBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < geometry::kSolidCount)
      setSolid(static_cast<geometry::TSolidKind>(index));
  });
  connect(material_, &QComboBox::activated, this, [this] { materialPicked(); });
  connect(volume_, &QComboBox::activated, this, [this] { linesChosen_ = true; });
  connect(area_, &QComboBox::activated, this, [this] { linesChosen_ = true; });
  connect(unit_, &QComboBox::activated, this, [this](int index) { RememberListUnit(index); });
  connect(model_, &TListTableModel::listChanged, this, [this] {
    refreshMaterials();
    refreshSections();
  });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid() && current.row() < model_->rowCount())
              showInput(model_->list().Row(static_cast<std::size_t>(current.row())).Input);
          });

  refreshMaterials();
  refreshSections();
  material_->setCurrentIndex(std::max(0, material_->findText(FromUtf8(takeoff::kNoMaterialName))));
  materialPicked();
  setSolid(geometry::skCuboid);
}

// The solids by name, with completion that finds a name written with 圆 as well as 园 and the
// short English names, anywhere in the name ("锥" finds 棱锥 and 直园锥).
void TListEntryPanel::buildSolidBox() {
  QStringList names;
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
    const QString name = FromUtf8(solid.DisplayName);
    solidBox_->addItem(name);
    names << name;
    QString usual = name;
    usual.replace(QStringLiteral("园"), QStringLiteral("圆"));
    if (usual != name) names << usual;
    names << FromUtf8(solid.Alias);
  }
  names.removeDuplicates();
  auto* completer = new QCompleter(names, solidBox_);
  completer->setFilterMode(Qt::MatchContains);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  solidBox_->setCompleter(completer);
  // A name picked from the list (Enter or a click there) goes on to the solid's first slot, as
  // Enter in the box does; the list's Enter never reaches the box. The keyboard moves once the
  // list has closed and handed it back to the box.
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString&) {
            solidTyped();
            QTimer::singleShot(0, this, [this] {
              const QWidget* focus = QApplication::focusWidget();
              if (focus == solidBox_ || focus == solidBox_->lineEdit()) focusFirstSlot();
            });
          });
  // Enter while the list is open reaches the box's edit past the panel's key filter: the text
  // typed names the solid as Enter in the box takes it, and the keyboard goes on to its slots.
  connect(solidBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    solidTyped();
    focusFirstSlot();
  });
  solidBox_->setToolTip(QStringLiteral("输入形体名称的一部分查找，园、圆均可"));
}

// The text typed into the solid's box names a solid (园 or 圆, the English name, or a part
// of one name only): that solid is taken; otherwise the box shows the current solid again.
void TListEntryPanel::solidTyped() {
  const QString typed = solidBox_->currentText().trimmed();
  const std::string text = typed.toStdString();
  const geometry::TSolidInfo* found = geometry::SolidCatalog::FindByName(text);
  if (found == nullptr && !typed.isEmpty()) {
    const std::string folded = geometry::FoldRoundCharacter(text);
    for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
      if (geometry::FoldRoundCharacter(solid.DisplayName).find(folded) == std::string::npos)
        continue;
      if (found != nullptr) {  // more than one: not chosen
        found = nullptr;
        break;
      }
      found = &solid;
    }
  }
  if (found == nullptr) {
    if (!typed.isEmpty() && typed != solidBox_->itemText(solid_))
      emit message(QStringLiteral("没有名为“%1”的形体").arg(typed));
    solidBox_->setCurrentIndex(solid_);
    solidBox_->setEditText(solidBox_->itemText(solid_));
    return;
  }
  setSolid(found->Kind);
}

void TListEntryPanel::setSolid(geometry::TSolidKind kind) {
  const bool changed = kind != solid_;
  solid_ = kind;
  solidBox_->setCurrentIndex(kind);
  solidBox_->setEditText(solidBox_->itemText(kind));
  // Another solid's dimensions mean nothing for this one: its slots start empty, as the main
  // window's do, so that no value is entered that was not typed for it.
  if (changed && !filling_)
    for (QLineEdit* slot : slots_) slot->clear();
  showSlots();
  if (changed || diagram_->accessibleName().isEmpty()) showDiagram();
  if (changed || volume_->count() == 0) {
    showLines();
    linesChosen_ = false;
    defaultLines();
  }
}

void TListEntryPanel::showSlots() {
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(solid_);
  const takeoff::TLengthUnit unit = static_cast<takeoff::TLengthUnit>(unit_->currentIndex());
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    const bool used = slot < solid.SlotCaptions.size();
    captions_[slot]->setVisible(used);
    slots_[slot]->setVisible(used);
    if (!used) continue;
    const QString caption = FromUtf8(geometry::ShownText(solid.SlotCaptions[slot]));
    captions_[slot]->setText(caption);
    const QString symbol = FromUtf8(geometry::ShownText(takeoff::CaptionSymbol(
        solid.SlotCaptions[slot])));
    slots_[slot]->setAccessibleName(QStringLiteral("尺寸 %1").arg(symbol));
    const QString hint = FromUtf8(takeoff::SlotUnitHint(geometry::SlotKindOf(solid, slot), unit));
    slots_[slot]->setToolTip(hint.isEmpty() ? QStringLiteral("%1，单位同“单位”").arg(symbol)
                                            : QStringLiteral("%1，以 %2 计").arg(symbol, hint));
  }
}

// The main window's diagram of the solid, read from the same file and scaled down; a picture
// that cannot be read leaves the box empty and says so in its tooltip, the panel works on.
void TListEntryPanel::showDiagram() {
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(solid_);
  const QString name = FromUtf8(solid.DisplayName);
  diagram_->setAccessibleName(QStringLiteral("%1示意图").arg(name));
  QImage picture;
  try {
    picture = toolkit::LoadDataBitmap(QString::fromStdString(solid.DiagramFile));
  } catch (const std::exception&) {
    picture = QImage();
  }
  if (picture.isNull()) {
    diagram_->setPixmap(QPixmap());
    diagram_->setToolTip(QStringLiteral("%1的示意图无法读取").arg(name));
    return;
  }
  // Scaled smoothly from true colour: the one-bit pictures would otherwise lose their thin lines.
  const QImage small = picture.convertToFormat(QImage::Format_RGB32)
                           .scaled(kDiagramBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  diagram_->setPixmap(QPixmap::fromImage(small));
  diagram_->setToolTip(QStringLiteral("%1示意图").arg(name));
}

void TListEntryPanel::showLines() {
  volume_->clear();
  area_->clear();
  area_->addItem(QStringLiteral("无"), -1);
  for (const takeoff::TResultLineChoice& line : takeoff::ResultLineChoices(solid_)) {
    QString text = FromUtf8(geometry::ShownText(line.Prefix)).trimmed();
    if (text.endsWith(u'=')) text.chop(1);
    (line.IsVolume ? volume_ : area_)->addItem(text, line.LineIndex);
  }
}

// The lines the add dialog, the import and qelvaro-calc take for these dimensions.
void TListEntryPanel::defaultLines() {
  geometry::TSlotTexts texts;
  for (std::size_t slot = 0; slot < slots_.size(); ++slot)
    texts[slot] = Typed(slots_[slot]).toStdString();
  const takeoff::TMainLines lines = takeoff::MainLinesFor(solid_, texts);
  if (const int at = volume_->findData(lines.Volume); at >= 0) volume_->setCurrentIndex(at);
  if (const int at = area_->findData(lines.Area); at >= 0) area_->setCurrentIndex(at);
}

void TListEntryPanel::refreshMaterials() {
  const QString typed = material_->currentText();
  const QString density = density_->text();
  material_->clear();
  for (const takeoff::TMaterial& material : model_->list().Materials())
    material_->addItem(FromUtf8(material.Name),
                       material.Density ? QVariant(*material.Density) : QVariant());
  const int at = material_->findText(typed);
  material_->setCurrentIndex(at);
  material_->setEditText(typed);
  density_->setText(density);
}

void TListEntryPanel::refreshSections() {
  const QString typed = section_->currentText();
  section_->clear();
  section_->addItem(QString());
  for (const std::string& section : model_->list().Sections()) section_->addItem(FromUtf8(section));
  section_->setCurrentIndex(std::max(0, section_->findText(typed)));
  section_->setEditText(typed);
}

// A material of the list's table brings its density.
void TListEntryPanel::materialPicked() {
  const takeoff::TMaterial* known = takeoff::FindMaterial(
      model_->list().Materials(), material_->currentText().trimmed().toStdString());
  if (known != nullptr)
    density_->setText(known->Density ? NumberText(*known->Density) : QString());
}

std::optional<takeoff::TRowInput> TListEntryPanel::input(const takeoff::TRowInput& base,
                                                         QString& problem) const {
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(solid_);
  takeoff::TRowInput input = base;
  input.Kind = takeoff::TRowKind::Solid;
  input.Solid = solid_;
  input.Expression.clear();
  input.InMillimetres = false;
  // Only the solid's own slots: the others stay empty whatever they held before.
  input.Texts = takeoff::TRowSlotTexts();
  for (std::size_t slot = 0; slot < solid.SlotCaptions.size(); ++slot)
    input.Texts[slot] = Typed(slots_[slot]).toStdString();
  input.Unit = static_cast<takeoff::TLengthUnit>(unit_->currentIndex());
  const QString count = Typed(count_);
  bool ok = true;
  input.Count = count.isEmpty() ? 1 : count.toLongLong(&ok);
  if (!ok) {
    problem = QStringLiteral("数量“%1”不是整数").arg(count_->text().trimmed());
    return std::nullopt;
  }
  const QString loss = Typed(loss_);
  const std::optional<double> factor = loss.isEmpty() ? std::optional<double>(1) : TypedNumber(loss);
  if (!factor) {
    problem = QStringLiteral("损耗系数“%1”不是数字").arg(loss_->text().trimmed());
    return std::nullopt;
  }
  input.LossFactor = *factor;
  input.Element = element_->text().trimmed().toStdString();
  input.Note = note_->text().trimmed().toStdString();
  input.Section = section_->currentText().trimmed().toStdString();
  QString material = material_->currentText().trimmed();
  if (material.isEmpty()) material = FromUtf8(takeoff::kNoMaterialName);
  input.Material = material.toStdString();
  const QString density = Typed(density_);
  input.Density.reset();
  if (!density.isEmpty() && density != FromUtf8(takeoff::kNoMaterialName)) {
    const std::optional<double> value = TypedNumber(density);
    if (!value) {
      problem = QStringLiteral("密度“%1”不是数字；留空表示不计质量").arg(density_->text());
      return std::nullopt;
    }
    input.Density = *value;
  }
  input.VolumeLine = volume_->currentData().toInt();
  const int area = area_->currentData().toInt();
  input.AreaLine = area >= 0 ? std::optional<int>(area) : std::nullopt;
  if (const std::optional<std::string> rowProblem = takeoff::RowInputProblem(input)) {
    problem = FromUtf8(*rowProblem);
    return std::nullopt;
  }
  // A row that cannot be computed is not entered: the slot is still there to be mended.
  const takeoff::TRowResult result = takeoff::ComputeRow(input);
  if (!result.Computed()) {
    problem = FromUtf8(result.FailureText);
    return std::nullopt;
  }
  return input;
}

void TListEntryPanel::showInput(const takeoff::TRowInput& input) {
  if (input.Kind != takeoff::TRowKind::Solid) return;
  filling_ = true;
  setSolid(input.Solid);
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  for (std::size_t slot = 0; slot < slots_.size(); ++slot)
    slots_[slot]->setText(slot < solid.SlotCaptions.size() ? FromUtf8(input.Texts[slot])
                                                           : QString());
  unit_->setCurrentIndex(static_cast<int>(input.Unit));
  showSlots();
  count_->setText(QString::number(input.Count));
  loss_->setText(NumberText(input.LossFactor));
  element_->setText(FromUtf8(input.Element));
  note_->setText(FromUtf8(input.Note));
  section_->setCurrentIndex(std::max(0, section_->findText(FromUtf8(input.Section))));
  section_->setEditText(FromUtf8(input.Section));
  material_->setCurrentIndex(material_->findText(FromUtf8(input.Material)));
  material_->setEditText(FromUtf8(input.Material));
  density_->setText(input.Density ? NumberText(*input.Density) : QString());
  if (const int at = volume_->findData(input.VolumeLine); at >= 0) volume_->setCurrentIndex(at);
  if (const int at = area_->findData(input.AreaLine.value_or(-1)); at >= 0)
    area_->setCurrentIndex(at);
  // Lines other than the defaults were chosen for the row and stand until the solid changes;
  // the defaults follow the dimensions as they are typed.
  const takeoff::TMainLines lines = takeoff::MainLinesFor(input.Solid, input.Texts);
  linesChosen_ = input.VolumeLine != lines.Volume || input.AreaLine.value_or(-1) != lines.Area;
  filling_ = false;
}

void TListEntryPanel::focusFirstSlot() {
  slots_[0]->setFocus(Qt::TabFocusReason);
  slots_[0]->selectAll();
}

bool TListEntryPanel::addRow() {
  return insertRowAt(model_->rowCount());
}

bool TListEntryPanel::insertRowAt(int at) {
  at = std::clamp(at, 0, model_->rowCount());
  if (static_cast<std::size_t>(model_->rowCount()) >= takeoff::kMaxRows) {
    emit message(QStringLiteral("未加入：%1").arg(FromUtf8(takeoff::RowCountMessage())));
    return false;
  }
  QString problem;
  const std::optional<takeoff::TRowInput> row = input(takeoff::NewRowInput(solid_), problem);
  if (!row) {
    emit message(QStringLiteral("未加入：%1").arg(problem));
    return false;
  }
  const int before = model_->rowCount();
  pushRow(at, *row, false);
  if (model_->rowCount() != before + 1) return false;
  table_->setCurrentIndex(model_->index(at, lcElement));
  table_->scrollTo(model_->index(at, lcElement));
  emit message(QStringLiteral("已加入第 %1 行：%2")
                   .arg(at + 1)
                   .arg(QStringLiteral("%1 %2")
                            .arg(FromUtf8(row->Element), solidBox_->itemText(solid_))
                            .trimmed()));
  focusFirstSlot();
  return true;
}

bool TListEntryPanel::updateRow() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid() || current.row() >= model_->rowCount()) {
    emit message(QStringLiteral("未修改：没有选中的行"));
    return false;
  }
  const int at = current.row();
  const takeoff::TRowInput& before = model_->list().Row(static_cast<std::size_t>(at)).Input;
  if (before.Kind != takeoff::TRowKind::Solid) {
    emit message(QStringLiteral("未修改：第 %1 行是计算式，请在表格中修改").arg(at + 1));
    return false;
  }
  QString problem;
  const std::optional<takeoff::TRowInput> row = input(before, problem);
  if (!row) {
    emit message(QStringLiteral("未修改：%1").arg(problem));
    return false;
  }
  if (*row == before) {
    emit message(QStringLiteral("第 %1 行与录入面板相同，没有修改").arg(at + 1));
    return false;
  }
  pushRow(at, *row, true);
  emit message(QStringLiteral("已修改第 %1 行").arg(at + 1));
  return true;
}

// A material typed anew joins the table with its density, checked before anything changes;
// the row goes in first so that the material change rides on an undoable command.
void TListEntryPanel::pushRow(int at, const takeoff::TRowInput& input, bool replace) {
  std::optional<std::vector<takeoff::TMaterial>> materials;
  const std::vector<takeoff::TMaterial>& table = model_->list().Materials();
  if (takeoff::FindMaterial(table, input.Material) == nullptr) {
    materials = table;
    materials->push_back({input.Material, input.Density});
    try {
      takeoff::TQuantityList().SetMaterials(*materials);
    } catch (const std::exception& problem) {
      emit message((replace ? QStringLiteral("未修改：%1") : QStringLiteral("未加入：%1"))
                       .arg(QString::fromUtf8(problem.what())));
      return;
    }
  }
  const QString solid = solidBox_->itemText(input.Solid);
  if (replace) {
    undo_->push(new TUpdateRowCommand(model_, at, input, std::move(materials),
                                      QStringLiteral("修改第 %1 行").arg(at + 1)));
    return;
  }
  undo_->beginMacro(QStringLiteral("加入%1").arg(solid));
  undo_->push(new TInsertRowsCommand(model_, at, {input}, QString()));
  if (materials) undo_->push(new TUpdateRowCommand(model_, at, input, materials, QString()));
  undo_->endMacro();
}

// Enter in any field adds the row; in the solid's box it first takes the solid typed there and
// goes on to its first slot.
bool TListEntryPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (watched == solidBox_ || watched == solidBox_->lineEdit()) {
        const geometry::TSolidKind before = solid_;
        solidTyped();
        if (solid_ != before || solidBox_->currentText() != solidBox_->itemText(solid_) ||
            slots_[0]->text().isEmpty()) {
          focusFirstSlot();
          return true;
        }
      }
      if (watched == material_ || watched == material_->lineEdit()) materialPicked();
      addRow();
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut &&
      (watched == solidBox_ || watched == solidBox_->lineEdit()) &&
      solidBox_->currentText() != solidBox_->itemText(solid_))
    solidTyped();
  if (event->type() == QEvent::FocusOut &&
      (watched == material_ || watched == material_->lineEdit()))
    materialPicked();
  if (event->type() == QEvent::FocusOut && watched == unit_) showSlots();
  return QWidget::eventFilter(watched, event);
}

TListEntryPanel* InstallListEntryPanel(QMainWindow* window, TListTableModel* model,
                                       QUndoStack* undo, QTableView* table, QMenu* viewMenu) {
  auto* dock = new QDockWidget(QStringLiteral("录入"), window);
  dock->setObjectName(QStringLiteral("EntryPanelDock"));
  dock->setAccessibleName(QStringLiteral("录入面板"));
  dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  dock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
  auto* panel = new TListEntryPanel(model, undo, table, dock);
  dock->setWidget(panel);
  window->addDockWidget(Qt::BottomDockWidgetArea, dock);
  QAction* toggle = dock->toggleViewAction();
  toggle->setObjectName(QStringLiteral("EntryPanelAction"));
  toggle->setText(QStringLiteral("录入面板(&E)"));
  toggle->setShortcut(QKeySequence(Qt::Key_F6));
  toggle->setStatusTip(QStringLiteral("显示或隐藏表格下方的录入面板 (F6)"));
  viewMenu->addAction(toggle);
  if (!ListSetting(kPanelShownKey, true).toBool()) dock->hide();
  QObject::connect(toggle, &QAction::triggered, panel, [panel](bool shown) {
    SetListSetting(kPanelShownKey, shown);
    if (shown) panel->focusFirstSlot();
  });
  QObject::connect(panel, &TListEntryPanel::message, window,
                   [window](const QString& text) { window->statusBar()->showMessage(text, 8000); });
  return panel;
}
