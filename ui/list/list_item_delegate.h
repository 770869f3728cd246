// Cell editors of the list table: a choice of mm / cm / m for the unit, the material table
// (names may be typed anew) for the material, a plain line for everything else.
#pragma once

#include <QStyledItemDelegate>

class TListTableModel;

class TListItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TListItemDelegate(const TListTableModel* model, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  const TListTableModel* model_;
};
