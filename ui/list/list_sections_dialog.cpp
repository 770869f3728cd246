/*
 * Edits the take-off's sections in a modal dialog and hands the outcome back as pairs of old and
 * new name. ListSectionsQuestion() runs it: the constructor fills list_ with items that carry
 * their opening name, and the buttons and in-place editing then change that widget alone. The
 * widget holds the working state, so problem() and edits() read it afresh on each call. accept()
 * lets the dialog close once problem() finds nothing, and the caller's `edits` is written after
 * that, so a cancel leaves it as it was.
 */
#include "ui/list/list_sections_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "ui/sheet/dialog_parts.h"

namespace {

// Holds the name a section had when the dialog opened. It stays put while the item's text is
// edited, which is how a rename is told from a removal plus an addition.
constexpr int kOriginalRole = Qt::UserRole;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An empty `original` marks a section added in this dialog. The editable flag has to be set by
// hand because a QListWidgetItem does not have it by default, and editItem() would then do
// nothing.
QListWidgetItem* SectionItem(const QString& name, const QString& original, std::size_t rows) {
  auto* item = new QListWidgetItem(name);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(kOriginalRole, original);
  item->setToolTip(original.isEmpty() ? QStringLiteral("新分部")
                                      : QStringLiteral("原名“%1”，%2 行").arg(original).arg(rows));
  return item;
}

}  // namespace

TListSectionsDialog::TListSectionsDialog(const std::vector<std::string>& sections,
                                         const std::map<std::string, std::size_t>& rows,
                                         QWidget* owner)
    : QDialog(owner), rows_(rows) {
  setObjectName(QStringLiteral("ListSectionsDialog"));
  setWindowTitle(QStringLiteral("分部"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("SectionList"));
  list_->setAccessibleName(QStringLiteral("分部"));
  list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  for (const std::string& section : sections) {
    const auto count = rows.find(section);
    list_->addItem(
        SectionItem(FromUtf8(section), FromUtf8(section), count == rows.end() ? 0 : count->second));
  }
  auto* add = new QPushButton(QStringLiteral("添加(&A)"), this);
  add->setObjectName(QStringLiteral("AddSectionButton"));
  rename_ = new QPushButton(QStringLiteral("重命名(&R)"), this);
  rename_->setObjectName(QStringLiteral("RenameSectionButton"));
  up_ = new QPushButton(QStringLiteral("上移(&U)"), this);
  up_->setObjectName(QStringLiteral("SectionUpButton"));
  down_ = new QPushButton(QStringLiteral("下移(&D)"), this);
  down_->setObjectName(QStringLiteral("SectionDownButton"));
  remove_ = new QPushButton(QStringLiteral("删除(&X)"), this);
  remove_->setObjectName(QStringLiteral("RemoveSectionButton"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
  // one of these instead of confirming.
  for (QPushButton* button : {add, rename_, up_, down_, remove_}) button->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, [this] {
    // A name not yet taken, for the user to type over.
    QString name = QStringLiteral("新分部");
    // With 新分部 and 新分部2 in the list, n stops at 3 and the name is 新分部3.
    for (int n = 2; !list_->findItems(name, Qt::MatchExactly).isEmpty(); ++n)
      name = QStringLiteral("新分部%1").arg(n);
    // addSection() makes the new item current, so the editor opened next is on that item.
    addSection(name);
    list_->editItem(list_->currentItem());
  });
  connect(rename_, &QPushButton::clicked, this, [this] {
    if (list_->currentItem()) list_->editItem(list_->currentItem());
  });
  connect(up_, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { moveCurrent(+1); });
  connect(remove_, &QPushButton::clicked, this, [this] { removeCurrent(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
  // Fires when an item's text is edited, but not when items come or go, so addSection() and
  // removeCurrent() refresh the message themselves. message_ is created just below, before
  // anything can set this off.
  connect(list_, &QListWidget::itemChanged, this, [this] { message_->setText(problem()); });

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("SectionMessage"));
  message_->setStyleSheet(QStringLiteral("color: #c00000"));
  message_->setWordWrap(true);

  auto* side = new QVBoxLayout;
  for (QPushButton* button : {add, rename_, up_, down_, remove_}) side->addWidget(button);
  side->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(list_, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(
      QStringLiteral("分部的顺序即计算表中的顺序；删除分部后，其中的行不属于任何分部(&S)："), this);
  caption->setWordWrap(true);
  caption->setBuddy(list_);
  layout->addWidget(caption);
  layout->addLayout(body, 1);
  layout->addWidget(message_);
  layout->addWidget(AddOkCancelButtons(this, true).Box);
  // Selecting a row signals currentRowChanged, but an empty list sends no such signal, hence the
  // direct updateButtons() call that follows.
  if (list_->count() > 0) list_->setCurrentRow(0);
  updateButtons();
  resize(420, 360);
}

void TListSectionsDialog::addSection(const QString& name) {
  list_->addItem(SectionItem(name, QString(), 0));
  list_->setCurrentRow(list_->count() - 1);
  message_->setText(problem());
}

// takeItem() closes the gap first, so `to` is the item's final row: in A B C, moving A by +1
// leaves B C and inserts at 1, giving B A C. Taking the item out also moves the current row, which
// is why it is set again. A move past either end does nothing.
void TListSectionsDialog::moveCurrent(int by) {
  const int row = list_->currentRow();
  const int to = row + by;
  if (row < 0 || to < 0 || to >= list_->count()) return;
  QListWidgetItem* item = list_->takeItem(row);
  list_->insertItem(to, item);
  list_->setCurrentRow(to);
}

void TListSectionsDialog::removeCurrent() {
  const int row = list_->currentRow();
  if (row < 0) return;
  // takeItem() passes ownership to the caller, so the item must be deleted here. The buttons are
  // then set again because the down button depends on the count as well as on the current row.
  delete list_->takeItem(row);
  updateButtons();
  message_->setText(problem());
}

// The current row is -1 when nothing is selected, which disables all four buttons.
void TListSectionsDialog::updateButtons() {
  const int row = list_->currentRow();
  rename_->setEnabled(row >= 0);
  remove_->setEnabled(row >= 0);
  up_->setEnabled(row > 0);
  down_->setEnabled(row >= 0 && row + 1 < list_->count());
}

// The order of the result is the new section order. A removed section has no entry, so it shows
// only by its Original being absent.
std::vector<TSectionEdit> TListSectionsDialog::edits() const {
  std::vector<TSectionEdit> edits;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    edits.push_back(
        {item->data(kOriginalRole).toString().toStdString(), item->text().trimmed().toStdString()});
  }
  return edits;
}

// Names are compared trimmed, as edits() returns them, so "A" and "A " count as a repeat. The
// first fault from the top is the one reported.
QString TListSectionsDialog::problem() const {
  QSet<QString> names;
  for (int i = 0; i < list_->count(); ++i) {
    const QString name = list_->item(i)->text().trimmed();
    if (name.isEmpty()) return QStringLiteral("分部名称不能为空");
    if (names.contains(name)) return QStringLiteral("分部“%1”出现了两次").arg(name);
    names.insert(name);
  }
  return {};
}

void TListSectionsDialog::accept() {
  const QString text = problem();
  message_->setText(text);
  if (text.isEmpty()) QDialog::accept();
}

// Returns a reference to the stored function, so assigning to the result replaces the dialog for
// later callers.
std::function<bool(QWidget*, const std::vector<std::string>&,
                   const std::map<std::string, std::size_t>&, std::vector<TSectionEdit>&)>&
ListSectionsQuestion() {
  static std::function<bool(QWidget*, const std::vector<std::string>&,
                            const std::map<std::string, std::size_t>&, std::vector<TSectionEdit>&)>
      question = [](QWidget* owner, const std::vector<std::string>& sections,
                    const std::map<std::string, std::size_t>& rows,
                    std::vector<TSectionEdit>& edits) {
        TListSectionsDialog dialog(sections, rows, owner);
        if (dialog.exec() != QDialog::Accepted) return false;
        edits = dialog.edits();
        return true;
      };
  return question;
}
