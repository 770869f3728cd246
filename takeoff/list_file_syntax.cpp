/*
 * Converts list-file text between its stored and in-memory forms, one field or number at a time,
 * with no state kept between calls. Escaping leaves no raw tab or line break in a field, so a
 * reader can split a line on tabs first and unescape each piece afterwards. Unescape restores
 * exactly the bytes AppendEscaped was given, even those that are not UTF-8.
 */
#include "takeoff/list_file_syntax.h"

#include <charconv>

namespace takeoff::list_file {

// Measures only the first character; 0 means empty, cut short or malformed, so a caller must
// handle 0 before advancing by the result.
std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range (RFC 3629)
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Rules out overlong forms: E0 9F BF would spell U+07FF, which fits in two bytes.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, std::string_view field) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t i = 0;
  while (i < field.size()) {
    const char c = field[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(field.substr(i));
      if (length > 0) {
        out.append(field, i, length);
        i += length;
        continue;
      }
    }
    // Advances before the switch because its cases continue the outer loop directly. An invalid
    // byte also lands here and is escaped alone.
    ++i;
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// On false, out may hold the part decoded so far.
bool Unescape(std::string_view field, std::string& out) {
  out.clear();
  if (field.find('\\') == std::string_view::npos) {
    out = field;
    return true;
  }
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // i is at the x, which counts as one of the three: "\x4" leaves 2 and is refused.
        if (field.size() - i < 3) return false;  // two hex digits must follow
        const int high = HexDigit(field[i + 1]), low = HexDigit(field[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// Gives the shortest text that reads back as the same double, whatever the locale; 64 bytes always
// suffice.
std::string NumberText(double value) {
  char buffer[64];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

// Swaps the two separators in one pass: "1.234,5" with "." and "," becomes "1,234.5". Neither may
// be empty, or the loop would stop advancing.
std::string WithSeparator(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i).starts_with(from)) {
      out += to;
      i += from.size();
    } else if (text.substr(i).starts_with(to)) {
      out += from;
      i += to.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace takeoff::list_file
