/*
 * Presents the totals of the list, as plain text and in a dialog with one table per bill item and
 * one per section and unit. Amounts in different units are kept apart throughout: UnitTotals folds
 * the section sums into one sum per unit, which the text uses for its first line and the dialog
 * for its closing rows. The dialog holds no link to the list; it shows what the last call of
 * refresh gave it.
 */
#include "ui/list/list_take_off_summary.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/sheet/list_cell_text.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each line break character becomes one blank, so a Windows line end leaves two.
QString OneLine(const std::string& text) {
  QString line = FromUtf8(text);
  line.replace(u'\n', u' ').replace(u'\r', u' ');
  return line;
}

QString SectionName(const std::string& section) {
  return section.empty() ? QStringLiteral("（未分部）") : OneLine(section);
}

QString Quantity(const takeoff::TUnitTotal& total) {
  return QStringLiteral("%1 %2").arg(ListShownSum(total.Shown), OneLine(total.Unit));
}

// The table starts with no rows, since refresh sets their number. Editing is switched off because
// the cells are only copies of the totals.
QTableWidget* ReadOnlyTable(const QStringList& titles, const char* name, const QString& accessible,
                            QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(titles.size()), parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setAccessibleName(accessible);
  table->setHorizontalHeaderLabels(titles);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// setItem takes ownership of the new item and deletes the one it replaces. A refill therefore
// starts from plain cells, with no tooltip or bold font left over from the row shown there before.
void SetRow(QTableWidget* table, int row, const QStringList& cells,
            const std::vector<int>& rightAligned) {
  for (int column = 0; column < cells.size(); ++column) {
    auto* item = new QTableWidgetItem(cells[column]);
    if (std::find(rightAligned.begin(), rightAligned.end(), column) != rightAligned.end())
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, column, item);
  }
}

}  // namespace

// Units come out in the order they are first met. Sections with 10 m³ and 4 m², then 5 m³, give 15
// m³ and 4 m².
std::vector<takeoff::TUnitTotal> UnitTotals(const takeoff::TTotals& totals) {
  std::vector<takeoff::TUnitTotal> units;
  for (const takeoff::TSectionTotal& section : totals.PerSection)
    for (const takeoff::TUnitTotal& total : section.PerUnit) {
      auto found = std::find_if(units.begin(), units.end(), [&](const takeoff::TUnitTotal& unit) {
        return unit.Unit == total.Unit;
      });
      if (found == units.end()) {
        // The first total of a unit is copied for its unit and the remaining fields of Shown. Its
        // sums are then cleared, because the additions below count this same total as well.
        takeoff::TUnitTotal first = total;
        first.Shown.Units = 0;
        first.Quantity = 0;
        first.Rows = first.Deductions = 0;
        // insert returns an iterator that is valid even when the vector has moved its storage.
        found = units.insert(units.end(), first);
      }
      found->Quantity += total.Quantity;
      // The shown amounts are added on their own, not derived from Quantity, so the total agrees
      // with the figures on screen. Two amounts of 0.124 shown as 0.12 add up to 0.24, although
      // 0.248 would round to 0.25.
      found->Shown.Units += total.Shown.Units;
      found->Rows += total.Rows;
      found->Deductions += total.Deductions;
    }
  return units;
}

// Gives up to three lines, for units, sections and bill items. A line with nothing to say is left
// out, so empty totals give an empty text.
QString TakeOffTotalsText(const takeoff::TTotals& totals) {
  QStringList lines;
  const std::vector<takeoff::TUnitTotal> units = UnitTotals(totals);
  std::size_t deductions = 0;
  QStringList quantities;
  for (const takeoff::TUnitTotal& unit : units) {
    quantities << Quantity(unit);
    deductions += unit.Deductions;
  }
  if (!quantities.isEmpty()) {
    QString line = QStringLiteral("工程量：%1").arg(quantities.join(QStringLiteral("，")));
    if (deductions > 0) line += QStringLiteral("（含扣减 %1 行）").arg(deductions);
    lines << line;
  }
  // Without a single named section this line would only repeat the sums of the first one. Once
  // there is one, rows without a section are listed too, as （未分部）.
  const bool sectioned =
      std::any_of(totals.PerSection.begin(), totals.PerSection.end(),
                  [](const takeoff::TSectionTotal& s) { return !s.Section.empty(); });
  if (sectioned) {
    QStringList sections;
    for (const takeoff::TSectionTotal& section : totals.PerSection) {
      QStringList perUnit;
      for (const takeoff::TUnitTotal& unit : section.PerUnit) perUnit << Quantity(unit);
      sections << QStringLiteral("%1 %2").arg(SectionName(section.Section),
                                              perUnit.join(QStringLiteral("，")));
    }
    lines << QStringLiteral("分部：%1").arg(sections.join(QStringLiteral("；")));
  }
  if (!totals.PerBill.empty()) {
    QStringList bills;
    for (const takeoff::TBillTotal& bill : totals.PerBill) {
      QString text = FromUtf8(bill.Item.Code);
      if (!bill.Item.Name.empty()) text += u' ' + OneLine(bill.Item.Name);
      text += u' ' + Quantity(bill.Total);
      if (bill.OtherUnitRows > 0)
        text += QStringLiteral("（%1 行单位不符，未计入）").arg(bill.OtherUnitRows);
      bills << text;
    }
    lines << QStringLiteral("清单项：%1").arg(bills.join(QStringLiteral("；")));
  }
  return lines.join(u'\n');
}

TListSummaryDialog::TListSummaryDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ListSummaryDialog"));
  setWindowTitle(QStringLiteral("清单汇总"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  bills_ = ReadOnlyTable(
      {QStringLiteral("序号"), QStringLiteral("项目编码"), QStringLiteral("项目名称"),
       QStringLiteral("项目特征描述"), QStringLiteral("计量单位"), QStringLiteral("工程量")},
      "BillSummaryTable", QStringLiteral("清单汇总"), this);
  sections_ =
      ReadOnlyTable({QStringLiteral("分部"), QStringLiteral("计量单位"), QStringLiteral("工程量"),
                     QStringLiteral("行数"), QStringLiteral("其中扣减")},
                    "SectionSummaryTable", QStringLiteral("分部小计"), this);
  // Widths are counted in digits of the table's font, so they grow with it.
  const int digit = bills_->fontMetrics().horizontalAdvance(u'0');
  bills_->setColumnWidth(0, digit * 5);
  bills_->setColumnWidth(1, digit * 15);
  bills_->setColumnWidth(2, digit * 18);
  bills_->setColumnWidth(3, digit * 30);
  bills_->setColumnWidth(4, digit * 8);
  sections_->setColumnWidth(0, digit * 16);
  sections_->setColumnWidth(2, digit * 14);
  // Undoes the stretching set by ReadOnlyTable, so that the spare width goes to the section name
  // and not to the last number column.
  sections_->horizontalHeader()->setStretchLastSection(false);
  sections_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("SummaryTabs"));
  tabs->addTab(bills_, QStringLiteral("清单汇总(&B)"));
  tabs->addTab(sections_, QStringLiteral("分部小计(&S)"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
  // The Close button has the reject role. reject only hides the dialog, which lets showSummary use
  // it again.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs, 1);
  layout->addWidget(buttons);
  resize(760, 360);
}

void TListSummaryDialog::refresh(const takeoff::TQuantityList& list) {
  // Fetched once, so both tables show the same state of the list.
  const takeoff::TTotals totals = list.Totals();
  // Surplus rows are dropped here; the remaining ones are overwritten by SetRow.
  bills_->setRowCount(static_cast<int>(totals.PerBill.size()));
  for (std::size_t i = 0; i < totals.PerBill.size(); ++i) {
    const takeoff::TBillTotal& bill = totals.PerBill[i];
    SetRow(bills_, static_cast<int>(i),
           {QString::number(i + 1), FromUtf8(bill.Item.Code), OneLine(bill.Item.Name),
            OneLine(bill.Item.Features), OneLine(bill.Item.Unit), ListShownSum(bill.Total.Shown)},
           {0, 5});
    if (bill.OtherUnitRows > 0)
      bills_->item(static_cast<int>(i), 5)
          ->setToolTip(QStringLiteral("另有 %1 行的计量单位不是 %2，未计入")
                           .arg(bill.OtherUnitRows)
                           .arg(OneLine(bill.Item.Unit)));
  }
  // A section takes one row per unit. Section A in m³ and m² and section B in m³ make 3 rows, and
  // the two closing unit rows bring the table to 5.
  int rows = 0;
  for (const takeoff::TSectionTotal& section : totals.PerSection)
    rows += static_cast<int>(section.PerUnit.size());
  const std::vector<takeoff::TUnitTotal> units = UnitTotals(totals);
  sections_->setRowCount(rows + static_cast<int>(units.size()));
  int row = 0;
  for (const takeoff::TSectionTotal& section : totals.PerSection)
    for (const takeoff::TUnitTotal& unit : section.PerUnit)
      SetRow(sections_, row++,
             {SectionName(section.Section), OneLine(unit.Unit), ListShownSum(unit.Shown),
              QString::number(unit.Rows), QString::number(unit.Deductions)},
             {2, 3, 4});
  // `row` carries on from the section rows, which puts the totals directly below them.
  for (const takeoff::TUnitTotal& unit : units) {
    SetRow(sections_, row,
           {QStringLiteral("合计"), OneLine(unit.Unit), ListShownSum(unit.Shown),
            QString::number(unit.Rows), QString::number(unit.Deductions)},
           {2, 3, 4});
    // SetRow has just filled all five columns, so item cannot return null here.
    for (int column = 0; column < 5; ++column) {
      QFont font = sections_->item(row, column)->font();
      font.setBold(true);
      sections_->item(row, column)->setFont(font);
    }
    ++row;
  }
}
