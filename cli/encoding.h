// The encodings a list may come in. Spreadsheets save UTF-8 or, in a Chinese edition's default
// "CSV" format, GBK (code page 936); GB18030 is GBK's superset and is read for both. The rest of
// the program sees UTF-8 only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cli/byte_stream.h"

namespace cli {

enum class TEncoding { Auto, Utf8, Gb18030 };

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

// Hands on a source's bytes as UTF-8. With TEncoding::Auto the first 64 KiB decide: a UTF-8
// byte-order mark or valid UTF-8 (plain ASCII included) is read as UTF-8, valid GB18030 as
// GB18030, and anything else as UTF-8, so the fault is reported. UTF-8 is handed on unchanged (the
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

}  // namespace cli
