// The pages of the calculation book that are tables of the list rather than a row's sheet: the
// summary, the 工程量计算表 and the 清单汇总. They share the running head, the numbered footer and
// a few drawing primitives, laid out from a cursor down an A4 portrait page in millimetres. The
// layout runs once dry (drawing nothing) to count its pages, then again to draw them.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>

#include "takeoff/quantity_list.h"

class QPainter;

struct TBookSummaryPaging {
  QDateTime ComputedAt;  // the book's date, as each of its sheets shows it
  int BookPages = 0;     // the book's pages in all; 0 counts the part's own
  QString ProgramName;
  QString ProgramVersion;
  int FirstPage = 1;  // the book's number of the part's first page
  // What the summary's closing note says follows it; empty for the plain note.
  QString Following;
  // Called with the number of the part's lines laid out so far, in the pass that counts (the
  // dry one when only counting, the drawing one otherwise); false stops the part.
  std::function<bool(std::size_t lines)> Progress;
};

class TBookPagePainter {
 public:
  TBookPagePainter(QPainter& painter, const QRectF& page, const takeoff::TQuantityList& list,
                   const TBookSummaryPaging& paging, std::function<void()> newPage);
  virtual ~TBookPagePainter() = default;
  TBookPagePainter(const TBookPagePainter&) = delete;
  TBookPagePainter& operator=(const TBookPagePainter&) = delete;

  // Lays the part out dry, then, with `draw`, again on the device; returns its pages, or 0 when
  // the paging's Progress stopped it.
  int paint(bool draw);

 protected:
  static constexpr double kLeft = 20;
  static constexpr double kWidth = 170;
  static constexpr double kTop = 16;
  static constexpr double kFooterRule = 281;
  static constexpr double kContentBottom = kFooterRule - 2;
  // No text of the book is set smaller than this, in points.
  static constexpr double kSmallestPoints = 8;

  static inline const QColor kInk{0, 0, 0};
  static inline const QColor kRuleColor{60, 60, 60};
  static inline const QColor kLabelFill{236, 236, 236};
  static inline const QColor kGrey{80, 80, 80};
  static inline const QColor kFailureInk{170, 0, 0};

  // The part from its first page to its last; page_ is 1 on entry.
  virtual void layOut() = 0;

  double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }
  QRectF rect(double left, double top, double width, double height) const {
    return {mm(left), mm(top), mm(width), mm(height)};
  }
  QFont font(double points, bool bold = false) const;
  QFontMetricsF metrics(const QFont& f) const;
  // The width of `value` in mm.
  double advance(const QString& value, const QFont& f) const;

  // One line in a box; a text too wide is set smaller, down to kSmallestPoints, and only then
  // shortened.
  void text(const QRectF& box, int flags, const QString& value, QFont f,
            const QColor& color = kInk);
  // A text broken over as many lines as `width` needs; returns its height in mm.
  double wrapped(double left, double top, double width, const QString& value, const QFont& f);
  void line(double x1, double y1, double x2, double y2, double widthMm);
  void hline(double left, double y, double width, double widthMm) {
    line(left, y, left + width, y, widthMm);
  }
  void frame(double left, double top, double width, double height, double widthMm);
  void fill(double left, double top, double width, double height, const QColor& color);

  // The book's running head: the project and the author, and the book's name.
  void runningHead();
  // The footer: the program, and "第 N 页，共 M 页" in the book's numbering.
  void footer();
  // Ends the page and begins the next with the running head and `continued` as its title;
  // returns where the next page's content begins.
  double breakPage(const QString& continued);
  // A numbered heading over the whole width; returns where the content under it begins.
  double heading(double top, const QString& title);

  QString listText(std::string_view text) const {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }

  // Reports `lines` laid out to the paging's Progress; false once it said stop, and the layout
  // then ends where it is.
  bool going(std::size_t lines);

  QPainter& p_;
  double dpi_;
  const takeoff::TQuantityList& list_;
  const TBookSummaryPaging& paging_;
  QPointF origin_;
  std::function<void()> newPage_;
  bool dry_ = false;
  bool drawing_ = false;  // paint(true): the dry pass only measures
  bool stopped_ = false;
  int page_ = 1;       // the part's page, from 1
  int pageCount_ = 1;  // the part's pages, known after the dry run
};

// Splits a 计算式 into lines no wider than `width` (in `painter`'s device units at `f`),
// breaking only before an operator or a bracket or at a blank, never inside a number. A piece
// wider than the line stands alone on its line.
QStringList FormulaLines(const QString& formula, const QFontMetricsF& metrics, double width);
