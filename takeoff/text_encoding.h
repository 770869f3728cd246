// The encodings a list may come in. Spreadsheets save UTF-8 or, in a Chinese edition's default
// "CSV" format, GBK (code page 936); GB18030 is GBK's superset and is read for both. "Unicode
// text" is UTF-16 with a byte-order mark. The rest of the program sees UTF-8 only. The command
// line and the list window's CSV import both read through this one decoder.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "takeoff/byte_source.h"

namespace takeoff {

// Utf16Le and Utf16Be are only ever found by their byte-order mark, under Auto.
enum class TEncoding { Auto, Utf8, Gb18030, Utf16Le, Utf16Be };

// "auto", "utf-8" (or "utf8") and "gbk" (or "gb18030", "cp936"), ignoring ASCII case; false for
// another name.
bool ParseEncodingName(std::string_view name, TEncoding& encoding);

// Converts GB18030 to UTF-8 with the system's converter: iconv on Linux, the code page
// functions on Windows.
class TGb18030Converter {
 public:
  TGb18030Converter();
  ~TGb18030Converter();
  TGb18030Converter(const TGb18030Converter&) = delete;
  TGb18030Converter& operator=(const TGb18030Converter&) = delete;
  // Appends the UTF-8 form of `text`, which ends between characters. False, with `out`
  // unchanged, when `text` holds bytes that are not GB18030.
  bool Convert(std::string_view text, std::string& out);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// The length of the longest start of `bytes` that ends between GB18030 characters (one, two or
// four bytes long).
std::size_t CompleteGb18030Length(std::string_view bytes);

// Hands on a source's bytes as UTF-8. With TEncoding::Auto the first 64 KiB decide: a UTF-16
// byte-order mark means UTF-16 of that order, a UTF-8 byte-order mark or valid UTF-8 (plain
// ASCII included) UTF-8, valid GB18030 GB18030, and anything else UTF-8, so the fault is
// reported. UTF-16 is converted without its mark; a lone surrogate ends the input with a
// TDecodeError like a GB18030 fault. UTF-8 is handed on unchanged (the
// CSV reader checks it); GB18030 is converted, and bytes that are not GB18030 end the input with a
// TDecodeError once the lines before them have been handed out.
class TDecodingSource : public TByteSource {
 public:
  TDecodingSource(TByteSource& inner, TEncoding encoding);
  std::size_t Read(char* buffer, std::size_t capacity) override;
  // The encoding in use: Auto until the first Read has decided.
  TEncoding Encoding() const { return encoding_; }

 private:
  void Decide();
  bool ReadInner();
  void ConvertAvailable();
  void ConvertUtf16();

  static constexpr std::size_t kBlock = std::size_t{1} << 16;
  // The longest part of a line kept unconverted while waiting for its end.
  static constexpr std::size_t kMaxPending = std::size_t{1} << 20;
  TByteSource& inner_;
  TEncoding encoding_;
  std::string raw_;  // bytes read and not yet handed out or converted
  bool innerEnded_ = false;
  std::string converted_;
  std::size_t convertedPosition_ = 0;
  bool faulty_ = false;  // bytes that are not GB18030 follow what was converted
  std::unique_ptr<TGb18030Converter> converter_;
};

}  // namespace takeoff
