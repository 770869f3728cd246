#include "ui/toolkit/fonts.h"

namespace toolkit {
namespace {

// "宋体" has no internal leading: its em square fills its cell.
constexpr int kSongInternalLeading = 0;

int EmPixelSize(int height, THeight kind) {
  return kind == THeight::Cell ? height - kSongInternalLeading : height;
}

}  // namespace

void InstallSongFontSubstitution() {
  QFont::insertSubstitution(QStringLiteral("宋体"), kSongFamily);
  QFont::insertSubstitution(QStringLiteral("SimSun"), kSongFamily);
}

QFont SongFont(int height, THeight kind, QFont::Weight weight, bool italic) {
  QFont font(kSongFamily);
  font.setPixelSize(EmPixelSize(height, kind));
  font.setWeight(weight);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

}  // namespace toolkit
