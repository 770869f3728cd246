// A small RFC 4180 record reader for imported lists: quoted fields with doubled quotes, commas
// and line breaks inside quotes, LF or CR LF line ends, a leading byte-order mark. It never
// holds more than one record, and a record longer than its limit is skipped to the next line
// end instead of read, so memory stays bounded whatever the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace takeoff {

class TCsvRecords {
 public:
  // `separator` is ',' for CSV files, '\t' for the tab-separated text spreadsheets copy.
  TCsvRecords(std::istream& in, std::size_t maxRecordBytes, char separator = ',');

  // Reads the next record; false at the end of the input. Problem() says whether the record
  // broke a rule (then its fields are not to be used).
  bool Next();
  const std::vector<std::string>& Fields() const { return fields_; }
  std::size_t Line() const { return recordLine_; }  // where the record begins, 1-based
  // Empty, or a Chinese reason: "引号的用法不符合 CSV 规则", "超过 64 KiB", "不是 UTF-8".
  const std::string& Problem() const { return problem_; }
  std::uint64_t BytesRead() const { return bytesRead_; }
  // Every field empty (a blank line, or a line of commas).
  bool Blank() const;

 private:
  int Get();
  int Peek();
  void SkipToLineEnd();

  std::istream& in_;
  std::size_t maxRecordBytes_;
  char separator_;
  std::vector<char> buffer_;
  std::size_t position_ = 0, length_ = 0;
  bool started_ = false;
  std::vector<std::string> fields_;
  std::string problem_;
  std::size_t line_ = 1, recordLine_ = 1;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace takeoff
