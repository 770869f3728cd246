/*
 * Writes text and numbers to a TByteSink as CSV fields or JSON values. A text cell first passes
 * the formula guard, then WriteCsvField, which scans for special bytes and quotes only when it
 * finds one. Ordinary bytes between escapes are written as whole runs rather than singly. Numbers
 * are formed by std::to_chars, so the C locale does not affect them.
 */
#include "cli/text_output.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace cli {

namespace {

// Multiplying by kOnes copies a byte into all eight places: 0x22 becomes 0x2222222222222222.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Whether one of the eight bytes in `word` is `byte`.
constexpr bool HasByte(std::uint64_t word, unsigned char byte) {
  // The XOR turns each matching byte into 0, and subtracting 1 from a 0 byte sets its high bit; ~x
  // drops bytes whose high bit was set already. A borrow can also mark a byte above a match, but
  // never without a match, so the yes or no is exact.
  const std::uint64_t x = word ^ (kOnes * byte);
  return ((x - kOnes) & ~x & kHighBits) != 0;
}

bool NeedsQuotes(std::string_view field, char separator) {
  // Eight bytes at a time, the last few padded with 'A'. With a comma or a tab as separator the
  // four special bytes all lie below '-', where few others of a list do (the bytes of UTF-8
  // characters all lie at 0x80 and above), so most words are passed after one test.
  const auto sep = static_cast<unsigned char>(separator);
  const bool lowSeparator = sep < '-';
  const auto special = [&](std::uint64_t word) {
    // Holds when no byte is below '-'. A semicolon lies above it, so with that separator the
    // shortcut is off and all four tests run.
    if (lowSeparator && ((word - kOnes * '-') & ~word & kHighBits) == 0) return false;
    return HasByte(word, sep) || HasByte(word, '"') || HasByte(word, '\r') || HasByte(word, '\n');
  };
  const char* p = field.data();
  const char* const end = p + field.size();
  if (field.size() < 16) {
    // Short fields, most of a list's, byte by byte.
    for (; p < end; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (lowSeparator && c >= '-') continue;
      if (c == sep || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
  }
  std::uint64_t word;
  for (; end - p >= 8; p += 8) {
    // memcpy because p need not be aligned; the byte order does not matter, as only presence is
    // asked.
    std::memcpy(&word, p, 8);
    if (special(word)) return true;
  }
  if (p == end) return false;
  char last[8] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'};
  // Only the 1 to 7 bytes left are copied, so nothing past the field's end is read.
  std::memcpy(last, p, static_cast<std::size_t>(end - p));
  std::memcpy(&word, last, 8);
  return special(word);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Follows the number from left to right and accepts it only if the whole text is used up. "-1.5e3"
// and "-.5" pass; "1,234.5" stops at its second mark and fails, and a lone "-" has no digits.
bool IsPlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if ((text[i] == '.' || text[i] == ',') && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // An exponent mark needs digits after it, so "2e" and "2e+" are not numbers.
    if (i == exponentStart) return false;
  }
  return i == text.size();
}

bool NeedsCsvQuotes(std::string_view field, char separator) {
  return NeedsQuotes(field, separator);
}

bool IsFormulaLike(std::string_view field) {
  if (field.empty()) return false;
  const char first = field.front();
  const bool formulaStart = first == '=' || first == '+' || first == '-' || first == '@' ||
                            first == '\t' || first == '\r';
  // "-2" stays a number, while "-2+3" is taken for a formula.
  return formulaStart && !IsPlainNumber(field);
}

void WriteCsvTextCell(TByteSink& out, std::string_view field, char separator) {
  // The ' is added before quoting so that it lands inside the quotes: =A1,B1 is written as
  // "'=A1,B1".
  if (IsFormulaLike(field)) {
    std::string guarded = "'";
    guarded.append(field);
    WriteCsvField(out, guarded, separator);
    return;
  }
  WriteCsvField(out, field, separator);
}

void WriteUnquotedCsvTextCell(TByteSink& out, std::string_view field, char separator) {
  if (IsFormulaLike(field)) {
    WriteCsvTextCell(out, field, separator);
    return;
  }
  out.Write(field);
}

void WriteCsvField(TByteSink& out, std::string_view field, char separator) {
  if (!NeedsQuotes(field, separator)) {
    out.Write(field);
    return;
  }
  out.Write('"');
  std::size_t start = 0;
  for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
       quote = field.find('"', start)) {
    // Each piece ends with the quote it found, and the next write doubles it: a"b goes out as a",
    // then ", then b, between the outer quotes.
    out.Write(field.substr(start, quote + 1 - start));
    out.Write('"');
    start = quote + 1;
  }
  out.Write(field.substr(start));
  out.Write('"');
}

void WriteJsonString(TByteSink& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.Write('"');
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so the bytes of UTF-8 characters count as 0x80 and above and pass unescaped.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Writes the run of ordinary bytes before the escape; start then skips the escaped byte, so it
    // is not written twice.
    out.Write(text.substr(start, i - start));
    start = i + 1;
    switch (c) {
      case '"':
        out.Write("\\\"");
        break;
      case '\\':
        out.Write("\\\\");
        break;
      case '\n':
        out.Write("\\n");
        break;
      case '\r':
        out.Write("\\r");
        break;
      case '\t':
        out.Write("\\t");
        break;
      default: {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.Write(std::string_view(escape, sizeof escape));
      }
    }
  }
  out.Write(text.substr(start));
  out.Write('"');
}

std::string ShortestNumberText(double value, std::string_view decimalSeparator) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot be too small.
  char digits[32];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  std::string text(digits, end.ptr);
  // Forms without a point, such as 42 or 1e+22, stay as they are.
  if (const std::size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, decimalSeparator);
  return text;
}

// The value must be finite: to_chars writes "inf" or "nan" otherwise, which JSON does not allow.
void WriteJsonNumber(TByteSink& out, double value) {
  char digits[32];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.Write(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

}  // namespace cli
