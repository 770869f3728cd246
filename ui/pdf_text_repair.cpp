#include "ui/pdf_text_repair.h"

#include <QChar>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <unordered_map>
#include <vector>

namespace {

constexpr char16_t kRadicalsFirst = 0x2E80;  // CJK Radicals Supplement, then Kangxi Radicals
constexpr char16_t kRadicalsLast = 0x2FDF;
constexpr char16_t kUnifiedFirst = 0x4E00;  // CJK Unified Ideographs
constexpr char16_t kUnifiedLast = 0x9FFF;

// Finds, for a radical, the unified ideograph the font draws with the same glyph.
class TRadicalMap {
 public:
  explicit TRadicalMap(const QString& family) {
    QFont font(family);
    font.setPixelSize(32);
    raw_ = QRawFont::fromFont(font);
  }

  // The ideograph for `radical`, or 0 when there is none.
  char16_t unifiedFor(char16_t radical) {
    if (raw_.isValid()) {
      if (byGlyph_.empty()) buildGlyphIndex();
      const QChar character(radical);
      quint32 glyph = 0;
      int count = 1;
      if (raw_.glyphIndexesForChars(&character, 1, &glyph, &count) && glyph != 0) {
        const auto found = byGlyph_.find(glyph);
        if (found != byGlyph_.end()) return found->second;
      }
    }
    const QChar character(radical);
    const QString decomposition = character.decomposition();
    if (character.decompositionTag() == QChar::Compat && decomposition.size() == 1)
      return decomposition.front().unicode();
    return 0;
  }

 private:
  void buildGlyphIndex() {
    std::vector<QChar> ideographs;
    for (char16_t c = kUnifiedFirst; c <= kUnifiedLast; ++c) ideographs.emplace_back(c);
    int count = static_cast<int>(ideographs.size());
    std::vector<quint32> glyphs(ideographs.size());
    if (!raw_.glyphIndexesForChars(ideographs.data(), count, glyphs.data(), &count)) return;
    for (int i = 0; i < count; ++i)
      if (glyphs[i] != 0) byGlyph_.emplace(glyphs[i], ideographs[i].unicode());  // lowest wins
  }

  QRawFont raw_;
  std::unordered_map<quint32, char16_t> byGlyph_;
};

struct TToken {
  qsizetype Start;  // first hex digit
  qsizetype Length;
};

std::vector<TToken> HexTokens(const QByteArray& pdf, qsizetype from, qsizetype to) {
  std::vector<TToken> tokens;
  for (qsizetype i = from; i < to; ++i) {
    if (pdf[i] != '<') continue;
    const qsizetype close = pdf.indexOf('>', i);
    if (close < 0 || close > to) break;
    tokens.push_back({i + 1, close - i - 1});
    i = close;
  }
  return tokens;
}

void Patch(QByteArray& pdf, const TToken& token, TRadicalMap& radicals) {
  if (token.Length != 4) return;
  bool ok = false;
  const uint value = pdf.mid(token.Start, 4).toUInt(&ok, 16);
  if (!ok || value < kRadicalsFirst || value > kRadicalsLast) return;
  const char16_t unified = radicals.unifiedFor(static_cast<char16_t>(value));
  if (unified == 0) return;
  const QByteArray hex = QByteArray::number(unified, 16).toUpper().rightJustified(4, '0');
  pdf.replace(token.Start, 4, hex);
}

// Patches the destination code points of one "beginbfchar"/"beginbfrange" section. A range
// line "<first> <last> <code>" stands for consecutive code points and is left alone unless it
// covers a single glyph; "<first> <last> [<code> ...]" lists one code point per glyph.
void PatchSection(QByteArray& pdf, qsizetype from, qsizetype to, bool ranges,
                  TRadicalMap& radicals) {
  qsizetype lineStart = from;
  while (lineStart < to) {
    qsizetype lineEnd = pdf.indexOf('\n', lineStart);
    if (lineEnd < 0 || lineEnd > to) lineEnd = to;
    const std::vector<TToken> tokens = HexTokens(pdf, lineStart, lineEnd);
    const std::size_t sources = ranges ? 2 : 1;
    if (tokens.size() > sources) {
      const bool list = pdf.indexOf('[', lineStart) >= 0 && pdf.indexOf('[', lineStart) < lineEnd;
      const bool single = !ranges || pdf.mid(tokens[0].Start, tokens[0].Length) ==
                                         pdf.mid(tokens[1].Start, tokens[1].Length);
      if (list || single)
        for (std::size_t i = sources; i < tokens.size(); ++i) Patch(pdf, tokens[i], radicals);
    }
    lineStart = lineEnd + 1;
  }
}

void PatchSections(QByteArray& pdf, const QByteArray& begin, const QByteArray& end,
                   TRadicalMap& radicals) {
  qsizetype at = 0;
  while ((at = pdf.indexOf(begin, at)) >= 0) {
    const qsizetype stop = pdf.indexOf(end, at);
    if (stop < 0) return;
    PatchSection(pdf, at + begin.size(), stop, begin == "beginbfrange", radicals);
    at = stop + end.size();
  }
}

}  // namespace

void RepairPdfToUnicode(QByteArray& pdf, const QString& cjkFamily) {
  TRadicalMap radicals(cjkFamily);
  PatchSections(pdf, "beginbfrange", "endbfrange", radicals);
  PatchSections(pdf, "beginbfchar", "endbfchar", radicals);
}

bool RepairPdfFileToUnicode(const QString& path, const QString& cjkFamily, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) {
    error = QStringLiteral("无法重新打开刚写入的文件");
    return false;
  }
  // The first character map, found a chunk at a time; chunks overlap by the marker's length so
  // that a marker across two chunks is found too.
  static const QByteArray kMarker = "begincmap";
  constexpr qint64 kChunk = qint64{1} << 20;
  qint64 at = 0;
  qint64 found = -1;
  while (found < 0) {
    if (!file.seek(at)) break;
    const QByteArray chunk = file.read(kChunk);
    if (chunk.isEmpty()) break;
    const qsizetype index = chunk.indexOf(kMarker);
    if (index >= 0) {
      found = at + index;
    } else {
      if (chunk.size() < kChunk) break;
      at += chunk.size() - (kMarker.size() - 1);
    }
  }
  if (file.error() != QFileDevice::NoError) {
    error = QStringLiteral("读取刚写入的文件时出错");
    return false;
  }
  if (found < 0) return true;  // a document without text has no maps
  file.seek(found);
  QByteArray tail = file.readAll();
  const qsizetype size = tail.size();
  RepairPdfToUnicode(tail, cjkFamily);
  if (tail.size() != size || !file.seek(found) || file.write(tail) != size || !file.flush()) {
    error = file.error() == QFileDevice::ResourceError ? QStringLiteral("磁盘空间不足")
                                                       : QStringLiteral("磁盘读写出错");
    return false;
  }
  return true;
}
