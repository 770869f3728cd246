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
#ifdef Q_OS_WIN
  // Substitutes are used only when a family is missing: on a Chinese Windows SimSun is drawn.
  QFont::insertSubstitution(QStringLiteral("宋体"), kSongFamily);
  QFont::insertSubstitution(kSongFamily, kNotoSongFamily);
#else
  QFont::insertSubstitution(QStringLiteral("宋体"), kSongFamily);
  QFont::insertSubstitution(QStringLiteral("SimSun"), kSongFamily);
#endif
}

void SetSongBold(QFont& font, bool bold) {
  font.setBold(bold);
  // Bold is drawn by emboldening the regular face, as "宋体" itself is drawn (it has no bold
  // face). Loading the family's bold face instead would map a second large CJK font file and
  // cost as much memory as the rest of the window.
  font.setStyleName(bold ? QStringLiteral("Regular") : QString());
}

QFont SongFont(int height, THeight kind, QFont::Weight weight, bool italic) {
  QFont font(kSongFamily);
  font.setPixelSize(EmPixelSize(height, kind));
  font.setItalic(italic);
  SetSongBold(font, weight > QFont::Normal);
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

}  // namespace toolkit
