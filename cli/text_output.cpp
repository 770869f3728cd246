#include "cli/text_output.h"

#include <charconv>
#include <cstddef>

namespace cli {

namespace {

bool NeedsQuotes(std::string_view field) {
  for (const char c : field) {
    // The four special bytes all lie below '-', where few others of a list do.
    if (static_cast<unsigned char>(c) < '-' && (c == ',' || c == '"' || c == '\r' || c == '\n'))
      return true;
  }
  return false;
}

}  // namespace

void WriteCsvField(TByteSink& out, std::string_view field) {
  if (!NeedsQuotes(field)) {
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

void WriteJsonNumber(TByteSink& out, double value) {
  char digits[32];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.Write(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

}  // namespace cli
