/*
 * Paints the summary part of the calculation book on the shared page painter: title, header
 * fields, a table of the list's rows, totals per material and a closing note. layOut() hands a
 * cursor in millimetres from block to block, each table returning the y below which the next block
 * may start. The tables test the room left before they draw a row, and on a page break they rule
 * off the finished part first. Cell texts come partly from the list window's formatter and partly
 * from shown(), and the totals are read once at construction.
 */
#include "ui/sheet/book_summary.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <array>
#include <cmath>

#include "ui/sheet/book_page.h"
#include "ui/sheet/calculation_sheet.h"
#include "ui/sheet/list_cell_text.h"
#include "ui/sheet/list_totals_text.h"

namespace {

// Ties a printed cell to the list column its text is taken from; the entry's position in Columns()
// decides where the cell stands across the page.
struct TColumn {
  int ListColumn;  // the list window's column it shows
  double Width;    // mm; the widths add up to the page's 170 mm
  QString Head;    // over one or two lines
  int Align;
};

// The list window's columns that fit across an A4 portrait page at a readable size. The
// dimensions, the unit area and the density are on each row's own sheet.
const std::array<TColumn, 11>& Columns() {
  // The widths add up as 8 + 18 + 22 + 8 + 12 + 18 + 10 + 19 + 18 + 17 + 20 = 170. rowTable()
  // writes to positions 1, 5, 7, 8 and 10 directly, so moving or inserting a column here means
  // changing those numbers too.
  static const std::array<TColumn, 11> columns = {{
      {lcNumber, 8, QStringLiteral("序号"), Qt::AlignHCenter},
      {lcElement, 18, QStringLiteral("构件"), Qt::AlignLeft},
      {lcSolid, 22, QStringLiteral("形体"), Qt::AlignLeft},
      {lcUnit, 8, QStringLiteral("单位"), Qt::AlignHCenter},
      {lcCount, 12, QStringLiteral("数量"), Qt::AlignRight},
      {lcUnitVolume, 18, QStringLiteral("单件体积\n(m³)"), Qt::AlignRight},
      {lcLossFactor, 10, QStringLiteral("损耗\n系数"), Qt::AlignRight},
      {lcVolume, 19, QStringLiteral("体积小计\n(m³)"), Qt::AlignRight},
      {lcArea, 18, QStringLiteral("面积小计\n(m²)"), Qt::AlignRight},
      {lcMaterial, 17, QStringLiteral("材料"), Qt::AlignLeft},
      {lcMass, 20, QStringLiteral("质量\n(t)"), Qt::AlignRight},
  }};
  return columns;
}

// The summary's layout: the title, the header fields, the table of rows, the totals per
// material and the note on what follows.
class TSummaryPainter : public TBookPagePainter {
 public:
  TSummaryPainter(QPainter& painter, const QRectF& page, const takeoff::TQuantityList& list,
                  const TBookSummaryPaging& paging, std::function<void()> newPage)
      : TBookPagePainter(painter, page, list, paging, std::move(newPage)),
        totals_(list.Totals()) {}

 private:
  static constexpr double kRow = 6;
  static constexpr double kHeadRow = 9;
  static constexpr double kCellPad = 1;

  // The order matters, since each block starts below the y that the one before returned. A stop in
  // rowTable() does not leave this method: the later blocks still run, and paint() then returns 0
  // instead of a page count.
  void layOut() override {
    runningHead();
    double y = title();
    y = headerTable(y + 4);
    y = rowTable(y + 4);
    y = materialTable(y + 5);
    closingNote(y + 3);
    footer();
  }

  // A quantity as the list shows it: in the unit's decimals when the list rounds as bills are
  // written, so that the shown rows add up to the shown totals.
  QString shown(long double value, std::string_view unit) const {
    return ShownQuantityText(value, list_.Decimals(unit));
  }
  QString shown(const takeoff::TShownSum& sum) const { return ShownSumText(sum); }

  // A cell of the table of rows. An expression row has no solid, dimensions' unit or volume of
  // its own beyond its quantity; its quantities stand in the columns of their units.
  QString cellText(std::size_t index, int column) const {
    const takeoff::TRow& row = list_.Row(index);
    const takeoff::TRowResult& result = row.Result;
    const bool expression = row.Input.Kind == takeoff::TRowKind::Expression;
    // A case that ends in break takes the list window's text at the end of the method, while a
    // return replaces that text or leaves the cell blank. An expression row therefore shows a unit
    // volume when it has a volume, but no unit.
    switch (column) {
      case lcNumber:
        return QString::number(index + 1);
      case lcSolid:
        if (expression) return QStringLiteral("计算式");
        break;
      case lcUnit:
        if (expression) return {};
        break;
      case lcUnitVolume:
        if (expression && !result.HasVolume) return {};
        break;
      case lcVolume:
        // A row that failed or has no volume leaves the cell blank instead of showing a zero. The
        // area and mass cells follow the same pattern, and for the mass the test must come before
        // the dereference.
        return result.Computed() && result.HasVolume
                   ? shown(result.VolumeSubtotal, takeoff::kCubicMetre)
                   : QString();
      case lcArea:
        return result.Computed() && result.UnitArea
                   ? shown(result.AreaSubtotal, takeoff::kSquareMetre)
                   : QString();
      case lcMass:
        return result.Computed() && result.Mass ? shown(*result.Mass, takeoff::kTonne) : QString();
      default:
        break;
    }
    return ListCellText(row, column);
  }

  double title() {
    text(rect(kLeft, kTop, kWidth, 10), Qt::AlignCenter, QStringLiteral("工程量清单计算书"),
         font(22, true));
    text(rect(kLeft, kTop + 10.5, kWidth, 7), Qt::AlignCenter, QStringLiteral("汇总表"),
         font(13.5));
    // The heavy rule stands at 16 + 18 = 34 mm and the thin one 1 mm lower, so the title block
    // returns 35 mm.
    const double bottom = kTop + 18;
    hline(kLeft, bottom, kWidth, 0.7);
    hline(kLeft, bottom + 1, kWidth, 0.2);
    return bottom + 1;
  }

  // 工程名称 and 备注 over the whole width on as many lines as they need; 计算人, the date and
  // the number of rows between them.
  double headerTable(double top) {
    constexpr double kLabel = 22;
    constexpr double kPad = 2;
    const QFont labelFont = font(10, true);
    const QFont valueFont = font(10.5);
    const takeoff::TListHeader& h = list_.Header();
    const auto label = [&](double left, double rowTop, double height, const QString& name) {
      fill(left, rowTop, kLabel, height, kLabelFill);
      text(rect(left, rowTop, kLabel, height), Qt::AlignCenter, name, labelFont);
      line(left + kLabel, rowTop, left + kLabel, rowTop + height, 0.2);
      // A label at the page's left edge needs no left rule, as the frame drawn at the end covers
      // that side.
      if (left > kLeft) line(left, rowTop, left, rowTop + height, 0.2);
    };
    const auto wideRow = [&](double rowTop, const QString& name, const QString& value) {
      // The label needs the row's height before the value is drawn, so wrapped() first runs with
      // dry_ forced on. The previous value is put back, not false, or the dry pass would start to
      // draw from here.
      const bool wasDry = dry_;
      dry_ = true;
      const double textHeight =
          wrapped(kLeft + kLabel + kPad, rowTop, kWidth - kLabel - 2 * kPad, value, valueFont);
      dry_ = wasDry;
      // A text 9 mm high gives a row of 11 mm and starts 1 mm down; one 4 mm high gets the minimum
      // of 7 mm and starts 1.5 mm down.
      const double height = std::max(7.0, textHeight + 2);
      label(kLeft, rowTop, height, name);
      wrapped(kLeft + kLabel + kPad, rowTop + (height - textHeight) / 2, kWidth - kLabel - 2 * kPad,
              value, valueFont);
      return height;
    };
    double y = top;
    y += wideRow(y, QStringLiteral("工程名称"), listText(h.Project));
    hline(kLeft, y, kWidth, 0.2);
    // A third is 170 / 3 = 56.67 mm, which leaves 56.67 - 22 - 4 = 30.67 mm for a value. These
    // cells have a fixed height, so a long author is shrunk or shortened by text() instead of
    // wrapped.
    constexpr double kThird = kWidth / 3;
    const QString cells[3][2] = {
        {QStringLiteral("计算人"), listText(h.Author)},
        {QStringLiteral("计算日期"),
         paging_.ComputedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("清单行数"), QString::number(list_.size())},
    };
    for (int i = 0; i < 3; ++i) {
      label(kLeft + i * kThird, y, 7, cells[i][0]);
      text(rect(kLeft + i * kThird + kLabel + kPad, y, kThird - kLabel - 2 * kPad, 7),
           Qt::AlignLeft | Qt::AlignVCenter, cells[i][1], valueFont);
    }
    y += 7;
    hline(kLeft, y, kWidth, 0.2);
    y += wideRow(y, QStringLiteral("备注"), listText(h.Note));
    frame(kLeft, top, kWidth, y - top, 0.45);
    return y;
  }

  // ---- the table of rows ---------------------------------------------------------------------

  double tableHead(double top) {
    fill(kLeft, top, kWidth, kHeadRow, kLabelFill);
    const QFont f = font(8.5, true);
    double x = kLeft;
    for (const TColumn& column : Columns()) {
      // Drawn directly because text() forces a single line and some of these heads hold a line
      // break. The dry test that text() would make is therefore needed here.
      if (!dry_) {
        p_.setFont(f);
        p_.setPen(kInk);
        p_.drawText(rect(x, top, column.Width, kHeadRow), Qt::AlignCenter, column.Head);
      }
      x += column.Width;
    }
    hline(kLeft, top + kHeadRow, kWidth, 0.3);
    return top + kHeadRow;
  }

  // The column rules and the frame of the part of a table between `top` and `bottom`.
  void tableRules(double top, double bottom) {
    // The loop stops before the last column, whose right edge belongs to the frame. The rules need
    // the final bottom, so this runs after the rows of a page are placed.
    double x = kLeft;
    for (std::size_t i = 0; i + 1 < Columns().size(); ++i) {
      x += Columns()[i].Width;
      line(x, top, x, bottom, 0.2);
    }
    frame(kLeft, top, kWidth, bottom - top, 0.45);
  }

  // failedColumn is a position within the row, not a list column; its default of -1 matches no
  // cell.
  void tableRow(double top, const std::array<QString, 11>& cells, bool bold,
                int failedColumn = -1) {
    const QFont f = font(8.5, bold);
    double x = kLeft;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const TColumn& column = Columns()[i];
      text(rect(x + kCellPad, top, column.Width - 2 * kCellPad, kRow),
           column.Align | Qt::AlignVCenter, cells[i], f,
           static_cast<int>(i) == failedColumn ? kFailureInk : kInk);
      x += column.Width;
    }
  }

  double rowTable(double top) {
    double y = heading(top, QStringLiteral("一、工程量汇总表"));
    double tableTop = y;
    y = tableHead(y);
    // Must be called before a row is drawn, because it may move y to a new page. It rules off the
    // old page while tableTop still points there, then repeats the head. On a continued page the
    // rows start at 26 + 9 = 35 mm, and (279 - 35) / 6 leaves room for 40 of them.
    const auto room = [&](double height) {
      if (y + height <= kContentBottom) return;
      tableRules(tableTop, y);
      y = breakPage(QStringLiteral("一、工程量汇总表（续）"));
      tableTop = y;
      y = tableHead(y);
    };
    for (std::size_t r = 0; r < list_.size(); ++r) {
      // At this point r rows are finished, so the first report is 0. A stop returns without the
      // total row and the closing rules.
      if (!going(r)) return y;
      room(kRow);
      const takeoff::TRow& row = list_.Row(r);
      std::array<QString, 11> cells;
      for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = cellText(r, Columns()[i].ListColumn);
      // A row that does not compute says so in its volume cell; why is on its own sheet.
      const bool failed = !row.Result.Computed();
      // Position 5 is the unit volume column. The same number goes to tableRow() below, so that
      // this cell is set in the failure colour.
      if (failed) cells[5] = QStringLiteral("不能计算");
      // The thin rule separates two rows, so it is left out directly under the head, both at the
      // start and after a page break.
      if (r > 0 && y > tableTop + kHeadRow) hline(kLeft, y, kWidth, 0.15);
      tableRow(y, cells, false, failed ? 5 : -1);
      y += kRow;
    }
    // The total row needs room like the others and may stand alone under a repeated head on a new
    // page.
    room(kRow);
    hline(kLeft, y, kWidth, 0.3);
    fill(kLeft, y, kWidth, kRow, QColor(246, 246, 246));
    // Cells that are not set here stay empty, and text() draws nothing for them.
    std::array<QString, 11> sum;
    sum[1] = QStringLiteral("合计");
    sum[7] = shown(totals_.ShownVolume);
    sum[8] = shown(totals_.ShownArea);
    sum[10] = shown(totals_.ShownMass);
    tableRow(y, sum, true);
    y += kRow;
    tableRules(tableTop, y);
    return y;
  }

  // ---- totals per material -------------------------------------------------------------------

  double materialTable(double top) {
    static constexpr std::array<double, 4> kWidths = {55, 25, 45, 45};
    static const std::array<QString, 4> kHeads = {
        QStringLiteral("材料"), QStringLiteral("计入行数"), QStringLiteral("体积合计 (m³)"),
        QStringLiteral("质量合计 (t)")};
    // This comes to 8 + 12 + 2 = 22 mm, so a table that would start below 279 - 22 = 257 mm moves
    // to a new page and does not leave its heading behind.
    const double needed = 8 + kRow * 2 + 2;  // heading, head row and a first row
    double y = top;
    if (y + needed > kContentBottom) y = breakPage(QStringLiteral("二、材料合计"));
    y = heading(y, QStringLiteral("二、材料合计"));
    double tableTop = y;
    const auto rules = [&](double from, double to) {
      double x = kLeft;
      for (std::size_t i = 0; i + 1 < kWidths.size(); ++i) {
        x += kWidths[i];
        line(x, from, x, to, 0.2);
      }
      frame(kLeft, from, kWidth, to - from, 0.45);
    };
    const auto row = [&](const std::array<QString, 4>& cells, bool bold, bool head) {
      // The test sits inside the row itself, so the head, the materials and the total are covered
      // alike. A continued page goes on directly with the next row; unlike rowTable(), the head is
      // not repeated.
      if (y + kRow > kContentBottom) {
        rules(tableTop, y);
        y = breakPage(QStringLiteral("二、材料合计（续）"));
        tableTop = y;
      }
      if (head) fill(kLeft, y, kWidth, kRow, kLabelFill);
      if (y > tableTop) hline(kLeft, y, kWidth, 0.15);
      double x = kLeft;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const int align = head ? Qt::AlignHCenter : i == 0 ? Qt::AlignLeft : Qt::AlignRight;
        text(rect(x + 2, y, kWidths[i] - 4, kRow), align | Qt::AlignVCenter, cells[i],
             font(9, bold || head));
        x += kWidths[i];
      }
      y += kRow;
    };
    row(kHeads, false, true);
    for (const takeoff::TMaterialTotal& material : totals_.PerMaterial)
      row({listText(material.Material), QString::number(material.Rows),
           shown(material.ShownVolume),
           material.HasMass ? shown(material.ShownMass) : QStringLiteral("不计质量")},
          false, false);
    row({QStringLiteral("总计"), QString::number(totals_.ComputedRows),
         shown(totals_.ShownVolume), shown(totals_.ShownMass)},
        true, false);
    rules(tableTop, y);
    y += 2;
    // The count of rows as the list window's totals say it, and the area.
    const QStringList totalsLines = ListTotalsText(totals_).split(u'\n');
    // split() returns at least one string, so back() is valid; the last line of the totals text is
    // the one printed.
    const QString counts =
        QStringLiteral("面积合计 %1 m²。%2。").arg(shown(totals_.ShownArea), totalsLines.back());
    if (y + 10 > kContentBottom) y = breakPage(QStringLiteral("二、材料合计（续）"));
    y += wrapped(kLeft, y, kWidth, counts, font(9.5)) + 1;
    return y;
  }

  // A summary of 3 pages names page 4 when no other note is given. In the dry pass pageCount_ is
  // still 1, so the number can differ there. The break test uses a fixed 8 mm and not the note's
  // height, so that difference cannot change the page count.
  void closingNote(double top) {
    const QString note =
        !paging_.Following.isEmpty()
            ? paging_.Following
            : QStringLiteral("以下各页为清单各行的计算书，每行一份，按清单顺序排列，自第 %1 页起。")
                  .arg(pageCount_ + 1);
    double y = top;
    if (y + 8 > kContentBottom) y = breakPage(QStringLiteral("工程量清单计算书（续）"));
    wrapped(kLeft, y, kWidth, note, font(9.5));
  }

  // One copy serves both the row table and the material table, so their sums agree in the dry and
  // the drawing pass.
  takeoff::TTotals totals_;
};

}  // namespace

// The painter object lives for this call, so its references to the list and the paging stay valid.
// A result of 0 means that Progress stopped the part, not that it is empty.
int PaintBookSummary(QPainter& painter, const QRectF& page, const takeoff::TQuantityList& list,
                     const TBookSummaryPaging& paging, const std::function<void()>& newPage,
                     bool draw) {
  return TSummaryPainter(painter, page, list, paging, newPage).paint(draw);
}
