/*
 * Writes a file so that its target changes in one step: the data goes to a temporary file in the
 * target's folder, and Commit moves that over the target. The constructor settles the real target
 * and opens the temporary file, the caller writes to the stream, and destruction without a Commit
 * removes the file again. On POSIX systems the temporary names also stand in a global table, from
 * which a signal handler can delete them. The file comparisons let a caller refuse an output that
 * is also its input.
 */
#include "cli/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/platform.h"
#include "takeoff/system_reason.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace cli {

namespace fs = std::filesystem;

namespace {

// u8string() gives char8_t, which does not convert to std::string; the bytes are copied unchanged.
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string CannotWrite(const std::string& path, const std::string& reason) {
  return "无法写入文件 " + path + "：" + reason;
}

#ifdef _WIN32

// Call it straight after the failing function, since further system calls may overwrite
// GetLastError(). If no message is found, text stays null, length is 0 and the result is empty.
std::string LastErrorReason() {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide(text != nullptr ? text : L"", length);
  LocalFree(text);
  // System messages end in a full stop and a line break, which would not fit inside the one-line
  // message; L'\x3002' is the Chinese full stop.
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' ||
                           wide.back() == L'.' || wide.back() == L'\x3002'))
    wide.pop_back();
  // fs::path serves only as the converter from UTF-16 to UTF-8.
  return Utf8Of(fs::path(wide));
}

bool FileIdentity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info) != 0;
}

#else

// The temporary files' names, for the signal handler: removing them is all a handler may do.
// A run writes at most two files at once (its output and a list's totals).
char gTemporaryNames[2][4096];

// Runs at an arbitrary moment, so it neither allocates nor locks, which is why the names lie in
// fixed arrays. Raising the signal again under its default action lets the parent process see what
// ended the program.
extern "C" void RemoveTemporaryAndDie(int signal) {
  for (const char* name : gTemporaryNames)
    if (name[0] != '\0') unlink(name);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void RemoveTemporaryOnSignals(const std::string& name) {
  for (char* slot : gTemporaryNames) {
    if (slot[0] != '\0') continue;
    // The terminator needs a byte too, so 4095 bytes is the longest name that fits. A longer one
    // is not registered, and this call then installs no handlers.
    if (name.size() >= sizeof gTemporaryNames[0]) return;
    std::memcpy(slot, name.c_str(), name.size() + 1);
    break;
  }
  // A signal the program was started to ignore stays ignored.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
    if (std::signal(signal, RemoveTemporaryAndDie) == SIG_IGN) std::signal(signal, SIG_IGN);
}

// Called after the file is deleted or renamed. A signal in between merely makes the handler unlink
// a name that is already gone.
void ForgetTemporary(const std::string& name) {
  for (char* slot : gTemporaryNames)
    if (name == slot) slot[0] = '\0';
}

#endif

}  // namespace

std::string SystemReason(int error) {
  return takeoff::SystemErrorReason(error);
}

// Compares the files, not the spelling, so links to one file count as equal. If the lookup fails,
// as when neither exists, the result is false and nothing is thrown.
bool SameFile(const std::string& utf8A, const std::string& utf8B) {
  std::error_code error;
  return fs::equivalent(PathOf(utf8A), PathOf(utf8B), error);
}

bool StandardInputIs(const std::string& utf8Path) {
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION input{}, file{};
  if (!FileIdentity(GetStdHandle(STD_INPUT_HANDLE), input)) return false;
  // Access 0 suffices to ask for the identity without reading; the backup flag lets a folder be
  // opened as well.
  const HANDLE handle = CreateFileW(PathOf(utf8Path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool known = FileIdentity(handle, file);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  // A file index is unique only within its volume, so the volume and both halves of the index must
  // agree.
  return known && input.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
         input.nFileIndexHigh == file.nFileIndexHigh && input.nFileIndexLow == file.nFileIndexLow;
#else
  struct stat input {
  }, file{};
  return fstat(STDIN_FILENO, &input) == 0 && stat(utf8Path.c_str(), &file) == 0 &&
         input.st_dev == file.st_dev && input.st_ino == file.st_ino;
#endif
}

// The destructor does not run when a constructor throws, so each failure after the temporary file
// exists has to close and delete it here.
TOutputFile::TOutputFile(const std::string& utf8Path) : target_(utf8Path) {
  fs::path target = PathOf(utf8Path);
  std::error_code error;
  // Replace the file a link leads to, not the link.
  if (fs::is_symlink(target, error)) {
    // The weak form also resolves a link whose target does not exist yet. On an error the link's
    // own path is kept.
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) target = resolved;
  }
  const fs::file_status status = fs::status(target, error);
  if (fs::is_directory(status)) throw TFileError(CannotWrite(utf8Path, "这是一个文件夹"));
  const bool exists = fs::exists(status);
  target_ = Utf8Of(target);
  // The same folder keeps the final move within one file system, where a rename can replace the
  // target. A bare "out.csv" has no parent, hence ".".
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string base = Utf8Of(target.filename());

#ifdef _WIN32
  if (exists && _waccess(target.c_str(), 2) != 0)
    throw TFileError(CannotWrite(utf8Path, SystemReason(errno)));
  for (unsigned attempt = 0;; ++attempt) {
    const std::string name = "~" + base + "." + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64() + attempt) + ".tmp";
    const fs::path path = folder / PathOf(name);
    // CREATE_NEW fails if the name is taken, so another file is never overwritten; the next
    // attempt changes the number in the name, up to 100 times.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS && attempt < 100) continue;
      throw TFileError(CannotWrite(utf8Path, LastErrorReason()));
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    stream_ = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
    temporary_ = Utf8Of(path);
    if (stream_ == nullptr) {
      // Once _open_osfhandle succeeds the descriptor owns the handle, and closing it closes both;
      // before that the handle must be closed itself.
      if (descriptor >= 0)
        _close(descriptor);
      else
        CloseHandle(handle);
      DeleteFileW(path.c_str());
      temporary_.clear();
      throw TFileError(CannotWrite(utf8Path, SystemReason(errno)));
    }
    return;
  }
#else
  // A rename needs rights to the folder only, so without this test a write-protected file would be
  // replaced.
  if (exists && access(target.c_str(), W_OK) != 0)
    throw TFileError(CannotWrite(utf8Path, SystemReason(errno)));
  std::string pattern = (folder / ("." + base + ".XXXXXX")).string();
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) throw TFileError(CannotWrite(utf8Path, SystemReason(errno)));
  temporary_ = pattern;
  RemoveTemporaryOnSignals(temporary_);
  // The permissions the file would have had: the old file's, or those a new file gets.
  struct stat old {};
  mode_t mode = 0;
  if (exists && stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. With 022 a new file gets
    // 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // Needed because mkstemp creates the file for its owner alone.
  fchmod(descriptor, mode);
  stream_ = fdopen(descriptor, "wb");
  if (stream_ == nullptr) {
    // Kept because close and unlink may change errno.
    const int reason = errno;
    close(descriptor);
    Abandon();
    throw TFileError(CannotWrite(utf8Path, SystemReason(reason)));
  }
#endif
}

TOutputFile::~TOutputFile() {
  Abandon();
}

// Harmless to repeat, and without effect after a Commit, which leaves both members empty. The
// stream is closed first because Windows does not delete a file held open without sharing.
void TOutputFile::Abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (temporary_.empty()) return;
#ifdef _WIN32
  DeleteFileW(PathOf(temporary_).c_str());
#else
  unlink(temporary_.c_str());
  ForgetTemporary(temporary_);
#endif
  temporary_.clear();
}

// Call it once, after the last write. The stream is taken out of the member first, so that a later
// Abandon does not close it twice.
void TOutputFile::Commit() {
  std::FILE* stream = stream_;
  stream_ = nullptr;
  int reason = 0;
  if (std::fflush(stream) != 0) reason = errno;
#ifdef _WIN32
  if (reason == 0 && _commit(_fileno(stream)) != 0) reason = errno;
#else
  // The data must be on disk before the rename; otherwise a power failure could leave the target's
  // name on an incomplete file.
  if (reason == 0 && fsync(fileno(stream)) != 0) reason = errno;
#endif
  // Closed even after an error, but the first reason is the one reported.
  if (std::fclose(stream) != 0 && reason == 0) reason = errno;
  if (reason != 0) {
    Abandon();
    throw TFileError(CannotWrite(target_, SystemReason(reason)));
  }
#ifdef _WIN32
  if (!MoveFileExW(PathOf(temporary_).c_str(), PathOf(target_).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Read before Abandon, whose own calls may replace the last error.
    const std::string why = LastErrorReason();
    Abandon();
    throw TFileError(CannotWrite(target_, why));
  }
#else
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    reason = errno;
    Abandon();
    throw TFileError(CannotWrite(target_, SystemReason(reason)));
  }
  ForgetTemporary(temporary_);
#endif
  // With the name cleared, the destructor has nothing left to delete.
  temporary_.clear();
}

}  // namespace cli
