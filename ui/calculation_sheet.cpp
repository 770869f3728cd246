#include "ui/calculation_sheet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/pdf_text_repair.h"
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

// The page in millimetres: 210 × 297, content between these margins.
constexpr double kLeft = 20;
constexpr double kWidth = 170;
constexpr double kTop = 16;
constexpr double kFooterRule = 280;

// One pixel of a diagram is printed three times as large as on a 96-dpi screen, and embedded
// enlarged by whole pixels so no viewer blurs its labels when it scales the picture.
constexpr double kDiagramScreenScale = 3;
constexpr double kDiagramEmbedDpi = 300;
constexpr double kDiagramMaxHeight = 70;      // mm, leaving room for the computation
constexpr int kDiagramMaxEmbedPixels = 1600;  // the enlarged picture's longer side at most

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

class TSheetPainter {
 public:
  TSheetPainter(QPainter& painter, const QRectF& page, const TSheetContent& content)
      : p_(painter),
        s_(painter.device()->logicalDpiY()),
        content_(content),
        origin_(page.topLeft()) {}

  void paint() {
    p_.save();
    p_.translate(origin_);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double afterTitle = title();
    const double afterHeader = headerTable(afterTitle + 4);
    const double afterDiagram = diagramAndDimensions(afterHeader + 6);
    const double afterFormulas = notes(formulas(afterDiagram + 4));
    PaintSheetSteps(p_, content_.Steps, kLeft, kWidth, afterFormulas + 4, kFooterRule - 2,
                    kSheetFamilies);
    footer();
    p_.restore();
  }

 private:
  QFont font(double points, bool bold = false) const {
    QFont f;
    f.setFamilies(kSheetFamilies);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(s_.pt(points)))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
  }

  void pen(double widthMm, const QColor& color = kRuleColor) {
    QPen line(color);
    line.setWidthF(s_.mm(widthMm));
    line.setCapStyle(Qt::SquareCap);
    line.setJoinStyle(Qt::MiterJoin);
    p_.setPen(line);
  }

  // The font made smaller, down to `minPixels`, until `value` fits in `width`.
  QFont shrunk(QFont f, const QString& value, double width, int minPixels) const {
    while (f.pixelSize() > minPixels &&
           QFontMetricsF(f, p_.device()).horizontalAdvance(value) > width)
      f.setPixelSize(std::max(minPixels, std::min(f.pixelSize() - 1, f.pixelSize() * 15 / 16)));
    return f;
  }

  // One line of text in a box. A text too wide for it is set smaller, down to three quarters of
  // the size, and only then cut short; the fields typed in the header dialog can be that long.
  void text(const QRectF& box, int flags, const QString& value, const QFont& f,
            const QColor& color = kInk) {
    const QFont fitted = shrunk(f, value, box.width(), f.pixelSize() * 3 / 4);
    p_.setFont(fitted);
    p_.setPen(color);
    const QString shown =
        QFontMetricsF(fitted, p_.device()).elidedText(value, Qt::ElideRight, box.width());
    p_.drawText(box, flags | Qt::TextSingleLine, shown);
  }

  void hline(double left, double y, double width, double widthMm) {
    pen(widthMm);
    p_.drawLine(QPointF(s_.mm(left), s_.mm(y)), QPointF(s_.mm(left + width), s_.mm(y)));
  }

  void frame(const QRectF& box, double widthMm) {
    pen(widthMm);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(box);
  }

  void fill(const QRectF& box, const QColor& color) { p_.fillRect(box, color); }

  // A section heading with a short rule under it; returns where the section's body begins.
  double heading(double left, double top, double width, const QString& title) {
    text(s_.rect(left, top, width, 6), Qt::AlignLeft | Qt::AlignBottom, title, font(11.5, true));
    hline(left, top + 7, width, 0.35);
    return top + 9;
  }

  double title() {
    text(s_.rect(kLeft, kTop, kWidth, 11), Qt::AlignHCenter | Qt::AlignVCenter,
         QStringLiteral("计算书"), font(22, true));
    text(s_.rect(kLeft, kTop + 11.5, kWidth, 7), Qt::AlignHCenter | Qt::AlignVCenter,
         content_.SolidName, font(13.5));
    const double bottom = kTop + 20;
    hline(kLeft, bottom, kWidth, 0.7);
    hline(kLeft, bottom + 1, kWidth, 0.2);
    return bottom + 1;
  }

  // 工程名称, 构件, 计算人, the date and time and 备注 in a ruled grid.
  double headerTable(double top) {
    constexpr double kRow = 8;
    constexpr double kLabel = 22;
    constexpr double kValue = (kWidth - 2 * kLabel) / 2;
    const QFont labelFont = font(10, true);
    const QFont valueFont = font(10.5);
    const auto cell = [&](double left, double row, double width, const QString& value, bool label) {
      const QRectF box = s_.rect(left, top + row * kRow, width, kRow);
      if (label) fill(box, kLabelFill);
      text(box.adjusted(s_.mm(2), 0, -s_.mm(2), 0),
           (label ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, value,
           label ? labelFont : valueFont);
    };
    const TSheetHeader& h = content_.Header;
    const double secondLabel = kLeft + kLabel + kValue;
    cell(kLeft, 0, kLabel, QStringLiteral("工程名称"), true);
    cell(kLeft + kLabel, 0, kValue, h.Project, false);
    cell(secondLabel, 0, kLabel, QStringLiteral("构件"), true);
    cell(secondLabel + kLabel, 0, kValue, h.Element, false);
    cell(kLeft, 1, kLabel, QStringLiteral("计算人"), true);
    cell(kLeft + kLabel, 1, kValue, h.Author, false);
    cell(secondLabel, 1, kLabel, QStringLiteral("计算日期"), true);
    cell(secondLabel + kLabel, 1, kValue,
         content_.ComputedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), false);
    cell(kLeft, 2, kLabel, QStringLiteral("备注"), true);
    cell(kLeft + kLabel, 2, kWidth - kLabel, h.Note, false);

    for (int row = 1; row < 3; ++row) hline(kLeft, top + row * kRow, kWidth, 0.2);
    pen(0.2);
    const auto vline = [&](double x, double from, double to) {
      p_.drawLine(QPointF(s_.mm(x), s_.mm(from)), QPointF(s_.mm(x), s_.mm(to)));
    };
    vline(kLeft + kLabel, top, top + 3 * kRow);
    vline(secondLabel, top, top + 2 * kRow);
    vline(secondLabel + kLabel, top, top + 2 * kRow);
    frame(s_.rect(kLeft, top, kWidth, 3 * kRow), 0.45);
    return top + 3 * kRow;
  }

  // The diagram on the left; the dimensions as typed and the legend on the right.
  double diagramAndDimensions(double top) {
    constexpr double kDiagramWidth = 106;
    constexpr double kGap = 6;
    constexpr double kRightLeft = kLeft + kDiagramWidth + kGap;
    constexpr double kRightWidth = kWidth - kDiagramWidth - kGap;

    const double diagramTop = heading(kLeft, top, kDiagramWidth, QStringLiteral("一、简图"));
    const double diagramHeight = diagram(s_.rect(kLeft, diagramTop, kDiagramWidth, 0));

    const double tableTop = heading(kRightLeft, top, kRightWidth, QStringLiteral("二、已知尺寸"));
    const double afterTable = dimensionTable(kRightLeft, tableTop, kRightWidth);
    const double afterLegend = legend(kRightLeft, afterTable + 5, kRightWidth);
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
    // Millimetres per diagram pixel: three screen pixels, less only for a picture too large
    // for the box.
    const double screenPixelMm = 25.4 / 96;
    const double innerWidth = box.width() / s_.mm(1) - 2 * padding;
    const double pixelMm =
        std::min({kDiagramScreenScale * screenPixelMm, innerWidth / picture.width(),
                  kDiagramMaxHeight / picture.height()});
    const double width = picture.width() * pixelMm;
    const double height = picture.height() * pixelMm;
    // Whole-pixel enlargement up to the embedding resolution; a picture that already has as many
    // pixels as that is embedded as it is.
    const int enlargement = std::clamp(
        static_cast<int>(std::ceil(pixelMm * kDiagramEmbedDpi / 25.4)), 1,
        std::max(1, kDiagramMaxEmbedPixels / std::max(picture.width(), picture.height())));
    const QImage enlarged =
        picture.convertToFormat(QImage::Format_RGB32)
            .scaled(picture.width() * enlargement, picture.height() * enlargement,
                    Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double boxHeight = height + 2 * padding;
    box.setHeight(s_.mm(boxHeight));
    const QRectF target(box.center().x() - s_.mm(width) / 2, box.top() + s_.mm(padding),
                        s_.mm(width), s_.mm(height));
    p_.drawImage(target, enlarged);
    frame(box, 0.3);
    return boxHeight;
  }

  double dimensionTable(double left, double top, double width) {
    constexpr double kRow = 7;
    const double symbolWidth = width * 0.4;
    const QRectF head = s_.rect(left, top, width, kRow);
    fill(head, kLabelFill);
    const QFont headFont = font(10, true);
    text(s_.rect(left, top, symbolWidth, kRow), Qt::AlignCenter, QStringLiteral("尺寸"), headFont);
    text(s_.rect(left + symbolWidth, top, width - symbolWidth, kRow), Qt::AlignCenter,
         QStringLiteral("输入值"), headFont);
    const QFont cellFont = font(11);
    const double valueWidth = width - symbolWidth - 6;
    double y = top + kRow;
    for (const TSheetDimension& dimension : content_.Dimensions) {
      // A value is never cut short: a long one is set smaller and, if need be, over more lines.
      const QFont valueFont =
          shrunk(cellFont, dimension.Text, s_.mm(valueWidth), static_cast<int>(s_.pt(7)));
      const QRectF needed =
          QFontMetricsF(valueFont, p_.device())
              .boundingRect(s_.rect(0, 0, valueWidth, 1000), Qt::TextWrapAnywhere, dimension.Text);
      const double row = std::max(kRow, needed.height() / s_.mm(1) + 2);
      hline(left, y, width, 0.2);
      text(s_.rect(left, y, symbolWidth, row), Qt::AlignCenter, dimension.Caption, cellFont);
      p_.setFont(valueFont);
      p_.setPen(kInk);
      p_.drawText(s_.rect(left + symbolWidth + 3, y, valueWidth, row),
                  Qt::AlignRight | Qt::AlignVCenter | Qt::TextWrapAnywhere, dimension.Text);
      y += row;
    }
    pen(0.2);
    p_.drawLine(QPointF(s_.mm(left + symbolWidth), s_.mm(top)),
                QPointF(s_.mm(left + symbolWidth), s_.mm(y)));
    frame(s_.rect(left, top, width, y - top), 0.45);
    return y;
  }

  double legend(double left, double top, double width) {
    if (content_.LegendLines.isEmpty()) return top;
    text(s_.rect(left, top, width, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("符号说明"),
         font(10, true));
    double y = top + 6.5;
    const QFont lineFont = font(10);
    for (const QString& line : content_.LegendLines)
      y += wrapped(left + 2, y, width - 2, line, lineFont);
    return y;
  }

  // A text that may take more than one line of the column (the cuboid's legend names four
  // quantities in one line); returns the height it took, in mm.
  double wrapped(double left, double top, double width, const QString& value, const QFont& f) {
    p_.setFont(f);
    p_.setPen(kInk);
    const QRectF area = s_.rect(left, top, width, 100);
    const QRectF needed = QFontMetricsF(f, p_.device()).boundingRect(area, Qt::TextWordWrap, value);
    const double height = std::max(4.6, needed.height() / s_.mm(1) + 0.8);
    p_.drawText(s_.rect(left, top, width, height),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, value);
    return height;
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

  double notes(double top) {
    for (const QString& note : content_.FormulaNotes)
      top += wrapped(kLeft + 3, top, kWidth - 6, QStringLiteral("注：") + note, font(9.5));
    return top;
  }

  void footer() {
    hline(kLeft, kFooterRule, kWidth, 0.3);
    const QFont f = font(9);
    const QString program =
        QStringLiteral("%1 %2").arg(content_.ProgramName, content_.ProgramVersion).trimmed();
    text(s_.rect(kLeft, kFooterRule + 1, kWidth / 2, 5), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("本计算书由 %1 生成").arg(program), f, QColor(80, 80, 80));
    text(s_.rect(kLeft + kWidth / 2, kFooterRule + 1, kWidth / 2, 5),
         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("第 1 页，共 1 页"), f,
         QColor(80, 80, 80));
  }

  QPainter& p_;
  TScale s_;
  const TSheetContent& content_;
  QPointF origin_;
};

QPageLayout A4Portrait() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

}  // namespace

QString ShownText(const std::string& text) {
  return QString::fromStdString(geometry::ToCompositeText(text));
}

QStringList ShownResultLines(const geometry::TCalcOutcome& outcome) {
  std::vector<geometry::TResultLine> lines = outcome.ResultLines;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.LineIndex < b.LineIndex; });
  QStringList shown;
  for (const geometry::TResultLine& line : lines) shown << ShownText(geometry::LineText(line));
  return shown;
}

TSheetContent BuildSheetContent(const geometry::TSolidInfo& solid,
                                const geometry::TSlotTexts& texts,
                                const geometry::TCalcOutcome& outcome, const QImage& diagram,
                                const TSheetHeader& header, const QDateTime& computedAt) {
  TSheetContent content;
  content.SolidName = QString::fromStdString(solid.DisplayName);
  content.Header = header;
  content.ComputedAt = computedAt;
  content.Diagram = diagram;
  for (std::size_t i = 0; i < solid.SlotCaptions.size(); ++i)
    content.Dimensions.push_back(
        {ShownText(solid.SlotCaptions[i]), QString::fromStdString(texts[i])});
  for (const std::string& line : solid.LegendLines)
    if (!line.empty()) content.LegendLines << ShownText(line);
  for (const std::string& line : solid.FormulaLines)
    if (!line.empty()) content.FormulaLines << ShownText(line);
  for (const std::string& note : solid.FormulaNotes) content.FormulaNotes << ShownText(note);
  content.ResultLines = ShownResultLines(outcome);
  content.Steps = BuildSheetSteps(solid, texts, outcome);
  content.ProgramName = QCoreApplication::applicationName();
  content.ProgramVersion = QCoreApplication::applicationVersion();
  return content;
}

void PaintSheet(QPainter& painter, const QRectF& page, const TSheetContent& content) {
  TSheetPainter(painter, page, content).paint();
}

// The page is made in memory and written only when complete, so a failure leaves no file.
void WriteSheetPdf(const QString& path, const TSheetContent& content) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageLayout(A4Portrait());
    writer.setTitle(QStringLiteral("计算书 %1").arg(content.SolidName));
    writer.setCreator(QStringLiteral("%1 %2").arg(content.ProgramName, content.ProgramVersion));
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("Cannot create the PDF page");
    PaintSheet(painter, QRectF(0, 0, writer.width(), writer.height()), content);
    painter.end();
  }
  RepairPdfToUnicode(bytes, toolkit::kSongFamily);

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    file.close();
    file.remove();
    throw std::runtime_error("Cannot create file " + QDir::toNativeSeparators(path).toStdString());
  }
}

// The page keeps the paper the user chose in the print dialog; a sheet that does not fit it
// (Letter paper, say) is scaled down evenly and centred across.
void PrintSheet(QPrinter& printer, const TSheetContent& content) {
  printer.setFullPage(true);
  printer.setDocName(QStringLiteral("计算书 %1").arg(content.SolidName));
  printer.setCreator(QStringLiteral("%1 %2").arg(content.ProgramName, content.ProgramVersion));
  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("Cannot open the printer");
  const QSizeF paper = printer.paperRect(QPrinter::DevicePixel).size();
  const QSizeF a4 = QPageSize(QPageSize::A4).sizePixels(painter.device()->logicalDpiY());
  const double scale = std::min({1.0, paper.width() / a4.width(), paper.height() / a4.height()});
  painter.translate((paper.width() - a4.width() * scale) / 2, 0);
  painter.scale(scale, scale);
  PaintSheet(painter, QRectF(QPointF(0, 0), a4), content);
  painter.end();
  // Printing to a PDF file: the file gets the same searchable text as an exported sheet.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    RepairPdfFileToUnicode(printer.outputFileName(), toolkit::kSongFamily);
}
