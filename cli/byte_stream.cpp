/*
 * Moves bytes between the command line's buffers and C streams or a fixed string; a stream failure
 * becomes a std::runtime_error with the stream's name and the system's reason.
 */
#include "cli/byte_stream.h"

#include "takeoff/system_reason.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace cli {

std::size_t TFileSource::Read(char* buffer, std::size_t capacity) {
  errno = 0;
  const std::size_t count = std::fread(buffer, 1, capacity, file_);
  if (count == 0 && std::ferror(file_))
    throw std::runtime_error("无法读取" + name_ + "：" + takeoff::SystemErrorReason(errno));
  return count;
}

TFileSink::~TFileSink() {
  try {
    // Flushed here because the base destructor could no longer reach this class's Deliver.
    Flush();
  } catch (...) {
    // A failure at this point was already too late to report; main flushes explicitly first.
  }
}

void TFileSink::Deliver(std::string_view bytes) {
  errno = 0;
  // fwrite may only fill the C library's buffer, so fflush is checked too.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
    throw std::runtime_error("无法写入" + name_ + "：" + takeoff::SystemErrorReason(errno));
}

std::size_t TStringSource::Read(char* buffer, std::size_t capacity) {
  // Ten bytes with piece 4 and a larger capacity come out as 4, 4, 2, then 0 for the end.
  const std::size_t count = std::min({capacity, piece_, text_.size() - position_});
  std::memcpy(buffer, text_.data() + position_, count);
  position_ += count;
  return count;
}

}  // namespace cli
