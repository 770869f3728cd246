#include "cli/list_totals.h"

#include <cmath>

#include "cli/text_output.h"
#include "geometry/calc_frame.h"

namespace cli {

namespace {

constexpr std::string_view kOtherMaterials = "（其余材料）";

std::string Number(long double value) {
  return geometry::FormatResult(static_cast<double>(value));
}

void WriteJsonValue(TByteSink& out, long double value) {
  if (std::isfinite(static_cast<double>(value)))
    WriteJsonNumber(out, static_cast<double>(value));
  else
    out.Write("null");
}

}  // namespace

void WriteTotalsText(TByteSink& out, const takeoff::TTotals& totals) {
  out.Write("合计\n");
  for (const takeoff::TMaterialTotal& material : totals.PerMaterial) {
    out.Write(material.Material);
    out.Write("：体积合计 " + Number(material.Volume) + " m³");
    out.Write(material.HasMass ? "，质量合计 " + Number(material.Mass) + " t" : "，不计质量");
    out.Write('\n');
  }
  out.Write("总计：体积合计 " + Number(totals.Volume) + " m³，质量合计 " + Number(totals.Mass) +
            " t，面积合计 " + Number(totals.Area) + " m²\n");
  out.Write("共 " + std::to_string(totals.Rows) + " 行，计入合计 " +
            std::to_string(totals.ComputedRows) + " 行（其中体积为零或负数的 " +
            std::to_string(totals.SuspiciousRows) + " 行）");
  if (totals.FailedRows > 0)
    out.Write("，" + std::to_string(totals.FailedRows) + " 行不能计算，不计入");
  out.Write('\n');
}

void WriteTotalsJson(TByteSink& out, const takeoff::TTotals& totals) {
  out.Write("{\"materials\":[");
  bool first = true;
  for (const takeoff::TMaterialTotal& material : totals.PerMaterial) {
    if (!first) out.Write(',');
    first = false;
    out.Write("{\"material\":");
    WriteJsonString(out, material.Material);
    out.Write(",\"rows\":" + std::to_string(material.Rows) + ",\"volume\":");
    WriteJsonValue(out, material.Volume);
    out.Write(",\"mass\":");
    if (material.HasMass)
      WriteJsonValue(out, material.Mass);
    else
      out.Write("null");
    out.Write('}');
  }
  out.Write("],\"volume\":");
  WriteJsonValue(out, totals.Volume);
  out.Write(",\"mass\":");
  WriteJsonValue(out, totals.Mass);
  out.Write(",\"area\":");
  WriteJsonValue(out, totals.Area);
  out.Write(",\"rows\":" + std::to_string(totals.Rows) +
            ",\"computedRows\":" + std::to_string(totals.ComputedRows) +
            ",\"suspiciousRows\":" + std::to_string(totals.SuspiciousRows) +
            ",\"failedRows\":" + std::to_string(totals.FailedRows) + "}");
}

void WriteTotals(const TTotalsOutput& output, const takeoff::TTotals& totals) {
  if (output.Sink == nullptr) return;
  if (output.Json) {
    WriteTotalsJson(*output.Sink, totals);
    output.Sink->Write('\n');
  } else {
    WriteTotalsText(*output.Sink, totals);
  }
}

TTotalsTally::TBucket& TTotalsTally::BucketOf(const std::string& material) {
  if (const auto found = index_.find(material); found != index_.end())
    return buckets_[found->second].second;
  if (index_.size() < kMaxTalliedMaterials &&
      nameBytes_ + material.size() <= kMaxMaterialNameBytes) {
    nameBytes_ += material.size();
    index_.emplace(material, buckets_.size());
    return buckets_.emplace_back(material, TBucket{}).second;
  }
  const std::string other(kOtherMaterials);
  if (const auto found = index_.find(other); found != index_.end())
    return buckets_[found->second].second;
  index_.emplace(other, buckets_.size());
  return buckets_.emplace_back(other, TBucket{}).second;
}

void TTotalsTally::AddComputed(const TQuantities& quantities) {
  ++rows_;
  ++computed_;
  if (!(quantities.UnitVolume > 0)) ++suspicious_;
  TBucket& bucket = BucketOf(quantities.Material);
  ++bucket.Rows;
  bucket.Volume.Add(quantities.VolumeSubtotal);
  if (quantities.Mass) {
    ++bucket.RowsWithMass;
    bucket.Mass.Add(*quantities.Mass);
  }
  if (quantities.UnitArea) area_.Add(quantities.AreaSubtotal);
}

takeoff::TTotals TTotalsTally::Totals() const {
  takeoff::TTotals totals;
  totals.Rows = rows_;
  totals.ComputedRows = computed_;
  totals.SuspiciousRows = suspicious_;
  totals.FailedRows = failed_;
  totals.Area = area_.Value();
  for (const auto& [name, bucket] : buckets_) takeoff::AddMaterialTotal(totals, name, bucket);
  return totals;
}

}  // namespace cli
