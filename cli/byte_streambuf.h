// The program's byte sources and sinks as standard streams, for the list library's readers and
// writers, which take std::istream and std::ostream.
#pragma once

#include <array>
#include <streambuf>

#include "cli/byte_stream.h"

namespace cli {

// Reads a TByteSource through a small buffer. Whatever the source throws reaches the reader
// when its stream has badbit among its exceptions().
class TSourceStreamBuf : public std::streambuf {
 public:
  explicit TSourceStreamBuf(TByteSource& source) : source_(source) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::size_t got = source_.Read(buffer_.data(), buffer_.size());
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  TByteSource& source_;
  std::array<char, 1 << 16> buffer_{};
};

// Writes to a TByteSink, which buffers on its own.
class TSinkStreamBuf : public std::streambuf {
 public:
  explicit TSinkStreamBuf(TByteSink& sink) : sink_(sink) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) sink_.Write(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    sink_.Write(std::string_view(bytes, static_cast<std::size_t>(count)));
    return count;
  }

 private:
  TByteSink& sink_;
};

}  // namespace cli
