// Whether two pictures show the same, for the loader's tests and its fuzz target.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstring>

// Size, format, colours and every pixel. QImage's own operator== was seen to call some equal
// 8-bit indexed pictures different, so it is not used.
inline bool SamePicture(const QImage& a, const QImage& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable()) {
    return false;
  }
  const auto rowBytes = static_cast<std::size_t>((a.width() * a.depth() + 7) / 8);
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) return false;
  }
  return true;
}
