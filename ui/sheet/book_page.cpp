/*
 * Turns a layout written in millimetres down a page into painter calls, for parts that derive from
 * the base class and supply layOut(). paint() runs layOut() once with dry_ set, takes the page
 * count from page_, and runs it again to draw when asked, so both runs must break pages at the
 * same places. The drawing helpers test dry_ themselves, while wrapped() still measures in the dry
 * run because layouts depend on its height. going() brings the caller's stop request into the
 * layout.
 */
#include "ui/sheet/book_page.h"

#include <QPainter>
#include <QPen>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "ui/sheet/calculation_sheet.h"

// The painter, the list and the paging are kept by reference and must outlive this object. The
// vertical resolution serves both axes, so mm() has one scale across and down.
TBookPagePainter::TBookPagePainter(QPainter& painter, const QRectF& page,
                                   const takeoff::TQuantityList& list,
                                   const TBookSummaryPaging& paging, std::function<void()> newPage)
    : p_(painter),
      dpi_(painter.device()->logicalDpiY()),
      list_(list),
      paging_(paging),
      origin_(page.topLeft()),
      newPage_(std::move(newPage)) {}

int TBookPagePainter::paint(bool draw) {
  p_.save();
  p_.translate(origin_);
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
  drawing_ = draw;
  stopped_ = false;
  dry_ = true;
  page_ = 1;
  // The dry run settles pageCount_, which the footer needs from the first drawn page on; page_
  // goes back to 1 before the drawing run so that both number the pages alike.
  layOut();
  pageCount_ = page_;
  if (draw && !stopped_) {
    dry_ = false;
    page_ = 1;
    layOut();
  }
  p_.restore();
  return stopped_ ? 0 : pageCount_;
}

// When drawing, the dry run is not reported, so Progress does not see the same lines twice. A stop
// stays set: later calls return false without asking again, and paint() then returns 0.
bool TBookPagePainter::going(std::size_t lines) {
  if (stopped_) return false;
  if (!paging_.Progress || (drawing_ && dry_)) return true;
  stopped_ = !paging_.Progress(lines);
  return !stopped_;
}

QFont TBookPagePainter::font(double points, bool bold) const {
  QFont f;
  f.setFamilies(SheetFontFamilies());
  // At 600 dpi, 9 pt gives 9 * 600 / 72 = 75 pixels. The minimum of 1 is there because Qt does not
  // accept a pixel size of 0.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi_ / 72))));
  f.setBold(bold);
  return f;
}

QFontMetricsF TBookPagePainter::metrics(const QFont& f) const {
  return QFontMetricsF(f, p_.device());
}

double TBookPagePainter::advance(const QString& value, const QFont& f) const {
  return metrics(f).horizontalAdvance(value) / mm(1);
}

void TBookPagePainter::text(const QRectF& box, int flags, const QString& value, QFont f,
                            const QColor& color) {
  if (dry_ || value.isEmpty()) return;
  // At 600 dpi the floor is ceil(8 * 600 / 72) = 67 pixels, so a 75 pixel font can lose 8. A font
  // already below the floor is its own minimum and keeps its size.
  const int minPixels =
      std::min(f.pixelSize(), static_cast<int>(std::ceil(kSmallestPoints * dpi_ / 72)));
  while (f.pixelSize() > minPixels && metrics(f).horizontalAdvance(value) > box.width())
    f.setPixelSize(f.pixelSize() - 1);
  p_.setFont(f);
  p_.setPen(color);
  p_.drawText(box, flags | Qt::TextSingleLine,
              metrics(f).elidedText(value, Qt::ElideRight, box.width()));
}

double TBookPagePainter::wrapped(double left, double top, double width, const QString& value,
                                 const QFont& f) {
  QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // boundingRect() measures with the painter's font, so the font is set in the dry run too.
  p_.setFont(f);
  const double height =
      p_.boundingRect(rect(left, top, width, 1000), value, option).height() / mm(1);
  if (!dry_) {
    p_.setPen(kInk);
    p_.drawText(rect(left, top, width, height + 0.5), value, option);
  }
  return height;
}

void TBookPagePainter::line(double x1, double y1, double x2, double y2, double widthMm) {
  if (dry_) return;
  QPen pen(kRuleColor);
  pen.setWidthF(mm(widthMm));
  // A square cap runs half the pen's width past each end, which closes the corners where rules
  // meet.
  pen.setCapStyle(Qt::SquareCap);
  p_.setPen(pen);
  p_.drawLine(QPointF(mm(x1), mm(y1)), QPointF(mm(x2), mm(y2)));
}

void TBookPagePainter::frame(double left, double top, double width, double height,
                             double widthMm) {
  if (dry_) return;
  QPen pen(kRuleColor);
  pen.setWidthF(mm(widthMm));
  p_.setPen(pen);
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(rect(left, top, width, height));
}

void TBookPagePainter::fill(double left, double top, double width, double height,
                            const QColor& color) {
  if (!dry_) p_.fillRect(rect(left, top, width, height), color);
}

void TBookPagePainter::runningHead() {
  const takeoff::TListHeader& h = list_.Header();
  QString left = QStringLiteral("工程名称：%1").arg(listText(h.Project));
  if (!h.Author.empty()) left += QStringLiteral("　计算人：%1").arg(listText(h.Author));
  text(rect(kLeft, kTop - 9, kWidth * 0.7, 5), Qt::AlignLeft | Qt::AlignVCenter, left, font(8.5),
       kGrey);
  text(rect(kLeft + kWidth * 0.7, kTop - 9, kWidth * 0.3, 5), Qt::AlignRight | Qt::AlignVCenter,
       QStringLiteral("工程量清单计算书"), font(8.5), kGrey);
  hline(kLeft, kTop - 3.5, kWidth, 0.2);
}

void TBookPagePainter::footer() {
  hline(kLeft, kFooterRule, kWidth, 0.3);
  const QString program =
      QStringLiteral("%1 %2").arg(paging_.ProgramName, paging_.ProgramVersion).trimmed();
  text(rect(kLeft, kFooterRule + 1, kWidth / 2, 5), Qt::AlignLeft | Qt::AlignVCenter,
       QStringLiteral("本计算书由 %1 生成").arg(program), font(9), kGrey);
  const int first = paging_.FirstPage - 1;
  // With BookPages 0, FirstPage 5 and 3 pages in the part, its second page reads 4 + 2 = 6 of 4 +
  // 3 = 7.
  const int count = paging_.BookPages > 0 ? paging_.BookPages : first + pageCount_;
  text(rect(kLeft + kWidth / 2, kFooterRule + 1, kWidth / 2, 5), Qt::AlignRight | Qt::AlignVCenter,
       QStringLiteral("第 %1 页，共 %2 页").arg(first + page_).arg(count), font(9), kGrey);
}

double TBookPagePainter::breakPage(const QString& continued) {
  // The footer comes first because it prints page_ before it is raised and belongs on the page
  // that newPage_ leaves.
  footer();
  if (!dry_ && newPage_) newPage_();
  ++page_;
  runningHead();
  text(rect(kLeft, kTop, kWidth, 7), Qt::AlignLeft | Qt::AlignVCenter, continued, font(12, true));
  hline(kLeft, kTop + 8, kWidth, 0.35);
  return kTop + 10;
}

double TBookPagePainter::heading(double top, const QString& title) {
  text(rect(kLeft, top, kWidth, 6), Qt::AlignLeft | Qt::AlignBottom, title, font(11.5, true));
  hline(kLeft, top + 6.5, kWidth, 0.35);
  return top + 8;
}

namespace {

// Where a formula may break: before an operator, a bracket or a blank, so that a number, its
// decimal sign and its power stay on one line.
bool BreaksBefore(QChar c) {
  static const QString kBreaks = QStringLiteral(" +-×*/÷()（）＋－−=＝");
  return kBreaks.contains(c);
}

}  // namespace

QStringList FormulaLines(const QString& formula, const QFontMetricsF& metrics, double width) {
  // The pieces: each starts at a break and runs to the next.
  QStringList pieces;
  QString piece;
  for (const QChar c : formula) {
    // A run of break characters stays with what follows it: "2 × (3+4)" gives the pieces "2", " ×
    // (3", "+4" and ")".
    if (BreaksBefore(c) && !piece.isEmpty() && !BreaksBefore(piece.back())) {
      pieces << piece;
      piece.clear();
    }
    piece += c;
  }
  if (!piece.isEmpty()) pieces << piece;
  QStringList lines;
  QString current;
  for (const QString& next : pieces) {
    if (!current.isEmpty() && metrics.horizontalAdvance(current + next) > width) {
      lines << current.trimmed();
      current.clear();
    }
    current += next;
  }
  // An empty formula still gives one empty line, so callers can take the last line of the result.
  if (!current.trimmed().isEmpty() || lines.isEmpty()) lines << current.trimmed();
  return lines;
}
