// The sheet's layout: the order of its blocks, page breaks, and the measuring of text in the
// sheet's faces.
#include "ui/sheet/sheet_painter.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "ui/toolkit/fonts.h"

namespace sheet_painting {

const QStringList kSheetFamilies = {QStringLiteral("DejaVu Serif"), toolkit::kSongFamily};

// QTextLayout shapes the text for the given device, so the breaks suit its resolution. Trailing
// blanks are cut from each line, and an empty text still yields one empty line.
QStringList BreakLines(const QString& text, const QFont& f, double width, QPaintDevice* device,
                       bool anywhere) {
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

TSheetPainter::TSheetPainter(QPainter& painter, const QRectF& page, const TSheetContent& content,
                             std::function<void()> newPage)
    : p_(painter),
      s_(painter.device()->logicalDpiY()),
      content_(content),
      origin_(page.topLeft()),
      newPage_(std::move(newPage)) {
  // The caption column is as wide as the widest caption ("R1（即 r）"), at least 16 mm.
  const QFont captionFont = font(11);
  // A caption 20 mm wide makes this column 23 mm, which leaves 80 - 23 - 5 = 52 mm for the values.
  for (const TSheetDimension& dimension : content_.Dimensions)
    symbolWidth_ = std::max(symbolWidth_, metrics(captionFont).horizontalAdvance(dimension.Caption) /
                                                  s_.mm(1) +
                                              3);
  valueWidth_ = kRightWidth - symbolWidth_ - 5;
  prepareDimensions();
}

int TSheetPainter::paint(bool draw) {
  p_.save();
  p_.translate(origin_);
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
  p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  dry_ = true;
  layOut();
  // The dry pass comes first so that the total is known before a page is drawn. layOut() resets
  // page_ and y_ for the second pass.
  pageCount_ = page_;
  if (draw) {
    dry_ = false;
    layOut();
  }
  p_.restore();
  return pageCount_;
}

void TSheetPainter::layOut() {
  page_ = 1;
  y_ = title();
  place([this](double top) { return headerTable(top); });
  if (content_.ListRow) place([this](double top) { return listRowTable(top); });
  place([this](double top) { return diagramAndDimensions(top); });
  // Formulas and their remarks form one block, so a page break does not separate them.
  place([this](double top) { return formulaNotes(formulas(top)); });
  // 计算过程 and 尺寸校核 piece by piece: a long computation goes on over the next page at the
  // same size rather than being set smaller.
  for (int piece = 0; piece < SheetStepPieces(content_.Steps); ++piece)
    place([this, piece](double top) { return stepPiece(piece, top); }, piece == 0 ? kGap : 0);
  notes();
  signOff();
  footer();
}

// The block runs twice, first dry for its bottom, so it must return the same bottom both times.
// With y_ at 250 and a gap of 3.5, a block 40 high would end at 293.5, past 279, and moves to a
// new page.
void TSheetPainter::place(const std::function<double(double)>& block, double gap) {
  double top = y_ + gap;
  const bool wasDry = dry_;
  dry_ = true;
  const double bottom = block(top);
  dry_ = wasDry;
  // Right after a page break the block is placed whatever its height, since another page would
  // give it no more room.
  if (bottom > kContentBottom && !atPageTop_) {
    breakPage();
    top = y_ + gap;
  }
  y_ = block(top);
  atPageTop_ = false;
}

// The footer belongs to the old page, so it comes before newPage_() and the increase of page_. A
// dry pass skips the callback but still counts the page.
void TSheetPainter::breakPage() {
  footer();
  if (!dry_ && newPage_) newPage_();
  ++page_;
  y_ = continuationTitle();
  atPageTop_ = true;
}

QFont TSheetPainter::font(double points, bool bold) const {
  QFont f;
  f.setFamilies(kSheetFamilies);
  // Rounding up keeps text from falling below the size asked for: 8 pt at 96 dpi is 10.67 and
  // becomes 11 pixels. The 1e-9 stops floating-point noise from lifting an exact 12 to 13.
  f.setPixelSize(std::max(1, static_cast<int>(std::ceil(s_.pt(points) - 1e-9))));
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferDefault);
  return f;
}

QFontMetricsF TSheetPainter::metrics(const QFont& f) const {
  return QFontMetricsF(f, p_.device());
}

double TSheetPainter::lineHeightMm(const QFont& f) const {
  return metrics(f).lineSpacing() / s_.mm(1);
}

// `width` is in device units here, while fitted() takes millimetres. Sizes step down as 40, 37, 34
// and stop at minPixels, even if the value is still too wide.
QFont TSheetPainter::shrunk(QFont f, const QString& value, double width, int minPixels) const {
  while (f.pixelSize() > minPixels && metrics(f).horizontalAdvance(value) > width)
    f.setPixelSize(std::max(minPixels, std::min(f.pixelSize() - 1, f.pixelSize() * 15 / 16)));
  return f;
}

std::pair<QFont, QStringList> TSheetPainter::fitted(const QString& value, double points,
                                                    double minPoints, double width,
                                                    int preferredLines, bool anywhere) const {
  QFont f = font(points);
  const int minPixels = static_cast<int>(std::ceil(s_.pt(minPoints) - 1e-9));
  QStringList parts = BreakLines(value, f, s_.mm(width), p_.device(), anywhere);
  // More lines than preferred can remain at the smallest size, and they are returned as they are.
  while (parts.size() > preferredLines && f.pixelSize() > minPixels) {
    f.setPixelSize(std::max(minPixels, std::min(f.pixelSize() - 1, f.pixelSize() * 15 / 16)));
    parts = BreakLines(value, f, s_.mm(width), p_.device(), anywhere);
  }
  return {f, parts};
}

}  // namespace sheet_painting
