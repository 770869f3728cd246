// A stream buffer over a text that hands out at most `piece` bytes a time, so that a fuzzer can
// check that a reader gives the same outcome however its input arrives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string>

namespace fuzz {

class TPieceBuffer : public std::streambuf {
 public:
  TPieceBuffer(const std::string& text, std::size_t piece) : text_(text), piece_(piece) {}

 protected:
  int_type underflow() override {
    if (at_ >= text_.size()) return traits_type::eof();
    const std::size_t n = std::min(piece_, text_.size() - at_);
    char* start = const_cast<char*>(text_.data()) + at_;
    setg(start, start, start + n);
    at_ += n;
    return traits_type::to_int_type(*start);
  }

 private:
  const std::string& text_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
