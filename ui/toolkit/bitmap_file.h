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

// Reads `fileName` (relative to the working directory unless absolute). A zero-length file
// gives a null image, an empty picture. Throws BitmapFileError with
//   "Cannot open file <fileName>"  when the file is missing or cannot be read,
//   "Stream read error"            when it is shorter than the 14-byte file header, or its
//                                  headers or pixel data are cut short,
//   "Bitmap image is not valid"    when it does not begin with "BM" or its headers are damaged.
QImage LoadBitmapFile(const QString& fileName);

// The same checks on bytes already read (everything but the opening of the file).
QImage DecodeBitmapBytes(const QByteArray& bytes);

}  // namespace toolkit
