// The window font "宋体" and its stand-in on Linux.
#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>

namespace toolkit {

// The Song-style face the windows are drawn in. Fonts are created with this family named
// directly, so Qt does not resolve "宋体" to a Latin face and fall back glyph by glyph.
// On Windows it is "宋体" itself, by its English name SimSun: every Chinese Windows has it.
// Elsewhere it is the stand-in from Debian's fonts-noto-cjk, a serif CJK face whose Latin
// letters are proportional.
inline const QString kNotoSongFamily = QStringLiteral("Noto Serif CJK SC");
#ifdef Q_OS_WIN
inline const QString kSongFamily = QStringLiteral("SimSun");
#else
inline const QString kSongFamily = kNotoSongFamily;
#endif

// Maps "宋体" and "SimSun" to kSongFamily for any font that still asks for them by name. On
// Windows, where kSongFamily is SimSun, a system without it (wine, a Windows without Chinese
// fonts) gets the Noto face instead when that is installed.
void InstallSongFontSubstitution();

// The two ways a window states a font size. A cell height includes the font's internal
// leading, a character height does not. The heights are those of "宋体", whose internal leading
// is zero (its cell is exactly its em square, so ten of its 14-pixel ideographs fill a label
// 140 pixels wide), so both give the same em size for the stand-in; the stand-in's own taller
// ascent and descent must not shrink its glyphs.
enum class THeight { Cell, Character };

// Makes the font bold or regular; bold is the regular face emboldened.
void SetSongBold(QFont& font, bool bold);

QFont SongFont(int height, THeight kind, QFont::Weight weight = QFont::Normal, bool italic = false);

}  // namespace toolkit
