#include "cli/csv_reader.h"

namespace cli {

namespace {

constexpr std::size_t kKeptCapacity = std::size_t{1} << 16;

}  // namespace

TCsvError::TCsvError(long line, const std::string& what)
    : std::runtime_error("第" + std::to_string(line) + "行：" + what), line_(line) {}

TCsvReader::TCsvReader(TByteSource& source, char separator)
    : source_(source), separator_(separator), buffer_(1 << 16) {}

bool TCsvReader::Refill() {
  if (ended_) return false;
  // Keep unread bytes (only those of the first line while its separator is being found).
  const std::size_t kept = length_ - position_;
  if (kept == buffer_.size()) return false;
  for (std::size_t i = 0; i < kept; ++i) buffer_[i] = buffer_[position_ + i];
  position_ = 0;
  length_ = kept;
  std::size_t count = 0;
  try {
    count = source_.Read(buffer_.data() + kept, buffer_.size() - kept);
  } catch (const TDecodeError& error) {
    // Every byte before the fault has been read, so the line is the one the fault is on.
    throw TCsvError(line_, error.what());
  }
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
      throw TCsvError(line_, "不是有效的UTF-8编码（输入在一个字符的中间结束）");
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
    // FF FE and FE FF open UTF-16 text ("Unicode text" of spreadsheets), which the automatic
    // choice of encoding reads; only an --encoding given by hand gets here with one.
    if (line_ == 1 && byte >= 0xFE)
      throw TCsvError(line_,
                      "不是有效的UTF-8编码（这是 UTF-16 编码的文件：去掉 --encoding 让程序"
                      "自动识别，或把它另存为 UTF-8）");
    throw TCsvError(line_, "不是有效的UTF-8编码（GBK或GB18030编码的清单请加 --encoding gbk）");
  }
}

void TCsvReader::Grew(std::size_t added) {
  recordBytes_ += added;
  if (fields_[count_ - 1].size() > kMaxFieldBytes || recordBytes_ > kMaxRecordBytes) TooLong();
}

void TCsvReader::TooLong() const {
  if (fields_[count_ - 1].size() > kMaxFieldBytes)
    throw TCsvError(recordLine_, "字段超过1 MiB（" + std::to_string(kMaxFieldBytes) + "字节）");
  throw TCsvError(recordLine_, "一行超过16 MiB（" + std::to_string(kMaxRecordBytes) + "字节）");
}

void TCsvReader::TakeRun(std::string& field, bool quoted) {
  const char* const begin = buffer_.data() + position_;
  const char* const end = buffer_.data() + length_;
  const char* p = begin;
  for (; p < end; ++p) {
    if (utf8_.Complete()) {
      while (p < end && plain_[static_cast<unsigned char>(*p)] != 0) ++p;
      if (p == end) break;
    }
    const unsigned char byte = static_cast<unsigned char>(*p);
    if (utf8_.NeedsLook(byte)) {
      position_ = static_cast<std::size_t>(p - buffer_.data());  // so a fault names this line
      CheckUtf8(byte);
    } else if (byte == '"' || (!quoted && (byte == static_cast<unsigned char>(separator_) ||
                                           byte == '\r' || byte == '\n'))) {
      break;
    } else if (byte == '\n') {
      ++line_;
    }
  }
  field.append(begin, p);
  position_ = static_cast<std::size_t>(p - buffer_.data());
  Grew(static_cast<std::size_t>(p - begin));
}

void TCsvReader::StartField() {
  if (count_ == kMaxFieldCount)
    throw TCsvError(line_, "一行超过" + std::to_string(kMaxFieldCount) + "个字段");
  if (count_ == fields_.size()) {
    fields_.emplace_back();
    quoted_.push_back(0);
  }
  quoted_[count_] = 0;
  std::string& field = fields_[count_++];
  // Keeps the string's capacity for the next records, unless a long field made it large.
  if (field.capacity() > kKeptCapacity)
    std::string().swap(field);
  else
    field.clear();
  lastFieldQuoted_ = false;
}

bool TCsvReader::Next() {
  while (ReadRecord()) {
    const bool blankLine = count_ == 1 && fields_[0].empty() && !lastFieldQuoted_;
    if (!blankLine) return true;
  }
  return false;
}

void TCsvReader::FindSeparator() {
  // Looks at as much of the first line as the buffer holds.
  auto lineEndAt = [&](std::size_t from) {
    for (std::size_t i = from; i < length_; ++i)
      if (buffer_[i] == '\n' || buffer_[i] == '\r') return true;
    return false;
  };
  std::size_t looked = position_;
  while (!lineEndAt(looked)) {
    looked = length_ - position_;  // Refill moves the unread bytes to the front
    if (!Refill()) break;
  }
  // Up to the first line end even inside quotes: a header name seldom holds a line break, and
  // the choice then never depends on how much of the input a read brought.
  std::size_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (std::size_t i = position_; i < length_; ++i) {
    const char c = buffer_[i];
    if (c == '\n' || c == '\r') break;
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
  }
  separator_ = semicolons > commas ? ';' : ',';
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
    if (separator_ == 0) FindSeparator();
    for (int byte = 0; byte < 0x80; ++byte) plain_[byte] = 1;
    for (const char stop : {'"', '\r', '\n', separator_}) plain_[static_cast<unsigned char>(stop)] = 0;
  }
  count_ = 0;
  recordBytes_ = 0;
  if (Peek() == kEnd) {
    Get();  // reports a character cut short by the end
    return false;
  }
  recordLine_ = line_;
  StartField();

  enum class TState { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = TState::FieldStart;
  long quoteLine = line_;
  const int separator = static_cast<unsigned char>(separator_);
  for (;;) {
    // An unquoted field whose bytes are in the buffer is taken in one run, up to the byte that
    // ends it.
    if (state == TState::FieldStart && position_ < length_ && buffer_[position_] != '"') {
      std::string& field = fields_[count_ - 1];
      TakeRun(field, false);
      if (!field.empty()) state = TState::Unquoted;
    }
    const int c = Get();
    std::string& field = fields_[count_ - 1];
    switch (state) {
      case TState::FieldStart:
      case TState::Unquoted:
      case TState::QuoteInQuoted:
        if (c == separator) {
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
          if (c != '"') throw TCsvError(line_, "字段的结束引号后还有文字");
          field.push_back('"');  // a doubled quote stands for one
          Grew(1);
          state = TState::Quoted;
          continue;
        }
        if (c == '"') {
          if (state == TState::Unquoted) throw TCsvError(line_, "不以引号开头的字段中有引号");
          lastFieldQuoted_ = true;
          quoted_[count_ - 1] = 1;
          quoteLine = line_;
          state = TState::Quoted;
          continue;
        }
        field.push_back(static_cast<char>(c));
        Grew(1);
        TakeRun(field, false);
        state = TState::Unquoted;
        continue;
      case TState::Quoted:
        if (c == '"') {
          state = TState::QuoteInQuoted;
          continue;
        }
        if (c == kEnd) throw TCsvError(quoteLine, "带引号的字段没有结束引号");
        if (c == '\n') ++line_;
        field.push_back(static_cast<char>(c));
        Grew(1);
        TakeRun(field, true);
        continue;
    }
  }
}

}  // namespace cli
