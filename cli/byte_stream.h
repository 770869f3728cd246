// Byte sources and sinks for the command line: buffered files and in-memory strings, so the
// list is streamed in large blocks and the tests run without files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "takeoff/byte_source.h"

namespace cli {

// The list library's byte source and decoding error, shared with the window's CSV import.
using TDecodeError = takeoff::TDecodeError;
using TByteSource = takeoff::TByteSource;

// Collects output and hands it on in large blocks.
class TByteSink {
 public:
  virtual ~TByteSink() = default;
  void Write(std::string_view bytes) {
    if (bytes.size() <= buffer_.size() - used_) {
      // The many small pieces of a row go straight into the buffer.
      std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      if (used_ >= kFlushSize) Flush();
      return;
    }
    Flush();
    Deliver(bytes);
  }
  void Write(char byte) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = byte;
    if (used_ >= kFlushSize) Flush();
  }
  // Hands the collected bytes on. Throws std::runtime_error on a write failure.
  void Flush() {
    if (used_ > 0) Deliver(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }

 protected:
  TByteSink() : buffer_(kFlushSize + 4096) {}
  virtual void Deliver(std::string_view bytes) = 0;

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  std::vector<char> buffer_;  // the first used_ bytes are collected output
  std::size_t used_ = 0;
};

// Reads an open C stream; does not close it. `name` names it in messages ("文件 list.csv").
class TFileSource : public TByteSource {
 public:
  TFileSource(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;

 private:
  std::FILE* file_;
  std::string name_;
};

// Writes to an open C stream; does not close it.
class TFileSink : public TByteSink {
 public:
  TFileSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
  ~TFileSink() override;

 protected:
  void Deliver(std::string_view bytes) override;

 private:
  std::FILE* file_;
  std::string name_;
};

// Hands out a fixed text in pieces of at most `piece` bytes, so tests can split the input at
// every position a real read might.
class TStringSource : public TByteSource {
 public:
  explicit TStringSource(std::string text, std::size_t piece = 1 << 16)
      : text_(std::move(text)), piece_(piece) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t position_ = 0;
};

class TStringSink : public TByteSink {
 public:
  ~TStringSink() override { Flush(); }
  const std::string& Text() {
    Flush();
    return text_;
  }

 protected:
  void Deliver(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string text_;
};

}  // namespace cli
