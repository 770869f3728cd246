// The list file (.qlist): UTF-8 text, one record a line, fields separated by tabs, that holds a
// list's inputs (header, materials, rows with their slot texts exactly as typed) and never its
// results, which are computed again on reading. The first line names the format and its version.
// The file also records the decimal separator its slot texts were typed with; a reader under
// another separator gives the list the texts with the program's own. doc/list-file.md describes
// the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "takeoff/quantity_list.h"

namespace takeoff {

inline constexpr std::string_view kListFileExtension = ".qlist";
inline constexpr std::string_view kListFileMagic = "qelvaro-list";
inline constexpr int kListFileVersion = 2;

// What a reader accepts at most, so that any input keeps memory bounded: ten times the 10⁵
// rows a long take-off has (a row takes about 650 bytes), and at most the file's own size in
// texts.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxFileBytes = 256u * 1024 * 1024;
inline constexpr std::size_t kMaxRows = 1'000'000;
inline constexpr std::size_t kMaxMaterials = 10'000;
inline constexpr std::size_t kMaxQuantityUnits = 1'000;
inline constexpr std::size_t kMaxSections = 100'000;
inline constexpr std::size_t kMaxBillItems = 100'000;

// Told now and then how far reading or writing has come (bytes when reading, rows when
// writing); returning false cancels. `total` is 0 when the size is not known.
using TProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct TReadOutcome {
  std::optional<TQuantityList> List;  // set when the whole file was read
  bool Cancelled = false;
  std::string Error;  // in Chinese, naming the line (and field); empty when read or cancelled
  std::size_t ErrorLine = 0;  // 1-based; 0 when the fault is not on one line
  bool Succeeded() const { return List.has_value(); }
};

// Reads a whole list and computes its rows. Touches no shared state but the core's decimal
// separator (read only), so it may run on a worker thread while the window shows progress. Nothing
// is half-read: the outcome holds a complete list, or an error, or the cancellation. `totalBytes`
// is what progress reports as the total.
TReadOutcome ParseListFile(std::string_view text, const TProgress& progress = {});
TReadOutcome ReadListFile(std::istream& in, std::uint64_t totalBytes = 0,
                          const TProgress& progress = {});

// Writes the list's inputs. The same list always gives the same bytes, so opening a file and
// saving it again changes nothing. Returns false when cancelled (the output is then incomplete
// and must be discarded) or when the stream fails.
bool WriteListFile(const TQuantityList& list, std::ostream& out, const TProgress& progress = {});
std::string ListFileText(const TQuantityList& list);

}  // namespace takeoff
