// The sheet's blocks, top to bottom: title, header, the list row, diagram and dimensions with
// the legend, formulas, computation steps, notes, sign-off and footer.
#include "ui/sheet/sheet_painter.h"

#include <algorithm>
#include <cmath>

#include "ui/sheet/sheet_text.h"
#include "ui/sheet/shown_text.h"

namespace sheet_painting {

QString TSheetPainter::sheetName() const {
  if (!content_.ListRow) return content_.SolidName;
  return QStringLiteral("清单第 %1 行　%2").arg(content_.ListRow->Number).arg(content_.SolidName);
}

// Lays the title out from fixed offsets and returns the position of the lower, thin rule, with no
// gap added below it.
double TSheetPainter::title() {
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

double TSheetPainter::continuationTitle() {
  runningHead();
  text(s_.rect(kLeft, kTop, kWidth, 7), Qt::AlignLeft | Qt::AlignVCenter,
       QStringLiteral("计算书（续） %1").arg(sheetName()), font(12, true));
  hline(kLeft, kTop + 8, kWidth, 0.35);
  return kTop + 8;
}

double TSheetPainter::headerTable(double top) {
  constexpr double kRow = 7;
  constexpr double kLabel = 22;
  constexpr double kPad = 2;
  // Two labels and two values fill the width exactly, so the middle row's second label begins
  // where the first value ends.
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
    // The font and the lines come back together and must be used together, because the line height
    // and the row's height both follow from that font. Three lines of 4 mm make a row of 3 * 4 + 2
    // = 14 mm, while a single one keeps the minimum of 7 mm.
    const auto [f, parts] = fitted(value, 10.5, 9, kWideValue - 2 * kPad, 1);
    const double lineMm = lineHeightMm(f);
    const double height = std::max(kRow, static_cast<double>(parts.size()) * lineMm + 2);
    label(kLeft, rowTop, height, name);
    // Half the spare height goes above the text, so a short value sits level with its label, which
    // is centred in the same row.
    lines(kLeft + kLabel + kPad, rowTop + (height - parts.size() * lineMm) / 2,
          kWideValue - 2 * kPad, lineMm, parts, f, Qt::AlignLeft);
    return height;
  };

  double y = top;
  y += wideRow(y, QStringLiteral("工程名称"), h.Project);
  hline(kLeft, y, kWidth, 0.2);
  const double secondLabel = kLeft + kLabel + kValue;
  label(kLeft, y, kRow, QStringLiteral("构件"));
  const auto [elementFont, elementLines] =
      fitted(h.Element, 10.5, kMinPoints, kValue - 2 * kPad, 1);
  // This row keeps the fixed height kRow because it shares it with the date, so just the first
  // line is drawn. On an empty list mid(0, 1) gives an empty list, where taking element 0 would be
  // out of range.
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
  // The divider after the labels and the frame wait until here because the height of both wide
  // rows depends on their text. Drawn after the label fills, they are not painted over by them.
  vline(kLeft + kLabel, top, y, 0.2);
  frame(s_.rect(kLeft, top, kWidth, y - top), 0.45);
  return y;
}

void TSheetPainter::runningHead() {
  // A book heads every page; the main window's sheet its further pages, so that a page of the
  // computation that has come loose still says what it belongs to.
  if (!content_.ListRow && page_ == 1) return;
  const QFont f = font(8.5);
  const QColor grey(80, 80, 80);
  const TSheetHeader& h = content_.Header;
  QString left = QStringLiteral("工程名称：%1").arg(h.Project);
  if (!h.Author.isEmpty()) left += QStringLiteral("　计算人：%1").arg(h.Author);
  // The sheet's own header gives the project whole; its further pages repeat it only where it
  // fits without being cut short.
  if (!content_.ListRow &&
      (h.Project.isEmpty() || metrics(f).horizontalAdvance(left) > s_.mm(kWidth * 0.7)))
    left.clear();
  // The left text gets 70 percent of the width and the right one 30, so the two cannot overlap.
  // Both lie above kTop, in the margin, so the running head takes no height from the page's
  // content and returns none.
  text(s_.rect(kLeft, kTop - 9, kWidth * 0.7, 5), Qt::AlignLeft | Qt::AlignVCenter, left, f, grey);
  text(s_.rect(kLeft + kWidth * 0.7, kTop - 9, kWidth * 0.3, 5), Qt::AlignRight | Qt::AlignVCenter,
       content_.ListRow ? QStringLiteral("工程量清单计算书") : QStringLiteral("计算书"), f, grey);
  hline(kLeft, kTop - 3.5, kWidth, 0.2);
}

// May be called only when content_.ListRow is set, since it is dereferenced at once. The first row
// holds five short fields side by side; a note and a failure each add a full-width row, so the
// table is 7, 14 or 21 mm high.
double TSheetPainter::listRowTable(double top) {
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
    // The first column needs no rule at its left, because the frame drawn at the end supplies it.
    if (left > kLeft) vline(left, rowTop, rowTop + kRow, 0.2);
    // Returning the right edge lets each call start where the previous cell ended, so changing one
    // width moves the cells after it along.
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
  // The last cell takes what is left over. The four before it use 25 + 24 + 25 + 54 = 128 mm, so
  // widening any of them narrows this one and the row still ends at the frame.
  cell(x, top, kLeft + kWidth - x, QStringLiteral("质量"), row.Mass);
  double y = top + kRow;
  // Advances y through the captured reference, which is how the frame below learns the final
  // height. The value goes through text() and is shrunk and then cut with an ellipsis instead of
  // wrapping, so the row stays kRow high.
  const auto wideRow = [&](const QString& name, const QString& value, const QColor& ink) {
    hline(kLeft, y, kWidth, 0.2);
    cell(kLeft, y, kWidth, name, value, ink);
    y += kRow;
  };
  if (!row.Note.isEmpty()) wideRow(QStringLiteral("备注"), row.Note, kInk);
  if (!row.Failure.isEmpty())
    wideRow(QStringLiteral("说明"), QStringLiteral("本行不能计算，不计入合计：%1").arg(row.Failure),
            QColor(170, 0, 0));
  frame(s_.rect(kLeft, top, kWidth, y - top), 0.45);
  return y;
}

// Both columns start at the same top and grow independently. The lower of their two ends is
// returned, so whatever follows clears the longer column.
double TSheetPainter::diagramAndDimensions(double top) {
  const double diagramTop = heading(kLeft, top, kDiagramWidth, QStringLiteral("一、简图"));
  const double diagramHeight = diagram(s_.rect(kLeft, diagramTop, kDiagramWidth, 0));

  const double tableTop = heading(kRightLeft, top, kRightWidth, QStringLiteral("二、已知尺寸"));
  const double afterTable = dimensionTable(kRightLeft, tableTop, kRightWidth);
  const double afterLegend = legend(kRightLeft, afterTable + 4, kRightWidth);
  return std::max(diagramTop + diagramHeight, afterLegend);
}

// The box supplies its position and width; its height is replaced by one worked out from the
// picture. The result is in millimetres, although the box itself is in device units.
double TSheetPainter::diagram(QRectF box) {
  const QImage& picture = content_.Diagram;
  const double padding = 3;
  // An absent picture leaves an empty frame 40 mm high. The check also protects the divisions by
  // width and height further down.
  if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
    box.setHeight(s_.mm(40));
    frame(box, 0.3);
    return 40;
  }
  // Millimetres per diagram pixel: three screen pixels, less for a picture too large for the
  // box.
  const double screenPixelMm = 25.4 / 96;
  // Dividing by the length of one millimetre turns the box's device units back into millimetres,
  // the unit of the other two limits.
  const double innerWidth = box.width() / s_.mm(1) - 2 * padding;
  const double pixelMm =
      std::min({kDiagramScreenScale * screenPixelMm, innerWidth / picture.width(),
                kDiagramMaxHeight / picture.height()});
  // At a scale of 3 one picture pixel is 3 * 25.4 / 96 = 0.794 mm. A picture of 100 by 80 pixels
  // then takes about 79.4 by 63.5 mm and a box 69.5 mm high, provided neither the width nor the
  // maximum height calls for less.
  const double width = picture.width() * pixelMm;
  const double height = picture.height() * pixelMm;
  const double boxHeight = height + 2 * padding;
  box.setHeight(s_.mm(boxHeight));
  // The dry pass leaves only after the height is known, so it measures the same height as the
  // drawing pass and skips just the costly enlargement.
  if (dry_) return boxHeight;
  // Whole-pixel enlargement up to the embedding resolution; a picture that already has as many
  // pixels as that is embedded as it is.
  const int enlargement =
      std::clamp(static_cast<int>(std::ceil(pixelMm * kDiagramEmbedDpi / 25.4)), 1,
                 std::max(1, kDiagramMaxEmbedPixels / std::max(picture.width(), picture.height())));
  // Only sheets of a book share enlarged pictures. The lookup goes by cache key, so it helps when
  // several rows pass the same image and not when each has loaded its own.
  const QImage enlarged =
      content_.ListRow ? KeptEnlarged(picture, enlargement) : Enlarged(picture, enlargement);
  const QRectF target(box.center().x() - s_.mm(width) / 2, box.top() + s_.mm(padding), s_.mm(width),
                      s_.mm(height));
  p_.drawImage(target, enlarged);
  frame(box, 0.3);
  return boxHeight;
}

QString TSheetPainter::WithUnit(const QString& value, const QString& unit) {
  return unit.isEmpty() ? value : QStringLiteral("%1 (%2)").arg(value, unit);
}

// Must run once, after valueWidth_ is set and before the table or the notes are laid out. It
// appends to dimensions_ without clearing it, and later code pairs entry i with
// content_.Dimensions[i], so each dimension has to yield exactly one entry in the same order.
void TSheetPainter::prepareDimensions() {
  int notes = 0;
  for (const TSheetDimension& dimension : content_.Dimensions) {
    TDimensionLayout layout;
    layout.Shown = WithUnit(dimension.Text, dimension.Unit);
    auto [f, parts] = fitted(layout.Shown, 11, kValueMinPoints, valueWidth_, 1, true);
    if (parts.size() > kValueMaxLines) {
      // Only values that are too long receive a number, so the notes count 1, 2, 3 without gaps. A
      // note number of 0 marks a value shown whole, and notes() skips it.
      layout.Note = ++notes;
      // The unit is part of the mark, so a shortened value still shows it and its width is counted
      // in the search.
      const QString mark = WithUnit(QStringLiteral("…〔注%1〕").arg(layout.Note), dimension.Unit);
      // The longest beginning that fits beside the mark.
      qsizetype low = 0, high = dimension.Text.size();
      while (low < high) {
        // Rounding up guarantees progress: with low 4 and high 5 the middle is 5, so either low
        // rises or high falls. Rounded down it would be 4, and a fit would leave low at 4 for
        // ever.
        const qsizetype middle = (low + high + 1) / 2;
        if (BreakLines(dimension.Text.left(middle) + mark, f, s_.mm(valueWidth_), p_.device(), true)
                .size() <= kValueMaxLines)
          low = middle;
        else
          high = middle - 1;
      }
      layout.Shown = dimension.Text.left(low) + mark;
      // The lines are broken once more because the last length tried in the search may have been
      // one that did not fit.
      parts = BreakLines(layout.Shown, f, s_.mm(valueWidth_), p_.device(), true);
    }
    layout.Font = f;
    layout.Lines = parts;
    dimensions_.push_back(layout);
  }
}

// Relies on prepareDimensions() having filled dimensions_, and takes fonts and line breaks from
// there, so both passes give the same row heights.
double TSheetPainter::dimensionTable(double left, double top, double width) {
  constexpr double kRow = 7;
  const QRectF head = s_.rect(left, top, width, kRow);
  fill(head, kLabelFill);
  const QFont headFont = font(10, true);
  text(s_.rect(left, top, symbolWidth_, kRow), Qt::AlignCenter, QStringLiteral("尺寸"), headFont);
  text(s_.rect(left + symbolWidth_, top, width - symbolWidth_, kRow), Qt::AlignCenter,
       QStringLiteral("输入值"), headFont);
  const QFont cellFont = font(11);
  double y = top + kRow;
  for (std::size_t i = 0; i < content_.Dimensions.size(); ++i) {
    const TDimensionLayout& layout = dimensions_[i];
    const double lineMm = lineHeightMm(layout.Font);
    const double textHeight = static_cast<double>(layout.Lines.size()) * lineMm;
    // A row grows with its wrapped value: three lines of 5 mm need 16.5 mm, while one such line
    // stays at the minimum of 7 mm.
    const double row = std::max(kRow, textHeight + 1.5);
    hline(left, y, width, 0.2);
    text(s_.rect(left, y, symbolWidth_, row), Qt::AlignCenter, content_.Dimensions[i].Caption,
         cellFont);
    // A number on one line stands at the right, as numbers in a table do; a wrapped one reads
    // from the left.
    lines(left + symbolWidth_ + 2, y + (row - textHeight) / 2, valueWidth_, lineMm, layout.Lines,
          layout.Font, layout.Lines.size() == 1 ? Qt::AlignRight : Qt::AlignLeft);
    y += row;
  }
  // The column rule and the frame come last, when y has passed the final row. With no dimensions
  // they enclose the head row alone.
  vline(left + symbolWidth_, top, y, 0.2);
  frame(s_.rect(left, top, width, y - top), 0.45);
  return y;
}

double TSheetPainter::legend(double left, double top, double width) {
  // Without legend lines not even the caption is drawn, and top is returned unchanged.
  if (content_.LegendLines.isEmpty()) return top;
  text(s_.rect(left, top, width, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("符号说明"),
       font(10, true));
  double y = top + 6.5;
  const QFont lineFont = font(10);
  const double lineMm = lineHeightMm(lineFont);
  for (const QString& line : content_.LegendLines) {
    // The lines are broken for the same 2 mm narrower width in which they are drawn. The two
    // figures must change together, or the text would overrun or wrap early.
    const QStringList parts = BreakLines(line, lineFont, s_.mm(width - 2), p_.device());
    this->lines(left + 2, y, width - 2, lineMm, parts, lineFont, Qt::AlignLeft);
    y += static_cast<double>(parts.size()) * lineMm + 0.5;
  }
  return y;
}

double TSheetPainter::formulas(double top) {
  const double bodyTop = heading(kLeft, top, kWidth, QStringLiteral("三、计算公式"));
  const QFont lineFont = font(10.5);
  const double lineMm = lineHeightMm(lineFont);
  constexpr double kIndent = 3;
  constexpr double kGapBetween = 0.6;
  const qsizetype count = content_.FormulaLines.size();
  // Short formulas (the tube's six) stand in two columns, read down the left one first (the
  // solid cylinder on the left, the hollow one on the right); any longer than half the width
  // take the whole width, each wrapped at its blanks.
  const double half = kWidth / 2 - 2 * kIndent;
  // Two columns need at least four formulas, and the loop below withdraws them as soon as one
  // formula wraps at half width. The column layout depends on this, since it gives every formula
  // exactly one line height.
  bool twoColumns = count > 3;
  for (const QString& line : content_.FormulaLines)
    if (SheetTextLines(line, lineFont, s_.mm(half), p_.device()).size() > 1) twoColumns = false;
  if (twoColumns) {
    // An odd count puts the extra formula on the left. Five formulas give three rows: 0 to 2 go
    // left, and 3 and 4 go right, where i % rows restarts at row 0.
    const qsizetype rows = (count + 1) / 2;
    for (qsizetype i = 0; i < count; ++i) {
      const double column = i < rows ? 0 : kWidth / 2;
      const double y = bodyTop + static_cast<double>(i % rows) * (lineMm + kGapBetween);
      formulaText(kLeft + column + kIndent, y, half, content_.FormulaLines[i], lineFont);
    }
    return bodyTop + static_cast<double>(rows) * (lineMm + kGapBetween);
  }
  double y = bodyTop;
  for (const QString& line : content_.FormulaLines)
    y += formulaText(kLeft + kIndent, y, kWidth - 2 * kIndent, line, lineFont) + kGapBetween;
  // Without formulas one blank line is kept below the heading, so the next block does not close up
  // against it.
  return count == 0 ? bodyTop + lineMm : y;
}

// Converts millimetres to device units for the layout and the height back again. In the dry pass
// the text is still measured and only the painting is switched off, so the height returned is the
// same in both passes.
double TSheetPainter::formulaText(double left, double top, double width, const QString& value,
                                  const QFont& f) {
  if (!dry_) p_.setPen(kInk);
  return WrappedSheetText(p_, QPointF(s_.mm(left), s_.mm(top)), s_.mm(width), value, f,
                          Qt::AlignLeft, !dry_) /
         s_.mm(1);
}

double TSheetPainter::formulaNotes(double top) {
  for (const QString& note : content_.FormulaNotes) {
    const auto [f, parts] = fitted(QStringLiteral("注：") + note, 9.5, 9.5, kWidth - 6, 1);
    const double lineMm = lineHeightMm(f);
    lines(kLeft + 3, top, kWidth - 6, lineMm, parts, f, Qt::AlignLeft);
    top += static_cast<double>(parts.size()) * lineMm + 0.5;
  }
  // The parameter top doubles as the running position, so without notes the caller gets its own
  // value back.
  return top;
}

double TSheetPainter::stepPiece(int piece, double top) {
  return PaintSheetStepPiece(p_, content_.Steps, piece, kLeft, kWidth, top, kSheetFamilies, !dry_);
}

void TSheetPainter::notes() {
  bool first = true;
  const QFont introFont = font(9.5);
  const QFont valueFont = font(9);
  const double introMm = lineHeightMm(introFont);
  const double valueMm = lineHeightMm(valueFont);
  // Hands each line to place() by itself, so a very long value is not tied together as one block
  // that would have to fit on a page.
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
    // The heading waits for the first shortened value, so a sheet whose values are all shown whole
    // gets no such section.
    if (first) {
      place([this](double top) { return heading(kLeft, top, kWidth, QStringLiteral("附注")); });
      first = false;
    }
    const QString intro =
        QStringLiteral("注%1：%2 的输入值过长，上表只列出其开头；完整的输入值（共 %3 个字符%4）：")
            .arg(layout.Note)
            .arg(dimension.Caption)
            .arg(dimension.Text.size())
            .arg(dimension.Unit.isEmpty() ? QString()
                                          : QStringLiteral("，单位：%1").arg(dimension.Unit));
    flowLines(BreakLines(intro, introFont, s_.mm(kWidth), p_.device()), introFont, introMm, 0);
    // The full value is broken 4 mm narrower to make room for the indent of 4 passed along with
    // it; both figures belong together.
    flowLines(BreakLines(dimension.Text, valueFont, s_.mm(kWidth - 4), p_.device(), true),
              valueFont, valueMm, 4);
  }
}

void TSheetPainter::signOff() {
  const double top = kFooterRule - 3 - kSignOffHeight;
  // The block normally stands at the foot of the page, ending 3 mm above the footer rule. If the
  // content reaches too far down for that, a new page is begun, except at the top of a page, where
  // a break would gain no room.
  if (y_ + kGap > top && !atPageTop_) breakPage();
  // Reads y_ again because breakPage() may have moved it. The larger value wins, so the block
  // never covers content already placed, even where no break was made.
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
    // The tops of the three rows add up from the same constants as their heights. These must
    // together equal kSignOffHeight, which the vertical rules and the frame use.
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
    // Only the first column has a date to print, taken from the computation. The other two leave
    // theirs empty and get a grey blank form to be filled in by hand.
    if (!columns[c].Date.isEmpty())
      text(s_.rect(valueLeft, rows[2], valueWidth, kSignDateRow), Qt::AlignLeft | Qt::AlignVCenter,
           columns[c].Date, valueFont);
    else
      text(s_.rect(valueLeft, rows[2], valueWidth, kSignDateRow), Qt::AlignRight | Qt::AlignVCenter,
           QStringLiteral("年　　月　　日"), handFont, QColor(110, 110, 110));
    vline(left + kLabel, at, at + kSignOffHeight, 0.2);
    if (c > 0) vline(left, at, at + kSignOffHeight, 0.3);
  }
  hline(kLeft, at + kSignNameRow, kWidth, 0.2);
  hline(kLeft, at + kSignNameRow + kSignSpaceRow, kWidth, 0.2);
  frame(s_.rect(kLeft, at, kWidth, kSignOffHeight), 0.45);
  // Moves the page position below the block, so anything placed later starts after it.
  y_ = at + kSignOffHeight;
}

void TSheetPainter::footer() {
  hline(kLeft, kFooterRule, kWidth, 0.3);
  const QFont f = font(9);
  // Trimming removes the blank that the pattern leaves when the name or the version is empty.
  const QString program =
      QStringLiteral("%1 %2").arg(content_.ProgramName, content_.ProgramVersion).trimmed();
  text(s_.rect(kLeft, kFooterRule + 1, kWidth / 2, 5), Qt::AlignLeft | Qt::AlignVCenter,
       QStringLiteral("本计算书由 %1 生成").arg(program), f, QColor(80, 80, 80));
  int number = page_;
  int count = pageCount_;
  // Within a book the sheet's own page number is shifted to the book's. If the sheet starts at
  // page 12, its second page becomes 2 + 12 - 1 = 13. While BookPages is 0 the sheet's own numbers
  // stand.
  if (content_.ListRow && content_.ListRow->BookPages > 0) {
    number += content_.ListRow->FirstPage - 1;
    count = content_.ListRow->BookPages;
  }
  text(s_.rect(kLeft + kWidth / 2, kFooterRule + 1, kWidth / 2, 5),
       Qt::AlignRight | Qt::AlignVCenter,
       QStringLiteral("第 %1 页，共 %2 页").arg(number).arg(count), f, QColor(80, 80, 80));
}

}  // namespace sheet_painting
