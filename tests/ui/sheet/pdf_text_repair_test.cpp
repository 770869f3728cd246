// The character maps of an exported sheet mended: each radical a font's ToUnicode map gives for
// a glyph becomes the ideograph drawn with that glyph, in single entries, in ranges of one glyph
// and in range lists, and nowhere else. The expected ideographs are the radicals' own
// compatibility forms: ⼀ U+2F00 一 U+4E00, ⼈ U+2F08 人 U+4EBA, ⼯ U+2F2F 工 U+5DE5,
// ⽅ U+2F45 方 U+65B9, ⾼ U+2FBC 高 U+9AD8.
#include <QTest>

#include "test_registry.h"
#include "ui/sheet/pdf_text_repair.h"
#include "ui/toolkit/fonts.h"

namespace {

// A font whose character map is object 2 and, as object 12, a stream that no font names.
QByteArray PdfWithMap(const QByteArray& map, const QByteArray& other = {}) {
  return "%PDF-1.4\n"
         "1 0 obj\n<< /Type /Font /Subtype /Type0 /ToUnicode 2 0 R >>\nendobj\n"
         "2 0 obj\n<< /Length 0 >>\nstream\n"
         "/CIDInit /ProcSet findresource begin\nbegincmap\n" +
         map +
         "\nendcmap\nend\nendstream\nendobj\n"
         "12 0 obj\n<< /Length 0 >>\nstream\n" +
         other + "\nendstream\nendobj\n%%EOF\n";
}

}  // namespace

class TestPdfTextRepair : public QObject {
  Q_OBJECT

 private slots:
  void repairsOnlyTheNamedMaps_data() {
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QByteArray>("repaired");
    QTest::addColumn<QByteArray>("other");

    QTest::newRow("single entries")
        << QByteArray("3 beginbfchar\n<0003> <2F08>\n<0004> <2F2F>\n<0005> <0041>\nendbfchar")
        << QByteArray("3 beginbfchar\n<0003> <4EBA>\n<0004> <5DE5>\n<0005> <0041>\nendbfchar")
        << QByteArray();
    QTest::newRow("lower-case digits")
        << QByteArray("1 beginbfchar\n<0003> <2f45>\nendbfchar")
        << QByteArray("1 beginbfchar\n<0003> <65B9>\nendbfchar") << QByteArray();
    QTest::newRow("ideographs and other letters stay")
        << QByteArray("2 beginbfchar\n<0003> <4EBA>\n<0004> <2E7F>\nendbfchar")
        << QByteArray("2 beginbfchar\n<0003> <4EBA>\n<0004> <2E7F>\nendbfchar") << QByteArray();
    // A range of one glyph is one code point; a longer range stands for consecutive code
    // points and stays as it is, even with a list on the next line.
    QTest::newRow("ranges") << QByteArray(
                                   "3 beginbfrange\n<0007> <0007> <2F45>\n<0008> <000A> <2F00>\n"
                                   "<000B> <000C> [<2FBC> <2F08>]\nendbfrange")
                            << QByteArray(
                                   "3 beginbfrange\n<0007> <0007> <65B9>\n<0008> <000A> <2F00>\n"
                                   "<000B> <000C> [<9AD8> <4EBA>]\nendbfrange")
                            << QByteArray();
    QTest::newRow("range list")
        << QByteArray("1 beginbfrange\n<0010> <0012> [<2F00> <0041> <2F2F>]\nendbfrange")
        << QByteArray("1 beginbfrange\n<0010> <0012> [<4E00> <0041> <5DE5>]\nendbfrange")
        << QByteArray();
    QTest::newRow("entry at the end of the stream")
        << QByteArray("1 beginbfchar\n<0003> <2FBC>endbfchar")
        << QByteArray("1 beginbfchar\n<0003> <9AD8>endbfchar") << QByteArray();
    QTest::newRow("a stream no font names stays")
        << QByteArray("1 beginbfchar\n<0003> <2F08>\nendbfchar")
        << QByteArray("1 beginbfchar\n<0003> <4EBA>\nendbfchar")
        << QByteArray(
               "1 beginbfchar\n<0003> <2F08>\nendbfchar\n"
               "1 beginbfrange\n<0004> <0004> <2F2F>\nendbfrange");
  }
  void repairsOnlyTheNamedMaps() {
    QFETCH(QByteArray, map);
    QFETCH(QByteArray, repaired);
    QFETCH(QByteArray, other);
    QByteArray pdf = PdfWithMap(map, other);
    const qsizetype size = pdf.size();
    RepairPdfToUnicode(pdf, toolkit::kSongFamily);
    QCOMPARE(pdf.size(), size);  // the cross-reference offsets stay right
    QCOMPARE(pdf, PdfWithMap(repaired, other));
  }

  void withoutAReferenceNothingChanges() {
    QByteArray pdf = PdfWithMap("1 beginbfchar\n<0003> <2F08>\nendbfchar");
    pdf.replace("/ToUnicode 2 0 R", "/Encoding 2 0 R ");
    const QByteArray before = pdf;
    RepairPdfToUnicode(pdf, toolkit::kSongFamily);
    QCOMPARE(pdf, before);
  }
};
QELVARO_REGISTER_TEST(TestPdfTextRepair);

#include "pdf_text_repair_test.moc"
