// Writing a file so that a failure never harms what was there: the content goes to a new
// temporary file in the target's own folder, which takes the target's name only when it is
// complete. A failed or cancelled write removes the temporary file and nothing else.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <system_error>

namespace takeoff {

// How an export ended. Error is in Chinese and says why, e.g.
// "无法写入“清单.xlsx”：没有写入该文件夹的权限".
struct TExportOutcome {
  bool Cancelled = false;
  std::string Error;
  bool Succeeded() const { return !Cancelled && Error.empty(); }
};

// The reason a file operation failed, in Chinese ("磁盘空间不足", "没有写入该文件夹的权限", ...).
std::string FileErrorReason(std::error_code error);

// "无法写入“<file name>”：<reason>"
std::string CannotWriteMessage(const std::filesystem::path& target, const std::string& reason);

// A temporary file beside `target`, created empty and exclusively for this writer (so it is
// never a file someone else made), named "<target name>.~<random>.tmp". Commit renames it onto
// the target; a destructor without a successful commit removes it.
class TReplacedFile {
 public:
  explicit TReplacedFile(std::filesystem::path target);
  ~TReplacedFile();
  TReplacedFile(const TReplacedFile&) = delete;
  TReplacedFile& operator=(const TReplacedFile&) = delete;

  // Creates the temporary file; false (and Error says why) when the folder takes no new file or
  // the target is a read-only file, which is never replaced.
  bool Create();
  const std::filesystem::path& TemporaryPath() const { return temporary_; }
  const std::filesystem::path& Target() const { return target_; }

  // Puts the complete temporary file in place of the target; false (and Error says why, and
  // the temporary file is gone) when the rename fails.
  bool Commit();
  // Removes the temporary file now.
  void Discard();

  const std::string& Error() const { return error_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool created_ = false;
  std::string error_;
};

// What a writer made of its stream: all of it written; stopped on purpose (cancelled, which
// leaves the stream good); or refused with a reason in Chinese. A writer that did none of these
// failed, and the system's error says why.
struct TStreamWrite {
  bool Written = false;
  std::string Refusal;
};

// Writes `target` through a TReplacedFile: `write` fills a binary stream on the temporary file,
// which takes the target's name only when it was written whole and closed without an error.
// A refusal, a cancel (nothing written and the stream still good) or a failure (the system's
// reason, "磁盘空间不足" say) leaves the target as it was.
TExportOutcome WriteReplacingFile(const std::filesystem::path& target,
                                  const std::function<TStreamWrite(std::ostream&)>& write);

}  // namespace takeoff
