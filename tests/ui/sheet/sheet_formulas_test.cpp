// The sheet's 计算公式 against its 计算过程 and its 已知尺寸 table, for all seventeen solids; and
// the sheet's text sizes and line breaks, recorded from the painter as the PDF writer gets them.
#include <QDateTime>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "test_registry.h"
#include "ui/sheet/calculation_sheet.h"
#include "ui/sheet/sheet_text.h"

namespace {

// A formula line split into its parts: "圆柱的体积：V = π × R² × h" or "其中 p = (R + r)/2",
// with a case's condition "（适用情况：…）" at the end.
struct TFormulaParts {
  QString Label;
  QString Symbol;
  QString Right;
  QString Condition;
  bool Intermediate = false;
};

TFormulaParts Parts(const QString& line) {
  TFormulaParts parts;
  QString rest = line;
  const QString intermediate = QStringLiteral("其中 ");
  if (rest.startsWith(intermediate)) {
    parts.Intermediate = true;
    rest = rest.mid(intermediate.size());
  } else {
    const qsizetype colon = rest.indexOf(u'：');
    if (colon >= 0 && colon < rest.indexOf(QStringLiteral(" = "))) {
      parts.Label = rest.left(colon);
      rest = rest.mid(colon + 1);
    }
  }
  const qsizetype condition = rest.indexOf(QStringLiteral("（适用情况："));
  if (condition >= 0) {
    parts.Condition = rest.mid(condition);
    rest = rest.left(condition);
  }
  const qsizetype equals = rest.indexOf(QStringLiteral(" = "));
  parts.Symbol = rest.left(equals);
  parts.Right = rest.mid(equals + 3);
  return parts;
}

// Each opening bracket closed in order, and the bars of |a| in pairs.
bool Balanced(const QString& text) {
  QString open;
  for (const QChar c : text) {
    if (c == u'(' || c == u'（') {
      open += c;
    } else if (c == u')' || c == u'）') {
      if (open.isEmpty() || open.back() != (c == u')' ? u'(' : u'（')) return false;
      open.chop(1);
    }
  }
  return open.isEmpty() && text.count(u'|') % 2 == 0;
}

// The symbols a formula names: single Latin or Greek letters with their subscript digits, once
// the function names and π are taken out.
QSet<QString> SymbolsIn(QString text) {
  for (const char* name : {"R_F", "R_D", "arccos", "arctan", "cos", "π"})
    text.remove(QString::fromUtf8(name));
  QSet<QString> symbols;
  static const QRegularExpression symbol(QStringLiteral("[A-Za-zα-ω][₀-₉]*"));
  for (auto it = symbol.globalMatch(text); it.hasNext();) symbols << it.next().captured();
  return symbols;
}

// The symbol a caption of the dimension table gives its value: the one after "即" where the
// caption names one, else the caption's letters with its digits as subscripts ("r1=" is r₁).
QString TableSymbol(const QString& caption) {
  static const QRegularExpression named(QStringLiteral("（即 (.+)）"));
  const QRegularExpressionMatch match = named.match(caption);
  if (match.hasMatch()) return match.captured(1);
  QString symbol = caption;
  symbol.remove(u'=');
  for (QChar& c : symbol)
    if (c.isDigit()) c = QChar(0x2080 + (c.unicode() - u'0'));
  return symbol;
}

// Records every run of text the sheet draws, with its size, on an A4 page at the PDF writer's
// resolution.
class TRecordingEngine : public QPaintEngine {
 public:
  struct TRun {
    QString Text;
    double Points;
  };
  std::vector<TRun> runs;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  // Lines, boxes and pictures are not recorded (the defaults would call each other).
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawEllipse(const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override {
    const QFont f = item.font();
    const double points = f.pixelSize() > 0 ? f.pixelSize() * 72.0 / kDpi : f.pointSizeF();
    runs.push_back({item.text(), points});
  }
  Type type() const override { return QPaintEngine::User; }

  static constexpr int kDpi = 1200;
};

class TRecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  mutable TRecordingEngine engine;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    constexpr int dpi = TRecordingEngine::kDpi;
    switch (metric) {
      case PdmWidth:
        return 210 * dpi * 10 / 254;
      case PdmHeight:
        return 297 * dpi * 10 / 254;
      case PdmWidthMM:
        return 210;
      case PdmHeightMM:
        return 297;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return dpi;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0x7fffffff;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return QPaintDevice::metric(metric);
    }
  }
};

TSheetContent SheetOf(const QString& solidName, const QStringList& inputs) {
  const geometry::TSolidInfo& solid =
      *geometry::SolidCatalog::FindByDisplayName(solidName.toStdString());
  geometry::TSlotTexts texts;
  for (int i = 0; i < inputs.size(); ++i) texts[i] = inputs[i].toStdString();
  return BuildSheetContent(solid, texts, geometry::ComputeSolid(solid, texts), QImage(),
                           TSheetHeader{}, QDateTime(QDate(2026, 3, 9), QTime(14, 5, 30)));
}

}  // namespace

class TestSheetFormulas : public QObject {
  Q_OBJECT

 private slots:
  // Per solid the symbols its captions give (written from the captions: "R1=" of the frustum is
  // the r of its formulas, "a=" of the cut cylinder its angle α, a digit a subscript) and the
  // intermediates its sheet defines; the captions the table marks with the formulas' symbol.
  void formulasAgreeWithStepsAndTable_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("symbols");
    QTest::addColumn<QStringList>("intermediates");
    QTest::addColumn<QStringList>("marked");
    const auto row = [](const char* tag, const char* solid, QStringList inputs,
                        QStringList symbols, QStringList intermediates, QStringList marked = {}) {
      QTest::newRow(tag) << QString::fromUtf8(solid) << inputs << symbols << intermediates
                         << marked;
    };
    row("长方体", "长方体", {"2", "3", "4"}, {"a", "b", "h"}, {});
    row("交叉圆柱体, through", "交叉圆柱体", {"1", "4", "4"}, {"r", "l", "l₁"}, {});
    row("交叉圆柱体, short", "交叉圆柱体", {"1", "1", "1"}, {"r", "l", "l₁"}, {"z", "z₁"});
    row("棱台", "棱台", {"16", "9", "6", "15", "4"}, {"F₁", "F₂", "h", "a", "n"}, {});
    row("棱锥", "棱锥", {"4", "16", "6", "20"}, {"n", "F", "h", "f"}, {});
    row("球", "球", {"2"}, {"r"}, {});
    row("球带体", "球带体", {"5", "4", "3", "1"}, {"R", "r₁", "r₂", "h"}, {});
    row("球缺", "球缺", {"1", "3"}, {"h", "r"}, {});
    row("球扇形", "球扇形", {"3", "4.472", "1"}, {"r", "D", "h"}, {});
    row("三棱柱", "三棱柱", {"3", "4", "5", "10", "6"}, {"a", "b", "c", "h", "F"}, {});
    row("梯形体", "梯形体", {"2", "3", "1", "1", "6"}, {"a", "b", "a₁", "b₁", "h"}, {});
    row("桶形", "桶形", {"4", "3", "5"}, {"D", "d", "l"}, {});
    row("椭球体", "椭球体", {"2000", "1500", "30"}, {"a", "b", "c"}, {"x", "y"});
    row("斜截直园柱", "斜截直园柱", {"1", "2", "1", "0.4636"}, {"h₁", "h₂", "r", "α"}, {},
        {"a（即 α）"});
    row("园台", "园台", {"3", "2", "4", "4.123"}, {"R", "r", "h", "l"}, {}, {"R1（即 r）"});
    row("园柱和空心园柱", "园柱和空心园柱", {"10", "2", "3", "5"}, {"R", "r", "t", "h"}, {"p"});
    row("圆环体", "圆环体", {"10", "20", "2", "4"}, {"R", "D", "r", "d"}, {});
    row("直园锥", "直园锥", {"300", "500"}, {"r", "h"}, {"l"});
  }
  void formulasAgreeWithStepsAndTable() {
    QFETCH(QString, solid);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, symbols);
    QFETCH(QStringList, intermediates);
    QFETCH(QStringList, marked);
    const TSheetContent content = SheetOf(solid, inputs);

    // The table gives each value the symbol the formulas use, and says so where the caption
    // differs.
    QStringList tableSymbols;
    QStringList markedCaptions;
    for (const TSheetDimension& dimension : content.Dimensions) {
      tableSymbols << TableSymbol(dimension.Caption);
      if (dimension.Caption.contains(QStringLiteral("（即"))) markedCaptions << dimension.Caption;
    }
    QCOMPARE(tableSymbols, symbols);
    QCOMPARE(markedCaptions, marked);

    // Every formula balances and names only the table's symbols and the intermediates the
    // section itself defines.
    QSet<QString> defined(symbols.begin(), symbols.end());
    QStringList definedIntermediates;
    for (const QString& line : content.FormulaLines) {
      const TFormulaParts parts = Parts(line);
      if (parts.Intermediate) {
        definedIntermediates << parts.Symbol;
        defined << parts.Symbol;
      }
    }
    QCOMPARE(definedIntermediates, intermediates);
    for (const QString& line : content.FormulaLines) {
      QVERIFY2(Balanced(line), qPrintable(line));
      const TFormulaParts parts = Parts(line);
      QVERIFY2(!parts.Symbol.isEmpty() && !parts.Right.isEmpty(), qPrintable(line));
      const QSet<QString> used = SymbolsIn(parts.Right + parts.Condition);
      for (const QString& name : used)
        QVERIFY2(defined.contains(name), qPrintable(name + QStringLiteral(" in ") + line));
    }

    // A list row that does not compute gets every formula with each of its cases, in the same
    // symbols.
    const geometry::TSolidInfo& info =
        *geometry::SolidCatalog::FindByDisplayName(solid.toStdString());
    const QStringList all = SolidFormulaLines(info);
    QSet<QString> allDefined(symbols.begin(), symbols.end());
    for (const QString& line : all)
      if (Parts(line).Intermediate) allDefined << Parts(line).Symbol;
    for (const QString& line : all) {
      QVERIFY2(Balanced(line), qPrintable(line));
      const TFormulaParts parts = Parts(line);
      QVERIFY2(!parts.Symbol.isEmpty() && !parts.Right.isEmpty(), qPrintable(line));
      // A case may name the result it gives ("S 为其两面面积").
      for (const QString& name : SymbolsIn(parts.Right + parts.Condition))
        QVERIFY2(allDefined.contains(name) || name == parts.Symbol,
                 qPrintable(name + QStringLiteral(" in ") + line));
    }
    QVERIFY(all.size() >= content.FormulaLines.size());

    // Each result line of 计算过程 has its formula in 计算公式, under the same name and symbol
    // and with the same right-hand side as its last step.
    QVERIFY(!content.Steps.Blocks.empty());
    for (const TSheetStepBlock& block : content.Steps.Blocks) {
      QVERIFY(!block.Steps.isEmpty());
      const QStringList step = block.Steps.last().split(QStringLiteral(" = "));
      QVERIFY2(step.size() >= 3, qPrintable(block.Steps.last()));
      bool found = false;
      for (const QString& line : content.FormulaLines) {
        const TFormulaParts parts = Parts(line);
        if (!parts.Intermediate && parts.Symbol == step[0] && parts.Right == step[1] &&
            block.ResultLine.trimmed().startsWith(parts.Label + parts.Symbol + QStringLiteral("=")))
          found = true;
      }
      QVERIFY2(found, qPrintable(block.ResultLine + QStringLiteral("：") + block.Steps.last()));
    }
  }

  // The long sheets: every run of text at 8 pt or more, a computation too long for the first
  // page goes on over a second one, and no number is broken over two lines (each number of the
  // dimension table, the steps and the checks is drawn whole in one run).
  void longSheetsKeepTheirSizeAndNumbersWhole_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("pages");
    // The tube: seven formulas, six result lines and a check do not fit one page at full size.
    QTest::newRow("园柱和空心园柱") << "园柱和空心园柱" << QStringList{"10", "2", "3", "5"} << 2;
    QTest::newRow("斜截直园柱, long α")
        << "斜截直园柱" << QStringList{"1", "2", "1", "0.4636476090008061"} << 1;
    QTest::newRow("椭球体") << "椭球体" << QStringList{"2000", "1500", "30"} << 1;
    QTest::newRow("直园锥") << "直园锥" << QStringList{"300", "500"} << 1;
  }
  void longSheetsKeepTheirSizeAndNumbersWhole() {
    QFETCH(QString, solid);
    QFETCH(QStringList, inputs);
    QFETCH(int, pages);
    const TSheetContent content = SheetOf(solid, inputs);
    TRecordingDevice device;
    QPainter painter(&device);
    int newPages = 0;
    const int count = PaintSheet(painter, QRectF(0, 0, device.width(), device.height()), content,
                                 [&newPages] { ++newPages; });
    painter.end();
    QCOMPARE(count, pages);
    QCOMPARE(newPages, pages - 1);

    const std::vector<TRecordingEngine::TRun>& runs = device.engine.runs;
    QVERIFY(!runs.empty());
    for (const TRecordingEngine::TRun& run : runs)
      QVERIFY2(run.Points >= 8, qPrintable(QStringLiteral("%1 pt：%2").arg(run.Points).arg(run.Text)));

    QStringList texts;
    for (const TSheetStepBlock& block : content.Steps.Blocks) texts << block.Steps;
    for (const TSheetCheckRow& row : content.Steps.Checks) texts << row.Typed << row.Implied;
    for (const TSheetDimension& dimension : content.Dimensions) texts << dimension.Text;
    static const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)?"));
    for (const QString& text : texts)
      for (auto it = number.globalMatch(text); it.hasNext();) {
        const QString wanted = it.next().captured();
        const QRegularExpression whole(QStringLiteral("(^|[^\\d.])%1($|[^\\d.])")
                                           .arg(QRegularExpression::escape(wanted)));
        bool drawnWhole = false;
        for (const TRecordingEngine::TRun& run : runs)
          if (whole.match(run.Text).hasMatch()) drawnWhole = true;
        QVERIFY2(drawnWhole, qPrintable(wanted));
      }
  }

  // Lines break at blanks and between Chinese characters, in any width: each number stays on
  // one line (a number wider than the line overruns it), nothing is lost, and R_F is written
  // without its underscore.
  void linesNeverBreakInsideANumber() {
    TRecordingDevice device;
    QFont font;
    font.setFamilies(SheetFontFamilies());
    font.setPixelSize(8 * TRecordingEngine::kDpi / 72 + 1);
    const QStringList texts = {
        QStringLiteral("0.4636476090008061"),
        QStringLiteral("S = π × r × (h₁ + h₂) + π × r² × (1 + 1/cos(α)) = π × 1 × (1 + 3) + π × "
                       "1² × (1 + 1/cos(0.7853981634)) = 20.151"),
        QStringLiteral("说明：差 -62.5 %；壁厚 t 应等于外半径与内半径之差"),
        QStringLiteral("(R_F(0.000225, 0.0004, 1) − (1 − 0.000225) × R_D(0.000225, 0.0004, 1)/3)"),
    };
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    for (const QString& text : texts)
      for (double widthMm : {5.0, 12.0, 30.0, 60.0, 160.0}) {
        const QStringList lines =
            SheetTextLines(text, font, widthMm * TRecordingEngine::kDpi / 25.4, &device);
        QString joined = lines.join(QString());
        joined.remove(u' ');
        QString expected = SubscriptedText(text);
        expected.remove(u' ');
        QCOMPARE(joined, expected);
        QVERIFY(!lines.join(QString()).contains(QStringLiteral("R_")));
        for (auto it = number.globalMatch(SubscriptedText(text)); it.hasNext();) {
          const QString wanted = it.next().captured();
          QVERIFY2(std::any_of(lines.begin(), lines.end(),
                               [&wanted](const QString& line) { return line.contains(wanted); }),
                   qPrintable(QStringLiteral("%1 in %2 mm: %3")
                                  .arg(wanted)
                                  .arg(widthMm)
                                  .arg(lines.join(QStringLiteral(" | ")))));
        }
      }
  }
};

QELVARO_REGISTER_TEST(TestSheetFormulas);

#include "sheet_formulas_test.moc"
