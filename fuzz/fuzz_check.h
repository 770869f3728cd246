// How a fuzz target reports a broken property: a readable line on stderr, then abort(), so
// libFuzzer stops and saves the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(std::string_view property, const std::string& detail) {
  std::fprintf(stderr, "\n*** property broken: %.*s\n*** %s\n", static_cast<int>(property.size()),
               property.data(), detail.c_str());
  std::abort();
}

// The text between double quotes with every byte outside printable ASCII as \xNN, so a report
// shows exactly what was fed in.
inline std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    }
  }
  return quoted + '"';
}

// The conversion failure's message for a slot text. what() is a C string, so a text with a NUL
// byte shows only up to it; the edits cannot hold one (they take typed printable characters
// only), so the message is compared up to the first NUL.
inline std::string ConversionMessage(std::string_view text) {
  const std::string message = "'" + std::string(text) + "' is not a valid floating point value";
  return message.substr(0, message.find('\0'));
}

}  // namespace fuzz
