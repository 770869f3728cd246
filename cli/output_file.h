// An output file that never damages what it replaces: the output is written to a temporary file
// beside the target and put in its place only when the run succeeded, so a failed run, a full
// disk or a killed process leaves the previous file exactly as it was.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace cli {

// A file that cannot be opened, written, or put in place; what() is the Chinese message with the
// system's reason.
class TFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system's reason for the C library error `error` (errno).
std::string SystemReason(int error);

// Whether two names lead to the same existing file.
bool SameFile(const std::string& utf8A, const std::string& utf8B);

// Whether standard input reads the existing file `utf8Path` (a redirection "< FILE").
bool StandardInputIs(const std::string& utf8Path);

class TOutputFile {
 public:
  // Creates the temporary file beside the target `utf8Path` (beside the file a symbolic link
  // leads to). Throws TFileError when the target is a folder or cannot be written, or the
  // temporary file cannot be created.
  explicit TOutputFile(const std::string& utf8Path);
  // Removes the temporary file unless it was put in place.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  std::FILE* Stream() const { return stream_; }
  // Writes the file through to the disk, closes it and puts it in the target's place, with the
  // target's permissions when it existed. Throws TFileError; the temporary file is then removed.
  void Commit();
  // Closes and removes the temporary file.
  void Abandon();

 private:
  std::string target_;     // UTF-8
  std::string temporary_;  // UTF-8
  std::FILE* stream_ = nullptr;
};

}  // namespace cli
