/*
 * Draws every diagram anew and lays the results out in equal cells, three to a row, in one image
 * that is saved at the end. The file name gets a small canvas of its own, so caption and picture
 * go through the same enlarging copy, which is also where palette indices become real colours. An
 * exception from a drawing ends the run before anything is saved.
 */
#include "contact_sheet.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <stdexcept>

#include "bitmap_font.h"
#include "diagram_catalog.h"

namespace diagram {

namespace {

constexpr int kColumns = 3;
constexpr int kMargin = 12;
// Room for a picture 130 pixels wide, a margin, the same picture doubled and a margin at both
// ends: 130 + 12 + 260 + 24 = 426. Wider pictures would eat into the margins.
constexpr int kCellWidth = 130 + kMargin + 2 * 130 + 2 * kMargin;
constexpr int kCellHeight = 2 * kCapHeight + 6 + 2 * 130 + 2 * kMargin;
const QColor kSheetBackground(214, 214, 214);
const QColor kFrame(96, 96, 96);

QRgb RgbOf(Color color) {
  const Rgb rgb = kStandardPalette[color];
  return qRgb(rgb.red, rgb.green, rgb.blue);
}

// Copies the canvas enlarged `scale` times (nearest neighbour) with a frame one pixel outside
// it, so that a line touching the picture's edge is seen as such.
void Paste(QImage& sheet, const Canvas& canvas, int left, int top, int scale) {
  for (int y = -1; y <= canvas.height() * scale; ++y) {
    for (int x = -1; x <= canvas.width() * scale; ++x) {
      const bool inside =
          x >= 0 && y >= 0 && x < canvas.width() * scale && y < canvas.height() * scale;
      sheet.setPixel(left + x, top + y,
                     inside ? RgbOf(canvas.At(x / scale, y / scale)) : kFrame.rgb());
    }
  }
}

std::u32string Widen(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

}  // namespace

void WriteContactSheet(const std::filesystem::path& png_path) {
  const auto& sheets = AllDiagrams();
  // Rounds up: 17 diagrams give (17 + 2) / 3 = 6 rows, the last one partly empty.
  const int rows = (static_cast<int>(sheets.size()) + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
  sheet.fill(kSheetBackground);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const int left = static_cast<int>(i) % kColumns * kCellWidth + kMargin;
    const int top = static_cast<int>(i) / kColumns * kCellHeight + kMargin;
    const std::u32string name = Widen(sheets[i].file_name);
    Canvas caption(TextWidth(name) + 2, kCapHeight + 3, kWhite);
    DrawText(caption, 1, 0, name);
    Paste(sheet, caption, left, top, 2);
    const Canvas picture = Render(sheets[i]);
    // The doubled caption is 2 * kCapHeight + 6 tall; with one frame line below it and one above
    // the picture, 8 is the smallest step without overlap.
    const int pictures_top = top + 2 * kCapHeight + 8;
    Paste(sheet, picture, left, pictures_top, 1);
    Paste(sheet, picture, left + 130 + kMargin, pictures_top, 2);
  }
  if (!sheet.save(QString::fromStdString(png_path.string()), "PNG")) {
    throw std::runtime_error("cannot write " + png_path.string());
  }
}

}  // namespace diagram
