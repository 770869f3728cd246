#include "ui/calculation_sheet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "ui/pdf_text_repair.h"
#include "ui/sheet_fonts.h"
#include "ui/shown_text.h"
#include "ui/toolkit/fonts.h"

namespace {

// Latin letters, digits and the formula signs come from a Latin serif face, the Chinese text
// from the Song face. Qt's PDF writer maps shaped glyphs of the CJK face back to characters by
// its character map alone, which loses the CJK face's contextual digit forms; the Latin face's
// glyphs map back one to one, so every number of the sheet stays searchable text.
const QStringList kSheetFamilies = {QStringLiteral("DejaVu Serif"), toolkit::kSongFamily};

const QColor kInk(0, 0, 0);
const QColor kRuleColor(60, 60, 60);
const QColor kLabelFill(236, 236, 236);

// One pixel of a diagram is printed up to three times as large as on a 96-dpi screen, and
// embedded enlarged by whole pixels so no viewer blurs its labels when it scales the picture.
// The height is bounded so that the sheet keeps room below for its other blocks.
constexpr double kDiagramScreenScale = 3;
constexpr double kDiagramEmbedDpi = 300;
constexpr double kDiagramMaxHeight = 62;      // mm
constexpr int kDiagramMaxEmbedPixels = 1600;  // the enlarged picture's longer side at most

// The diagram enlarged by whole pixels.
QImage Enlarged(const QImage& picture, int enlargement) {
  return picture.convertToFormat(QImage::Format_RGB32)
      .scaled(picture.width() * enlargement, picture.height() * enlargement, Qt::IgnoreAspectRatio,
              Qt::FastTransformation);
}

// A book's enlarged diagrams, one per solid and enlargement, kept while the book is drawn: the
// PDF writer then gets the same picture for every sheet of a solid and embeds it once (it knows
// a picture by its cache key), instead of once per page.
struct TKeptDiagram {
  qint64 Key;
  int Enlargement;
  QImage Picture;
};
std::deque<TKeptDiagram>& KeptDiagrams() {
  static std::deque<TKeptDiagram> kept;
  return kept;
}

QImage KeptEnlarged(const QImage& picture, int enlargement) {
  constexpr auto kKeptPictures = static_cast<std::size_t>(geometry::kSolidCount);
  std::deque<TKeptDiagram>& kept = KeptDiagrams();
  for (const TKeptDiagram& k : kept)
    if (k.Key == picture.cacheKey() && k.Enlargement == enlargement) return k.Picture;
  QImage enlarged = Enlarged(picture, enlargement);
  kept.push_front({picture.cacheKey(), enlargement, enlarged});
  if (kept.size() > kKeptPictures) kept.pop_back();
  return enlarged;
}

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
                       bool anywhere = false) {
  QTextLayout layout(text, f, device);
  QTextOption option;
  option.setWrapMode(anywhere ? QTextOption::WrapAnywhere
                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    QString part = text.mid(line.textStart(), line.textLength());
    while (part.endsWith(u' ')) part.chop(1);
    lines << part;
  }
  layout.endLayout();
  if (lines.isEmpty()) lines << QString();
  return lines;
}

// What the sheet adds to a value whose number is not a plain length.
QString UnitText(geometry::TSlotKind kind) {
  switch (kind) {
    case geometry::slAngleRadians:
      return QStringLiteral("弧度");
    case geometry::slLength:
    case geometry::slArea:
    case geometry::slCount:
      break;
  }
  return {};
}

// The sheet is laid out as a column of blocks (title, header, diagram and dimensions, formulas,
// results, notes, sign-off), each a member that draws itself from a given top and returns its
// bottom, in millimetres. A block that would run into the footer starts a new page. Every
// drawing call goes through the few primitives below, which draw nothing while `dry_` is set:
// the whole layout runs once dry to count the pages, then again to draw them.
class TSheetPainter {
 public:
  TSheetPainter(QPainter& painter, const QRectF& page, const TSheetContent& content,
                std::function<void()> newPage)
      : p_(painter),
        s_(painter.device()->logicalDpiY()),
        content_(content),
        origin_(page.topLeft()),
        newPage_(std::move(newPage)) {
    prepareDimensions();
  }

  // Lays the sheet out dry to count its pages, then, with `draw`, again to draw them.
  int paint(bool draw = true) {
    p_.save();
    p_.translate(origin_);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    dry_ = true;
    layOut();
    pageCount_ = page_;
    if (draw) {
      dry_ = false;
      layOut();
    }
    p_.restore();
    return pageCount_;
  }

 private:
  // Page geometry, mm: A4 is 210 × 297; the content lies between these margins.
  static constexpr double kLeft = 20;
  static constexpr double kWidth = 170;
  static constexpr double kTop = 16;
  static constexpr double kFooterRule = 281;
  static constexpr double kContentBottom = kFooterRule - 2;
  static constexpr double kGap = 3.5;  // between blocks

  // The sign-off rows: names, signature space, dates.
  static constexpr double kSignNameRow = 7;
  static constexpr double kSignSpaceRow = 12;
  static constexpr double kSignDateRow = 7;
  static constexpr double kSignOffHeight = kSignNameRow + kSignSpaceRow + kSignDateRow;

  // The dimension table's value column: a value is set smaller down to this size and over at
  // most this many lines; a longer one is shortened there and given in full under 附注.
  static constexpr double kValueMinPoints = 7.5;
  static constexpr int kValueMaxLines = 3;

  // The diagram's column and, beside it, the column of the dimensions and the legend.
  static constexpr double kDiagramWidth = 84;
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
  void layOut() {
    page_ = 1;
    y_ = title();
    place([this](double top) { return headerTable(top); });
    if (content_.ListRow) place([this](double top) { return listRowTable(top); });
    place([this](double top) { return diagramAndDimensions(top); });
    place([this](double top) { return formulaNotes(formulas(top)); });
    place([this](double top) { return steps(top); });
    notes();
    signOff();
    footer();
  }

  // Puts a block at the cursor, or on a new page when it would run into the footer there.
  void place(const std::function<double(double)>& block, double gap = kGap) {
    double top = y_ + gap;
    const bool wasDry = dry_;
    dry_ = true;
    const double bottom = block(top);
    dry_ = wasDry;
    if (bottom > kContentBottom && !atPageTop_) {
      breakPage();
      top = y_ + gap;
    }
    y_ = block(top);
    atPageTop_ = false;
  }

  void breakPage() {
    footer();
    if (!dry_ && newPage_) newPage_();
    ++page_;
    y_ = continuationTitle();
    atPageTop_ = true;
  }

  // ---- primitives: every drawing goes through these -------------------------------------------

  QFont font(double points, bool bold = false) const {
    QFont f;
    f.setFamilies(kSheetFamilies);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(s_.pt(points)))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
  }

  QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, p_.device()); }
  double lineHeightMm(const QFont& f) const { return metrics(f).lineSpacing() / s_.mm(1); }

  void pen(double widthMm, const QColor& color = kRuleColor) {
    QPen line(color);
    line.setWidthF(s_.mm(widthMm));
    line.setCapStyle(Qt::SquareCap);
    line.setJoinStyle(Qt::MiterJoin);
    p_.setPen(line);
  }

  // The font made smaller, down to `minPixels`, until `value` fits in `width`.
  QFont shrunk(QFont f, const QString& value, double width, int minPixels) const {
    while (f.pixelSize() > minPixels && metrics(f).horizontalAdvance(value) > width)
      f.setPixelSize(std::max(minPixels, std::min(f.pixelSize() - 1, f.pixelSize() * 15 / 16)));
    return f;
  }

  // One line of text in a box, for the sheet's own short texts and the result lines: a text too
  // wide is set smaller, down to three quarters of the size.
  void text(const QRectF& box, int flags, const QString& value, const QFont& f,
            const QColor& color = kInk) {
    if (dry_) return;
    const QFont fitted = shrunk(f, value, box.width(), f.pixelSize() * 3 / 4);
    p_.setFont(fitted);
    p_.setPen(color);
    const QString shown = metrics(fitted).elidedText(value, Qt::ElideRight, box.width());
    p_.drawText(box, flags | Qt::TextSingleLine, shown);
  }

  // Lines broken beforehand, one under the other from `top` (mm), each `lineMm` high.
  void lines(double left, double top, double width, double lineMm, const QStringList& parts,
             const QFont& f, int align, const QColor& color = kInk) {
    if (dry_) return;
    p_.setFont(f);
    p_.setPen(color);
    for (qsizetype i = 0; i < parts.size(); ++i)
      p_.drawText(s_.rect(left, top + static_cast<double>(i) * lineMm, width, lineMm),
                  align | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
  }

  // A text over as many lines of `width` mm as it needs, set smaller (down to `minPoints`) when
  // that saves lines beyond `preferredLines`. Returns the font and the lines.
  std::pair<QFont, QStringList> fitted(const QString& value, double points, double minPoints,
                                       double width, int preferredLines,
                                       bool anywhere = false) const {
    QFont f = font(points);
    const int minPixels = static_cast<int>(std::lround(s_.pt(minPoints)));
    QStringList parts = BreakLines(value, f, s_.mm(width), p_.device(), anywhere);
    while (parts.size() > preferredLines && f.pixelSize() > minPixels) {
      f.setPixelSize(std::max(minPixels, std::min(f.pixelSize() - 1, f.pixelSize() * 15 / 16)));
      parts = BreakLines(value, f, s_.mm(width), p_.device(), anywhere);
    }
    return {f, parts};
  }

  void hline(double left, double y, double width, double widthMm) {
    if (dry_) return;
    pen(widthMm);
    p_.drawLine(QPointF(s_.mm(left), s_.mm(y)), QPointF(s_.mm(left + width), s_.mm(y)));
  }

  void vline(double x, double from, double to, double widthMm) {
    if (dry_) return;
    pen(widthMm);
    p_.drawLine(QPointF(s_.mm(x), s_.mm(from)), QPointF(s_.mm(x), s_.mm(to)));
  }

  void frame(const QRectF& box, double widthMm) {
    if (dry_) return;
    pen(widthMm);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(box);
  }

  void fill(const QRectF& box, const QColor& color) {
    if (!dry_) p_.fillRect(box, color);
  }

  // A section heading with a rule under it; returns where the section's body begins.
  double heading(double left, double top, double width, const QString& title) {
    text(s_.rect(left, top, width, 6), Qt::AlignLeft | Qt::AlignBottom, title, font(11.5, true));
    hline(left, top + 6.5, width, 0.35);
    return top + 7.5;
  }

  // ---- the blocks -----------------------------------------------------------------------------

  // The name the sheet goes by: the solid's, and in a book the list row's number before it.
  QString sheetName() const {
    if (!content_.ListRow) return content_.SolidName;
    return QStringLiteral("清单第 %1 行　%2").arg(content_.ListRow->Number).arg(content_.SolidName);
  }

  double title() {
    runningHead();
    text(s_.rect(kLeft, kTop, kWidth, 10), Qt::AlignHCenter | Qt::AlignVCenter,
         QStringLiteral("计算书"), font(22, true));
    text(s_.rect(kLeft, kTop + 10.5, kWidth, 7), Qt::AlignHCenter | Qt::AlignVCenter, sheetName(),
         font(13.5));
    const double bottom = kTop + 18;
    hline(kLeft, bottom, kWidth, 0.7);
    hline(kLeft, bottom + 1, kWidth, 0.2);
    return bottom + 1;
  }

  // The head of a further page: which sheet it continues.
  double continuationTitle() {
    runningHead();
    text(s_.rect(kLeft, kTop, kWidth, 7), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("计算书（续） %1").arg(sheetName()), font(12, true));
    hline(kLeft, kTop + 8, kWidth, 0.35);
    return kTop + 8;
  }

  // 工程名称 and 备注 over the whole width, on as many lines as they need; 构件 and the date and
  // time of the computation between them.
  double headerTable(double top) {
    constexpr double kRow = 7;
    constexpr double kLabel = 22;
    constexpr double kPad = 2;
    constexpr double kValue = (kWidth - 2 * kLabel) / 2;
    constexpr double kWideValue = kWidth - kLabel;
    const QFont labelFont = font(10, true);
    const QFont valueFont = font(10.5);
    const TSheetHeader& h = content_.Header;
    const auto label = [&](double left, double rowTop, double height, const QString& name) {
      const QRectF box = s_.rect(left, rowTop, kLabel, height);
      fill(box, kLabelFill);
      text(box, Qt::AlignCenter, name, labelFont);
    };
    // A field over the whole width; returns the row's height.
    const auto wideRow = [&](double rowTop, const QString& name, const QString& value) {
      const auto [f, parts] = fitted(value, 10.5, 9, kWideValue - 2 * kPad, 1);
      const double lineMm = lineHeightMm(f);
      const double height = std::max(kRow, static_cast<double>(parts.size()) * lineMm + 2);
      label(kLeft, rowTop, height, name);
      lines(kLeft + kLabel + kPad, rowTop + (height - parts.size() * lineMm) / 2,
            kWideValue - 2 * kPad, lineMm, parts, f, Qt::AlignLeft);
      return height;
    };

    double y = top;
    y += wideRow(y, QStringLiteral("工程名称"), h.Project);
    hline(kLeft, y, kWidth, 0.2);
    const double secondLabel = kLeft + kLabel + kValue;
    label(kLeft, y, kRow, QStringLiteral("构件"));
    const auto [elementFont, elementLines] = fitted(h.Element, 10.5, 7.5, kValue - 2 * kPad, 1);
    lines(kLeft + kLabel + kPad, y, kValue - 2 * kPad, kRow, elementLines.mid(0, 1), elementFont,
          Qt::AlignLeft);
    label(secondLabel, y, kRow, QStringLiteral("计算日期"));
    text(s_.rect(secondLabel + kLabel + kPad, y, kValue - 2 * kPad, kRow),
         Qt::AlignLeft | Qt::AlignVCenter,
         content_.ComputedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), valueFont);
    vline(secondLabel, y, y + kRow, 0.2);
    vline(secondLabel + kLabel, y, y + kRow, 0.2);
    y += kRow;
    hline(kLeft, y, kWidth, 0.2);
    y += wideRow(y, QStringLiteral("备注"), h.Note);
    vline(kLeft + kLabel, top, y, 0.2);
    frame(s_.rect(kLeft, top, kWidth, y - top), 0.45);
    return y;
  }

  // In a book, above the top margin of every page: the list's project and author on the left,
  // the book's name on the right, over a thin rule.
  void runningHead() {
    if (!content_.ListRow) return;
    const QFont f = font(8.5);
    const QColor grey(80, 80, 80);
    const TSheetHeader& h = content_.Header;
    QString left = QStringLiteral("工程名称：%1").arg(h.Project);
    if (!h.Author.isEmpty()) left += QStringLiteral("　计算人：%1").arg(h.Author);
    text(s_.rect(kLeft, kTop - 9, kWidth * 0.7, 5), Qt::AlignLeft | Qt::AlignVCenter, left, f,
         grey);
    text(s_.rect(kLeft + kWidth * 0.7, kTop - 9, kWidth * 0.3, 5),
         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("工程量清单计算书"), f, grey);
    hline(kLeft, kTop - 3.5, kWidth, 0.2);
  }

  // The list row the sheet files, on one line: 数量, 尺寸单位, 损耗系数, 材料 with its density
  // and 质量; under it the row's own note and why a row that does not compute counts nothing,
  // where there are any. The volume and area in m³ and m² stand in 计算过程 beside their lines.
  double listRowTable(double top) {
    const TSheetListRow& row = *content_.ListRow;
    constexpr double kRow = 7;
    constexpr double kLabel = 14;
    constexpr double kPad = 1.5;
    const QFont labelFont = font(9.5, true);
    const QFont valueFont = font(10);
    const auto cell = [&](double left, double rowTop, double width, const QString& name,
                          const QString& value, const QColor& ink = kInk) {
      const QRectF box = s_.rect(left, rowTop, kLabel, kRow);
      fill(box, kLabelFill);
      text(box, Qt::AlignCenter, name, labelFont);
      text(s_.rect(left + kLabel + kPad, rowTop, width - kLabel - 2 * kPad, kRow),
           Qt::AlignLeft | Qt::AlignVCenter, value, valueFont, ink);
      vline(left + kLabel, rowTop, rowTop + kRow, 0.2);
      if (left > kLeft) vline(left, rowTop, rowTop + kRow, 0.2);
      return left + width;
    };
    const QString material = row.Density.isEmpty()
                                 ? row.Material
                                 : QStringLiteral("%1（%2）").arg(row.Material, row.Density);
    double x = kLeft;
    x = cell(x, top, kLabel + 11, QStringLiteral("数量"), row.Count);
    x = cell(x, top, kLabel + 10, QStringLiteral("尺寸单位"), row.Unit);
    x = cell(x, top, kLabel + 11, QStringLiteral("损耗系数"), row.LossFactor);
    x = cell(x, top, kLabel + 40, QStringLiteral("材料"), material);
    cell(x, top, kLeft + kWidth - x, QStringLiteral("质量"), row.Mass);
    double y = top + kRow;
    const auto wideRow = [&](const QString& name, const QString& value, const QColor& ink) {
      hline(kLeft, y, kWidth, 0.2);
      cell(kLeft, y, kWidth, name, value, ink);
      y += kRow;
    };
    if (!row.Note.isEmpty()) wideRow(QStringLiteral("备注"), row.Note, kInk);
    if (!row.Failure.isEmpty())
      wideRow(QStringLiteral("说明"),
              QStringLiteral("本行不能计算，不计入合计：%1").arg(row.Failure), QColor(170, 0, 0));
    frame(s_.rect(kLeft, top, kWidth, y - top), 0.45);
    return y;
  }

  // The diagram on the left; the dimensions as typed and the legend on the right.
  double diagramAndDimensions(double top) {
    const double diagramTop = heading(kLeft, top, kDiagramWidth, QStringLiteral("一、简图"));
    const double diagramHeight = diagram(s_.rect(kLeft, diagramTop, kDiagramWidth, 0));

    const double tableTop = heading(kRightLeft, top, kRightWidth, QStringLiteral("二、已知尺寸"));
    const double afterTable = dimensionTable(kRightLeft, tableTop, kRightWidth);
    const double afterLegend = legend(kRightLeft, afterTable + 4, kRightWidth);
    return std::max(diagramTop + diagramHeight, afterLegend);
  }

  // Draws the diagram in a framed box of the given width; returns the box's height in mm.
  double diagram(QRectF box) {
    const QImage& picture = content_.Diagram;
    const double padding = 3;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
      box.setHeight(s_.mm(40));
      frame(box, 0.3);
      return 40;
    }
    // Millimetres per diagram pixel: three screen pixels, less for a picture too large for the
    // box.
    const double screenPixelMm = 25.4 / 96;
    const double innerWidth = box.width() / s_.mm(1) - 2 * padding;
    const double pixelMm =
        std::min({kDiagramScreenScale * screenPixelMm, innerWidth / picture.width(),
                  kDiagramMaxHeight / picture.height()});
    const double width = picture.width() * pixelMm;
    const double height = picture.height() * pixelMm;
    const double boxHeight = height + 2 * padding;
    box.setHeight(s_.mm(boxHeight));
    if (dry_) return boxHeight;
    // Whole-pixel enlargement up to the embedding resolution; a picture that already has as many
    // pixels as that is embedded as it is.
    const int enlargement = std::clamp(
        static_cast<int>(std::ceil(pixelMm * kDiagramEmbedDpi / 25.4)), 1,
        std::max(1, kDiagramMaxEmbedPixels / std::max(picture.width(), picture.height())));
    const QImage enlarged =
        content_.ListRow ? KeptEnlarged(picture, enlargement) : Enlarged(picture, enlargement);
    const QRectF target(box.center().x() - s_.mm(width) / 2, box.top() + s_.mm(padding),
                        s_.mm(width), s_.mm(height));
    p_.drawImage(target, enlarged);
    frame(box, 0.3);
    return boxHeight;
  }

  // The table's widths, mm.
  static constexpr double kSymbolWidth = 16;
  static constexpr double kValueWidth = kRightWidth - kSymbolWidth - 5;

  static QString WithUnit(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : QStringLiteral("%1 (%2)").arg(value, unit);
  }

  // Decides once how each value is shown: as typed, set smaller and over up to three lines; or,
  // when even that does not hold it, its beginning with a mark that sends the reader to 附注.
  void prepareDimensions() {
    int notes = 0;
    for (const TSheetDimension& dimension : content_.Dimensions) {
      TDimensionLayout layout;
      layout.Shown = WithUnit(dimension.Text, dimension.Unit);
      auto [f, parts] = fitted(layout.Shown, 11, kValueMinPoints, kValueWidth, 1, true);
      if (parts.size() > kValueMaxLines) {
        layout.Note = ++notes;
        const QString mark = WithUnit(QStringLiteral("…〔注%1〕").arg(layout.Note), dimension.Unit);
        // The longest beginning that fits beside the mark.
        qsizetype low = 0, high = dimension.Text.size();
        while (low < high) {
          const qsizetype middle = (low + high + 1) / 2;
          if (BreakLines(dimension.Text.left(middle) + mark, f, s_.mm(kValueWidth), p_.device(),
                         true)
                  .size() <= kValueMaxLines)
            low = middle;
          else
            high = middle - 1;
        }
        layout.Shown = dimension.Text.left(low) + mark;
        parts = BreakLines(layout.Shown, f, s_.mm(kValueWidth), p_.device(), true);
      }
      layout.Font = f;
      layout.Lines = parts;
      dimensions_.push_back(layout);
    }
  }

  double dimensionTable(double left, double top, double width) {
    constexpr double kRow = 7;
    const QRectF head = s_.rect(left, top, width, kRow);
    fill(head, kLabelFill);
    const QFont headFont = font(10, true);
    text(s_.rect(left, top, kSymbolWidth, kRow), Qt::AlignCenter, QStringLiteral("尺寸"), headFont);
    text(s_.rect(left + kSymbolWidth, top, width - kSymbolWidth, kRow), Qt::AlignCenter,
         QStringLiteral("输入值"), headFont);
    const QFont cellFont = font(11);
    double y = top + kRow;
    for (std::size_t i = 0; i < content_.Dimensions.size(); ++i) {
      const TDimensionLayout& layout = dimensions_[i];
      const double lineMm = lineHeightMm(layout.Font);
      const double textHeight = static_cast<double>(layout.Lines.size()) * lineMm;
      const double row = std::max(kRow, textHeight + 1.5);
      hline(left, y, width, 0.2);
      text(s_.rect(left, y, kSymbolWidth, row), Qt::AlignCenter, content_.Dimensions[i].Caption,
           cellFont);
      // A number on one line stands at the right, as numbers in a table do; a wrapped one reads
      // from the left.
      lines(left + kSymbolWidth + 2, y + (row - textHeight) / 2, kValueWidth, lineMm, layout.Lines,
            layout.Font, layout.Lines.size() == 1 ? Qt::AlignRight : Qt::AlignLeft);
      y += row;
    }
    vline(left + kSymbolWidth, top, y, 0.2);
    frame(s_.rect(left, top, width, y - top), 0.45);
    return y;
  }

  double legend(double left, double top, double width) {
    if (content_.LegendLines.isEmpty()) return top;
    text(s_.rect(left, top, width, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("符号说明"),
         font(10, true));
    double y = top + 6.5;
    const QFont lineFont = font(10);
    const double lineMm = lineHeightMm(lineFont);
    for (const QString& line : content_.LegendLines) {
      const QStringList parts = BreakLines(line, lineFont, s_.mm(width - 2), p_.device());
      this->lines(left + 2, y, width - 2, lineMm, parts, lineFont, Qt::AlignLeft);
      y += static_cast<double>(parts.size()) * lineMm + 0.5;
    }
    return y;
  }

  // Up to three formulas in one column; more in two, read down the left column first (the
  // tube's solid cylinder on the left, its hollow one on the right).
  double formulas(double top) {
    const double bodyTop = heading(kLeft, top, kWidth, QStringLiteral("三、计算公式"));
    constexpr double kRow = 5.8;
    const qsizetype count = content_.FormulaLines.size();
    const qsizetype rows = std::max<qsizetype>(1, count <= 3 ? count : (count + 1) / 2);
    const QFont lineFont = font(11);
    for (qsizetype i = 0; i < count; ++i) {
      const double column = i < rows ? 0 : kWidth / 2;
      const double y = bodyTop + static_cast<double>(i % rows) * kRow;
      text(s_.rect(kLeft + column + 3, y, kWidth / 2 - 6, kRow), Qt::AlignLeft | Qt::AlignVCenter,
           content_.FormulaLines[i], lineFont);
    }
    return bodyTop + static_cast<double>(rows) * kRow;
  }

  // Remarks on the formulas (a formula that differs from printed tables, an approximation).
  double formulaNotes(double top) {
    for (const QString& note : content_.FormulaNotes) {
      const auto [f, parts] = fitted(QStringLiteral("注：") + note, 9.5, 9.5, kWidth - 6, 1);
      const double lineMm = lineHeightMm(f);
      lines(kLeft + 3, top, kWidth - 6, lineMm, parts, f, Qt::AlignLeft);
      top += static_cast<double>(parts.size()) * lineMm + 0.5;
    }
    return top;
  }

  // 计算过程 and 尺寸校核: set smaller when needed so that they end above the sign-off row.
  double steps(double top) {
    return PaintSheetSteps(p_, content_.Steps, kLeft, kWidth, top,
                           kFooterRule - 3 - kSignOffHeight - kGap, kSheetFamilies, !dry_);
  }

  // The values the dimension table shortened, each in full after a line that says so. They flow
  // line by line, so a value longer than a page goes on over the next one.
  void notes() {
    bool first = true;
    const QFont introFont = font(9.5);
    const QFont valueFont = font(9);
    const double introMm = lineHeightMm(introFont);
    const double valueMm = lineHeightMm(valueFont);
    const auto flowLines = [this](const QStringList& parts, const QFont& f, double lineMm,
                                  double indent) {
      for (const QString& part : parts)
        place(
            [&, part](double top) {
              lines(kLeft + indent, top, kWidth - indent, lineMm, {part}, f, Qt::AlignLeft);
              return top + lineMm;
            },
            0);
    };
    for (std::size_t i = 0; i < dimensions_.size(); ++i) {
      const TDimensionLayout& layout = dimensions_[i];
      if (layout.Note == 0) continue;
      const TSheetDimension& dimension = content_.Dimensions[i];
      if (first) {
        place([this](double top) { return heading(kLeft, top, kWidth, QStringLiteral("附注")); });
        first = false;
      }
      const QString intro =
          QStringLiteral(
              "注%1：%2 的输入值过长，上表只列出其开头；完整的输入值（共 %3 个字符%4）：")
              .arg(layout.Note)
              .arg(dimension.Caption)
              .arg(dimension.Text.size())
              .arg(dimension.Unit.isEmpty() ? QString()
                                            : QStringLiteral("，单位：%1").arg(dimension.Unit));
      flowLines(BreakLines(intro, introFont, s_.mm(kWidth), p_.device()), introFont, introMm, 0);
      flowLines(BreakLines(dimension.Text, valueFont, s_.mm(kWidth - 4), p_.device(), true),
                valueFont, valueMm, 4);
    }
  }

  // 计算, 校核 and 审核 side by side, each with the name, room to sign and the date, at the foot
  // of the last page. The person computing dates the sheet with its computation; the others
  // write their date by hand when they sign.
  void signOff() {
    const double top = kFooterRule - 3 - kSignOffHeight;
    if (y_ + kGap > top && !atPageTop_) breakPage();
    const double at = std::max(top, y_ + kGap);
    const TSheetHeader& h = content_.Header;
    const struct {
      QString Role;
      QString Name;
      QString Date;
    } columns[] = {
        {QStringLiteral("计算人"), h.Author,
         content_.ComputedAt.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("校核人"), h.Checker, QString()},
        {QStringLiteral("审核人"), h.Approver, QString()},
    };
    constexpr double kColumn = kWidth / 3;
    constexpr double kLabel = 16;
    constexpr double kPad = 2;
    const QFont labelFont = font(10, true);
    const QFont valueFont = font(10.5);
    const QFont handFont = font(10);
    for (int c = 0; c < 3; ++c) {
      const double left = kLeft + c * kColumn;
      const double rows[] = {at, at + kSignNameRow, at + kSignNameRow + kSignSpaceRow};
      const double heights[] = {kSignNameRow, kSignSpaceRow, kSignDateRow};
      const QString labels[] = {columns[c].Role, QStringLiteral("签字"), QStringLiteral("日期")};
      for (int r = 0; r < 3; ++r) {
        const QRectF box = s_.rect(left, rows[r], kLabel, heights[r]);
        fill(box, kLabelFill);
        text(box, Qt::AlignCenter, labels[r], labelFont);
      }
      const double valueLeft = left + kLabel + kPad;
      const double valueWidth = kColumn - kLabel - 2 * kPad;
      text(s_.rect(valueLeft, at, valueWidth, kSignNameRow), Qt::AlignLeft | Qt::AlignVCenter,
           columns[c].Name, valueFont);
      if (!columns[c].Date.isEmpty())
        text(s_.rect(valueLeft, rows[2], valueWidth, kSignDateRow),
             Qt::AlignLeft | Qt::AlignVCenter, columns[c].Date, valueFont);
      else
        text(s_.rect(valueLeft, rows[2], valueWidth, kSignDateRow),
             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("年　　月　　日"), handFont,
             QColor(110, 110, 110));
      vline(left + kLabel, at, at + kSignOffHeight, 0.2);
      if (c > 0) vline(left, at, at + kSignOffHeight, 0.3);
    }
    hline(kLeft, at + kSignNameRow, kWidth, 0.2);
    hline(kLeft, at + kSignNameRow + kSignSpaceRow, kWidth, 0.2);
    frame(s_.rect(kLeft, at, kWidth, kSignOffHeight), 0.45);
    y_ = at + kSignOffHeight;
  }

  void footer() {
    hline(kLeft, kFooterRule, kWidth, 0.3);
    const QFont f = font(9);
    const QString program =
        QStringLiteral("%1 %2").arg(content_.ProgramName, content_.ProgramVersion).trimmed();
    text(s_.rect(kLeft, kFooterRule + 1, kWidth / 2, 5), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("本计算书由 %1 生成").arg(program), f, QColor(80, 80, 80));
    int number = page_;
    int count = pageCount_;
    if (content_.ListRow && content_.ListRow->BookPages > 0) {
      number += content_.ListRow->FirstPage - 1;
      count = content_.ListRow->BookPages;
    }
    text(s_.rect(kLeft + kWidth / 2, kFooterRule + 1, kWidth / 2, 5),
         Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("第 %1 页，共 %2 页").arg(number).arg(count), f, QColor(80, 80, 80));
  }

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

QPageLayout A4Portrait() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

}  // namespace

namespace {

// Characters that would change what the page shows without being seen: the bidirectional
// embeddings, overrides and isolates and the implicit direction marks.
bool IsHiddenFormatting(char16_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

// Characters that break a line: they become one blank.
bool IsLineBreaking(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

}  // namespace

QString CleanHeaderText(const QString& text, int maxLength) {
  QString clean;
  clean.reserve(std::min<qsizetype>(text.size(), maxLength + 1));
  for (const QChar character : text) {
    const char16_t c = character.unicode();
    if (IsLineBreaking(c))
      clean += u' ';
    else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsHiddenFormatting(c))
      continue;
    else
      clean += character;
  }
  clean = clean.trimmed();
  if (clean.size() > maxLength) {
    clean.truncate(maxLength);
    // Never leave half of a character that takes two UTF-16 units.
    if (clean.back().isHighSurrogate()) clean.chop(1);
  }
  return clean;
}

TSheetHeader CleanSheetHeader(const TSheetHeader& header) {
  return {
      .Project = CleanHeaderText(header.Project, kProjectMaxLength),
      .Element = CleanHeaderText(header.Element, kNameMaxLength),
      .Author = CleanHeaderText(header.Author, kNameMaxLength),
      .Note = CleanHeaderText(header.Note, kNoteMaxLength),
      .Checker = CleanHeaderText(header.Checker, kNameMaxLength),
      .Approver = CleanHeaderText(header.Approver, kNameMaxLength),
  };
}

TSheetContent BuildSheetContent(const geometry::TSolidInfo& solid,
                                const geometry::TSlotTexts& texts,
                                const geometry::TCalcOutcome& outcome, const QImage& diagram,
                                const TSheetHeader& header, const QDateTime& computedAt) {
  TSheetContent content;
  content.SolidName = QString::fromStdString(solid.DisplayName);
  content.Header = CleanSheetHeader(header);
  content.ComputedAt = computedAt;
  content.Diagram = diagram;
  for (std::size_t i = 0; i < solid.SlotCaptions.size(); ++i)
    content.Dimensions.push_back({ShownText(solid.SlotCaptions[i]),
                                  QString::fromStdString(texts[i]),
                                  UnitText(geometry::SlotKindOf(solid, i))});
  for (const std::string& line : solid.LegendLines)
    if (!line.empty()) content.LegendLines << ShownText(line);
  for (const std::string& line : solid.FormulaLines)
    if (!line.empty()) content.FormulaLines << ShownText(line);
  for (const std::string& note : solid.FormulaNotes) content.FormulaNotes << ShownText(note);
  content.ResultLines = ShownResultTexts(outcome);
  content.Steps = BuildSheetSteps(solid, texts, outcome);
  content.ProgramName = QCoreApplication::applicationName();
  content.ProgramVersion = QCoreApplication::applicationVersion();
  return content;
}

int PaintSheet(QPainter& painter, const QRectF& page, const TSheetContent& content,
               const std::function<void()>& newPage) {
  // The first sheet of a run registers the Latin face; the windows never use it, so start-up
  // does not pay for it.
  LoadSheetFonts();
  return TSheetPainter(painter, page, content, newPage).paint();
}

int CountSheetPages(QPainter& painter, const TSheetContent& content) {
  // The dry pass measures with the faces the drawing uses.
  LoadSheetFonts();
  return TSheetPainter(painter, QRectF(), content, {}).paint(false);
}

void ForgetBookDiagrams() {
  KeptDiagrams().clear();
}

const QStringList& SheetFontFamilies() {
  // Whoever sets text in the sheet's faces (the book's summary comes before any sheet) gets
  // them registered first.
  LoadSheetFonts();
  return kSheetFamilies;
}

namespace {

// Paints the sheet on a paged device whose paper may not be A4 (Letter, say): each page is
// scaled down evenly to fit the paper and centred across.
void PaintOnPaper(QPainter& painter, QPagedPaintDevice& device, const QSizeF& paper,
                  const TSheetContent& content) {
  const QSizeF a4 = QPageSize(QPageSize::A4).sizePixels(painter.device()->logicalDpiY());
  const double scale = std::min({1.0, paper.width() / a4.width(), paper.height() / a4.height()});
  painter.translate((paper.width() - a4.width() * scale) / 2, 0);
  painter.scale(scale, scale);
  PaintSheet(painter, QRectF(QPointF(0, 0), a4), content, [&device] { device.newPage(); });
}

QByteArray PdfBytes(const TSheetContent& content, const QPageLayout& layout, int resolution) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageLayout(layout);
    writer.setTitle(QStringLiteral("计算书 %1").arg(content.SolidName));
    writer.setCreator(QStringLiteral("%1 %2").arg(content.ProgramName, content.ProgramVersion));
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("无法生成计算书的页面");
    const QRectF paper = writer.pageLayout().fullRectPixels(resolution);
    PaintOnPaper(painter, writer, paper.size(), content);
    if (!painter.end()) throw std::runtime_error("无法生成计算书的页面");
  }
  RepairPdfToUnicode(bytes, toolkit::kSongFamily);
  return bytes;
}

std::runtime_error WriteFailure(const QString& path, const QString& reason) {
  return std::runtime_error(QStringLiteral("无法写入文件 %1：%2")
                                .arg(QDir::toNativeSeparators(path), reason)
                                .toStdString());
}

// Puts `bytes` in place as the file `path` through a temporary file beside it. A file without
// any write permission is read-only to its owner's mind, and is left alone even where the
// program could replace it (run as the administrator, say).
void SaveFileBytes(const QString& path, const QByteArray& bytes) {
  const QFileInfo existing(path);
  if (existing.exists() && !existing.isDir() &&
      !(existing.permissions() &
        (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
    throw WriteFailure(path, QStringLiteral("文件是只读的"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw WriteFailure(path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw WriteFailure(path, reason);
  }
  if (!file.commit()) throw WriteFailure(path, file.errorString());
}

}  // namespace

QByteArray SheetPdfBytes(const TSheetContent& content) {
  return PdfBytes(content, A4Portrait(), 1200);
}

void WriteSheetPdf(const QString& path, const TSheetContent& content) {
  SaveFileBytes(path, SheetPdfBytes(content));
}

// Printing to a PDF file takes the same way as an export, on the paper chosen in the print
// dialog, so the file gets the same searchable text and is never left half written. A printer
// gets the pages directly.
void PrintSheet(QPrinter& printer, const TSheetContent& content) {
  printer.setFullPage(true);
  printer.setDocName(QStringLiteral("计算书 %1").arg(content.SolidName));
  printer.setCreator(QStringLiteral("%1 %2").arg(content.ProgramName, content.ProgramVersion));
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    SaveFileBytes(printer.outputFileName(), PdfBytes(content, layout, printer.resolution()));
    return;
  }
  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("无法打开打印机");
  const QSizeF paper = printer.paperRect(QPrinter::DevicePixel).size();
  PaintOnPaper(painter, printer, paper, content);
  if (!painter.end()) throw std::runtime_error("打印失败：无法完成打印的页面");
}
