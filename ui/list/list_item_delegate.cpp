/*
 * Gives the list table its cell editors and moves values between them and the model. createEditor
 * picks the editor by column first and by the type of the cell's edit value second; setEditorData
 * and setModelData then only ask whether it is a combo box and leave other editors to
 * QStyledItemDelegate. The model is read for the list's present units and materials, so it must be
 * alive whenever an editor opens.
 */
#include "ui/list/list_item_delegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "takeoff/units.h"
#include "ui/list/list_table_model.h"

TListItemDelegate::TListItemDelegate(const TListTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* TListItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  QWidget* editor = nullptr;
  // This box is not editable, so only the three names added here can reach the model from it.
  if (index.column() == lcUnit) {
    auto* units = new QComboBox(parent);
    for (takeoff::TLengthUnit unit :
         {takeoff::TLengthUnit::Millimetre, takeoff::TLengthUnit::Centimetre,
          takeoff::TLengthUnit::Metre})
      units->addItem(QString::fromStdString(std::string(takeoff::UnitName(unit))));
    editor = units;
  } else if (index.column() == lcQuantityUnit) {
    // The list's units, or another typed.
    auto* units = new QComboBox(parent);
    units->setEditable(true);
    // A name typed anew reaches the model through currentText(); it is not added to the box's own
    // items.
    units->setInsertPolicy(QComboBox::NoInsert);
    for (const takeoff::TQuantityUnit& unit : model_->list().QuantityUnits())
      units->addItem(QString::fromStdString(unit.Name));
    editor = units;
  } else if (index.column() == lcMaterial) {
    auto* materials = new QComboBox(parent);
    materials->setEditable(true);
    materials->setInsertPolicy(QComboBox::NoInsert);
    for (const takeoff::TMaterial& material : model_->list().Materials())
      materials->addItem(QString::fromStdString(material.Name));
    editor = materials;
  } else if (index.data(Qt::EditRole).userType() == QMetaType::QString) {
    // A plain line edit: the default one widens itself to its text on every keystroke, which
    // measures the whole text each time and makes typing into a long note slow.
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    // Opaque, so a keystroke repaints the editor alone and not the long cell text behind it.
    line->setAutoFillBackground(true);
    editor = line;
  } else {
    editor = QStyledItemDelegate::createEditor(parent, option, index);
  }
  editor->setObjectName(QStringLiteral("CellEditor"));
  editor->setAccessibleName(TListTableModel::ColumnTitle(index.column()));
  return editor;
}

void TListItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    const QString text = index.data(Qt::EditRole).toString();
    // The exact text is looked up first, so the popup opens on the present entry. A name not among
    // the items goes into the edit field of an editable box; a fixed box stays on the entry it
    // has.
    const int at = box->findText(text);
    if (at >= 0)
      box->setCurrentIndex(at);
    else if (box->isEditable())
      box->setEditText(text);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TListItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, box->currentText(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}
