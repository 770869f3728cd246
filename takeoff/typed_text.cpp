/*
 * Turns full-width UTF-8 characters into single ASCII bytes in one left-to-right pass and copies
 * other bytes as they are.
 */
#include "takeoff/typed_text.h"

namespace takeoff {

std::string AsciiFromFullWidth(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    // A full-width form takes three bytes, so this test also keeps byte(2) inside the view.
    if (text.size() - at >= 3) {
      // U+FF01..U+FF3F: EF BC 81..BF; U+FF40..U+FF5E: EF BD 80..9E; U+3000: E3 80 80.
      if (byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x81 && byte(2) <= 0xBF) {
        ascii.push_back(static_cast<char>(byte(2) - 0x81 + 0x21));
        at += 3;
        continue;
      }
      if (byte(0) == 0xEF && byte(1) == 0xBD && byte(2) >= 0x80 && byte(2) <= 0x9E) {
        // Carries on from 0x5F in the block above: EF BD 81 gives 0x81 - 0x80 + 0x60 = 0x61, 'a'.
        ascii.push_back(static_cast<char>(byte(2) - 0x80 + 0x60));
        at += 3;
        continue;
      }
      if (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
        ascii.push_back(' ');
        at += 3;
        continue;
      }
    }
    ascii.push_back(text[at]);
    ++at;
  }
  return ascii;
}

}  // namespace takeoff
