// A streaming reader of RFC 4180 CSV in UTF-8: quoted fields with doubled quotes, commas and
// line breaks inside quotes, LF or CRLF line ends, an optional byte-order mark. Every byte is
// checked as UTF-8; a fault names the line where it happened.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/utf8.h"

namespace cli {

class TCsvError : public std::runtime_error {
 public:
  TCsvError(long line, const std::string& what);
  long Line() const { return line_; }

 private:
  long line_;
};

class TCsvReader {
 public:
  explicit TCsvReader(TByteSource& source);

  // Reads the next record, skipping blank lines; false at the end of the input. The fields stay
  // valid until the next call. Throws TCsvError for input that is not UTF-8 or not CSV, and
  // whatever the source throws.
  bool Next();
  std::size_t FieldCount() const { return count_; }
  const std::string& Field(std::size_t index) const { return fields_[index]; }
  // The line on which the current record begins, 1 for the first line of the input.
  long Line() const { return recordLine_; }

 private:
  static constexpr int kEnd = -1;
  bool ReadRecord();
  int Peek();
  int Get();
  bool Refill();
  void CheckUtf8(unsigned char byte);
  void StartField();
  // Appends the ordinary bytes that follow in the buffer in one piece: up to a quote, or in an
  // unquoted field up to a comma or a line end.
  void TakeRun(std::string& field, bool quoted);

  TByteSource& source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
  bool started_ = false;

  std::vector<std::string> fields_;
  std::size_t count_ = 0;
  bool lastFieldQuoted_ = false;
  long line_ = 1;
  long recordLine_ = 1;

  TUtf8Check utf8_;
};

}  // namespace cli
