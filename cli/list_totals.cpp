/*
 * Sums a list's rows per material as they stream past, and writes finished totals as a text block
 * or as one JSON object. Rows enter the tally through AddComputed or AddFailed; Totals() then
 * turns the buckets into a TTotals, which WriteTotals sends to the chosen sink in the chosen form.
 * Volume, mass and area are each summed twice, at full precision and as the rows show them. The
 * text prints the shown sums alone, while the JSON carries both.
 */
#include "cli/list_totals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cli/display_width.h"

#include "cli/text_output.h"
#include "geometry/calc_frame.h"

namespace cli {

namespace {

// Also a key in index_, so a material that itself has this name shares the bucket of the rest.
constexpr std::string_view kOtherMaterials = "（其余材料）";

// JSON has no infinity or NaN. The test is made on the double, not the long double: a sum beyond
// about 1.8e308 may be finite in the wider type and still not fit, and it is then written as null.
void WriteJsonValue(TByteSink& out, long double value) {
  if (std::isfinite(static_cast<double>(value)))
    WriteJsonNumber(out, static_cast<double>(value));
  else
    out.Write("null");
}

}  // namespace

namespace {

// A total as shown: the sum of the rows as shown, in the results' decimal separator.
std::string Shown(const takeoff::TShownSum& sum) {
  // Only the text block goes through here: with a comma as separator "10.179" becomes "10,179".
  // The JSON takes Text() directly and keeps the point. A sum without a point is left as it is.
  std::string text = sum.Text();
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, geometry::DecimalSeparator());
  return text;
}

// A text on one line: line breaks and other control characters become blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  // The cast matters where char is signed: the bytes of a Chinese character would be negative
  // there, pass as below 0x20 and be blanked. Each control byte gives one blank, so the length
  // stays the same and "\r\n" leaves two.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return line;
}

// One line per section. Amounts in different units stand side by side and are not added up, as in
// "10.179 m³，2.500 t（含扣减 1 行）"; the deductions are counted across the units and told once at the
// end.
void WriteSectionsText(TByteSink& out, const takeoff::TTotals& totals) {
  out.Write("分部合计\n");
  for (const takeoff::TSectionTotal& section : totals.PerSection) {
    out.Write(section.Section.empty() ? std::string("（未分部）") : OneLine(section.Section));
    out.Write("：");
    std::size_t deductions = 0;
    for (std::size_t i = 0; i < section.PerUnit.size(); ++i) {
      const takeoff::TUnitTotal& total = section.PerUnit[i];
      if (i > 0) out.Write("，");
      out.Write(Shown(total.Shown) + " " + OneLine(total.Unit));
      deductions += total.Deductions;
    }
    if (deductions > 0) out.Write("（含扣减 " + std::to_string(deductions) + " 行）");
    out.Write('\n');
  }
}

// Works in two passes, because a column's width is known only when every cell has been built:
// first all cells are collected and measured, then the lines are padded and written.
void WriteBillsText(TByteSink& out, const takeoff::TTotals& totals) {
  out.Write("清单汇总\n");
  const std::array<std::string, 6> titles = {"序号",         "项目编码", "项目名称",
                                             "项目特征描述", "计量单位", "工程量"};
  std::vector<std::array<std::string, 6>> lines = {titles};
  for (std::size_t i = 0; i < totals.PerBill.size(); ++i) {
    const takeoff::TBillTotal& bill = totals.PerBill[i];
    lines.push_back({std::to_string(i + 1), bill.Item.Code, OneLine(bill.Item.Name),
                     OneLine(bill.Item.Features), OneLine(bill.Item.Unit),
                     Shown(bill.Total.Shown)});
  }
  // Widths are in display columns, not bytes: 工程量 takes nine bytes in UTF-8 but fewer columns, and
  // padding by size() would misalign the table.
  std::array<std::size_t, 6> widths{};
  for (const auto& line : lines)
    for (std::size_t c = 0; c < line.size(); ++c)
      widths[c] = std::max(widths[c], DisplayWidth(line[c]));
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (c > 0) text += "  ";
      // Cannot wrap below zero: widths[c] is the maximum over these same lines, this one included.
      const std::size_t pad = widths[c] - DisplayWidth(line[c]);
      // The running number and the quantity are set flush right so that digits line up; the texts
      // between them are flush left.
      const bool number = c == 0 || c == 5;
      if (number) text.append(pad, ' ');
      text += line[c];
      if (!number) text.append(pad, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.Write(text + "\n");
  }
  // Rows in another unit cannot be added to a bill's quantity, so they are reported below the
  // table, where they do not disturb its columns.
  for (const takeoff::TBillTotal& bill : totals.PerBill) {
    if (bill.OtherUnitRows > 0)
      out.Write("清单项 " + bill.Item.Code + " 有 " + std::to_string(bill.OtherUnitRows) +
                " 行的计量单位不是 " + OneLine(bill.Item.Unit) + "，未计入\n");
  }
}

}  // namespace

void WriteTotalsText(TByteSink& out, const takeoff::TTotals& totals) {
  out.Write("合计\n");
  for (const takeoff::TMaterialTotal& material : totals.PerMaterial) {
    out.Write(material.Material);
    out.Write("：体积合计 " + Shown(material.ShownVolume) + " m³");
    // A material without mass says so instead of showing 0, which would read as a computed result.
    out.Write(material.HasMass ? "，质量合计 " + Shown(material.ShownMass) + " t" : "，不计质量");
    out.Write('\n');
  }
  out.Write("总计：体积合计 " + Shown(totals.ShownVolume) + " m³，质量合计 " +
            Shown(totals.ShownMass) + " t，面积合计 " + Shown(totals.ShownArea) + " m²\n");
  // Suspicious rows are part of the computed ones, failed rows are not: 5 rows with 1 failed and 1
  // suspicious give 共 5 行，计入合计 4 行（其中可疑的 1 行），1 行不能计算，不计入.
  out.Write("共 " + std::to_string(totals.Rows) + " 行，计入合计 " +
            std::to_string(totals.ComputedRows) + " 行（其中可疑的 " +
            std::to_string(totals.SuspiciousRows) + " 行）");
  if (totals.FailedRows > 0)
    out.Write("，" + std::to_string(totals.FailedRows) + " 行不能计算，不计入");
  out.Write('\n');
  // A single section without a name means the list is not divided, and its block is left out. An
  // unnamed section beside others is still written.
  if (!totals.PerSection.empty() &&
      !(totals.PerSection.size() == 1 && totals.PerSection[0].Section.empty()))
    WriteSectionsText(out, totals);
  if (!totals.PerBill.empty()) WriteBillsText(out, totals);
}

namespace {

// Writes the members without braces, so that a bill can place them among its own while a section
// wraps each unit in an object.
void WriteUnitTotalJson(TByteSink& out, const takeoff::TUnitTotal& total) {
  out.Write("\"unit\":");
  WriteJsonString(out, total.Unit);
  out.Write(",\"quantity\":");
  WriteJsonValue(out, total.Quantity);
  out.Write(",\"shown\":");
  // A string rather than a number, so that trailing zeros survive: "10.170" stays as the rows show
  // it.
  WriteJsonString(out, total.Shown.Text());
  out.Write(",\"rows\":" + std::to_string(total.Rows) +
            ",\"deductions\":" + std::to_string(total.Deductions));
}

}  // namespace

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
            ",\"failedRows\":" + std::to_string(totals.FailedRows) +
            ",\"deductionRows\":" + std::to_string(totals.DeductionRows));
  out.Write(",\"shownVolume\":");
  WriteJsonString(out, totals.ShownVolume.Text());
  out.Write(",\"shownMass\":");
  WriteJsonString(out, totals.ShownMass.Text());
  out.Write(",\"shownArea\":");
  WriteJsonString(out, totals.ShownArea.Text());
  out.Write(",\"sections\":[");
  for (std::size_t s = 0; s < totals.PerSection.size(); ++s) {
    const takeoff::TSectionTotal& section = totals.PerSection[s];
    if (s > 0) out.Write(',');
    out.Write("{\"section\":");
    WriteJsonString(out, section.Section);
    out.Write(",\"units\":[");
    for (std::size_t u = 0; u < section.PerUnit.size(); ++u) {
      if (u > 0) out.Write(',');
      out.Write('{');
      WriteUnitTotalJson(out, section.PerUnit[u]);
      out.Write('}');
    }
    out.Write("]}");
  }
  out.Write("],\"bills\":[");
  for (std::size_t b = 0; b < totals.PerBill.size(); ++b) {
    const takeoff::TBillTotal& bill = totals.PerBill[b];
    if (b > 0) out.Write(',');
    out.Write("{\"code\":");
    WriteJsonString(out, bill.Item.Code);
    out.Write(",\"name\":");
    WriteJsonString(out, bill.Item.Name);
    out.Write(",\"features\":");
    WriteJsonString(out, bill.Item.Features);
    out.Write(',');
    WriteUnitTotalJson(out, bill.Total);
    out.Write(",\"otherUnitRows\":" + std::to_string(bill.OtherUnitRows) + "}");
  }
  out.Write("]}");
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

// The reference holds only until the next new bucket, since growing buckets_ may move them all.
// AddComputed is done with it before it asks for another.
TTotalsTally::TBucket& TTotalsTally::BucketOf(const std::string& material) {
  if (const auto found = index_.find(material); found != index_.end())
    return buckets_[found->second].second;
  // Names already known were found above, so the limits stop new ones only. With 1,048,570 name
  // bytes used, a new name of 10 bytes goes to the rest, while a later one of 4 bytes still gets
  // its own bucket.
  if (index_.size() < kMaxTalliedMaterials &&
      nameBytes_ + material.size() <= kMaxMaterialNameBytes) {
    nameBytes_ += material.size();
    index_.emplace(material, buckets_.size());
    return buckets_.emplace_back(material, TBucket{}).second;
  }
  // Made when first needed and exempt from both limits, so there can be one bucket more than
  // kMaxTalliedMaterials.
  const std::string other(kOtherMaterials);
  if (const auto found = index_.find(other); found != index_.end())
    return buckets_[found->second].second;
  index_.emplace(other, buckets_.size());
  return buckets_.emplace_back(other, TBucket{}).second;
}

void TTotalsTally::AddComputed(const TQuantities& quantities) {
  ++rows_;
  ++computed_;
  // Judged by the volume of one piece, not by the subtotal. A suspicious row is counted but summed
  // like any other.
  if (!takeoff::VolumeSuspicion(quantities.UnitVolume, quantities.Unit).empty()) ++suspicious_;
  TBucket& bucket = BucketOf(quantities.Material);
  ++bucket.Rows;
  // The two sums can differ: two rows of 1.0004 are shown as 1.000 each and total 2.000, while the
  // full sum 2.0008 would round to 2.001.
  bucket.Volume.Add(quantities.VolumeSubtotal);
  // The rows are written with three decimals; the shown totals are their sums.
  bucket.ShownVolume += takeoff::ShownUnits(quantities.VolumeSubtotal, takeoff::kPlainDecimals);
  if (quantities.Mass) {
    ++bucket.RowsWithMass;
    bucket.Mass.Add(*quantities.Mass);
    bucket.ShownMass += takeoff::ShownUnits(*quantities.Mass, takeoff::kPlainDecimals);
  }
  // Area is kept for the whole list and not per material; rows without one add nothing.
  if (quantities.UnitArea) {
    area_.Add(quantities.AreaSubtotal);
    shownArea_ += takeoff::ShownUnits(quantities.AreaSubtotal, takeoff::kPlainDecimals);
  }
}

// Changes nothing in the tally, so it may be called at any point. Volumes and masses enter the
// result only through AddMaterialTotal, bucket by bucket.
takeoff::TTotals TTotalsTally::Totals() const {
  takeoff::TTotals totals;
  totals.Rows = rows_;
  totals.ComputedRows = computed_;
  totals.SuspiciousRows = suspicious_;
  totals.FailedRows = failed_;
  totals.Area = area_.Value();
  totals.ShownArea.Units = shownArea_;
  for (const auto& [name, bucket] : buckets_) takeoff::AddMaterialTotal(totals, name, bucket);
  return totals;
}

}  // namespace cli
