// The calculation sheet's painter, shared by the files that make it up: the layout and the
// measuring (sheet_layout.cpp), the drawing primitives and the diagram pictures
// (sheet_painting.cpp) and the sheet's blocks (sheet_sections.cpp). Only the sheet's own files
// include this; the rest of the program uses calculation_sheet.h.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "ui/sheet/calculation_sheet.h"

namespace sheet_painting {

// Latin letters, digits and the formula signs come from a Latin serif face, the Chinese text
// from the Song face. Qt's PDF writer maps shaped glyphs of the CJK face back to characters by
// its character map alone, which loses the CJK face's contextual digit forms; the Latin face's
// glyphs map back one to one, so every number of the sheet stays searchable text.
extern const QStringList kSheetFamilies;

inline const QColor kInk(0, 0, 0);
inline const QColor kRuleColor(60, 60, 60);
inline const QColor kLabelFill(236, 236, 236);

// One pixel of a diagram is printed up to three times as large as on a 96-dpi screen, and
// embedded enlarged by whole pixels so no viewer blurs its labels when it scales the picture.
// The height is bounded so that the sheet keeps room below for its other blocks.
inline constexpr double kDiagramScreenScale = 3;
inline constexpr double kDiagramEmbedDpi = 300;
inline constexpr double kDiagramMaxHeight = 62;      // mm
inline constexpr int kDiagramMaxEmbedPixels = 1600;  // the enlarged picture's longer side at most

// The diagram enlarged by whole pixels.
QImage Enlarged(const QImage& picture, int enlargement);

// A book's enlarged diagrams, one per solid and enlargement, kept while the book is drawn: the
// PDF writer then gets the same picture for every sheet of a solid and embeds it once (it knows
// a picture by its cache key), instead of once per page.
struct TKeptDiagram {
  qint64 Key;
  int Enlargement;
  QImage Picture;
};
std::deque<TKeptDiagram>& KeptDiagrams();

// The diagram enlarged by whole pixels, the same picture for a solid while the book is drawn.
QImage KeptEnlarged(const QImage& picture, int enlargement);

// Converts millimetres and points to the device's units.
class TScale {
 public:
  explicit TScale(double dotsPerInch) : dpi_(dotsPerInch) {}
  double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }
  double pt(double points) const { return points * dpi_ / 72; }
  QRectF rect(double left, double top, double width, double height) const {
    return {mm(left), mm(top), mm(width), mm(height)};
  }

 private:
  double dpi_;
};

// Breaks `text` into the lines it takes in `width` device units: at word boundaries where there
// are any, anywhere inside a word longer than the line (Chinese text breaks between characters);
// or, with `anywhere`, at any character, as a long number is best broken.
QStringList BreakLines(const QString& text, const QFont& f, double width, QPaintDevice* device,
                       bool anywhere = false);

// The sheet is laid out as a column of blocks (title, header, diagram and dimensions, formulas,
// results, notes, sign-off), each a member that draws itself from a given top and returns its
// bottom, in millimetres. A block that would run into the footer starts a new page. Every
// drawing call goes through the few primitives below, which draw nothing while `dry_` is set:
// the whole layout runs once dry to count the pages, then again to draw them.
class TSheetPainter {
 public:
  TSheetPainter(QPainter& painter, const QRectF& page, const TSheetContent& content,
                std::function<void()> newPage);

  // Lays the sheet out dry to count its pages, then, with `draw`, again to draw them.
  int paint(bool draw = true);

 private:
  // Page geometry, mm: A4 is 210 × 297; the content lies between these margins.
  static constexpr double kLeft = 20;
  static constexpr double kWidth = 170;
  static constexpr double kTop = 16;
  static constexpr double kFooterRule = 281;
  static constexpr double kContentBottom = kFooterRule - 2;
  static constexpr double kGap = 3.5;  // between blocks
  // No text of the sheet is set smaller than this, in points: it stays legible on paper.
  static constexpr double kMinPoints = 8;

  // The sign-off rows: names, signature space, dates.
  static constexpr double kSignNameRow = 7;
  static constexpr double kSignSpaceRow = 12;
  static constexpr double kSignDateRow = 7;
  static constexpr double kSignOffHeight = kSignNameRow + kSignSpaceRow + kSignDateRow;

  // The dimension table's value column: a value is set smaller down to this size and over at
  // most this many lines; a longer one is shortened there and given in full under 附注.
  static constexpr double kValueMinPoints = 8;
  static constexpr int kValueMaxLines = 3;

  // The diagram's column and, beside it, the column of the dimensions and the legend.
  static inline constexpr double kDiagramWidth = 84;
  static constexpr double kColumnGap = 6;
  static constexpr double kRightLeft = kLeft + kDiagramWidth + kColumnGap;
  static constexpr double kRightWidth = kWidth - kDiagramWidth - kColumnGap;

  struct TDimensionLayout {
    QString Shown;  // the value as the table shows it, unit included
    QFont Font;
    QStringList Lines;
    int Note = 0;  // its number under 附注 when shortened, else 0
  };

  // The order of the blocks on the page.
  void layOut();

  // Puts a block at the cursor, or on a new page when it would run into the footer there.
  void place(const std::function<double(double)>& block, double gap = kGap);

  void breakPage();

  // ---- primitives: every drawing goes through these -------------------------------------------

  QFont font(double points, bool bold = false) const;

  QFontMetricsF metrics(const QFont& f) const;
  double lineHeightMm(const QFont& f) const;

  void pen(double widthMm, const QColor& color = kRuleColor);

  // The font made smaller, down to `minPixels`, until `value` fits in `width`.
  QFont shrunk(QFont f, const QString& value, double width, int minPixels) const;

  // One line of text in a box, for the sheet's own short texts and the result lines: a text too
  // wide is set smaller, down to three quarters of the size.
  void text(const QRectF& box, int flags, const QString& value, const QFont& f,
            const QColor& color = kInk);

  // Lines broken beforehand, one under the other from `top` (mm), each `lineMm` high.
  void lines(double left, double top, double width, double lineMm, const QStringList& parts,
             const QFont& f, int align, const QColor& color = kInk);

  // A text over as many lines of `width` mm as it needs, set smaller (down to `minPoints`) when
  // that saves lines beyond `preferredLines`. Returns the font and the lines.
  std::pair<QFont, QStringList> fitted(const QString& value, double points, double minPoints,
                                       double width, int preferredLines,
                                       bool anywhere = false) const;

  void hline(double left, double y, double width, double widthMm);

  void vline(double x, double from, double to, double widthMm);

  void frame(const QRectF& box, double widthMm);

  void fill(const QRectF& box, const QColor& color);

  // A section heading with a rule under it; returns where the section's body begins.
  double heading(double left, double top, double width, const QString& title);

  // ---- the blocks -----------------------------------------------------------------------------

  // The name the sheet goes by: the solid's, and in a book the list row's number before it.
  QString sheetName() const;

  double title();

  // The head of a further page: which sheet it continues.
  double continuationTitle();

  // 工程名称 and 备注 over the whole width, on as many lines as they need; 构件 and the date and
  // time of the computation between them.
  double headerTable(double top);

  // In a book above the top margin of every page, on the main window's sheet of its further
  // pages: the project and author on the left, the book's or sheet's name on the right, over a
  // thin rule.
  void runningHead();

  // The list row the sheet files, on one line: 数量, 尺寸单位, 损耗系数, 材料 with its density
  // and 质量; under it the row's own note and why a row that does not compute counts nothing,
  // where there are any. The volume and area in m³ and m² stand in 计算过程 beside their lines.
  double listRowTable(double top);

  // The diagram on the left; the dimensions as typed and the legend on the right.
  double diagramAndDimensions(double top);

  // Draws the diagram in a framed box of the given width; returns the box's height in mm.
  double diagram(QRectF box);

  // The table's widths, mm: the captions' column fits the widest caption.
  double symbolWidth_ = 16;
  double valueWidth_ = kRightWidth - 16 - 5;

  static QString WithUnit(const QString& value, const QString& unit);

  // Decides once how each value is shown: as typed, set smaller and over up to three lines; or,
  // when even that does not hold it, its beginning with a mark that sends the reader to 附注.
  void prepareDimensions();

  double dimensionTable(double left, double top, double width);

  double legend(double left, double top, double width);

  // The formulas the steps use, one under the other and wrapped at their blanks; more than
  // three short ones in two columns.
  double formulas(double top);

  // One formula, wrapped in `width` mm, R_F and R_D with subscripts; returns its height in mm.
  double formulaText(double left, double top, double width, const QString& value, const QFont& f);

  // Remarks on the formulas (a formula that differs from printed tables, an approximation).
  double formulaNotes(double top);

  // One piece of 计算过程 and 尺寸校核 (sheet_computation.h); returns its bottom.
  double stepPiece(int piece, double top);

  // The values the dimension table shortened, each in full after a line that says so. They flow
  // line by line, so a value longer than a page goes on over the next one.
  void notes();

  // 计算, 校核 and 审核 side by side, each with the name, room to sign and the date, at the foot
  // of the last page. The person computing dates the sheet with its computation; the others
  // write their date by hand when they sign.
  void signOff();

  void footer();

  QPainter& p_;
  TScale s_;
  const TSheetContent& content_;
  QPointF origin_;
  std::function<void()> newPage_;
  std::vector<TDimensionLayout> dimensions_;
  bool dry_ = false;
  bool atPageTop_ = false;
  double y_ = 0;
  int page_ = 1;
  int pageCount_ = 1;
};

}  // namespace sheet_painting
