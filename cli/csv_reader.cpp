#include "cli/csv_reader.h"

namespace cli {

TCsvError::TCsvError(long line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}

TCsvReader::TCsvReader(TByteSource& source) : source_(source), buffer_(1 << 16) {}

bool TCsvReader::Refill() {
  if (ended_) return false;
  // Keep unread bytes (only ever the few of a byte-order mark being assembled).
  const std::size_t kept = length_ - position_;
  for (std::size_t i = 0; i < kept; ++i) buffer_[i] = buffer_[position_ + i];
  position_ = 0;
  length_ = kept;
  const std::size_t count = source_.Read(buffer_.data() + kept, buffer_.size() - kept);
  if (count == 0) {
    ended_ = true;
    return false;
  }
  length_ += count;
  return true;
}

int TCsvReader::Peek() {
  if (position_ == length_ && !Refill()) return kEnd;
  return static_cast<unsigned char>(buffer_[position_]);
}

int TCsvReader::Get() {
  if (position_ == length_ && !Refill()) {
    if (!utf8_.Complete()) {
      utf8_.Reset();
      throw TCsvError(line_, "not valid UTF-8 (the input ends inside a character)");
    }
    return kEnd;
  }
  const unsigned char byte = static_cast<unsigned char>(buffer_[position_++]);
  if (utf8_.NeedsLook(byte)) CheckUtf8(byte);
  return byte;
}

void TCsvReader::CheckUtf8(unsigned char byte) {
  if (!utf8_.Take(byte)) {
    utf8_.Reset();
    throw TCsvError(line_, "not valid UTF-8");
  }
}

void TCsvReader::TakeRun(std::string& field, bool quoted) {
  const char* const begin = buffer_.data() + position_;
  const char* const end = buffer_.data() + length_;
  const char* p = begin;
  for (; p < end; ++p) {
    const unsigned char byte = static_cast<unsigned char>(*p);
    if (utf8_.NeedsLook(byte)) {
      position_ = static_cast<std::size_t>(p - buffer_.data());  // so a fault names this line
      CheckUtf8(byte);
    } else if (byte == '"' || (!quoted && (byte == ',' || byte == '\r' || byte == '\n'))) {
      break;
    } else if (byte == '\n') {
      ++line_;
    }
  }
  field.append(begin, p);
  position_ = static_cast<std::size_t>(p - buffer_.data());
}

void TCsvReader::StartField() {
  if (count_ == fields_.size()) fields_.emplace_back();
  fields_[count_++].clear();  // keeps the string's capacity for the next records
  lastFieldQuoted_ = false;
}

bool TCsvReader::Next() {
  while (ReadRecord()) {
    const bool blankLine = count_ == 1 && fields_[0].empty() && !lastFieldQuoted_;
    if (!blankLine) return true;
  }
  return false;
}

bool TCsvReader::ReadRecord() {
  if (!started_) {
    started_ = true;
    // A byte-order mark is only one at the very start; make sure all three bytes are here.
    while (length_ - position_ < 3 && Refill()) {
    }
    if (length_ - position_ >= 3 && buffer_[position_] == '\xEF' &&
        buffer_[position_ + 1] == '\xBB' && buffer_[position_ + 2] == '\xBF')
      position_ += 3;
  }
  count_ = 0;
  if (Peek() == kEnd) {
    Get();  // reports a character cut short by the end
    return false;
  }
  recordLine_ = line_;
  StartField();

  enum class TState { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = TState::FieldStart;
  long quoteLine = line_;
  for (;;) {
    const int c = Get();
    std::string& field = fields_[count_ - 1];
    switch (state) {
      case TState::FieldStart:
      case TState::Unquoted:
      case TState::QuoteInQuoted:
        if (c == ',') {
          StartField();
          state = TState::FieldStart;
          continue;
        }
        if (c == '\n' || c == kEnd) {
          if (c == '\n') ++line_;
          return true;
        }
        if (c == '\r') {
          if (Peek() == '\n') Get();
          ++line_;
          return true;
        }
        if (state == TState::QuoteInQuoted) {
          if (c != '"') throw TCsvError(line_, "text after the closing quote of a field");
          field.push_back('"');  // a doubled quote stands for one
          state = TState::Quoted;
          continue;
        }
        if (c == '"') {
          if (state == TState::Unquoted)
            throw TCsvError(line_, "a quote inside a field that does not begin with one");
          lastFieldQuoted_ = true;
          quoteLine = line_;
          state = TState::Quoted;
          continue;
        }
        field.push_back(static_cast<char>(c));
        TakeRun(field, false);
        state = TState::Unquoted;
        continue;
      case TState::Quoted:
        if (c == '"') {
          state = TState::QuoteInQuoted;
          continue;
        }
        if (c == kEnd) throw TCsvError(quoteLine, "a quoted field is never closed");
        if (c == '\n') ++line_;
        field.push_back(static_cast<char>(c));
        TakeRun(field, true);
        continue;
    }
  }
}

}  // namespace cli
