// The diagram loader: each failure gives its exact message, a zero-length file an empty
// picture, and no damaged or cut file makes it read outside the bytes it was given.
#include <QDir>
#include <QTest>
#include <QtEndian>
#include <random>

#include "test_registry.h"
#include "ui/toolkit/bitmap_file.h"
#include "ui_test_support.h"

namespace {

// The tests expect this text where the bytes run out before what the headers call for, and
// kNotValid where the bytes are there but hold unacceptable values. Both are compared in full, so
// a change of wording in the loader must be made here too.
const QString kStreamReadError = QStringLiteral("Stream read error");
const QString kNotValid = QStringLiteral("Bitmap image is not valid");

// Runs the load, drops the picture and returns the error's message. An empty string means the load
// succeeded; an exception of another type passes through and fails the test.
QString FailureOf(const std::function<QImage()>& load) {
  try {
    load();
  } catch (const toolkit::BitmapFileError& error) {
    return QString::fromStdString(error.what());
  }
  return QString();
}

// Takes the array by value, and data() detaches it, so the caller's bytes stay intact and one
// valid file can serve many rows. The four bytes from at on must lie inside the array.
QByteArray WithU32(QByteArray bytes, int at, quint32 value) {
  qToLittleEndian(value, bytes.data() + at);
  return bytes;
}

}  // namespace

class TestBitmapFile : public QObject {
  Q_OBJECT

 private slots:
  void loadsAValidFile() {
    TDiagramDirectory directory;
    const QImage picture = toolkit::LoadBitmapFile(QStringLiteral("p1.bmp"));
    QCOMPARE(picture.size(), QSize(TDiagramDirectory::diagramWidthOf(0), 10));
  }

  void cannotOpen() {
    TDiagramDirectory directory;
    directory.removeFile(QStringLiteral("p9.bmp"));
    QCOMPARE(FailureOf([] { return toolkit::LoadBitmapFile(QStringLiteral("p9.bmp")); }),
             QStringLiteral("Cannot open file p9.bmp"));
    // The name now exists but is a directory, which must give the same message as a missing file.
    // mkdir needs the file removed first.
    QDir(directory.path()).mkdir(QStringLiteral("p9.bmp"));
    QCOMPARE(FailureOf([] { return toolkit::LoadBitmapFile(QStringLiteral("p9.bmp")); }),
             QStringLiteral("Cannot open file p9.bmp"));
  }

  void zeroLengthFileIsAnEmptyPicture() {
    TDiagramDirectory directory;
    directory.writeFile(QStringLiteral("p1.bmp"), QByteArray());
    QVERIFY(toolkit::LoadBitmapFile(QStringLiteral("p1.bmp")).isNull());
  }

  void damagedBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray valid = BitmapBytes(7, 5);  // 7 pixels of 4 bytes: rows of 28 bytes
    QTest::newRow("one byte") << QByteArray("B") << kStreamReadError;
    QTest::newRow("13 bytes") << valid.left(13) << kStreamReadError;
    // Too short and wrongly signed at once: the expected message shows that the length is judged
    // before the signature.
    QTest::newRow("not BM, short") << QByteArray("XY") << kStreamReadError;
    QTest::newRow("not BM") << QByteArray("MB").append(valid.mid(2)) << kNotValid;
    QTest::newRow("text file") << QByteArray(100, 'a') << kNotValid;
    QTest::newRow("file header only") << valid.left(14) << kStreamReadError;
    QTest::newRow("info header cut") << valid.left(30) << kStreamReadError;
    QTest::newRow("pixels cut") << valid.left(valid.size() - 1) << kStreamReadError;
    QTest::newRow("unknown info header size") << WithU32(valid, 14, 7) << kNotValid;
    QTest::newRow("huge info header size") << WithU32(valid, 14, 0xFFFFFFF0u) << kNotValid;
    QTest::newRow("zero width") << WithU32(valid, 18, 0) << kNotValid;
    // Read as a signed 32-bit number, this is -1.
    QTest::newRow("negative width") << WithU32(valid, 18, 0xFFFFFFFFu) << kNotValid;
    // 2147483647 rows must be refused for their size, not reported as missing pixels.
    QTest::newRow("huge height") << WithU32(valid, 22, 0x7FFFFFFFu) << kNotValid;
    QTest::newRow("pixel offset beyond the end")
        << WithU32(valid, 10, 0x7FFFFFFFu) << kStreamReadError;
    // The info header starts at byte 14, so 20 points into it.
    QTest::newRow("pixel offset inside the headers") << WithU32(valid, 10, 20) << kNotValid;
    QTest::newRow("unknown compression") << WithU32(valid, 30, 9) << kNotValid;
  }
  void damagedBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(FailureOf([&] { return toolkit::DecodeBitmapBytes(bytes); }), message);
  }

  // Every prefix of a valid file, and a few thousand random corruptions of its headers, give a
  // picture or one of the two messages; run under the sanitizers this also shows that no read
  // leaves the buffer.
  void cutAndCorruptedFilesNeverReadOutside() {
    const QByteArray valid = BitmapBytes(9, 4);
    // Starts at 1 because a zero-length file counts as an empty picture, not a failure.
    for (qsizetype length = 1; length < valid.size(); ++length) {
      const QString failure =
          FailureOf([&] { return toolkit::DecodeBitmapBytes(valid.left(length)); });
      // An empty failure is not accepted here: every shortened file must be refused.
      QVERIFY2(failure == kStreamReadError || failure == kNotValid, qPrintable(failure));
    }
    // The fixed seed repeats the same corruptions on each run, so a failure can be reproduced.
    std::mt19937 random(20240317);
    for (int round = 0; round < 3000; ++round) {
      QByteArray damaged = valid;
      const int flips = 1 + static_cast<int>(random() % 4);
      // Positions run from 2 to 53, sparing the BM signature so that decoding gets past it to the
      // header fields.
      for (int i = 0; i < flips; ++i)
        damaged[2 + static_cast<int>(random() % 52)] = static_cast<char>(random());
      const QString failure = FailureOf([&] { return toolkit::DecodeBitmapBytes(damaged); });
      // Success is allowed here, since a changed byte may not matter or may get its old value
      // back.
      QVERIFY2(failure.isEmpty() || failure == kStreamReadError || failure == kNotValid,
               qPrintable(failure));
    }
  }
};
QELVARO_REGISTER_TEST(TestBitmapFile);

#include "bitmap_file_test.moc"
