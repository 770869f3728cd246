#include "emblem.h"

#include <QImage>
#include <QString>
#include <array>
#include <cmath>
#include <cstdio>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "canvas.h"

namespace diagram {

namespace {

// The emblem is designed on a 32-unit square; every size is drawn from these numbers.
constexpr double kDesignSize = 32;

struct Ring {
  double cy, rx, ry;
  Color color;
};
constexpr double kCentreX = 16;
constexpr double kRingWidth = 1.7;
// Lowest and widest first, so that the rings read as circling the tower from its foot up.
constexpr std::array<Ring, 3> kRings = {{
    {23.5, 14.0, 3.6, kYellow},
    {17.0, 11.5, 3.0, kRed},
    {10.5, 9.0, 2.4, kGreen},
}};

// The tower: a slim tapering shaft on a plinth, under a pointed roof.
const std::vector<std::vector<Vec2>>& TowerParts() {
  static const std::vector<std::vector<Vec2>> parts = {
      {{12.5, 27.0}, {19.5, 27.0}, {17.6, 8.0}, {14.4, 8.0}},    // shaft
      {{10.0, 27.0}, {22.0, 27.0}, {22.0, 30.0}, {10.0, 30.0}},  // plinth
      {{13.2, 8.5}, {18.8, 8.5}, {16.0, 1.5}},                   // roof
  };
  return parts;
}

bool InsideConvex(const std::vector<Vec2>& corners, Vec2 p) {
  bool any_positive = false, any_negative = false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i];
    const Vec2 b = corners[(i + 1) % corners.size()];
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    any_positive = any_positive || cross > 0;
    any_negative = any_negative || cross < 0;
  }
  return !(any_positive && any_negative);
}

// Whether p lies on the ring's stroke, using the implicit function's first-order distance.
bool OnRing(const Ring& ring, Vec2 p) {
  const double dx = p.x - kCentreX, dy = p.y - ring.cy;
  const double f = dx * dx / (ring.rx * ring.rx) + dy * dy / (ring.ry * ring.ry) - 1;
  const double gx = 2 * dx / (ring.rx * ring.rx), gy = 2 * dy / (ring.ry * ring.ry);
  const double gradient = std::sqrt(gx * gx + gy * gy);
  return gradient > 0 && std::abs(f) / gradient <= kRingWidth / 2;
}

// The colour at a point of the design, or none for the background. The back halves of the
// rings pass behind the tower, the front halves in front of it.
std::optional<Color> ColorAt(Vec2 p) {
  for (const Ring& ring : kRings) {
    if (p.y >= ring.cy && OnRing(ring, p)) return ring.color;
  }
  for (const auto& part : TowerParts()) {
    if (InsideConvex(part, p)) return kMaroon;
  }
  for (const Ring& ring : kRings) {
    if (p.y < ring.cy && OnRing(ring, p)) return ring.color;
  }
  return std::nullopt;
}

constexpr int kSamplesPerSide = 4;

Vec2 SamplePoint(int x, int y, int sx, int sy, double scale) {
  return {(x + (sx + 0.5) / kSamplesPerSide) * scale, (y + (sy + 0.5) / kSamplesPerSide) * scale};
}

// The emblem in palette colours: each pixel takes the colour covering most of it, if that
// covers at least a third of it; otherwise it stays background.
std::vector<std::optional<Color>> PaletteEmblem(int size) {
  const double scale = kDesignSize / size;
  std::vector<std::optional<Color>> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<int, 16> votes{};
      for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          if (const auto color = ColorAt(SamplePoint(x, y, sx, sy, scale))) ++votes[*color];
        }
      }
      std::optional<Color> best;
      int best_votes = kSamplesPerSide * kSamplesPerSide / 3;
      for (int c = 0; c < 16; ++c) {
        if (votes[static_cast<std::size_t>(c)] > best_votes) {
          best_votes = votes[static_cast<std::size_t>(c)];
          best = static_cast<Color>(c);
        }
      }
      pixels.push_back(best);
    }
  }
  return pixels;
}

// The emblem with smooth edges for the larger icons: colour and coverage averaged over the
// samples of each pixel, in integers so that every machine gets the same bytes.
QImage SmoothEmblem(int size) {
  const double scale = kDesignSize / size;
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int red = 0, green = 0, blue = 0, covered = 0;
      for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          if (const auto color = ColorAt(SamplePoint(x, y, sx, sy, scale))) {
            const Rgb rgb = kStandardPalette[*color];
            red += rgb.red;
            green += rgb.green;
            blue += rgb.blue;
            ++covered;
          }
        }
      }
      if (covered == 0) {
        image.setPixel(x, y, qRgba(0, 0, 0, 0));
      } else {
        const int alpha = covered * 255 / (kSamplesPerSide * kSamplesPerSide);
        image.setPixel(x, y, qRgba(red / covered, green / covered, blue / covered, alpha));
      }
    }
  }
  return image;
}

QImage CrispEmblem(int size) {
  const auto pixels = PaletteEmblem(size);
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto color = pixels[static_cast<std::size_t>(y * size + x)];
      if (!color) {
        image.setPixel(x, y, qRgba(0, 0, 0, 0));
      } else {
        const Rgb rgb = kStandardPalette[*color];
        image.setPixel(x, y, qRgba(rgb.red, rgb.green, rgb.blue, 255));
      }
    }
  }
  return image;
}

std::string Hex(Color color) {
  const Rgb rgb = kStandardPalette[color];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

std::string RingHalf(const Ring& ring, bool back) {
  std::ostringstream path;
  path.imbue(std::locale::classic());
  // From the left end to the right end: clockwise (sweep 1) runs over the top, the far side.
  path << "  <path d=\"M " << kCentreX - ring.rx << ' ' << ring.cy << " A " << ring.rx << ' '
       << ring.ry << " 0 0 " << (back ? 1 : 0) << ' ' << kCentreX + ring.rx << ' ' << ring.cy
       << "\" fill=\"none\" stroke=\"" << Hex(ring.color) << "\" stroke-width=\"" << kRingWidth
       << "\"/>\n";
  return path.str();
}

std::string Svg() {
  std::ostringstream svg;
  svg.imbue(std::locale::classic());
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 32 32\">\n";
  for (const Ring& ring : kRings) svg << RingHalf(ring, true);
  for (const auto& part : TowerParts()) {
    svg << "  <polygon points=\"";
    for (std::size_t i = 0; i < part.size(); ++i) {
      svg << (i ? " " : "") << part[i].x << ',' << part[i].y;
    }
    svg << "\" fill=\"" << Hex(kMaroon) << "\"/>\n";
  }
  for (const Ring& ring : kRings) svg << RingHalf(ring, false);
  svg << "</svg>\n";
  return svg.str();
}

void SavePng(const QImage& image, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  if (!image.save(QString::fromStdString(path.string()), "PNG")) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void WriteEmblemFiles(const std::filesystem::path& output) {
  // The 32 x 32 emblem in sixteen colours; white is the background and is not used otherwise.
  constexpr int kEmblemSize = 32;
  Canvas emblem(kEmblemSize, kEmblemSize, kWhite);
  const auto pixels = PaletteEmblem(kEmblemSize);
  for (int y = 0; y < kEmblemSize; ++y) {
    for (int x = 0; x < kEmblemSize; ++x) {
      if (const auto color = pixels[static_cast<std::size_t>(y * kEmblemSize + x)]) {
        emblem.Plot(x, y, *color);
      }
    }
  }
  WriteFile(output / "emblem.bmp", EncodeBmp(emblem, 4));

  const std::filesystem::path icons = output / "icons";
  std::filesystem::create_directories(icons);
  const std::string svg = Svg();
  WriteFile(icons / "qelvaro.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
  for (const int size : {32, 48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    // The smallest size keeps the crisp sixteen-colour pixels of the emblem itself.
    SavePng(size == kEmblemSize ? CrispEmblem(size) : SmoothEmblem(size),
            icons / "hicolor" / folder / "apps" / "qelvaro.png");
  }
}

}  // namespace diagram
