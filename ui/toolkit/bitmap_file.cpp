#include "ui/toolkit/bitmap_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdint>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace toolkit {
namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kLargestInfoHeaderSize = 124;
constexpr std::int64_t kLargestSide = 32768;  // far beyond any diagram; bounds the allocation

[[noreturn]] void FailStreamRead() {
  throw BitmapFileError("Stream read error");
}
[[noreturn]] void FailInvalid() {
  throw BitmapFileError("Bitmap image is not valid");
}

// Little-endian reads that are only called after the caller has checked the length.
std::uint32_t U32At(const QByteArray& bytes, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t U16At(const QByteArray& bytes, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct TInfoHeader {
  std::int64_t Width;
  std::int64_t Height;  // negative for top-down rows
  unsigned Planes;
  unsigned BitCount;
  std::uint32_t Compression;
  std::uint32_t ColoursUsed;  // 0: as many as the bit count allows
};

bool IsKnownInfoHeaderSize(std::uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

TInfoHeader ReadInfoHeader(const QByteArray& bytes, std::uint32_t infoSize) {
  const qsizetype at = kFileHeaderSize;
  if (infoSize == 12) {  // the old core header: 16-bit sizes, no compression field
    return {U16At(bytes, at + 4),
            U16At(bytes, at + 6),
            U16At(bytes, at + 8),
            U16At(bytes, at + 10),
            0,
            0};
  }
  return {static_cast<std::int32_t>(U32At(bytes, at + 4)),
          static_cast<std::int32_t>(U32At(bytes, at + 8)),
          U16At(bytes, at + 12),
          U16At(bytes, at + 14),
          U32At(bytes, at + 16),
          U32At(bytes, at + 32)};
}

bool HasValidFormat(const TInfoHeader& info) {
  if (info.Width <= 0 || info.Width > kLargestSide) return false;
  if (info.Height == 0 || info.Height > kLargestSide || info.Height < -kLargestSide) return false;
  if (info.Planes != 1) return false;
  switch (info.Compression) {
    case 0:  // uncompressed
      return info.BitCount == 1 || info.BitCount == 4 || info.BitCount == 8 ||
             info.BitCount == 16 || info.BitCount == 24 || info.BitCount == 32;
    case 1:  // run-length encoded, 8 bits
      return info.BitCount == 8;
    case 2:  // run-length encoded, 4 bits
      return info.BitCount == 4;
    case 3:  // bit fields
      return info.BitCount == 16 || info.BitCount == 32;
    default:
      return false;
  }
}

// Where the pixels must start at the earliest: after the headers, the colour masks that follow
// the 40-byte header of a bit-field picture, and the colour table (3-byte entries after the
// old core header, 4-byte ones otherwise). Qt's decoder reads all of these in turn and starts
// on the pixels wherever it then stands, so a pixel offset inside them would have it decode
// from the wrong place and run out of data, leaving the last rows as stale memory.
std::int64_t EarliestPixelOffset(const TInfoHeader& info, std::uint32_t infoSize) {
  std::int64_t offset = kFileHeaderSize + std::int64_t{infoSize};
  if (info.Compression == 3 && infoSize == 40) offset += 12;
  if (info.BitCount <= 8) {
    const std::int64_t colours = info.ColoursUsed != 0 ? info.ColoursUsed : 1 << info.BitCount;
    offset += colours * (infoSize == 12 ? 3 : 4);
  }
  return offset;
}

std::int64_t UncompressedPixelBytes(const TInfoHeader& info) {
  const std::int64_t rowBytes = (info.Width * info.BitCount + 31) / 32 * 4;
  const std::int64_t rows = info.Height < 0 ? -info.Height : info.Height;
  return rowBytes * rows;
}

bool IsRunLengthEncoded(const TInfoHeader& info) {
  return info.Compression == 1 || info.Compression == 2;
}

// Qt's decoder leaves the pixels a run-length stream skips (a delta, an early end of line or of
// picture, a stream cut short) as the freshly allocated picture held them, so a damaged diagram
// would show stale memory, different at each load. Handed a picture of the size and format it
// decodes to (8-bit indexed for both encodings), it decodes into that one; cleared, the skipped
// pixels take colour 0 as in other readers. Beyond Qt's allocation limit no canvas is made:
// the decoder refuses such a picture anyway.
QImage ClearedRunLengthCanvas(const TInfoHeader& info) {
  const std::int64_t rows = info.Height < 0 ? -info.Height : info.Height;
  if (info.Width * rows > std::int64_t{QImageReader::allocationLimit()} * 1024 * 1024) return {};
  QImage canvas(static_cast<int>(info.Width), static_cast<int>(rows), QImage::Format_Indexed8);
  canvas.fill(0);
  return canvas;
}

// The bytes a decoded picture of the header's size and format takes at the least, as Qt's
// decoder allocates it: one bit a pixel for 1-bit pictures, one byte for the other indexed and
// the run-length encoded ones, four bytes for 16, 24 and 32 bits.
std::int64_t DecodedPictureBytes(const TInfoHeader& info) {
  const std::int64_t rows = info.Height < 0 ? -info.Height : info.Height;
  const std::int64_t bitsPerPixel = info.BitCount == 1 ? 1 : info.BitCount <= 8 ? 8 : 32;
  return info.Width * rows * bitsPerPixel / 8;
}

// Qt's decoder refuses a picture beyond its allocation limit (0: no limit).
bool FitsTheAllocationLimit(const TInfoHeader& info) {
  const std::int64_t limit = std::int64_t{QImageReader::allocationLimit()} * 1024 * 1024;
  return limit == 0 || DecodedPictureBytes(info) <= limit;
}

// The longest file that can hold a picture the decoder accepts: the largest headers with a full
// colour table and colour masks, then the pixels. Uncompressed pixels take at most the bytes of
// the decoded picture; a run-length stream at most two bytes a pixel (a run of one), two for
// each line's end and two for the picture's end.
std::int64_t LargestBitmapFileSize() {
  const std::int64_t limit = std::int64_t{QImageReader::allocationLimit()} * 1024 * 1024;
  const std::int64_t largestPixels =
      limit != 0 ? limit : kLargestSide * kLargestSide;  // decoded at one byte a pixel or more
  const std::int64_t headers = kFileHeaderSize + kLargestInfoHeaderSize + 12 + 256 * 4;
  return headers + 2 * largestPixels + 2 * kLargestSide + 2;
}

// Everything that can be checked from the headers and the length of the file, in the order the
// failures are reported; `head` holds the file's first bytes, at least up to the end of the
// largest info header where the file is that long.
TInfoHeader CheckHeaders(const QByteArray& head, std::int64_t fileSize) {
  if (fileSize == 0) FailInvalid();  // nothing at all is not a picture
  if (fileSize < kFileHeaderSize) FailStreamRead();
  if (head[0] != 'B' || head[1] != 'M') FailInvalid();
  if (fileSize > LargestBitmapFileSize()) FailInvalid();

  if (fileSize < kFileHeaderSize + 4) FailStreamRead();
  const std::uint32_t infoSize = U32At(head, kFileHeaderSize);
  if (!IsKnownInfoHeaderSize(infoSize)) FailInvalid();
  if (fileSize < kFileHeaderSize + std::int64_t{infoSize}) FailStreamRead();

  const TInfoHeader info = ReadInfoHeader(head, infoSize);
  if (!HasValidFormat(info)) FailInvalid();

  const std::int64_t pixelOffset = U32At(head, 10);
  if (pixelOffset < EarliestPixelOffset(info, infoSize)) FailInvalid();
  if (pixelOffset > fileSize) FailStreamRead();
  if (!IsRunLengthEncoded(info) && fileSize - pixelOffset < UncompressedPixelBytes(info))
    FailStreamRead();
  if (!FitsTheAllocationLimit(info)) FailInvalid();
  return info;
}

// Opens `fileName` for reading if it is a regular file. The check is made on the opened file,
// and the opening itself never waits: a FIFO would block in open() until a writer came, and a
// device (a link to /dev/zero) would be read for ever.
bool OpenRegularFile(const QString& fileName, QFile& file) {
#ifdef Q_OS_UNIX
  const int descriptor =
      ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return false;
  }
  return file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
  file.setFileName(fileName);
  return QFileInfo(fileName).isFile() && file.open(QIODevice::ReadOnly);
#endif
}

}  // namespace

QImage DecodeBitmapBytes(const QByteArray& bytes) {
  const TInfoHeader info = CheckHeaders(bytes, bytes.size());
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  QImage image = IsRunLengthEncoded(info) ? ClearedRunLengthCanvas(info) : QImage();
  if (!reader.read(&image) || image.isNull()) FailInvalid();
  return image;
}

// The headers are read and checked first, so a file that cannot hold an accepted picture is
// refused before its body is read.
QImage LoadBitmapFile(const QString& fileName, const QString& folder) {
  const QString path = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
  QFile file;
  if (!OpenRegularFile(path, file))
    throw BitmapFileError("Cannot open file " + fileName.toStdString());
  const std::int64_t size = file.size();
  const std::int64_t headLength =
      std::min<std::int64_t>(size, kFileHeaderSize + kLargestInfoHeaderSize);
  QByteArray bytes = file.read(headLength);
  if (file.error() != QFileDevice::NoError || bytes.size() < headLength) FailStreamRead();
  CheckHeaders(bytes, size);
  bytes += file.read(size - headLength);  // no more than the file held when it was opened
  if (file.error() != QFileDevice::NoError) FailStreamRead();
  return DecodeBitmapBytes(bytes);
}

}  // namespace toolkit
