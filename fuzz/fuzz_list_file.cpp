// The list file reader with arbitrary bytes. Properties checked:
// - a refused file names a line that exists, and its message is not empty;
// - reading from a stream in small pieces gives the same outcome as reading the whole text;
// - a list that reads is written, read back to the same list (inputs, header, materials), and
//   written again to the same bytes;
// - the totals kept while reading agree with totals summed afresh.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "piece_buffer.h"
#include "takeoff/list_file.h"

namespace {

bool Close(long double a, long double b) {
  return std::fabs(a - b) <= 1e-9L * std::max(std::fabs(b), 1.0L);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const takeoff::TReadOutcome whole = takeoff::ParseListFile(input);

  long lines = 1;
  for (const char c : input) lines += c == '\n';
  if (!whole.Succeeded()) {
    if (whole.Error.empty() || whole.ErrorLine < 1 ||
        whole.ErrorLine > static_cast<std::size_t>(lines))
      fuzz::Fail("a refused file is refused with a message naming one of its lines",
                 fuzz::Quoted(input) + " -> line " + std::to_string(whole.ErrorLine) + " " +
                     fuzz::Quoted(whole.Error));
  }

  fuzz::TPieceBuffer buffer(input, size == 0 ? 1 : 1 + data[0] % 13);
  std::istream stream(&buffer);
  const takeoff::TReadOutcome split = takeoff::ReadListFile(stream);
  if (split.Succeeded() != whole.Succeeded() || split.Error != whole.Error ||
      split.ErrorLine != whole.ErrorLine || (whole.Succeeded() && !(*split.List == *whole.List)))
    fuzz::Fail("reading does not depend on how the bytes arrive",
               fuzz::Quoted(input) + " -> " + fuzz::Quoted(split.Error) + " / " +
                   fuzz::Quoted(whole.Error));
  if (!whole.Succeeded()) return 0;

  const takeoff::TQuantityList& list = *whole.List;
  const std::string written = takeoff::ListFileText(list);
  const takeoff::TReadOutcome again = takeoff::ParseListFile(written);
  if (!again.Succeeded() || !(*again.List == list))
    fuzz::Fail(
        "what is written reads back as the same list",
        fuzz::Quoted(input) + " -> " + fuzz::Quoted(written) + " -> " + fuzz::Quoted(again.Error));
  if (takeoff::ListFileText(*again.List) != written)
    fuzz::Fail("writing what was read gives the same bytes", fuzz::Quoted(written));

  const takeoff::TTotals kept = list.Totals(), fresh = list.RecomputedTotals();
  if (kept.FailedRows != fresh.FailedRows || kept.SuspiciousRows != fresh.SuspiciousRows ||
      kept.ComputedRows != fresh.ComputedRows ||
      kept.PerMaterial.size() != fresh.PerMaterial.size() || !Close(kept.Volume, fresh.Volume) ||
      !Close(kept.Mass, fresh.Mass) || !Close(kept.Area, fresh.Area))
    fuzz::Fail("the totals kept while reading agree with fresh ones", fuzz::Quoted(input));
  // The totals as shown are sums of whole units of the last decimal: exactly the same.
  if (kept.ShownVolume.Units != fresh.ShownVolume.Units ||
      kept.ShownMass.Units != fresh.ShownMass.Units ||
      kept.PerSection.size() != fresh.PerSection.size() ||
      kept.PerBill.size() != fresh.PerBill.size())
    fuzz::Fail("the shown totals kept while reading are those summed afresh", fuzz::Quoted(input));
  for (std::size_t b = 0; b < kept.PerBill.size(); ++b) {
    if (kept.PerBill[b].Total.Shown.Units != fresh.PerBill[b].Total.Shown.Units ||
        kept.PerBill[b].Total.Rows != fresh.PerBill[b].Total.Rows)
      fuzz::Fail("a bill item's total kept while reading is the one summed afresh",
                 fuzz::Quoted(input));
  }
  return 0;
}
