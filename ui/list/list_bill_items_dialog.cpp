/*
 * Lets the user edit the list's bill items in a table and returns them as edits that still know
 * which item each one came from. The constructor turns every item into a row and stores its
 * original code out of sight in the code cell. edits() reads the rows back in table order and
 * cleans up the typed text, and problem() checks exactly that result. The check runs after cell
 * changes and removals to update the message, and once more in accept(), which keeps the dialog
 * open while a problem remains.
 */
#include "ui/list/list_bill_items_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "takeoff/typed_text.h"
#include "ui/sheet/dialog_parts.h"

namespace {

// Set on the code cell only. A row without this data was added in the dialog.
constexpr int kOriginalRole = Qt::UserRole;
// Columns in display order; kColumns is their number and must stay last.
enum { kCode, kName, kFeatures, kUnit, kColumns };

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The 计量单位 column edits in a combo box of the list's units that takes others typed.
class TUnitDelegate : public QStyledItemDelegate {
 public:
  TUnitDelegate(QStringList units, QObject* parent)
      : QStyledItemDelegate(parent), units_(std::move(units)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    // Editable with NoInsert: a unit outside the list can be typed for this cell without being
    // added to the choices.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(units_);
    box->setAccessibleName(QStringLiteral("计量单位"));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The text is set directly instead of selecting an entry, since the cell may hold a unit the
    // list does not offer.
    static_cast<QComboBox*>(editor)->setEditText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    // Only the ends are trimmed here; full-width characters stay in the cell until edits()
    // converts them.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed());
  }

 private:
  QStringList units_;
};

}  // namespace

TListBillItemsDialog::TListBillItemsDialog(const std::vector<takeoff::TBillItem>& items,
                                           const std::vector<takeoff::TQuantityUnit>& units,
                                           QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("ListBillItemsDialog"));
  setWindowTitle(QStringLiteral("清单项"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("BillItemTable"));
  table_->setAccessibleName(QStringLiteral("清单项"));
  table_->setHorizontalHeaderLabels({QStringLiteral("项目编码"), QStringLiteral("项目名称"),
                                     QStringLiteral("项目特征"), QStringLiteral("计量单位")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setStretchLastSection(false);
  table_->horizontalHeader()->setSectionResizeMode(kFeatures, QHeaderView::Stretch);
  // Widths are measured in digits of the table's font, so they follow the font size. The code
  // column's 16 digits leave a 12-digit code some room, and the features column takes whatever is
  // left over.
  const int digit = table_->fontMetrics().horizontalAdvance(u'0');
  table_->setColumnWidth(kCode, digit * 16);
  table_->setColumnWidth(kName, digit * 18);
  table_->setColumnWidth(kUnit, digit * 8);
  QStringList unitNames;
  for (const takeoff::TQuantityUnit& unit : units) unitNames << FromUtf8(unit.Name);
  // A view does not take ownership of its delegate, so the table is made its parent.
  table_->setItemDelegateForColumn(kUnit, new TUnitDelegate(unitNames, table_));
  // An item of the list keeps its code as it was, so that a changed code takes its rows along.
  for (const takeoff::TBillItem& item : items) {
    addItem(item);
    // addItem appends, so the row just added is the last one. The code is stored here and not in
    // addItem, because the add button uses addItem too and its rows must have no original code.
    table_->item(table_->rowCount() - 1, kCode)->setData(kOriginalRole, FromUtf8(item.Code));
  }

  auto* add = new QPushButton(QStringLiteral("添加(&A)"), this);
  add->setObjectName(QStringLiteral("AddBillItemButton"));
  auto* up = new QPushButton(QStringLiteral("上移(&U)"), this);
  auto* down = new QPushButton(QStringLiteral("下移(&D)"), this);
  auto* remove = new QPushButton(QStringLiteral("删除(&X)"), this);
  remove->setObjectName(QStringLiteral("RemoveBillItemButton"));
  // Push buttons in a dialog are auto-default, so Enter could otherwise trigger one of these
  // instead of confirming.
  for (QPushButton* button : {add, up, down, remove}) button->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, [this] {
    addItem({"", "", "", std::string(takeoff::kCubicMetre)});
    // Opens the editor on the empty code at once, so the user can type it without another click.
    table_->editItem(table_->item(table_->rowCount() - 1, kCode));
  });
  connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
  connect(down, &QPushButton::clicked, this, [this] { moveCurrent(+1); });
  connect(remove, &QPushButton::clicked, this, [this] { removeCurrent(); });
  // Connected after the table is filled: the handler writes to message_, which is created only
  // below. Problems in the items as given therefore show up at the first change or on OK, not when
  // the dialog opens.
  connect(table_, &QTableWidget::itemChanged, this, [this] { message_->setText(problem()); });

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("BillItemMessage"));
  message_->setStyleSheet(QStringLiteral("color: #c00000"));
  message_->setWordWrap(true);

  auto* side = new QVBoxLayout;
  for (QPushButton* button : {add, up, down, remove}) side->addWidget(button);
  side->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(table_, 1);
  body->addLayout(side);
  auto* caption =
      new QLabel(QStringLiteral("项目编码为 12 位数字（如 010501001001），补充项目如 01B001；"
                                "删除清单项后，其中的行不属于任何清单项(&B)："),
                 this);
  caption->setWordWrap(true);
  caption->setBuddy(table_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addLayout(body, 1);
  layout->addWidget(message_);
  layout->addWidget(AddOkCancelButtons(this, true).Box);
  resize(720, 380);
}

// Appends the item as the last row and makes its code cell current, so moving or removing applies
// to the new row.
void TListBillItemsDialog::addItem(const takeoff::TBillItem& item) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  const QString texts[kColumns] = {FromUtf8(item.Code), FromUtf8(item.Name),
                                   FromUtf8(item.Features), FromUtf8(item.Unit)};
  for (int column = 0; column < kColumns; ++column)
    table_->setItem(row, column, new QTableWidgetItem(texts[column]));
  table_->setCurrentCell(row, kCode);
}

void TListBillItemsDialog::moveCurrent(int by) {
  const int row = table_->currentRow();
  const int to = row + by;
  // Covers a table with no current row and a move past either end: in row 0, moving up gives -1
  // and nothing happens.
  if (row < 0 || to < 0 || to >= table_->rowCount()) return;
  for (int column = 0; column < kColumns; ++column) {
    QTableWidgetItem* a = table_->takeItem(row, column);
    QTableWidgetItem* b = table_->takeItem(to, column);
    // Whole cell objects change places, not just their texts, so the original code stored in the
    // code cell travels with its item.
    table_->setItem(row, column, b);
    table_->setItem(to, column, a);
  }
  // The selection follows the moved item, so repeated clicks carry it further.
  table_->setCurrentCell(to, table_->currentColumn());
}

void TListBillItemsDialog::removeCurrent() {
  const int row = table_->currentRow();
  if (row < 0) return;
  table_->removeRow(row);
  // Removing a row does not emit itemChanged, so the message is refreshed by hand; otherwise a
  // complaint about the removed row would stay.
  message_->setText(problem());
}

// Gives one edit per row, in table order. An item whose code was changed from 010501001001 to
// 010501001002 carries the first as OriginalCode and the second in Item; an added row has an empty
// OriginalCode. A deleted item is simply absent, so the caller recognises it by its missing
// original code.
std::vector<TBillItemEdit> TListBillItemsDialog::edits() const {
  std::vector<TBillItemEdit> edits;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto text = [&](int column) {
      const QTableWidgetItem* item = table_->item(row, column);
      // A cell may have no item yet, as addItem sets them one column at a time; it reads as empty.
      return item ? item->text() : QString();
    };
    TBillItemEdit edit;
    edit.OriginalCode = table_->item(row, kCode)->data(kOriginalRole).toString().toStdString();
    // Codes and units typed through a Chinese input method come full-width.
    edit.Item.Code = takeoff::AsciiFromFullWidth(text(kCode).trimmed().toStdString());
    edit.Item.Name = text(kName).trimmed().toStdString();
    edit.Item.Features = text(kFeatures).trimmed().toStdString();
    edit.Item.Unit = takeoff::AsciiFromFullWidth(text(kUnit).trimmed().toStdString());
    edits.push_back(std::move(edit));
  }
  return edits;
}

QString TListBillItemsDialog::problem() const {
  std::vector<takeoff::TBillItem> items;
  // The items are taken from edits(), so the check sees the trimmed and converted text the caller
  // will get, not the raw cells.
  for (const TBillItemEdit& edit : edits()) items.push_back(edit.Item);
  const std::optional<std::string> problem = takeoff::BillItemTableProblem(items);
  return problem ? FromUtf8(*problem) : QString();
}

// An empty text means no problem: it clears the message and lets the base class close the dialog
// as accepted.
void TListBillItemsDialog::accept() {
  const QString text = problem();
  message_->setText(text);
  if (text.isEmpty()) QDialog::accept();
}

std::function<bool(QWidget*, const std::vector<takeoff::TBillItem>&,
                   const std::vector<takeoff::TQuantityUnit>&, std::vector<TBillItemEdit>&)>&
ListBillItemsQuestion() {
  static std::function<bool(QWidget*, const std::vector<takeoff::TBillItem>&,
                            const std::vector<takeoff::TQuantityUnit>&,
                            std::vector<TBillItemEdit>&)>
      question = [](QWidget* owner, const std::vector<takeoff::TBillItem>& items,
                    const std::vector<takeoff::TQuantityUnit>& units,
                    std::vector<TBillItemEdit>& edits) {
        // `items` is only read. `edits` is replaced as a whole on confirmation and left alone on
        // cancel.
        TListBillItemsDialog dialog(items, units, owner);
        if (dialog.exec() != QDialog::Accepted) return false;
        edits = dialog.edits();
        return true;
      };
  return question;
}
