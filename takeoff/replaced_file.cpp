/*
 * Writes a file by filling a temporary one beside the target and renaming it over the target at
 * the end. WriteReplacingFile drives the sequence: Create, the caller's writer, closing the
 * stream, Commit. The flag created_ says whether a temporary file is still owned; any early return
 * leaves it set, so the destructor removes the file. System errors pass through FileErrorReason
 * and CannotWriteMessage to become the text the user reads.
 */
#include "takeoff/replaced_file.h"

#include <cerrno>
#include <fstream>
#include <random>

#include "takeoff/system_reason.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace takeoff {

namespace {

// Opens `path` as a new file, failing if anything of that name exists already.
std::error_code CreateExclusively(const std::filesystem::path& path) {
#ifdef _WIN32
  // The exclusive flag makes the existence check and the creation one step, so two writers cannot
  // both take the same name.
  const int fd =
      _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return {errno, std::generic_category()};
  _close(fd);
#else
  // The process's umask narrows 0666, so the file gets the permissions of an ordinary new file.
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
#endif
  return {};
}

std::string RandomSuffix() {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  // Both ends are included, so 0 to 35 reaches the 36 characters but not the terminating zero of
  // kDigits.
  std::uniform_int_distribution<int> pick(0, 35);
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kDigits[pick(device)];
  return suffix;
}

}  // namespace

std::string FileErrorReason(std::error_code error) {
  // Mapping to the generic condition lets errno values and Windows system codes be compared with
  // the same std::errc constants.
  const std::error_condition condition = error.default_error_condition();
  if (condition == std::errc::no_space_on_device) return "磁盘空间不足";
  if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted)
    return "没有写入该文件夹或文件的权限";
  if (condition == std::errc::read_only_file_system) return "文件所在的磁盘是只读的";
  if (condition == std::errc::no_such_file_or_directory) return "文件夹不存在";
  if (condition == std::errc::not_a_directory) return "路径中有一部分不是文件夹";
  if (condition == std::errc::is_a_directory) return "这个名称是一个文件夹";
  if (condition == std::errc::filename_too_long) return "文件名太长";
  if (condition == std::errc::file_too_large) return "文件超过了磁盘允许的大小";
  if (condition == std::errc::device_or_resource_busy || condition == std::errc::text_file_busy)
    return "文件正被其他程序使用";
  return SystemErrorReason(error);
}

std::string CannotWriteMessage(const std::filesystem::path& target, const std::string& reason) {
  const std::u8string name = target.filename().u8string();
  return "无法写入“" + std::string(name.begin(), name.end()) + "”：" + reason;
}

TReplacedFile::TReplacedFile(std::filesystem::path target) : target_(std::move(target)) {}

TReplacedFile::~TReplacedFile() {
  Discard();
}

bool TReplacedFile::Create() {
  std::error_code error;
  // A file its owner made read-only is kept as it is, although the rename could replace it:
  // the same answer the sheet and the list file give.
  namespace fs = std::filesystem;
  // A target that does not exist yet, or whose status cannot be read, passes this check; creating
  // the temporary file then decides.
  const fs::file_status existing = fs::status(target_, error);
  if (!error && fs::is_regular_file(existing) &&
      (existing.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                 fs::perms::others_write)) == fs::perms::none) {
    error_ = CannotWriteMessage(target_, "文件是只读的");
    return false;
  }
  // Only a name that is already taken is worth another suffix; a full disk or a missing folder
  // would fail again, so such errors leave the loop at once.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path candidate = target_;
    // += extends the file name itself, where / would add a path level. The file thus stays in the
    // target's folder, and the rename does not have to cross file systems.
    candidate += ".~" + RandomSuffix() + ".tmp";
    error = CreateExclusively(candidate);
    if (!error) {
      temporary_ = std::move(candidate);
      created_ = true;
      return true;
    }
    if (error != std::errc::file_exists) break;
  }
  error_ = CannotWriteMessage(target_, FileErrorReason(error));
  return false;
}

bool TReplacedFile::Commit() {
  // A second Commit, or one after Discard, stops here without touching the target.
  if (!created_) return false;
  std::error_code error;
#ifdef _WIN32
  // Not every C++ library's rename replaces an existing file on Windows; MoveFileEx does.
  if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
  std::filesystem::rename(temporary_, target_, error);
#endif
  if (error) {
    error_ = CannotWriteMessage(target_, FileErrorReason(error));
    Discard();
    return false;
  }
  // The temporary name no longer exists after the rename; clearing the flag keeps the destructor
  // from trying to remove it.
  created_ = false;
  return true;
}

void TReplacedFile::Discard() {
  if (!created_) return;
  // Discard also runs from the destructor, so a failed removal is dropped rather than thrown.
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
  created_ = false;
}

TExportOutcome WriteReplacingFile(const std::filesystem::path& target,
                                  const std::function<TStreamWrite(std::ostream&)>& write) {
  TExportOutcome outcome;
  // Declared before the stream, so it is destroyed after it: on an early return the stream closes
  // first, and Windows can then delete the file.
  TReplacedFile file(target);
  if (!file.Create()) {
    outcome.Error = file.Error();
    return outcome;
  }
  // Successful calls do not reset errno, so an old value would otherwise be reported as the reason
  // for this write's failure.
  errno = 0;
  std::ofstream out(file.TemporaryPath(), std::ios::binary | std::ios::trunc);
  bool written = false;
  if (out.is_open()) {
    TStreamWrite result = write(out);
    if (!result.Refusal.empty()) {
      outcome.Error = CannotWriteMessage(target, result.Refusal);
      return outcome;  // the temporary file goes with `file`
    }
    // A writer that reports nothing written on a good stream has cancelled. With a bad stream the
    // same answer is a failure and goes on to the error message below.
    if (!result.Written && out) {
      outcome.Cancelled = true;
      return outcome;
    }
    written = result.Written;
  }
  if (written) {
    // Closing flushes the last buffered bytes, so a full disk may show only here. It must also
    // come before Commit, because Windows does not normally rename a file that is still open.
    out.close();
    written = !out.fail();
  }
  if (!written) {
    // A stream can fail without setting errno; EIO then stands in, so that the message still has a
    // reason.
    const int code = errno != 0 ? errno : EIO;
    outcome.Error = CannotWriteMessage(target, FileErrorReason({code, std::generic_category()}));
    return outcome;
  }
  if (!file.Commit()) outcome.Error = file.Error();
  return outcome;
}

}  // namespace takeoff
