#include "cli/text_output.h"

#include <charconv>
#include <cstddef>
#include <string>

namespace cli {

namespace {

bool NeedsQuotes(std::string_view field, char separator) {
  if (separator != ',')
    return field.find_first_of(std::string{'"', '\r', '\n', separator}) != std::string_view::npos;
  for (const char c : field) {
    // The four special bytes all lie below '-', where few others of a list do.
    if (static_cast<unsigned char>(c) < '-' && (c == ',' || c == '"' || c == '\r' || c == '\n'))
      return true;
  }
  return false;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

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
    if (i == exponentStart) return false;
  }
  return i == text.size();
}

void WriteCsvTextCell(TByteSink& out, std::string_view field, char separator) {
  if (!field.empty()) {
    const char first = field.front();
    const bool formulaLike = first == '=' || first == '+' || first == '-' || first == '@' ||
                             first == '\t' || first == '\r';
    if (formulaLike && !IsPlainNumber(field)) {
      std::string guarded = "'";
      guarded.append(field);
      WriteCsvField(out, guarded, separator);
      return;
    }
  }
  WriteCsvField(out, field, separator);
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
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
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
  char digits[32];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  std::string text(digits, end.ptr);
  if (const std::size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, decimalSeparator);
  return text;
}

void WriteJsonNumber(TByteSink& out, double value) {
  char digits[32];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.Write(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

}  // namespace cli
