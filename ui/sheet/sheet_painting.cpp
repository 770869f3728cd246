// The sheet's drawing primitives, which draw nothing during the dry pass, and the diagram
// pictures a book keeps while it is drawn.
#include "ui/sheet/sheet_painter.h"

#include <QPen>
#include <algorithm>
#include <cmath>

#include "geometry/solid_catalog.h"

namespace sheet_painting {

// Converts to RGB32, which has no alpha channel, and then repeats whole pixels. With the fast
// transformation and a factor of 3, each source pixel becomes a 3 by 3 block of one colour, so the
// drawing's thin lines stay sharp where smoothing would blur them.
QImage Enlarged(const QImage& picture, int enlargement) {
  return picture.convertToFormat(QImage::Format_RGB32)
      .scaled(picture.width() * enlargement, picture.height() * enlargement, Qt::IgnoreAspectRatio,
              Qt::FastTransformation);
}

std::deque<TKeptDiagram>& KeptDiagrams() {
  static std::deque<TKeptDiagram> kept;
  return kept;
}

// Looks a picture up by its cache key and enlargement together, so an altered picture or another
// factor gets its own entry. New entries go to the front, and past kSolidCount the one made
// longest ago leaves, however recently it was used. The list is a plain static without a lock.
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

// The width comes in millimetres and is scaled to the device. The square cap carries a line half
// its width past each end, which closes the corner where two rules meet.
void TSheetPainter::pen(double widthMm, const QColor& color) {
  QPen line(color);
  line.setWidthF(s_.mm(widthMm));
  line.setCapStyle(Qt::SquareCap);
  line.setJoinStyle(Qt::MiterJoin);
  p_.setPen(line);
}

void TSheetPainter::text(const QRectF& box, int flags, const QString& value, const QFont& f,
                         const QColor& color) {
  if (dry_) return;
  // Subtracting 1e-9 keeps a rounding error from lifting a whole pixel count to the next one. The
  // floor is three quarters of the size, so 40 pixels may shrink to 30, unless kMinPoints asks for
  // more; it never exceeds the font's own size.
  const int minPixels = std::min(f.pixelSize(), static_cast<int>(std::ceil(s_.pt(kMinPoints) - 1e-9)));
  const QFont fitted = shrunk(f, value, box.width(), std::max(minPixels, f.pixelSize() * 3 / 4));
  p_.setFont(fitted);
  p_.setPen(color);
  // Whatever is still too wide after shrinking ends in an ellipsis, measured in the shrunk font.
  const QString shown = metrics(fitted).elidedText(value, Qt::ElideRight, box.width());
  p_.drawText(box, flags | Qt::TextSingleLine, shown);
}

void TSheetPainter::lines(double left, double top, double width, double lineMm,
                          const QStringList& parts, const QFont& f, int align,
                          const QColor& color) {
  if (dry_) return;
  p_.setFont(f);
  p_.setPen(color);
  for (qsizetype i = 0; i < parts.size(); ++i)
    p_.drawText(s_.rect(left, top + static_cast<double>(i) * lineMm, width, lineMm),
                align | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
}

void TSheetPainter::hline(double left, double y, double width, double widthMm) {
  if (dry_) return;
  pen(widthMm);
  p_.drawLine(QPointF(s_.mm(left), s_.mm(y)), QPointF(s_.mm(left + width), s_.mm(y)));
}

void TSheetPainter::vline(double x, double from, double to, double widthMm) {
  if (dry_) return;
  pen(widthMm);
  p_.drawLine(QPointF(s_.mm(x), s_.mm(from)), QPointF(s_.mm(x), s_.mm(to)));
}

void TSheetPainter::frame(const QRectF& box, double widthMm) {
  if (dry_) return;
  pen(widthMm);
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(box);
}

void TSheetPainter::fill(const QRectF& box, const QColor& color) {
  if (!dry_) p_.fillRect(box, color);
}

// Returns the top for the content that follows, 1 mm below the heading's rule.
double TSheetPainter::heading(double left, double top, double width, const QString& title) {
  text(s_.rect(left, top, width, 6), Qt::AlignLeft | Qt::AlignBottom, title, font(11.5, true));
  hline(left, top + 6.5, width, 0.35);
  return top + 7.5;
}

}  // namespace sheet_painting
