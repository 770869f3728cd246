// The diagram loader: each failure gives its exact message, files that are no picture (empty,
// a FIFO, a device, far too long) are refused without being read, and no damaged or cut file
// makes it read outside the bytes it was given.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <random>

#include "test_registry.h"
#include "ui/toolkit/bitmap_file.h"
#include "ui/toolkit/data_folder.h"
#include "ui_test_support.h"

namespace {

const QString kStreamReadError = QStringLiteral("Stream read error");
const QString kNotValid = QStringLiteral("Bitmap image is not valid");

QString FailureOf(const std::function<QImage()>& load) {
  try {
    load();
  } catch (const toolkit::BitmapFileError& error) {
    return QString::fromStdString(error.what());
  }
  return QString();
}

QByteArray WithU32(QByteArray bytes, int at, quint32 value) {
  qToLittleEndian(value, bytes.data() + at);
  return bytes;
}

// A run-length encoded 8-bit bitmap with a two-colour palette: headers, palette, then `stream`.
QByteArray RunLength8Bytes(int width, int height, const QByteArray& stream) {
  constexpr int kPixelOffset = 14 + 40 + 2 * 4;
  QByteArray bytes(kPixelOffset, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  qToLittleEndian<quint32>(kPixelOffset + stream.size(), bytes.data() + 2);
  qToLittleEndian<quint32>(kPixelOffset, bytes.data() + 10);
  qToLittleEndian<quint32>(40, bytes.data() + 14);
  qToLittleEndian<qint32>(width, bytes.data() + 18);
  qToLittleEndian<qint32>(height, bytes.data() + 22);
  qToLittleEndian<quint16>(1, bytes.data() + 26);  // planes
  qToLittleEndian<quint16>(8, bytes.data() + 28);  // bits per pixel
  qToLittleEndian<quint32>(1, bytes.data() + 30);  // run-length, 8 bits
  qToLittleEndian<quint32>(stream.size(), bytes.data() + 34);
  qToLittleEndian<quint32>(2, bytes.data() + 46);                  // colours used
  qToLittleEndian<quint32>(0xFFFFFF, bytes.data() + 14 + 40 + 4);  // colour 1 white
  return bytes + stream;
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
    QDir(directory.path()).mkdir(QStringLiteral("p9.bmp"));
    QCOMPARE(FailureOf([] { return toolkit::LoadBitmapFile(QStringLiteral("p9.bmp")); }),
             QStringLiteral("Cannot open file p9.bmp"));
  }

  // The Windows program reads its diagrams from its own folder, not the working directory; a
  // missing file is still reported by the name the catalogue gives.
  void readsFromTheGivenFolder() {
    TDiagramDirectory workingDirectory;  // holds every diagram, p1.bmp 20 pixels wide
    QTemporaryDir programFolder;
    QVERIFY(programFolder.isValid());
    QFile file(QDir(programFolder.path()).filePath(QStringLiteral("p1.bmp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(BitmapBytes(7, 5));
    file.close();

    QCOMPARE(toolkit::LoadBitmapFile(QStringLiteral("p1.bmp"), programFolder.path()).size(),
             QSize(7, 5));
    QCOMPARE(FailureOf([&] {
               return toolkit::LoadBitmapFile(QStringLiteral("p9.bmp"), programFolder.path());
             }),
             QStringLiteral("Cannot open file p9.bmp"));
  }

  void dataFolderOfThePlatform() {
#ifdef Q_OS_WIN
    QCOMPARE(toolkit::DataFolder(), QCoreApplication::applicationDirPath());
#else
    QVERIFY(toolkit::DataFolder().isEmpty());  // the working directory
#endif
  }

  // Each of these would once hang the window, fill its memory, or read gigabytes before the
  // verdict; the loader refuses them from what it can tell without reading the body.
  void filesThatCannotBeADiagram_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString cannotOpen = QStringLiteral("Cannot open file p1.bmp");
    QTest::newRow("empty") << "file" << QByteArray() << kNotValid;
    QTest::newRow("FIFO") << "fifo" << QByteArray() << cannotOpen;
    QTest::newRow("link to /dev/zero") << "link" << QByteArray("/dev/zero") << cannotOpen;
    QTest::newRow("link to /dev/urandom") << "link" << QByteArray("/dev/urandom") << cannotOpen;
    QTest::newRow("2 GB of zeros, sparse") << "sparse" << QByteArray() << kNotValid;
    QTest::newRow("valid bitmap, then a hole to 2 GB")
        << "sparse" << BitmapBytes(7, 5) << kNotValid;
  }
  void filesThatCannotBeADiagram() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TDiagramDirectory directory;
    const QString name = QStringLiteral("p1.bmp");
    if (kind == u"file") {
      directory.writeFile(name, bytes);
    } else if (kind == u"fifo") {
      if (!directory.makeFifo(name)) QSKIP("no FIFO on this system");
    } else if (kind == u"link") {
      if (!QFileInfo::exists(QString::fromUtf8(bytes))) QSKIP("no such device here");
      if (!directory.makeLink(name, QString::fromUtf8(bytes))) QSKIP("no links here");
    } else if (kind == u"sparse") {
      if (!directory.writeSparseFile(name, bytes, qint64{2} << 30)) QSKIP("no 2 GB file here");
    }
    QCOMPARE(FailureOf([&] { return toolkit::LoadBitmapFile(name); }), message);
  }

  // A link is followed: a diagram reached through one loads as the file itself.
  void linkToADiagramLoads() {
    TDiagramDirectory directory;
    if (!directory.makeLink(QStringLiteral("p1.bmp"), QStringLiteral("p2.bmp")))
      QSKIP("no links here");
    const QImage linked = toolkit::LoadBitmapFile(QStringLiteral("p1.bmp"));
    QVERIFY(!linked.isNull());
    QCOMPARE(linked.size(), toolkit::LoadBitmapFile(QStringLiteral("p2.bmp")).size());
  }

  void damagedBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray valid = BitmapBytes(7, 5);  // 7 pixels of 4 bytes: rows of 28 bytes
    QTest::newRow("no bytes") << QByteArray() << kNotValid;
    QTest::newRow("one byte") << QByteArray("B") << kStreamReadError;
    QTest::newRow("13 bytes") << valid.left(13) << kStreamReadError;
    QTest::newRow("not BM, short") << QByteArray("XY") << kStreamReadError;
    QTest::newRow("not BM") << QByteArray("MB").append(valid.mid(2)) << kNotValid;
    QTest::newRow("text file") << QByteArray(100, 'a') << kNotValid;
    QTest::newRow("file header only") << valid.left(14) << kStreamReadError;
    QTest::newRow("info header cut") << valid.left(30) << kStreamReadError;
    QTest::newRow("pixels cut") << valid.left(valid.size() - 1) << kStreamReadError;
    QTest::newRow("unknown info header size") << WithU32(valid, 14, 7) << kNotValid;
    QTest::newRow("huge info header size") << WithU32(valid, 14, 0xFFFFFFF0u) << kNotValid;
    QTest::newRow("zero width") << WithU32(valid, 18, 0) << kNotValid;
    QTest::newRow("negative width") << WithU32(valid, 18, 0xFFFFFFFFu) << kNotValid;
    QTest::newRow("huge height") << WithU32(valid, 22, 0x7FFFFFFFu) << kNotValid;
    QTest::newRow("pixel offset beyond the end")
        << WithU32(valid, 10, 0x7FFFFFFFu) << kStreamReadError;
    QTest::newRow("pixel offset inside the headers") << WithU32(valid, 10, 20) << kNotValid;
    QTest::newRow("unknown compression") << WithU32(valid, 30, 9) << kNotValid;
    // The decoder would read the colour table on into the pixels and start them too late.
    const QByteArray twoColours = RunLength8Bytes(4, 2,
                                                  QByteArray::fromHex("0401"
                                                                      "0000"
                                                                      "0001"));
    QTest::newRow("colour table past the pixel offset") << WithU32(twoColours, 46, 3) << kNotValid;
    QTest::newRow("bit-field masks past the pixel offset")
        << WithU32(WithU32(valid, 28, 32), 30, 3) << kNotValid;  // 32 bits, masks after 54
  }
  void damagedBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(FailureOf([&] { return toolkit::DecodeBitmapBytes(bytes); }), message);
  }

  // A run-length stream that skips pixels (here: one row, then the end of the picture) leaves
  // them in colour 0, the same at every load, never what the memory held before. The freed
  // block of the picture's size makes stale memory likely to come back if it were used; under
  // AddressSanitizer fresh memory is filled with a marker anyway.
  void pixelsSkippedByARunLengthStreamAreColourZero() {
    constexpr int kSide = 32;  // 1024 bytes of 8-bit pixels
    const QByteArray bytes = RunLength8Bytes(kSide, kSide,
                                             QByteArray::fromHex("2001"
                                                                 "0000"
                                                                 "0001"));
    for (int load = 0; load < 3; ++load) {
      void* stale = std::malloc(kSide * kSide);
      std::memset(stale, 0x5A, kSide * kSide);
      std::free(stale);
      const QImage picture = toolkit::DecodeBitmapBytes(bytes);
      QCOMPARE(picture.size(), QSize(kSide, kSide));
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
          const int expected = y == kSide - 1 ? 1 : 0;  // rows run bottom-up
          if (picture.pixelIndex(x, y) != expected)
            QFAIL(qPrintable(QStringLiteral("pixel %1,%2 has colour %3 at load %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(picture.pixelIndex(x, y))
                                 .arg(load)));
        }
      }
    }
  }

  // Every prefix of a valid file, and a few thousand random corruptions of its headers, give a
  // picture or one of the two messages; run under the sanitizers this also shows that no read
  // leaves the buffer.
  void cutAndCorruptedFilesNeverReadOutside() {
    const QByteArray valid = BitmapBytes(9, 4);
    for (qsizetype length = 1; length < valid.size(); ++length) {
      const QString failure =
          FailureOf([&] { return toolkit::DecodeBitmapBytes(valid.left(length)); });
      QVERIFY2(failure == kStreamReadError || failure == kNotValid, qPrintable(failure));
    }
    std::mt19937 random(20240317);
    for (int round = 0; round < 3000; ++round) {
      QByteArray damaged = valid;
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < flips; ++i)
        damaged[2 + static_cast<int>(random() % 52)] = static_cast<char>(random());
      const QString failure = FailureOf([&] { return toolkit::DecodeBitmapBytes(damaged); });
      QVERIFY2(failure.isEmpty() || failure == kStreamReadError || failure == kNotValid,
               qPrintable(failure));
    }
  }
};
QELVARO_REGISTER_TEST(TestBitmapFile);

#include "bitmap_file_test.moc"
