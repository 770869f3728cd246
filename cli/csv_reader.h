// A streaming reader of RFC 4180 CSV in UTF-8: quoted fields with doubled quotes, separators and
// line breaks inside quotes, LF or CRLF line ends, an optional byte-order mark. The separator is
// a comma or, as spreadsheets write it in countries with a decimal comma, a semicolon, found from
// the first line unless it is given. Every byte is checked as UTF-8; a fault names the line where
// it happened. A field and a record are limited in size, so memory stays bounded whatever the
// input.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/utf8.h"

namespace cli {

// The limits of one record. A spreadsheet's row holds at most 16 384 cells and a cell at most
// 32 767 characters, so no list a spreadsheet writes comes near them.
inline constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;    // 1 MiB
inline constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;  // 16 MiB
inline constexpr std::size_t kMaxFieldCount = 16384;

// A fault of the input; what() is "第N行：" and the reason.
class TCsvError : public std::runtime_error {
 public:
  TCsvError(long line, const std::string& what);
  long Line() const { return line_; }

 private:
  long line_;
};

class TCsvReader {
 public:
  // `separator` is ',', ';' or '\t'; 0 finds it from the first line: a semicolon when that line
  // holds more semicolons than commas outside quotes, otherwise a comma.
  explicit TCsvReader(TByteSource& source, char separator = 0);

  // Reads the next record, skipping blank lines; false at the end of the input. The fields stay
  // valid until the next call. Throws TCsvError for input that is not UTF-8 or not CSV, and
  // whatever the source throws.
  bool Next();
  std::size_t FieldCount() const { return count_; }
  const std::string& Field(std::size_t index) const { return fields_[index]; }
  // Whether the field was written in quotes; one that was not holds no separator, quote or line
  // break.
  bool FieldQuoted(std::size_t index) const { return quoted_[index] != 0; }
  // The line on which the current record begins, 1 for the first line of the input.
  long Line() const { return recordLine_; }
  // The separator in use; found with the first record when it was not given.
  char Separator() const { return separator_; }

 private:
  static constexpr int kEnd = -1;
  bool ReadRecord();
  int Peek();
  int Get();
  bool Refill();
  void CheckUtf8(unsigned char byte);
  void FindSeparator();
  void StartField();
  // Counts bytes added to the current field; throws past the limits.
  void Grew(std::size_t added);
  [[noreturn]] void TooLong() const;
  // Appends the ordinary bytes that follow in the buffer in one piece: up to a quote, or in an
  // unquoted field up to a comma or a line end.
  void TakeRun(std::string& field, bool quoted);

  TByteSource& source_;
  char separator_;
  // 1 for an ASCII byte that is neither a quote, the separator nor a line end: between
  // characters such bytes need no look, so TakeRun passes them a run at a time. Set up once the
  // separator is known.
  std::array<unsigned char, 256> plain_{};
  std::size_t recordBytes_ = 0;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
  bool started_ = false;

  std::vector<std::string> fields_;
  std::vector<char> quoted_;  // beside fields_: 1 for a field that was in quotes
  std::size_t count_ = 0;
  bool lastFieldQuoted_ = false;
  long line_ = 1;
  long recordLine_ = 1;

  TUtf8Check utf8_;
};

}  // namespace cli
