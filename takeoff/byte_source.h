// A source of bytes read in blocks, so that a decoder can sit between a file and a reader: the
// command line reads its files through it, and the list's CSV import its streams.
#pragma once

#include <cstddef>
#include <stdexcept>

namespace takeoff {

// Bytes of the input that are not text in its encoding. Thrown by a source only once every byte
// before them has been handed out, so a reader can name the line they are on.
class TDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Reads up to `capacity` bytes; 0 only at the end of the input. Throws std::runtime_error
  // on a read failure.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

}  // namespace takeoff
