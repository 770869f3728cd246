// Mends the character maps (ToUnicode) of a PDF that Qt's PDF writer made, so that every Chinese
// character reads back as itself when the text is searched or copied.
//
// The writer maps each glyph back to the lowest code point that the font maps to it. CJK fonts
// draw many common ideographs (人, 工, 长, 方, 心, 面, 高, ...) with the same glyph as the Kangxi
// radical or radical supplement character of that shape, whose code points (U+2E80..U+2FDF) are
// lower, so a reader would find "计算⼈" (with the radical U+2F08) where "计算人" was drawn.
#pragma once

#include <QByteArray>
#include <QString>

// Replaces, in every ToUnicode map that a font of `pdf` names, each radical code point by the
// unified ideograph that `cjkFamily` draws with the same glyph (or, failing that, by the radical's
// compatibility decomposition). Entries keep their length, so the file's cross-reference offsets
// stay right.
void RepairPdfToUnicode(QByteArray& pdf, const QString& cjkFamily);

// The same for a PDF file of any length, mended in place. Qt's writer puts the character maps
// with the fonts after every page, so only the file's tail from the first map on is read into
// memory. False, with `error` in Chinese, when the file cannot be read or written.
bool RepairPdfFileToUnicode(const QString& path, const QString& cjkFamily, QString& error);
