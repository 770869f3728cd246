// The list file (.qlist): UTF-8 text, one record a line, fields separated by tabs, that holds a
// list's inputs (header, materials, rows with their slot texts exactly as typed) and never its
// results, which are computed again on reading. The first line names the format and its version.
// The file also records the decimal separator its slot texts were typed with; a reader under
// another separator gives the list the texts with the program's own. doc/list-file.md describes
// the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "takeoff/limits.h"
#include "takeoff/quantity_list.h"
#include "takeoff/replaced_file.h"

namespace takeoff {

inline constexpr std::string_view kListFileExtension = ".qlist";
inline constexpr std::string_view kListFileMagic = "qelvaro-list";
inline constexpr int kListFileVersion = 3;

// Files of version 3 on end with the closing record (kEndRecord in list_file_syntax.h), without
// which a file is taken for cut off; a file of version 1 or 2 may lack it.
inline constexpr int kFirstVersionWithEndRecord = 3;

// The message for a file whose closing record is missing or does not match what came before.
inline constexpr std::string_view kTruncatedFile = "文件不完整（可能被截断）";

// Told now and then how far reading or writing has come (bytes when reading, rows when
// writing); returning false cancels. `total` is 0 when the size is not known.
using TProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct TReadOutcome {
  std::optional<TQuantityList> List;  // set when the whole file was read
  bool Cancelled = false;
  std::string Error;  // in Chinese, naming the line (and field); empty when read or cancelled
  std::size_t ErrorLine = 0;  // 1-based; 0 when the fault is not on one line
  // The file ends early (Error is kTruncatedFile): Partial then holds the records before the
  // missing end, read as a list of their own, when they make one.
  bool Truncated = false;
  std::optional<TQuantityList> Partial;
  // Read, but from an older file that cannot show it is whole: a line for the status bar.
  std::string Note;
  bool Succeeded() const { return List.has_value(); }
};

// Reads a whole list and computes its rows. Touches no shared state but the core's decimal
// separator (read only), so it may run on a worker thread while the window shows progress. Nothing
// is half-read: the outcome holds a complete list, or an error, or the cancellation. `totalBytes`
// is what progress reports as the total.
TReadOutcome ParseListFile(std::string_view text, const TProgress& progress = {});
TReadOutcome ReadListFile(std::istream& in, std::uint64_t totalBytes = 0,
                          const TProgress& progress = {});

// Writes the list's inputs and the closing record. The same list always gives the same bytes,
// so opening a file and saving it again changes nothing. Returns false when cancelled, when the
// stream fails or when the file would break a limit the reader keeps (then `error`, if given,
// says which, in Chinese); the output is then incomplete and must be discarded.
bool WriteListFile(const TQuantityList& list, std::ostream& out, const TProgress& progress = {},
                   std::string* error = nullptr);
std::string ListFileText(const TQuantityList& list);

// Saves the list as `target` through a temporary file beside it that takes the target's name
// only when complete (TReplacedFile): a failure leaves the old file, or no file, as it was.
// Error says why in Chinese, as the exports do ("无法写入“清单.qlist”：磁盘空间不足").
TExportOutcome SaveListFileAs(const TQuantityList& list, const std::filesystem::path& target);

// The bytes one row's record takes in the file, its line end included: what kMaxLineBytes bounds.
std::size_t RowRecordBytes(const TRowInput& input);
// The bytes a header record (keyword project, author or note) or a material's record takes.
std::size_t HeaderRecordBytes(std::string_view keyword, std::string_view text);
std::size_t MaterialRecordBytes(const TMaterial& material);

}  // namespace takeoff
