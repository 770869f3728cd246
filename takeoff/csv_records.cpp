/*
 * Splits a stream into CSV records, one per call of Next. Bytes come from a block buffer through
 * Peek and Get, and Get also counts lines, so a record's start line is right even after quoted
 * line breaks. A broken rule is noted as a problem while Next still returns true; false means only
 * that the input has ended.
 */
#include "takeoff/csv_records.h"

#include <string_view>

#include "takeoff/list_file_syntax.h"

namespace takeoff {

namespace {

constexpr int kEnd = -1;

bool WellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = list_file::Utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace

TCsvRecords::TCsvRecords(std::istream& in, std::size_t maxRecordBytes, char separator)
    : in_(in), maxRecordBytes_(maxRecordBytes), separator_(separator), buffer_(1 << 16) {}

int TCsvRecords::Peek() {
  if (position_ == length_) {
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    length_ = static_cast<std::size_t>(in_.gcount());
    position_ = 0;
    bytesRead_ += length_;
    if (length_ == 0) return kEnd;
  }
  // The unsigned cast keeps bytes in 0 to 255, so 0xFF is never mistaken for kEnd.
  return static_cast<unsigned char>(buffer_[position_]);
}

int TCsvRecords::Get() {
  const int c = Peek();
  if (c != kEnd) {
    ++position_;
    if (c == '\n') ++line_;
  }
  return c;
}

void TCsvRecords::SkipToLineEnd() {
  for (int c = Get(); c != kEnd && c != '\n'; c = Get()) {
  }
}

bool TCsvRecords::Blank() const {
  for (const std::string& field : fields_)
    if (!field.empty()) return false;
  return true;
}

bool TCsvRecords::Next() {
  if (!started_) {
    started_ = true;
    if (Peek() == 0xEF) {
      // A byte-order mark is three bytes; anything else starting with 0xEF is text.
      if (length_ - position_ >= 3 &&
          std::string_view(buffer_.data() + position_, 3) == "\xEF\xBB\xBF")
        position_ += 3;
    }
  }
  fields_.clear();
  problem_.clear();
  recordLine_ = line_;
  if (Peek() == kEnd) return false;

  std::size_t bytes = 0;
  std::string field;
  bool quoted = false;      // inside quotes
  bool wasQuoted = false;   // the field began with a quote
  bool afterQuote = false;  // the closing quote was read
  const auto endField = [&] {
    fields_.push_back(std::move(field));
    field.clear();
    wasQuoted = afterQuote = false;
  };
  for (;;) {
    int c = Get();
    if (c == kEnd) {
      if (quoted) problem_ = "引号没有闭合";
      endField();
      break;
    }
    // With a limit of 65536, byte 65537 ends the record. If that byte is itself the line end,
    // skipping further would swallow the next record.
    if (++bytes > maxRecordBytes_) {
      problem_ = "这一条记录超过 " + std::to_string(maxRecordBytes_ / 1024) + " KiB";
      if (c != '\n') SkipToLineEnd();
      fields_.clear();
      return true;
    }
    if (quoted) {
      if (c == '"') {
        // A doubled quote stands for one: "a""b" in the input gives a"b. A single quote closes the
        // field.
        if (Peek() == '"') {
          Get();
          field += '"';
        } else {
          quoted = false;
          afterQuote = true;
        }
      } else {
        field += static_cast<char>(c);
      }
      continue;
    }
    if (c == separator_) {
      endField();
      continue;
    }
    // Only a CR directly before LF is dropped; a lone CR stays in the field, as does a CR LF
    // inside quotes.
    if (c == '\r' && Peek() == '\n') continue;
    if (c == '\n') {
      endField();
      break;
    }
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
      continue;
    }
    // Covers text after a closing quote and a quote inside an unquoted field, as in ab"c. Reading
    // goes on to the record's end so that the next call starts in the right place.
    if (afterQuote || c == '"') problem_ = "引号的用法不符合 CSV 规则";
    field += static_cast<char>(c);
  }
  if (problem_.empty()) {
    for (const std::string& text : fields_)
      if (!WellFormedUtf8(text)) {
        problem_ = "含有不是 UTF-8 的字节";
        break;
      }
  }
  return true;
}

}  // namespace takeoff
