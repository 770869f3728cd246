// The diagram loader on arbitrary file contents: a picture, or a BitmapFileError with one of the
// two messages a damaged or empty file may give. The same bytes read
// from a file on disk give the same outcome. Reads outside the bytes are AddressSanitizer's to
// catch: the bytes are handed over in a heap buffer of their size (and Qt's terminating NUL).
#include <unistd.h>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "tests/support/same_picture.h"
#include "ui/toolkit/bitmap_file.h"

namespace {

using fuzz::Fail;
using fuzz::Quoted;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::string_view kStreamReadError = "Stream read error";
constexpr std::string_view kNotValid = "Bitmap image is not valid";

// What one load gave: the failure's message, or the picture.
struct TOutcome {
  bool Failed = false;
  std::string Message;
  QImage Picture;
};

template <typename Load>
TOutcome Outcome(Load load) {
  try {
    return {false, {}, load()};
  } catch (const toolkit::BitmapFileError& error) {
    return {true, error.what(), {}};
  }
  // Any other exception leaves the fuzzer uncaught, which it reports as a crash.
}

std::string Describe(std::string_view bytes) {
  constexpr std::size_t kShown = 64;
  std::string text = std::to_string(bytes.size()) + " bytes " + Quoted(bytes.substr(0, kShown));
  if (bytes.size() > kShown) text += "...";
  return text;
}

// One scratch file per fuzzing process, removed when it exits.
const std::string& ScratchFile() {
  static const std::string path = [] {
    std::string pattern = "/tmp/qelvaro-fuzz-bitmap.XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) Fail("a scratch file can be created", pattern);
    close(descriptor);
    return pattern;
  }();
  static const int removeAtExit = std::atexit([] { std::remove(path.c_str()); });
  static_cast<void>(removeAtExit);
  return path;
}

void WriteScratchFile(std::string_view bytes) {
  std::FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  if (file == nullptr) Fail("the scratch file can be written", ScratchFile());
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void CheckDecoded(std::string_view bytes, const TOutcome& outcome) {
  const std::string where = Describe(bytes);
  if (bytes.empty()) {
    if (!outcome.Failed || outcome.Message != kNotValid)
      Fail("an empty file is not a valid bitmap", where);
    return;
  }
  if (!outcome.Failed) {
    if (outcome.Picture.isNull()) Fail("a picture is returned only when one was decoded", where);
    return;
  }
  if (bytes.size() < kFileHeaderSize && outcome.Message != kStreamReadError)
    Fail("a file shorter than its header is a stream read error", where + ": " + outcome.Message);
  if (bytes.size() >= kFileHeaderSize && bytes.substr(0, 2) != "BM" && outcome.Message != kNotValid)
    Fail("a file not starting with BM is not a valid bitmap", where + ": " + outcome.Message);
  if (outcome.Message != kStreamReadError && outcome.Message != kNotValid)
    Fail("a damaged file gives one of the two messages", where + ": " + outcome.Message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A heap copy of exactly the input's size, so a read past its end meets the redzone.
  const QByteArray copy(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const TOutcome decoded = Outcome([&] { return toolkit::DecodeBitmapBytes(copy); });
  CheckDecoded(bytes, decoded);

  WriteScratchFile(bytes);
  const TOutcome loaded =
      Outcome([] { return toolkit::LoadBitmapFile(QString::fromStdString(ScratchFile())); });
  if (loaded.Failed != decoded.Failed || loaded.Message != decoded.Message ||
      !SamePicture(loaded.Picture, decoded.Picture)) {
    Fail("a file loads as its bytes decode",
         Describe(bytes) + ": file " + (loaded.Failed ? loaded.Message : "picture") + ", bytes " +
             (decoded.Failed ? decoded.Message : "picture"));
  }
  return 0;
}
