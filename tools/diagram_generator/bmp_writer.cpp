/*
 * Turns a canvas into the bytes of a palette bitmap in memory and, as a separate step, writes
 * bytes to disk. EncodeBmp() computes every size first, because the headers at the front state the
 * offsets and lengths of what follows, then appends headers, palette and pixel rows in file order.
 */
#include "bmp_writer.h"

#include <fstream>
#include <stdexcept>

namespace diagram {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// 96 dots per inch over 0.0254 metres per inch is 3779.5, rounded up.
constexpr std::int32_t kPixelsPerMetreAt96Dpi = 3780;

// Low byte first, as the format demands whatever the machine's own byte order: 0x1234 becomes 34
// 12. Higher bits are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The palette index stored in the file for a canvas colour.
std::uint8_t FileIndex(Color color, int bits_per_pixel) {
  // With 4 bits the canvas colour is itself the palette index, so kStandardPalette must keep the
  // order of the colour values.
  if (bits_per_pixel == 4) return color;
  if (color == kBlack) return 0;
  if (color == kWhite) return 1;
  throw std::invalid_argument("a two-colour bitmap can hold only black and white");
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, int bits_per_pixel) {
  if (bits_per_pixel != 1 && bits_per_pixel != 4) {
    throw std::invalid_argument("only 1 and 4 bits per pixel are written");
  }
  const std::uint32_t palette_entries = 1u << bits_per_pixel;
  const auto width = static_cast<std::uint32_t>(canvas.width());
  const auto height = static_cast<std::uint32_t>(canvas.height());
  // Ten pixels at 4 bits are 40 bits, giving (40 + 31) / 32 * 4 = 8 bytes; at 1 bit they take 4.
  const std::uint32_t row_bytes = (width * bits_per_pixel + 31) / 32 * 4;  // padded to 4 bytes
  const std::uint32_t image_size = row_bytes * height;
  // 14 + 40 + 64 = 118 with sixteen colours, 14 + 40 + 8 = 62 with two. The palette written below
  // must have exactly palette_entries entries, or readers will look for the pixels in the wrong
  // place.
  const std::uint32_t pixel_offset = kFileHeaderSize + kInfoHeaderSize + 4 * palette_entries;

  std::vector<std::uint8_t> out;
  out.reserve(pixel_offset + image_size);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixel_offset + image_size);
  Put32(out, 0);  // two reserved words
  Put32(out, pixel_offset);
  // BITMAPINFOHEADER
  Put32(out, kInfoHeaderSize);
  Put32(out, width);
  Put32(out, height);  // positive: rows are stored bottom-up
  Put16(out, 1);       // planes
  Put16(out, static_cast<std::uint32_t>(bits_per_pixel));
  Put32(out, 0);  // BI_RGB, uncompressed
  Put32(out, image_size);
  Put32(out, kPixelsPerMetreAt96Dpi);
  Put32(out, kPixelsPerMetreAt96Dpi);
  Put32(out, palette_entries);
  Put32(out, 0);  // all colours important
  // Palette as blue, green, red, reserved.
  if (bits_per_pixel == 4) {
    for (const Rgb rgb : kStandardPalette) {
      out.insert(out.end(), {rgb.blue, rgb.green, rgb.red, 0});
    }
  } else {
    // Black is entry 0 and white entry 1, matching FileIndex().
    out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  }
  // Pixels, bottom row first, most significant bits leftmost.
  const int per_byte = 8 / bits_per_pixel;
  for (int y = canvas.height() - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(row_bytes, 0);
    for (int x = 0; x < canvas.width(); ++x) {
      // At 4 bits, x = 0 shifts by 4 and x = 1 by 0. At 1 bit, x = 9 lands in byte 1 with a shift
      // of 6. The row starts zeroed, so OR-ing is enough and the padding stays 0.
      const int shift = 8 - bits_per_pixel * (x % per_byte + 1);
      row[static_cast<std::size_t>(x / per_byte)] |=
          static_cast<std::uint8_t>(FileIndex(canvas.At(x, y), bits_per_pixel) << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open is in a failed state too, so this test also catches a bad path.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace diagram
