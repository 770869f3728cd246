/*
 * Paints two tables of the calculation book on the shared page painter: the take-off lines with
 * formulas, subtotals and totals, then the bill items with wrapped names and features. The lines
 * and totals are fetched once at construction, so the dry and the drawing pass work on the same
 * data. Heights vary with the text, so a row's height is worked out before the room left on the
 * page is tested. Long formulas and bill texts are cut so that one row fits a page. The page where
 * the bill table starts is noted during layout and handed to the caller.
 */
#include "ui/sheet/book_take_off.h"

#include <QPainter>
#include <array>
#include <utility>

#include "takeoff/row_formula.h"
#include "takeoff/take_off_lines.h"
#include "ui/sheet/list_cell_text.h"
#include "ui/sheet/shown_text.h"

namespace {

// One column of either table. A head is centred over the full width, while the cells under it lose
// kPad on both sides.
struct TCell {
  double Width;  // mm
  QString Head;
  int Align;
};

// 170 mm across: the 计算式 takes what the others leave; 工程量 holds a quantity of a dozen
// digits with its decimals at 9 pt.
const std::array<TCell, 6> kTakeOffCells = {{
    {10, QStringLiteral("序号"), Qt::AlignHCenter},
    {26, QStringLiteral("构件"), Qt::AlignLeft},
    {72, QStringLiteral("计算式"), Qt::AlignLeft},
    {14, QStringLiteral("单位"), Qt::AlignHCenter},
    {16, QStringLiteral("数量"), Qt::AlignRight},
    {32, QStringLiteral("工程量"), Qt::AlignRight},
}};
// Positions in kTakeOffCells, so both must change together. The subtotal and total lines also rely
// on the element and formula cells standing next to each other, just before the unit.
enum { tcNumber, tcElement, tcFormula, tcUnit, tcCount, tcQuantity };

// These widths add up to the page as well: 10 + 28 + 32 + 58 + 14 + 28 = 170 mm.
const std::array<TCell, 6> kBillCells = {{
    {10, QStringLiteral("序号"), Qt::AlignHCenter},
    {28, QStringLiteral("项目编码"), Qt::AlignHCenter},
    {32, QStringLiteral("项目名称"), Qt::AlignLeft},
    {58, QStringLiteral("项目特征描述"), Qt::AlignLeft},
    {14, QStringLiteral("计量单位"), Qt::AlignHCenter},
    {28, QStringLiteral("工程量"), Qt::AlignRight},
}};
// Positions in kBillCells, in the same order.
enum { bcNumber, bcCode, bcName, bcFeatures, bcUnit, bcQuantity };

constexpr double kPad = 1.2;

class TTakeOffPainter : public TBookPagePainter {
 public:
  TTakeOffPainter(QPainter& painter, const QRectF& page, const takeoff::TQuantityList& list,
                  const TBookSummaryPaging& paging, std::function<void()> newPage)
      : TBookPagePainter(painter, page, list, paging, std::move(newPage)),
        lines_(takeoff::TakeOffLines(list)),
        totals_(list.Totals()) {}

  // Set by the last layout run, so it is meaningful after paint(); 0 when the list has no bill
  // items.
  int billPage() const { return billPage_; }

 private:
  static constexpr double kRow = 6;
  static constexpr double kHeadRow = 7;
  static constexpr double kLine = 4.2;  // one more line of a wrapped cell
  static constexpr double kPoints = 9;
  // Fifty lines take 50 * 4.2 + 1.8 = 211.8 mm, which fits the 279 - 26 - 7 = 246 mm under the
  // title and head of a continued page.
  static constexpr qsizetype kMaxFormulaLines = 50;

  void layOut() override {
    runningHead();
    text(rect(kLeft, kTop, kWidth, 9), Qt::AlignCenter, QStringLiteral("工程量计算表"),
         font(16, true));
    hline(kLeft, kTop + 10, kWidth, 0.5);
    double y = takeOffTable(kTop + 13);
    // Cleared in each run, since billTable() is skipped for a list without bill items. That test
    // is also needed because billTable() reads the first item without checking.
    billPage_ = 0;
    if (!totals_.PerBill.empty()) billTable(y + 6);
    footer();
  }

  // ---- tables --------------------------------------------------------------------------------

  template <std::size_t N>
  double tableHead(double top, const std::array<TCell, N>& cells) {
    fill(kLeft, top, kWidth, kHeadRow, kLabelFill);
    double x = kLeft;
    for (const TCell& cell : cells) {
      text(rect(x, top, cell.Width, kHeadRow), Qt::AlignCenter, cell.Head, font(kPoints, true));
      x += cell.Width;
    }
    hline(kLeft, top + kHeadRow, kWidth, 0.3);
    return top + kHeadRow;
  }

  // The rules between the cells from `first` on, between `top` and `bottom`.
  template <std::size_t N>
  void cellRules(const std::array<TCell, N>& cells, std::size_t first, double top,
                 double bottom) {
    // i + 1 is the cell to the right of a rule. With the take-off cells and `first` at tcUnit, the
    // rules stand at 128, 142 and 158 mm, and the cells before the unit stay undivided; 0 draws
    // all the inner rules.
    double x = kLeft;
    for (std::size_t i = 0; i + 1 < N; ++i) {
      x += cells[i].Width;
      if (i + 1 >= first) line(x, top, x, bottom, 0.2);
    }
  }

  // Adds up the widths before the cell: tcFormula starts at 20 + 10 + 26 = 56 mm.
  template <std::size_t N>
  double cellLeft(const std::array<TCell, N>& cells, std::size_t index) const {
    double x = kLeft;
    for (std::size_t i = 0; i < index; ++i) x += cells[i].Width;
    return x;
  }

  // Sets a single line, shrunk or shortened by text() when too wide. Content of several lines is
  // placed by the caller, line by line for a formula or with wrapped() for bill texts.
  template <std::size_t N>
  void cell(const std::array<TCell, N>& cells, std::size_t index, double top, double height,
            const QString& value, bool bold = false, const QColor& color = kInk) {
    const double left = cellLeft(cells, index) + kPad;
    text(rect(left, top, cells[index].Width - 2 * kPad, height),
         cells[index].Align | Qt::AlignVCenter, value, font(kPoints, bold), color);
  }

  // ---- 工程量计算表 -----------------------------------------------------------------------------

  // A row's 计算式 as printed: the formula, what its product is multiplied by besides the
  // count, and the mark of a deduction the formula does not show by a minus.
  QString formulaOf(const takeoff::TRow& row) const {
    const takeoff::TRowInput& input = row.Input;
    // The remarks are appended at the end and the deduction mark is put in front last, so the test
    // for a minus still sees the formula's own first character.
    QString formula = ShownText(takeoff::RowFormulaText(input));
    if (input.Kind == takeoff::TRowKind::Expression && input.InMillimetres)
      formula += QStringLiteral("（按 mm%1 计）")
                     .arg(input.QuantityUnit == takeoff::kCubicMetre    ? QStringLiteral("³")
                          : input.QuantityUnit == takeoff::kSquareMetre ? QStringLiteral("²")
                                                                        : QString());
    // A factor of exactly 1 leaves the quantity as it is and is not mentioned.
    if (input.LossFactor != 1.0)
      formula += QStringLiteral("（损耗系数 %1）").arg(ListCellText(row, lcLossFactor));
    // Both the ASCII hyphen and U+2212 count as a minus, with leading blanks ignored; a second
    // mark in front of either would state the deduction twice.
    if (input.Deduction && !formula.trimmed().startsWith(u'-') &&
        !formula.trimmed().startsWith(QChar(0x2212)))
      formula = QStringLiteral("扣减：") + formula;
    return formula;
  }

  double takeOffTable(double top) {
    double y = top;
    double tableTop = y;
    y = tableHead(y, kTakeOffCells);
    // Closes just the outer frame of the old page: the column rules are drawn row by row through
    // cellRules(), because section headings and totals run across several columns. Call it before
    // drawing, as it may move y.
    const auto room = [&](double height) {
      if (y + height <= kContentBottom) return;
      frame(kLeft, tableTop, kWidth, y - tableTop, 0.45);
      y = breakPage(QStringLiteral("工程量计算表（续）"));
      tableTop = y;
      y = tableHead(y, kTakeOffCells);
    };
    const QFont rowFont = font(kPoints);
    // FormulaLines() compares against widths in device units, so the usable 72 - 2.4 = 69.6 mm are
    // converted here.
    const double formulaWidth = mm(kTakeOffCells[tcFormula].Width - 2 * kPad);
    bool totalsStarted = false;
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      // This name hides the base's line() inside the loop, so rules are drawn here through hline()
      // and cellRules().
      const takeoff::TTakeOffLine& line = lines_[index];
      if (!going(index)) return y;
      const QString section = line.Section.empty() ? QStringLiteral("（未分部）")
                                                   : listText(line.Section);
      switch (line.Kind) {
        case takeoff::TTakeOffLineKind::Section: {
          room(kRow + kRow);  // the heading with the first row under it
          // Directly under the head y equals tableTop + kHeadRow, and the head's own rule is
          // enough there.
          if (y > tableTop + kHeadRow) hline(kLeft, y, kWidth, 0.3);
          fill(kLeft, y, kWidth, kRow, QColor(246, 246, 246));
          text(rect(kLeft + kPad, y, kWidth - 2 * kPad, kRow), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("分部：%1").arg(section), font(kPoints, true));
          y += kRow;
          break;
        }
        case takeoff::TTakeOffLineKind::Row: {
          const takeoff::TRow& row = list_.Row(line.Row);
          const bool computed = row.Result.Computed();
          // A failed row shows its failure text as one line, which text() may shrink or shorten;
          // only a computed formula is split.
          QStringList formula =
              computed ? FormulaLines(formulaOf(row), metrics(rowFont), formulaWidth)
                       : QStringList{listText(row.Result.FailureText)};
          // A row is never taller than a page: what does not fit is cut short, marked "…".
          if (formula.size() > kMaxFormulaLines) {
            formula.resize(kMaxFormulaLines);
            formula.back() += QStringLiteral(" …");
          }
          // One line gives 4.2 + 1.8 = 6 mm, the same as kRow; three lines give 12.6 + 1.8 = 14.4
          // mm.
          const double height = std::max(kRow, formula.size() * kLine + 1.8);
          room(height);
          if (y > tableTop + kHeadRow) hline(kLeft, y, kWidth, 0.15);
          cell(kTakeOffCells, tcNumber, y, height, QString::number(line.Row + 1));
          cell(kTakeOffCells, tcElement, y, height, listText(row.Input.Element));
          // Centres the block of lines in the row: with three lines it starts (14.4 - 12.6) / 2 =
          // 0.9 mm down.
          const double first = y + (height - formula.size() * kLine) / 2;
          for (qsizetype i = 0; i < formula.size(); ++i)
            cell(kTakeOffCells, tcFormula, first + i * kLine, kLine, formula[i], false,
                 computed ? kInk : kFailureInk);
          cell(kTakeOffCells, tcUnit, y, height, listText(row.Input.QuantityUnit));
          cell(kTakeOffCells, tcCount, y, height, QString::number(row.Input.Count));
          cell(kTakeOffCells, tcQuantity, y, height,
               computed ? ShownQuantityText(row.Result.Quantity,
                                            list_.Decimals(row.Input.QuantityUnit))
                        : QStringLiteral("不能计算"),
               false, computed ? kInk : kFailureInk);
          cellRules(kTakeOffCells, 0, y, y + height);
          y += height;
          break;
        }
        case takeoff::TTakeOffLineKind::Subtotal:
        case takeoff::TTakeOffLineKind::Total: {
          const bool total = line.Kind == takeoff::TTakeOffLineKind::Total;
          room(kRow);
          hline(kLeft, y, kWidth, total && !totalsStarted ? 0.5 : 0.3);
          // The first total line gets a heavy rule and this thin one below it, to set the totals
          // off from the rows; totalsStarted keeps later totals to a single plain rule.
          if (total && !totalsStarted) hline(kLeft, y + 0.6, kWidth, 0.2);
          totalsStarted = totalsStarted || total;
          fill(kLeft, y, kWidth, kRow, total ? kLabelFill : QColor(250, 250, 250));
          // The label runs over the element and formula cells, 26 + 72 - 2.4 = 95.6 mm, which is
          // why the rules of this line start at tcUnit.
          const double labelLeft = cellLeft(kTakeOffCells, tcElement) + kPad;
          text(rect(labelLeft, y, kTakeOffCells[tcElement].Width + kTakeOffCells[tcFormula].Width -
                                      2 * kPad,
                    kRow),
               Qt::AlignLeft | Qt::AlignVCenter,
               total ? QStringLiteral("合计") : QStringLiteral("%1 小计").arg(section),
               font(kPoints, true));
          cell(kTakeOffCells, tcUnit, y, kRow, listText(line.Unit), true);
          cell(kTakeOffCells, tcQuantity, y, kRow, ShownSumText(line.Shown), true);
          cellRules(kTakeOffCells, tcUnit, y, y + kRow);
          y += kRow;
          break;
        }
      }
    }
    if (lines_.empty()) {
      text(rect(kLeft + kPad, y, kWidth - 2 * kPad, kRow), Qt::AlignLeft | Qt::AlignVCenter,
           QStringLiteral("清单没有行"), font(kPoints));
      y += kRow;
    }
    frame(kLeft, tableTop, kWidth, y - tableTop, 0.45);
    return y;
  }

  // ---- 清单汇总 --------------------------------------------------------------------------------

  // An item's name and features as they fit its cells, and the height of its line.
  struct TBillLine {
    QString Name, Features;
    double Height = 0;
  };
  // The limit comes to 279 - 26 - 7 - 2 = 244 mm of text. With the 2 mm added to the height, the
  // tallest item takes 246 mm and just fills a continued page.
  TBillLine billLine(const takeoff::TBillTotal& bill, const QFont& f) {
    // The tallest an item may be: a page under the running title and the column heads.
    const double maxText = kContentBottom - (kTop + 10) - kHeadRow - 2;
    const double nameWidth = kBillCells[bcName].Width - 2 * kPad;
    const double featuresWidth = kBillCells[bcFeatures].Width - 2 * kPad;
    TBillLine line;
    line.Name = fitted(nameWidth, listText(bill.Item.Name), f, maxText);
    line.Features = fitted(featuresWidth, featuresOf(bill), f, maxText);
    // Measured on the texts as already cut, so this must follow both calls of fitted(). The taller
    // of the two cells decides.
    line.Height = std::max(kRow, std::max(wrappedHeight(nameWidth, line.Name, f),
                                          wrappedHeight(featuresWidth, line.Features, f)) +
                                     2);
    return line;
  }

  // Needs at least one bill item.
  double billTable(double top) {
    double y = top;
    const QFont rowFont = font(kPoints);
    // The heading stays with the column heads and the first item.
    const double first = billLine(totals_.PerBill.front(), rowFont).Height;
    // After a break the new page's title serves as the heading, so heading() is called only when
    // the table starts below the take-off table.
    if (y + 8 + kHeadRow + first > kContentBottom)
      y = breakPage(QStringLiteral("清单汇总"));
    else
      y = heading(y, QStringLiteral("清单汇总"));
    // Read after the possible break, so that it names the page the table is really on: FirstPage 5
    // and page_ 3 give 7.
    billPage_ = paging_.FirstPage - 1 + page_;
    double tableTop = y;
    y = tableHead(y, kBillCells);
    std::size_t number = 0;
    for (const takeoff::TBillTotal& bill : totals_.PerBill) {
      // The count goes on from the take-off lines: after 40 of them, the third item reports 42.
      // number is raised further down, where it is printed, so here it is still the number of
      // finished items.
      if (!going(lines_.size() + number)) return y;
      const TBillLine line = billLine(bill, rowFont);
      const double height = line.Height;
      // The frame must be closed before breakPage(), which moves the painter on to the next page.
      if (y + height > kContentBottom) {
        frame(kLeft, tableTop, kWidth, y - tableTop, 0.45);
        y = breakPage(QStringLiteral("清单汇总（续）"));
        tableTop = y;
        y = tableHead(y, kBillCells);
      }
      if (y > tableTop + kHeadRow) hline(kLeft, y, kWidth, 0.15);
      cell(kBillCells, bcNumber, y, height, QString::number(++number));
      cell(kBillCells, bcCode, y, height, listText(bill.Item.Code));
      // The name and the features wrapped, each in the middle of the line's height.
      for (const auto& [column, value] :
           {std::pair{bcName, line.Name}, std::pair{bcFeatures, line.Features}}) {
        const double width = kBillCells[column].Width - 2 * kPad;
        // wrapped() draws from the top it is given, so each text is measured again to find its own
        // offset; the shorter of the two starts lower.
        const double textHeight = wrappedHeight(width, value, rowFont);
        wrapped(cellLeft(kBillCells, column) + kPad, y + (height - textHeight) / 2, width, value,
                rowFont);
      }
      cell(kBillCells, bcUnit, y, height, listText(bill.Item.Unit));
      cell(kBillCells, bcQuantity, y, height, ShownSumText(bill.Total.Shown), true);
      cellRules(kBillCells, 0, y, y + height);
      y += height;
    }
    frame(kLeft, tableTop, kWidth, y - tableTop, 0.45);
    return y;
  }

  // The height in mm a wrapped text takes, measured without drawing.
  double wrappedHeight(double width, const QString& value, const QFont& f) {
    // Restoring dry_ lets this run in either pass. The position 0, 0 does not affect the height,
    // but the painter's font is left set to `f`.
    const bool wasDry = dry_;
    dry_ = true;
    const double height = wrapped(0, 0, width, value, f);
    dry_ = wasDry;
    return height;
  }

  // `value` as much of it as a cell `width` wide holds within `maxHeight` wrapped, the rest cut
  // off and marked "…", so that an item is never taller than a page.
  QString fitted(double width, const QString& value, const QFont& f, double maxHeight) {
    if (wrappedHeight(width, value, f) <= maxHeight) return value;
    // Halves the range between a length taken to fit and one that does not, with the mark counted
    // in. For 1000 characters of which 300 fit, 500 is too tall and becomes high, 250 fits and
    // becomes low, and the search ends at 300 and 301. It relies on a longer text not being less
    // tall.
    qsizetype low = 0;
    qsizetype high = value.size();
    while (low + 1 < high) {
      const qsizetype middle = low + (high - low) / 2;
      if (wrappedHeight(width, value.left(middle) + QStringLiteral("…"), f) <= maxHeight)
        low = middle;
      else
        high = middle;
    }
    return value.left(low) + QStringLiteral("…");
  }

  // The item's features, and the rows of it that are in another unit and cannot be added.
  QString featuresOf(const takeoff::TBillTotal& bill) const {
    QString features = listText(bill.Item.Features);
    if (bill.OtherUnitRows > 0) {
      // The remark starts on a line of its own, unless there are no features for it to follow.
      if (!features.isEmpty()) features += u'\n';
      features += QStringLiteral("（另有 %1 行的计量单位不是 %2，未计入）")
                      .arg(bill.OtherUnitRows)
                      .arg(listText(bill.Item.Unit));
    }
    return features;
  }

  std::vector<takeoff::TTakeOffLine> lines_;
  takeoff::TTotals totals_;
  int billPage_ = 0;
};

}  // namespace

int PaintBookTakeOff(QPainter& painter, const QRectF& page, const takeoff::TQuantityList& list,
                     const TBookSummaryPaging& paging, const std::function<void()>& newPage,
                     bool draw, int* billPage) {
  TTakeOffPainter part(painter, page, list, paging, newPage);
  const int pages = part.paint(draw);
  // The dry pass sets the number too, so a call that only counts can already tell on which page
  // the bill table will start. A caller that does not need it passes null.
  if (billPage != nullptr) *billPage = part.billPage();
  return pages;
}
