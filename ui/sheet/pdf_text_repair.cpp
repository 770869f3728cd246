#include "ui/sheet/pdf_text_repair.h"

#include <QChar>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <algorithm>
#include <unordered_map>
#include <utility>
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

// Whether `pdf` holds `c` in [from, to).
bool Holds(const QByteArray& pdf, qsizetype from, qsizetype to, char c) {
  return QByteArrayView(pdf).sliced(from, to - from).contains(c);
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
      const bool list = Holds(pdf, lineStart, lineEnd, '[');
      const bool single = !ranges || pdf.mid(tokens[0].Start, tokens[0].Length) ==
                                         pdf.mid(tokens[1].Start, tokens[1].Length);
      if (list || single)
        for (std::size_t i = sources; i < tokens.size(); ++i) Patch(pdf, tokens[i], radicals);
    }
    lineStart = lineEnd + 1;
  }
}

// Patches every section from `begin` to `end` that lies in [from, to).
void PatchSections(QByteArray& pdf, qsizetype from, qsizetype to, const QByteArray& begin,
                   const QByteArray& end, TRadicalMap& radicals) {
  qsizetype at = from;
  while ((at = pdf.indexOf(begin, at)) >= 0 && at < to) {
    const qsizetype stop = pdf.indexOf(end, at);
    if (stop < 0 || stop > to) return;
    PatchSection(pdf, at + begin.size(), stop, begin == "beginbfrange", radicals);
    at = stop + end.size();
  }
}

bool IsPdfWhiteSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The headers ("12 0 obj") of the objects that fonts name as their character maps, from
// references "/ToUnicode 12 0 R"; each once.
std::vector<QByteArray> ToUnicodeObjectHeaders(const QByteArray& pdf) {
  static const QByteArray kKey = "/ToUnicode";
  std::vector<QByteArray> headers;
  for (qsizetype at = pdf.indexOf(kKey); at >= 0; at = pdf.indexOf(kKey, at + 1)) {
    qsizetype i = at + kKey.size();
    const auto skipBlanks = [&] {
      while (i < pdf.size() && IsPdfWhiteSpace(pdf[i])) ++i;
    };
    const auto number = [&] {
      const qsizetype start = i;
      while (i < pdf.size() && IsDigit(pdf[i])) ++i;
      return pdf.mid(start, i - start);
    };
    skipBlanks();
    const QByteArray object = number();
    skipBlanks();
    const QByteArray generation = number();
    skipBlanks();
    if (object.isEmpty() || generation.isEmpty() || i >= pdf.size() || pdf[i] != 'R') continue;
    const QByteArray header = object + ' ' + generation + " obj";
    if (std::find(headers.begin(), headers.end(), header) == headers.end())
      headers.push_back(header);
  }
  return headers;
}

// The data of the stream of the object that starts with `header`, as [begin, end); begin is
// -1 when there is no such object or it holds no stream.
std::pair<qsizetype, qsizetype> ObjectStream(const QByteArray& pdf, const QByteArray& header) {
  qsizetype at = pdf.indexOf(header);
  // "2 0 obj" also ends "12 0 obj": the header starts the file or follows white space.
  while (at > 0 && !IsPdfWhiteSpace(pdf[at - 1])) at = pdf.indexOf(header, at + 1);
  if (at < 0) return {-1, -1};
  const qsizetype body = at + header.size();
  const qsizetype stream = pdf.indexOf("stream", body);
  const qsizetype objectEnd = pdf.indexOf("endobj", body);
  if (stream < 0 || (objectEnd >= 0 && objectEnd < stream)) return {-1, -1};
  qsizetype begin = stream + 6;  // after "stream" and its end of line
  if (begin < pdf.size() && pdf[begin] == '\r') ++begin;
  if (begin < pdf.size() && pdf[begin] == '\n') ++begin;
  const qsizetype end = pdf.indexOf("endstream", begin);
  if (end < 0) return {-1, -1};
  return {begin, end};
}

}  // namespace

void RepairPdfToUnicode(QByteArray& pdf, const QString& cjkFamily) {
  TRadicalMap radicals(cjkFamily);
  for (const QByteArray& header : ToUnicodeObjectHeaders(pdf)) {
    const auto [begin, end] = ObjectStream(pdf, header);
    if (begin < 0) continue;
    PatchSections(pdf, begin, end, "beginbfrange", "endbfrange", radicals);
    PatchSections(pdf, begin, end, "beginbfchar", "endbfchar", radicals);
  }
}

bool RepairPdfFileToUnicode(const QString& path, const QString& cjkFamily, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) {
    error = QStringLiteral("无法重新打开刚写入的文件");
    return false;
  }
  // The first font that names a character map, or the first map, whichever comes first, found a
  // chunk at a time; chunks overlap by the longer marker's length so that a marker across two
  // chunks is found too. The tail read starts a little before it, so that it holds the header
  // of the map's object ("N 0 obj"), which the repair looks the maps up by.
  static const QByteArray kMarkers[] = {"/ToUnicode", "begincmap"};
  constexpr qint64 kOverlap = 16;
  constexpr qint64 kHeaderRoom = 4096;
  constexpr qint64 kChunk = qint64{1} << 20;
  qint64 at = 0;
  qint64 found = -1;
  while (found < 0) {
    if (!file.seek(at)) break;
    const QByteArray chunk = file.read(kChunk);
    if (chunk.isEmpty()) break;
    for (const QByteArray& marker : kMarkers) {
      const qsizetype index = chunk.indexOf(marker);
      if (index >= 0 && (found < 0 || at + index < found)) found = at + index;
    }
    if (found < 0) {
      if (chunk.size() < kChunk) break;
      at += chunk.size() - kOverlap;
    }
  }
  if (file.error() != QFileDevice::NoError) {
    error = QStringLiteral("读取刚写入的文件时出错");
    return false;
  }
  if (found < 0) return true;  // a document without text has no maps
  found = std::max<qint64>(0, found - kHeaderRoom);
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
