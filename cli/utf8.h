// UTF-8 checked byte by byte, so a stream can be checked across reads and a fault found at the
// byte (and line) where it happens: no overlong forms, no surrogates, nothing beyond U+10FFFF.
#pragma once

#include <string_view>

namespace cli {

class TUtf8Check {
 public:
  // False when the byte cannot continue valid UTF-8.
  bool Take(unsigned char byte) {
    if (pending_ != 0) {
      if (byte < lower_ || byte > upper_) return false;
      --pending_;
      lower_ = 0x80;
      upper_ = 0xBF;
      return true;
    }
    if (byte < 0x80) return true;
    if (byte >= 0xC2 && byte <= 0xDF) {
      pending_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      pending_ = 2;
      if (byte == 0xE0) lower_ = 0xA0;  // no overlong forms
      if (byte == 0xED) upper_ = 0x9F;  // no surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      pending_ = 3;
      if (byte == 0xF0) lower_ = 0x90;
      if (byte == 0xF4) upper_ = 0x8F;  // nothing beyond U+10FFFF
    } else {
      return false;
    }
    return true;
  }
  // True between characters, false inside one.
  bool Complete() const { return pending_ == 0; }
  // True when the next byte needs a look: inside a character, or not ASCII.
  bool NeedsLook(unsigned char byte) const { return byte >= 0x80 || pending_ != 0; }
  void Reset() { *this = TUtf8Check(); }

 private:
  int pending_ = 0;  // continuation bytes still expected
  unsigned char lower_ = 0x80;
  unsigned char upper_ = 0xBF;
};

inline bool IsValidUtf8(std::string_view text) {
  TUtf8Check check;
  for (const char c : text)
    if (!check.Take(static_cast<unsigned char>(c))) return false;
  return check.Complete();
}

}  // namespace cli
