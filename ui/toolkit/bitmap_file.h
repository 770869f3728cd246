// Loads a Windows bitmap file, with a failure message of its own for a missing, short or
// damaged file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>
#include <string>

namespace toolkit {

class BitmapFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads `fileName` from `folder`, or from the working directory when `folder` is empty (an
// absolute `fileName` is read as it stands). Throws BitmapFileError with
//   "Cannot open file <fileName>"  when the file is missing, cannot be read, or is not a
//                                  regular file (a folder, a FIFO, a device); the name as
//                                  given, without the folder,
//   "Stream read error"            when it is shorter than the 14-byte file header, or its
//                                  headers or pixel data are cut short,
//   "Bitmap image is not valid"    when it is empty, does not begin with "BM", its headers are
//                                  damaged, or it is longer than any picture the decoder
//                                  accepts can be.
QImage LoadBitmapFile(const QString& fileName, const QString& folder = QString());

// The same checks on bytes already read (everything but the opening of the file).
QImage DecodeBitmapBytes(const QByteArray& bytes);

}  // namespace toolkit
