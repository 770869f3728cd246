/*
 * Presents a quantity list as an editable table and turns typed cells into undoable commands.
 * setData() has inputForEdit() build a complete changed row from the typed text, then pushes a
 * command on the undo stack and does not alter list_ itself. The methods from insertInputs() on
 * change list_ directly, bypassing the undo stack, and send the model signals views need. They
 * finish with listChanged, which tells listeners that totals or other derived views may be out of
 * date; allRowsChanged() is the exception and leaves that to its callers.
 */
#include "ui/list/list_table_model.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QStyle>
#include <QUndoStack>
#include <cmath>
#include <stdexcept>

#include "geometry/calc_frame.h"
#include "geometry/expression.h"
#include "takeoff/dimension_text.h"
#include "takeoff/typed_text.h"
#include "takeoff/materials.h"
#include "takeoff/units.h"
#include "ui/list/list_commands.h"

namespace {

// The length is passed along because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QColor kFailureColor(0xC0, 0x00, 0x00);
const QColor kSuspiciousBackground(0xFF, 0xE8, 0xB0);
const QColor kDeductionColor(0x1A, 0x4F, 0xB0);

}  // namespace

// Returns no value for empty or unreadable text, so callers can tell that from a typed 0.
std::optional<double> TypedNumber(QString text) {
  text = text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  try {
    return geometry::ParseNumber(text.toStdString());
  } catch (const geometry::CalcError&) {
  }
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (ok) return value;
  return std::nullopt;
}

// An empty slot still gets its "symbol=" part. SlotTextsFromDimensions() goes by position, so
// dropping the part would shift the later values: with a=100 and b empty the text is "a=100 b=",
// and "b=" reads back as empty.
QString DimensionsEditText(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts) {
  QStringList parts;
  for (std::size_t slot = 0; slot < solid.SlotCaptions.size(); ++slot)
    parts << FromUtf8(std::string(takeoff::CaptionSymbol(solid.SlotCaptions[slot]))) + u'=' +
                 FromUtf8(texts[slot]);
  return parts.join(u' ');
}

// Values go to slots by position and the symbols are ignored: "b=5 a=3" puts 5 in the first slot.
// Slots beyond the last token lose what they held. With more tokens than slots it returns false
// and leaves `texts` alone.
bool SlotTextsFromDimensions(const geometry::TSolidInfo& solid, const QString& text,
                             geometry::TSlotTexts& texts) {
  const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
  if (tokens.size() > static_cast<qsizetype>(solid.SlotCaptions.size())) return false;
  geometry::TSlotTexts result;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    QString value = tokens[i];
    // "F1=4000000(mm²)" and "4000000" both give "4000000".
    if (const qsizetype equals = value.indexOf(u'='); equals >= 0) value = value.mid(equals + 1);
    if (const qsizetype hint = value.indexOf(u'('); hint >= 0) value.truncate(hint);
    result[static_cast<std::size_t>(i)] = value.toStdString();
  }
  texts = result;
  return true;
}

TListTableModel::TListTableModel(QUndoStack* undo, QObject* parent)
    : QAbstractTableModel(parent), undo_(undo) {}

// The table is flat: rows belong to the invalid root index, and a cell, as a valid parent, must
// report none.
int TListTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int TListTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kListColumnCount;
}

QString TListTableModel::ColumnTitle(int column) {
  return ListColumnTitle(column);
}

QVariant TListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
    return ColumnTitle(section);
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
  return {};
}

QString TListTableModel::displayText(int row, int column) const {
  return ListCellText(list_, static_cast<std::size_t>(row), column);
}

QVariant TListTableModel::data(const QModelIndex& index, int role) const {
  // An index past the end gets an empty value instead of a read beyond the list.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const takeoff::TRow& row = list_.Row(static_cast<std::size_t>(index.row()));
  const int column = index.column();
  // A row is never both failed and suspicious, since the latter needs a computed result. The roles
  // below rely on this when they choose one mark.
  const bool failed = !row.Result.Computed();
  // A volume of zero or less, or typed dimensions the others contradict, mark a row.
  const bool suspicious = row.Result.Computed() &&
                          (row.Result.Suspicious || row.Result.HasDimensionProblems);
  switch (role) {
    case Qt::DisplayRole:
      if (column == lcNumber) return QString::number(index.row() + 1);
      return displayText(index.row(), column);
    // The editor starts from the typed input where the display shows something else: a solid's
    // slots as "symbol=text", and the bare expression in both columns of an expression row.
    // inputForEdit() must be able to read back whatever is returned here.
    case Qt::EditRole:
      if (column == lcDimensions && row.Input.Kind == takeoff::TRowKind::Solid)
        return DimensionsEditText(geometry::SolidCatalog::InfoOf(row.Input.Solid), row.Input.Texts);
      if ((column == lcDimensions || column == lcFormula) &&
          row.Input.Kind == takeoff::TRowKind::Expression)
        return FromUtf8(row.Input.Expression);
      // An unset density opens as an empty editor, which inputForEdit() reads as unset again, so
      // closing it untouched changes nothing.
      if (column == lcDensity && !row.Input.Density) return QString();
      return displayText(index.row(), column);
    case Qt::TextAlignmentRole:
      switch (column) {
        case lcNumber:
        case lcCount:
        case lcUnitVolume:
        case lcLossFactor:
        case lcVolume:
        case lcUnitArea:
        case lcArea:
        case lcDensity:
        case lcMass:
        case lcQuantity:
          if (failed && column == lcUnitVolume)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
          return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
          return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      }
    case Qt::ForegroundRole:
      // Tested before the deduction, so a deduction that cannot be computed takes the failure
      // colour in all its columns.
      if (failed) return QBrush(kFailureColor);
      // A deduction's quantity is negative and coloured, as take-off sheets mark them.
      if (row.Result.IsDeduction && (column == lcQuantity || column == lcDeduction))
        return QBrush(kDeductionColor);
      return {};
    case Qt::BackgroundRole:
      if (suspicious) return QBrush(kSuspiciousBackground);
      return {};
    case Qt::DecorationRole:
      if (column == lcNumber && (suspicious || failed))
        return QApplication::style()->standardIcon(failed ? QStyle::SP_MessageBoxCritical
                                                          : QStyle::SP_MessageBoxWarning);
      return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      // The order of these tests decides which hint wins: a failure or a suspicion hides the hints
      // about the solid and the deduction.
      if (failed) return QStringLiteral("不能计算：%1").arg(FromUtf8(row.Result.FailureText));
      // A row can be suspicious for its result and for several contradictory dimensions at once,
      // so the reasons are gathered and joined.
      if (suspicious) {
        QStringList reasons;
        if (row.Result.Suspicious) reasons << FromUtf8(row.Result.SuspicionReason);
        for (const std::string& problem : takeoff::DimensionProblems(row.Input, row.Result))
          reasons << QStringLiteral("尺寸不一致：%1").arg(FromUtf8(problem));
        return QStringLiteral("可疑：%1").arg(reasons.join(QStringLiteral("；")));
      }
      if (column == lcSolid && row.Input.Kind == takeoff::TRowKind::Solid)
        return QStringLiteral("双击在主窗口中打开");
      if (row.Result.IsDeduction && (column == lcQuantity || column == lcDeduction))
        return QStringLiteral("扣减：在各项合计中减去");
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags TListTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // The row is looked up for an index inside the list; for any other index this is false.
  const bool expression =
      index.isValid() && index.row() < rowCount() &&
      list_.Row(static_cast<std::size_t>(index.row())).Input.Kind == takeoff::TRowKind::Expression;
  switch (index.column()) {
    case lcUnit:
      // An expression row has no length unit, only whether it is written in mm.
      return expression ? flags : flags | Qt::ItemIsEditable;
    case lcElement:
    // Editable for both kinds of row: on an expression row this column edits the expression, as
    // lcFormula does.
    case lcDimensions:
    case lcCount:
    case lcLossFactor:
    case lcMaterial:
    case lcDensity:
    case lcNote:
      return flags | Qt::ItemIsEditable;
    case lcFormula:
    case lcQuantityUnit:
      // An expression row's 计算式 and unit are its inputs; a solid row's follow from its solid.
      return expression ? flags | Qt::ItemIsEditable : flags;
    default:
      return flags;
  }
}

// Copies the row's present input, changes the field of the edited column and checks the result,
// leaving the list untouched. On false, `refusal` says why, or stays empty when the column takes
// no input for this row. `input` may be half changed by then and must not be used.
bool TListTableModel::inputForEdit(const QModelIndex& index, const QVariant& value,
                                   takeoff::TRowInput& input, QString& refusal) const {
  input = list_.Row(static_cast<std::size_t>(index.row())).Input;
  // Numbers typed through a Chinese input method come full-width (２４００，．); the names and
  // notes keep what was typed.
  const bool freeText =
      index.column() == lcElement || index.column() == lcNote || index.column() == lcMaterial;
  const QString text =
      freeText ? value.toString()
               : QString::fromStdString(takeoff::AsciiFromFullWidth(value.toString().toStdString()));
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  switch (index.column()) {
    case lcElement:
      input.Element = text.trimmed().toStdString();
      break;
    case lcNote:
      input.Note = text.toStdString();
      break;
    case lcFormula:
    case lcDimensions: {
      if (input.Kind == takeoff::TRowKind::Expression) {
        // A 计算式 the parser refuses is refused at the cell, with its fault and place.
        try {
          // Evaluated just to have a faulty expression throw; the value is dropped.
          geometry::EvaluateExpression(text.toStdString());
        } catch (const geometry::ExpressionError& error) {
          refusal = FromUtf8(error.Message());
          return false;
        }
        input.Expression = text.trimmed().toStdString();
        break;
      }
      // flags() offers no editor for a solid row's formula, but setData() can be called without
      // one.
      if (index.column() == lcFormula) return false;
      geometry::TSlotTexts texts;
      if (!SlotTextsFromDimensions(solid, text, texts)) {
        refusal = QStringLiteral("尺寸多于%1的 %2 个输入框")
                      .arg(FromUtf8(solid.DisplayName))
                      .arg(solid.SlotCaptions.size());
        return false;
      }
      input.Texts = texts;
      break;
    }
    case lcUnit: {
      const std::optional<takeoff::TLengthUnit> unit =
          takeoff::UnitFromName(text.trimmed().toStdString());
      if (!unit) {
        refusal = QStringLiteral("单位只能是 mm、cm 或 m");
        return false;
      }
      input.Unit = *unit;
      break;
    }
    case lcCount: {
      bool ok = false;
      // Takes whole numbers in the 64-bit range: "12" passes, "2.5" is refused.
      const qlonglong count = text.trimmed().toLongLong(&ok);
      if (!ok) {
        refusal = QStringLiteral("数量必须是整数");
        return false;
      }
      input.Count = count;
      break;
    }
    case lcLossFactor: {
      const std::optional<double> factor = TypedNumber(text);
      if (!factor) {
        refusal = QStringLiteral("损耗系数必须是数字");
        return false;
      }
      input.LossFactor = *factor;
      break;
    }
    case lcDensity: {
      const QString trimmed = text.trimmed();
      // Unset is not the same as zero: the row then has no density at all.
      if (trimmed.isEmpty() || trimmed == QStringLiteral("无")) {
        input.Density.reset();
        break;
      }
      const std::optional<double> density = TypedNumber(trimmed);
      if (!density) {
        refusal = QStringLiteral("密度必须是数字，或留空表示不计质量");
        return false;
      }
      input.Density = *density;
      break;
    }
    case lcQuantityUnit: {
      if (input.Kind != takeoff::TRowKind::Expression) return false;
      const std::string unit = text.trimmed().toStdString();
      if (unit.empty()) {
        refusal = QStringLiteral("计量单位不能为空");
        return false;
      }
      input.QuantityUnit = unit;
      // A unit that cannot be written in mm leaves the expression in the unit itself.
      if (!takeoff::MillimetreScale(unit)) input.InMillimetres = false;
      break;
    }
    // A known material also overwrites a density typed by hand on the row. A name not in the table
    // is let through here, for setData() to add.
    case lcMaterial: {
      const std::string name = text.trimmed().toStdString();
      if (name.empty()) {
        refusal = QStringLiteral("材料名称不能为空");
        return false;
      }
      input.Material = name;
      // A material of the table brings its density; a new one keeps the row's.
      if (const takeoff::TMaterial* known = takeoff::FindMaterial(list_.Materials(), name))
        input.Density = known->Density;
      break;
    }
    default:
      return false;
  }
  // The cases above look mostly at the form of a single field; this judges the row as a whole.
  if (const std::optional<std::string> problem = takeoff::RowInputProblem(input)) {
    refusal = FromUtf8(*problem);
    return false;
  }
  return true;
}

// Returns true just when a command was pushed. Refusals reach the user through rejectedEdit.
bool TListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  takeoff::TRowInput input;
  QString refusal;
  if (!inputForEdit(index, value, input, refusal)) {
    emit rejectedEdit(refusal);
    return false;
  }
  // Retyping the same value must not leave an empty step on the undo stack. It counts as no
  // change, so no refusal is sent.
  if (input == list_.Row(static_cast<std::size_t>(index.row())).Input) return false;
  // A material typed anew joins the table, with the row's density.
  std::optional<std::vector<takeoff::TMaterial>> materials;
  if (index.column() == lcMaterial && !takeoff::FindMaterial(list_.Materials(), input.Material)) {
    materials = list_.Materials();
    materials->push_back({input.Material, input.Density});
    // The table's own rules (names, densities, size) are checked before anything changes.
    try {
      // Tried on a throwaway list, because SetMaterials throws on a table it refuses and list_
      // must not be touched by a mere check.
      takeoff::TQuantityList().SetMaterials(*materials);
    } catch (const std::exception& problem) {
      emit rejectedEdit(QString::fromUtf8(problem.what()));
      return false;
    }
  }
  // push() runs the command's redo at once, so the edit is carried out before this returns. The
  // new material table travels in the same command, so a single undo covers both. The text counts
  // rows from 1, so index row 2 reads 第 3 行.
  undo_->push(new TUpdateRowCommand(
      this, index.row(), std::move(input), std::move(materials),
      QStringLiteral("修改第 %1 行的%2").arg(index.row() + 1).arg(ColumnTitle(index.column()))));
  return true;
}

// `at` is the row the first input takes, from 0 up to the row count. Qt wants the last new row
// inclusive: three inputs at 2 announce rows 2 to 4. An empty list would give a last row before
// the first, hence the early return.
void TListTableModel::insertInputs(int at, const std::vector<takeoff::TRowInput>& inputs) {
  if (inputs.empty()) return;
  beginInsertRows({}, at, at + static_cast<int>(inputs.size()) - 1);
  for (std::size_t i = 0; i < inputs.size(); ++i)
    list_.Insert(static_cast<std::size_t>(at) + i, inputs[i]);
  endInsertRows();
  emit listChanged();
}

// Removes at the same position each time, since the rows below move up by one. The inputs come
// back in list order, so insertInputs() at the same `at` restores them.
std::vector<takeoff::TRowInput> TListTableModel::removeInputs(int at, int count) {
  std::vector<takeoff::TRowInput> removed;
  if (count <= 0) return removed;
  beginRemoveRows({}, at, at + count - 1);
  for (int i = 0; i < count; ++i) {
    removed.push_back(list_.Row(static_cast<std::size_t>(at)).Input);
    list_.Remove(static_cast<std::size_t>(at));
  }
  endRemoveRows();
  emit listChanged();
  return removed;
}

void TListTableModel::replaceInput(int row, const takeoff::TRowInput& input) {
  list_.Update(static_cast<std::size_t>(row), input);
  emit dataChanged(index(row, 0), index(row, kListColumnCount - 1));
  emit listChanged();
}

// `to` is where the block's first row ends up. The block moves by passing its neighbours across it
// one at a time: in A B C D E with first 1, count 2 and to 2, D goes from 3 to 1 and gives A D B C
// E. As these are announced as moves and not as a reset, views keep their selection on the moved
// rows.
void TListTableModel::moveInputs(int first, int count, int to) {
  while (first < to) {  // the row below the block goes above it
    beginMoveRows({}, first + count, first + count, {}, first);
    list_.Move(static_cast<std::size_t>(first + count), static_cast<std::size_t>(first));
    endMoveRows();
    ++first;
  }
  while (first > to) {  // the row above the block goes below it
    // Qt counts the destination before the row is taken out, so it is first + count, while Move
    // takes the final position, one less. In A D B C E with first 2 and count 2, D is announced to
    // 4 and moved to 3.
    beginMoveRows({}, first - 1, first - 1, {}, first + count);
    list_.Move(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(first + count - 1));
    endMoveRows();
    --first;
  }
  emit listChanged();
}

void TListTableModel::replaceMaterials(const std::vector<takeoff::TMaterial>& materials) {
  list_.SetMaterials(materials);
  emit listChanged();
}

// Updates many rows but sends listChanged once at the end, so listeners recompute once for the
// batch. No row is added or removed, so the row numbers hold throughout.
void TListTableModel::replaceInputs(const std::vector<std::pair<int, takeoff::TRowInput>>& inputs) {
  for (const auto& [row, input] : inputs) {
    list_.Update(static_cast<std::size_t>(row), input);
    emit dataChanged(index(row, 0), index(row, kListColumnCount - 1));
  }
  emit listChanged();
}

void TListTableModel::replaceHeader(const takeoff::TListHeader& header) {
  list_.SetHeader(header);
  emit listChanged();
}

// An empty table has no last row to name, so nothing is sent.
void TListTableModel::allRowsChanged() {
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kListColumnCount - 1));
}

// `rows` need hold just the rows whose input changes. They get no dataChanged of their own,
// because allRowsChanged() covers the whole table once the sections and bill items are in place.
void TListTableModel::replaceTakeOff(const std::vector<std::string>& sections,
                                     const std::vector<takeoff::TBillItem>& billItems,
                                     const std::vector<std::pair<int, takeoff::TRowInput>>& rows) {
  for (const auto& [row, input] : rows) list_.Update(static_cast<std::size_t>(row), input);
  list_.SetSections(sections);
  list_.SetBillItems(billItems);
  allRowsChanged();  // a bill item's name shows in every row of it
  emit listChanged();
}

// Refreshes the whole table instead of working out which rows the rounding touches.
void TListTableModel::setBillRounding(bool on) {
  list_.SetBillRounding(on);
  allRowsChanged();
  emit listChanged();
}

// A reset makes views drop their selection and any indexes they hold. undo_ is not touched here,
// though commands pushed earlier refer to rows by number in the list being replaced.
void TListTableModel::resetList(takeoff::TQuantityList list) {
  beginResetModel();
  list_ = std::move(list);
  endResetModel();
  emit listChanged();
}
