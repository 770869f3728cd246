// The pictures in data/: every diagram the program names is there under its exact name, is a
// bitmap of the size and colour depth its catalogue record gives that the program's own loader
// reads, leaves its outermost pixels blank (nothing clipped), and is what the generator draws
// today, byte for byte.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "geometry/solid_catalog.h"
#include "ui/toolkit/bitmap_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = QELVARO_DATA_DIR;

struct PictureCase {
  std::string file_name;
  int width;
  int height;
  int bits_per_pixel;
  bool line_drawing;  // drawings keep a blank border; the emblem may fill its square
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.file_name;
}

// Every solid's diagram as its catalogue record names it, and the 32 × 32 sixteen-colour emblem.
std::vector<PictureCase> AllPictures() {
  std::vector<PictureCase> pictures;
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
    const geometry::TDiagramFormat& format = solid.DiagramFormat;
    pictures.push_back(
        {solid.DiagramFile, format.Width, format.Height, format.BitsPerPixel, true});
  }
  pictures.push_back({"emblem.bmp", 32, 32, 4, false});
  return pictures;
}

const std::vector<PictureCase> kPictures = AllPictures();

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint32_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8;
}

class CommittedPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(CommittedPicture, IsAnUncompressedPaletteBitmapOfItsSizeAndDepth) {
  const PictureCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = ReadBytes(kDataDir / c.file_name);
  ASSERT_GE(bytes.size(), 54u) << c.file_name << " is missing or truncated";
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Le32(bytes, 2), bytes.size()) << "file size field";
  const std::uint32_t palette_bytes = 4u << c.bits_per_pixel;
  EXPECT_EQ(Le32(bytes, 10), 54 + palette_bytes) << "pixel data offset";
  EXPECT_EQ(Le32(bytes, 14), 40u) << "BITMAPINFOHEADER size";
  EXPECT_EQ(Le32(bytes, 18), static_cast<std::uint32_t>(c.width));
  EXPECT_EQ(Le32(bytes, 22), static_cast<std::uint32_t>(c.height)) << "bottom-up rows";
  EXPECT_EQ(Le16(bytes, 26), 1u) << "planes";
  EXPECT_EQ(Le16(bytes, 28), static_cast<std::uint32_t>(c.bits_per_pixel));
  EXPECT_EQ(Le32(bytes, 30), 0u) << "uncompressed";
  const std::uint32_t row_bytes = (c.width * c.bits_per_pixel + 31) / 32 * 4;
  EXPECT_EQ(Le32(bytes, 34), row_bytes * c.height) << "image size field";
  EXPECT_EQ(bytes.size(), 54 + palette_bytes + row_bytes * c.height);
}

TEST_P(CommittedPicture, LoadsWithItsSizeAndNothingTouchesTheEdge) {
  const PictureCase& c = GetParam();
  // Through the program's own loader, which checks the header before Qt decodes the pixels.
  const QImage image =
      toolkit::LoadBitmapFile(QString::fromStdString((kDataDir / c.file_name).string()));
  ASSERT_FALSE(image.isNull()) << c.file_name;
  EXPECT_EQ(image.width(), c.width);
  EXPECT_EQ(image.height(), c.height);
  EXPECT_EQ(image.depth(), c.bits_per_pixel == 1 ? 1 : 8) << "Qt keeps a palette image";
  if (!c.line_drawing) return;
  const QRgb white = qRgb(255, 255, 255);
  for (int x = 0; x < c.width; ++x) {
    ASSERT_EQ(image.pixel(x, 0), white) << c.file_name << " top edge at x=" << x;
    ASSERT_EQ(image.pixel(x, c.height - 1), white) << c.file_name << " bottom edge at x=" << x;
  }
  for (int y = 0; y < c.height; ++y) {
    ASSERT_EQ(image.pixel(0, y), white) << c.file_name << " left edge at y=" << y;
    ASSERT_EQ(image.pixel(c.width - 1, y), white) << c.file_name << " right edge at y=" << y;
  }
}

INSTANTIATE_TEST_SUITE_P(DataFolder, CommittedPicture, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                           std::string name = info.param.file_name;
                           return name.substr(0, name.find('.'));
                         });

// On a case-sensitive file system the program opens exactly these names, so a bitmap under
// any other spelling (p17.bmp, P1.bmp) would be a picture it can never show.
TEST(DataFolder, HoldsNoOtherBitmaps) {
  std::set<std::string> expected;
  for (const PictureCase& c : kPictures) expected.insert(c.file_name);
  for (const auto& entry : fs::directory_iterator(kDataDir)) {
    if (entry.path().extension() == ".bmp") {
      EXPECT_TRUE(expected.contains(entry.path().filename().string()))
          << "unexpected " << entry.path().filename();
    }
  }
}

// Compressed PNG bytes depend on the zlib at hand, so PNGs are compared by their pixels;
// every other file must match to the byte.
void ExpectSameFile(const fs::path& generated, const fs::path& committed) {
  if (generated.extension() == ".png") {
    const QImage fresh(QString::fromStdString(generated.string()));
    const QImage kept(QString::fromStdString(committed.string()));
    EXPECT_FALSE(kept.isNull()) << committed;
    EXPECT_TRUE(fresh.convertToFormat(QImage::Format_ARGB32) ==
                kept.convertToFormat(QImage::Format_ARGB32))
        << committed << " differs from a fresh drawing";
  } else {
    EXPECT_TRUE(ReadBytes(generated) == ReadBytes(committed))
        << committed << " differs from a fresh drawing";
  }
}

TEST(Generator, RedrawsEveryCommittedFileExactly) {
  QTemporaryDir output;
  ASSERT_TRUE(output.isValid());
  const fs::path out = output.path().toStdString();
  const std::string command =
      std::string("\"") + QELVARO_DIAGRAM_GENERATOR + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), out);
    ASSERT_TRUE(fs::exists(kDataDir / relative)) << relative << " is drawn but not committed";
    ExpectSameFile(entry.path(), kDataDir / relative);
    ++compared;
  }
  // 17 diagrams, the emblem, the SVG icon and five PNG sizes.
  EXPECT_EQ(compared, 24);
}

}  // namespace
