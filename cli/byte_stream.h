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
    // The many small pieces of a row go straight into the buffer.
    if (bytes.size() <= kFlushSize - used_) {
      if (bytes.empty()) return;  // an empty view may hold no address, which memcpy needs
      std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    WriteAndFlush(bytes);
  }
  void Write(char byte) {
    if (used_ == kFlushSize) Flush();
    buffer_[used_++] = byte;
  }
  // Hands the collected bytes on. Throws std::runtime_error on a write failure.
  void Flush() {
    if (used_ > 0) Deliver(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }

 protected:
  TByteSink() : buffer_(kFlushSize) {}
  virtual void Deliver(std::string_view bytes) = 0;

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  // The pieces that fill the buffer: what fits, then the buffer handed on, then the rest.
  void WriteAndFlush(std::string_view bytes) {
    const std::size_t fits = kFlushSize - used_;
    std::memcpy(buffer_.data() + used_, bytes.data(), fits);
    used_ = kFlushSize;
    Flush();
    bytes.remove_prefix(fits);
    if (bytes.size() >= kFlushSize) {
      Deliver(bytes);
      return;
    }
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }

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
