// A list's totals block: volume and mass per material, the grand totals and the row counts, as
// text (the words the list window's totals area uses) or as one JSON object; and the running
// tally a CSV list sums them in as it streams past.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/quantity_columns.h"
#include "takeoff/quantity_list.h"
#include "takeoff/running_sum.h"

namespace cli {

// Where a totals block goes: nowhere (null sink), as text, or as JSON.
struct TTotalsOutput {
  TByteSink* Sink = nullptr;
  bool Json = false;
};

// 合计
// 钢筋混凝土：体积合计 10.179 m³，质量合计 25.447 t
// 总计：体积合计 10.179 m³，质量合计 25.447 t，面积合计 0.000 m²
// 共 2 行，计入合计 2 行（其中可疑的 0 行）
// Totals are the sums of the rows as shown, with the list's decimals (three for a CSV batch) and
// the results' decimal separator. A list with sections adds their totals per unit ("分部合计"),
// one with bill items the bill summary ("清单汇总": 序号, 项目编码, 项目名称, 项目特征描述,
// 计量单位, 工程量).
void WriteTotalsText(TByteSink& out, const takeoff::TTotals& totals);
// {"materials":[{"material":…,"rows":…,"volume":…,"mass":…|null}],"volume":…,"mass":…,
// "area":…,"rows":…,"computedRows":…,"suspiciousRows":…,"failedRows":…,"deductionRows":…,
// "shownVolume":"…","shownMass":"…","shownArea":"…","sections":[{"section":…,"units":[{"unit":…,
// "quantity":…,"shown":"…","rows":…,"deductions":…}]}],"bills":[{"code":…,"name":…,
// "features":…,"unit":…,"quantity":…,"shown":"…","rows":…,"deductions":…,"otherUnitRows":…}]},
// without a line end. "quantity" is at full precision, "shown" the sum of the rows as shown.
void WriteTotalsJson(TByteSink& out, const takeoff::TTotals& totals);
// The block as the output asks, JSON on a line of its own; nothing without a sink.
void WriteTotals(const TTotalsOutput& output, const takeoff::TTotals& totals);

// Sums rows as they come. Materials keep the order they first appear in. So that memory stays
// bounded whatever the list, at most kMaxTalliedMaterials materials (and 1 MiB of their names)
// are told apart; the rows of any further ones are summed as one "（其余材料）".
class TTotalsTally {
 public:
  static constexpr std::size_t kMaxTalliedMaterials = 10'000;
  static constexpr std::size_t kMaxMaterialNameBytes = std::size_t{1} << 20;

  void AddComputed(const TQuantities& quantities);
  void AddFailed() { ++rows_, ++failed_; }
  takeoff::TTotals Totals() const;

 private:
  using TBucket = takeoff::TMaterialSums;
  TBucket& BucketOf(const std::string& material);

  std::map<std::string, std::size_t, std::less<>> index_;  // material → place in buckets_
  std::vector<std::pair<std::string, TBucket>> buckets_;
  std::size_t nameBytes_ = 0;
  takeoff::TRunningSum area_;
  long double shownArea_ = 0;
  std::size_t rows_ = 0, computed_ = 0, suspicious_ = 0, failed_ = 0;
};

}  // namespace cli
