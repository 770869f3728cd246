#include "takeoff/text_encoding.h"

#include <algorithm>
#include <cstring>

#include "takeoff/list_file_syntax.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace takeoff {

namespace {

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NameIs(std::string_view name, std::string_view expected) {
  return name.size() == expected.size() &&
         std::equal(name.begin(), name.end(), expected.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; });
}

// Valid UTF-8, except that the text may stop inside its last character when more follows.
bool LooksLikeUtf8(std::string_view text, bool complete) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = list_file::Utf8SequenceLength(text.substr(i));
    if (length == 0) break;
    i += length;
  }
  if (i == text.size()) return true;
  // What is left may be the start of a character the next read completes: a lead byte and
  // continuation bytes, fewer than the lead announces.
  const std::string_view rest = text.substr(i);
  const auto lead = static_cast<unsigned char>(rest[0]);
  const std::size_t needed = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  if (complete || needed == 0 || rest.size() >= needed) return false;
  for (std::size_t k = 1; k < rest.size(); ++k)
    if ((static_cast<unsigned char>(rest[k]) & 0xC0) != 0x80) return false;
  return true;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool ParseEncodingName(std::string_view name, TEncoding& encoding) {
  if (NameIs(name, "auto")) {
    encoding = TEncoding::Auto;
  } else if (NameIs(name, "utf-8") || NameIs(name, "utf8")) {
    encoding = TEncoding::Utf8;
  } else if (NameIs(name, "gbk") || NameIs(name, "gb18030") || NameIs(name, "cp936")) {
    encoding = TEncoding::Gb18030;
  } else {
    return false;
  }
  return true;
}

std::size_t CompleteGb18030Length(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // ASCII, and the two bytes that lead nothing (the converter refuses them).
    if (lead < 0x81 || lead == 0xFF) {
      ++i;
      continue;
    }
    if (i + 1 >= size) break;
    const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
    const std::size_t length = second >= 0x30 && second <= 0x39 ? 4 : 2;
    if (i + length > size) break;
    i += length;
  }
  return i;
}

#ifdef _WIN32

struct TGb18030Converter::TState {
  std::wstring wide;
};

TGb18030Converter::TGb18030Converter() : state_(std::make_unique<TState>()) {}
TGb18030Converter::~TGb18030Converter() = default;

bool TGb18030Converter::Convert(std::string_view text, std::string& out) {
  if (text.empty()) return true;
  constexpr UINT kGb18030 = 54936;
  const int inSize = static_cast<int>(text.size());
  const int wideSize =
      MultiByteToWideChar(kGb18030, MB_ERR_INVALID_CHARS, text.data(), inSize, nullptr, 0);
  if (wideSize <= 0) return false;
  std::wstring& wide = state_->wide;
  wide.resize(static_cast<std::size_t>(wideSize));
  MultiByteToWideChar(kGb18030, MB_ERR_INVALID_CHARS, text.data(), inSize, wide.data(), wideSize);
  const int utf8Size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  if (utf8Size <= 0) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(utf8Size));
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, out.data() + start, utf8Size, nullptr,
                      nullptr);
  return true;
}

#else

struct TGb18030Converter::TState {
  iconv_t descriptor = reinterpret_cast<iconv_t>(-1);
};

TGb18030Converter::TGb18030Converter() : state_(std::make_unique<TState>()) {
  state_->descriptor = iconv_open("UTF-8", "GB18030");
}

TGb18030Converter::~TGb18030Converter() {
  if (state_->descriptor != reinterpret_cast<iconv_t>(-1)) iconv_close(state_->descriptor);
}

bool TGb18030Converter::Convert(std::string_view text, std::string& out) {
  if (text.empty()) return true;
  if (state_->descriptor == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(state_->descriptor, nullptr, nullptr, nullptr, nullptr);
  const std::size_t start = out.size();
  // A GB18030 character becomes at most four UTF-8 bytes, never more than twice its length.
  out.resize(start + text.size() * 2 + 4);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* to = out.data() + start;
  std::size_t toLeft = out.size() - start;
  const std::size_t result = iconv(state_->descriptor, &in, &inLeft, &to, &toLeft);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
    out.resize(start);
    return false;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return true;
}

#endif

TDecodingSource::TDecodingSource(TByteSource& inner, TEncoding encoding)
    : inner_(inner), encoding_(encoding) {}

bool TDecodingSource::ReadInner() {
  if (innerEnded_) return false;
  const std::size_t start = raw_.size();
  raw_.resize(start + kBlock);
  const std::size_t count = inner_.Read(raw_.data() + start, kBlock);
  raw_.resize(start + count);
  innerEnded_ = count == 0;
  return count != 0;
}

void TDecodingSource::Decide() {
  while (raw_.size() < kBlock && ReadInner()) {
  }
  if (raw_.starts_with("\xFF\xFE") || raw_.starts_with("\xFE\xFF")) {
    encoding_ = raw_[0] == '\xFF' ? TEncoding::Utf16Le : TEncoding::Utf16Be;
    raw_.erase(0, 2);
    return;
  }
  const bool bom = raw_.rfind("\xEF\xBB\xBF", 0) == 0;
  if (bom || LooksLikeUtf8(raw_, innerEnded_)) {
    encoding_ = TEncoding::Utf8;
    return;
  }
  // A UTF-8 list with a stray byte is rarely GB18030 as well: its three-byte characters fall
  // out of step with GB18030's pairs. Read as UTF-8, it is refused with the line of the fault
  // instead of being read as other characters.
  converter_ = std::make_unique<TGb18030Converter>();
  std::string converted;
  const std::size_t complete = CompleteGb18030Length(raw_);
  const bool gb18030 = (complete == raw_.size() || !innerEnded_) &&
                       converter_->Convert(std::string_view(raw_).substr(0, complete), converted);
  encoding_ = gb18030 ? TEncoding::Gb18030 : TEncoding::Utf8;
}

// Converts the whole lines read so far (all that is left at the end of the input, or the complete
// characters of a line longer than kMaxPending), so a line is converted, or refused, as one
// whatever the reads. When they do not convert, converts them line by line up to the faulty
// line, so the error can name it.
void TDecodingSource::ConvertAvailable() {
  if (!converter_) converter_ = std::make_unique<TGb18030Converter>();
  converted_.clear();
  convertedPosition_ = 0;
  // Line ends are never part of a GB18030 character: its later bytes are 0x30 and above.
  std::size_t length = raw_.size();
  if (!innerEnded_) {
    const std::size_t lineEnd = raw_.find_last_of("\r\n");
    length = lineEnd != std::string::npos ? lineEnd + 1 : CompleteGb18030Length(raw_);
  }
  const std::string_view chunk(raw_.data(), length);
  if (!converter_->Convert(chunk, converted_)) {
    std::size_t start = 0;
    while (start < chunk.size()) {
      std::size_t end = chunk.find_first_of("\r\n", start);
      end = end == std::string_view::npos ? chunk.size() : end + 1;
      if (!converter_->Convert(chunk.substr(start, end - start), converted_)) {
        faulty_ = true;
        break;
      }
      start = end;
    }
  }
  raw_.erase(0, length);
}

// Converts the whole UTF-16 units read so far, keeping a high surrogate whose partner is still
// to come; a lone surrogate ends the conversion there.
void TDecodingSource::ConvertUtf16() {
  converted_.clear();
  convertedPosition_ = 0;
  const bool little = encoding_ == TEncoding::Utf16Le;
  const auto unit = [&](std::size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(raw_[at]);
    const auto second = static_cast<unsigned char>(raw_[at + 1]);
    return little ? first | second << 8 : first << 8 | second;
  };
  std::size_t i = 0;
  while (i + 2 <= raw_.size()) {
    const char32_t code = unit(i);
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 4 > raw_.size()) {
        if (innerEnded_) faulty_ = true;
        break;
      }
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) {
        faulty_ = true;
        break;
      }
      AppendUtf8(converted_, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
      i += 4;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      faulty_ = true;
      break;
    } else {
      AppendUtf8(converted_, code);
      i += 2;
    }
  }
  if (innerEnded_ && i + 1 == raw_.size() && !faulty_) faulty_ = true;  // half a unit at the end
  raw_.erase(0, faulty_ ? raw_.size() : i);
}

std::size_t TDecodingSource::Read(char* buffer, std::size_t capacity) {
  if (encoding_ == TEncoding::Auto) Decide();
  if (encoding_ == TEncoding::Utf8) {
    if (raw_.empty()) return innerEnded_ ? 0 : inner_.Read(buffer, capacity);
    const std::size_t count = std::min(capacity, raw_.size());
    std::memcpy(buffer, raw_.data(), count);
    raw_.erase(0, count);
    return count;
  }
  const bool utf16 = encoding_ == TEncoding::Utf16Le || encoding_ == TEncoding::Utf16Be;
  while (convertedPosition_ == converted_.size()) {
    if (faulty_)
      throw TDecodeError(utf16 ? "不是有效的 UTF-16 编码" : "不是有效的GBK或GB18030编码");
    if (raw_.empty() && !ReadInner()) return 0;
    if (utf16) {
      while (raw_.size() < 4 && ReadInner()) {
      }
      ConvertUtf16();
      continue;
    }
    while (raw_.find_first_of("\r\n") == std::string::npos && raw_.size() < kMaxPending &&
           ReadInner()) {
    }
    ConvertAvailable();
  }
  const std::size_t count = std::min(capacity, converted_.size() - convertedPosition_);
  std::memcpy(buffer, converted_.data() + convertedPosition_, count);
  convertedPosition_ += count;
  return count;
}

}  // namespace takeoff
