// The list file reader and writer with arbitrary bytes. Properties checked:
// - a refused file names a line that exists, and its message is not empty;
// - reading from a stream in small pieces gives the same outcome as reading the whole text;
// - a list that reads is written, read back to the same list (inputs, header, materials), and
//   written again to the same bytes;
// - the file cut anywhere short of its end is refused, never read as a list;
// - the totals kept while reading agree with totals summed afresh and are finite;
// - a list built from the same bytes through the list's own edits (texts of any bytes and
//   length, any numbers): whatever the list takes, the writer writes and the reader gives back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "piece_buffer.h"
#include "takeoff/list_file.h"

namespace {

bool Close(long double a, long double b) {
  return std::fabs(a - b) <= 1e-9L * std::max(std::fabs(b), 1.0L);
}

// A text of any bytes: short ones as given, or now and then (they are slow) one byte repeated to
// a length near the file's line limit, where escaping decides whether it fits: a byte that is
// written as one, two or four.
std::string AnyText(FuzzedDataProvider& data) {
  if (data.ConsumeIntegral<std::uint8_t>() == 0xA5) {
    const char byte = data.ConsumeIntegral<char>();
    const auto value = static_cast<unsigned char>(byte);
    const std::size_t width = byte == '\\' || byte == '\t' || byte == '\n' || byte == '\r' ? 2
                              : value < 0x20 || value >= 0x7F                              ? 4
                                                                                           : 1;
    const std::size_t around = takeoff::kMaxLineBytes / width;
    return std::string(data.ConsumeIntegralInRange<std::size_t>(around - 256, around + 8), byte);
  }
  return data.ConsumeRandomLengthString(64);
}

double AnyNumber(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return data.ConsumeFloatingPoint<double>();
    case 1:
      return data.ConsumeFloatingPointInRange<double>(0, 2 * takeoff::kMaxDensity);
    default:
      return data.ConsumeFloatingPointInRange<double>(0, 2);
  }
}

// Builds a list through its edits; every edit the list refuses (it throws) is skipped.
takeoff::TQuantityList ListFromEdits(FuzzedDataProvider& data) {
  takeoff::TQuantityList list;
  try {
    list.SetHeader({AnyText(data), AnyText(data), AnyText(data)});
  } catch (const std::invalid_argument&) {
  }
  std::vector<takeoff::TMaterial> materials = takeoff::DefaultMaterials();
  if (data.ConsumeBool()) {
    materials.push_back({AnyText(data), std::nullopt});
    if (data.ConsumeBool()) materials.back().Density = AnyNumber(data);
  }
  try {
    list.SetMaterials(std::move(materials));
  } catch (const std::invalid_argument&) {
  }
  const int rows = data.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < rows && data.remaining_bytes() > 0; ++i) {
    const auto solid = static_cast<geometry::TSolidKind>(
        data.ConsumeIntegralInRange<int>(0, geometry::kSolidCount - 1));
    takeoff::TRowInput row = takeoff::NewRowInput(solid);
    row.Element = AnyText(data);
    row.Note = AnyText(data);
    row.Material = AnyText(data);
    row.Count = data.ConsumeIntegralInRange<std::int64_t>(0, takeoff::kMaxCount + 1);
    row.LossFactor = AnyNumber(data);
    if (data.ConsumeBool()) row.Density = AnyNumber(data);
    row.Unit = static_cast<takeoff::TLengthUnit>(data.ConsumeIntegralInRange<int>(0, 2));
    for (takeoff::TCompactText& text : row.Texts)
      if (data.ConsumeBool()) text = AnyText(data);
    try {
      list.Append(std::move(row));
    } catch (const std::invalid_argument&) {
    }
  }
  return list;
}

void CheckWrittenReadsBack(const takeoff::TQuantityList& list, const std::string& origin) {
  std::ostringstream out;
  std::string error;
  if (!takeoff::WriteListFile(list, out, {}, &error))
    fuzz::Fail("the writer writes every list the list takes", origin + " -> " + error);
  const std::string written = std::move(out).str();
  const takeoff::TReadOutcome again = takeoff::ParseListFile(written);
  if (!again.Succeeded() || !(*again.List == list))
    fuzz::Fail("what is written reads back as the same list",
               origin + " -> " + fuzz::Quoted(written) + " -> " + fuzz::Quoted(again.Error));
  if (takeoff::ListFileText(*again.List) != written)
    fuzz::Fail("writing what was read gives the same bytes", fuzz::Quoted(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    FuzzedDataProvider provider(data, size);
    CheckWrittenReadsBack(ListFromEdits(provider), "edits of " + fuzz::Quoted(input));
  }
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
  CheckWrittenReadsBack(list, fuzz::Quoted(input));

  // Cut at a point the input chooses: what is left is never read as a list.
  const std::string written = takeoff::ListFileText(list);
  const std::size_t cut = size == 0 ? 0 : (data[size - 1] * 257u + data[0]) % written.size();
  const takeoff::TReadOutcome cutOff = takeoff::ParseListFile(written.substr(0, cut));
  if (cutOff.Succeeded())
    fuzz::Fail("a written list cut short is refused",
               fuzz::Quoted(written) + " cut after " + std::to_string(cut));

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
  if (!std::isfinite(static_cast<double>(fresh.Volume)) ||
      !std::isfinite(static_cast<double>(fresh.Mass)) ||
      !std::isfinite(static_cast<double>(fresh.Area)))
    fuzz::Fail("the totals are finite", fuzz::Quoted(input));
  return 0;
}
