/*
 * Turns CSV text into row inputs for the quantity list. Bytes pass from the caller's stream
 * through TStreamSource, the decoder and TDecodedBuffer into TCsvRecords, whose records go to
 * TImporter one at a time. The importer must see the header first, since it maps roles to the
 * column positions that later records are read through. A bad record is reported and skipped,
 * while a bad header refuses the whole input; both land in the one TCsvImport that the importer
 * and ReadListCsv share. ImportListCsv does the same reading with the list's own materials and
 * size, then inserts the rows in one step.
 */
#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <stdexcept>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "takeoff/csv_records.h"
#include "takeoff/dimension_text.h"
#include "takeoff/list_csv.h"
#include "takeoff/list_file_syntax.h"
#include "takeoff/main_lines.h"
#include "takeoff/result_lines.h"
#include "takeoff/text_encoding.h"

namespace takeoff {

namespace {

using geometry::EqualsIgnoringAsciiCase;
using geometry::kSlotCount;

constexpr std::size_t kRecordsPerReport = 4096;

// The import's stream as a byte source for the decoder, counting what it read for progress.
class TStreamSource : public TByteSource {
 public:
  explicit TStreamSource(std::istream& in) : in_(in) {}
  // A read failure ends the input; the caller asks the stream afterwards.
  std::size_t Read(char* buffer, std::size_t capacity) override {
    // Once the stream has failed or reached its end this returns 0, so a read error looks like a
    // normal end here; ReadListCsv tells them apart with raw.bad().
    if (!in_) return 0;
    in_.read(buffer, static_cast<std::streamsize>(capacity));
    const auto count = static_cast<std::size_t>(in_.gcount());
    bytes_ += count;
    return count;
  }
  std::uint64_t BytesRead() const { return bytes_; }

 private:
  std::istream& in_;
  std::uint64_t bytes_ = 0;
};

// The decoded text as a stream for the CSV records. Text the decoder cannot convert ends the
// stream where it starts (every whole line before it has been handed out) and is kept as
// Fault(), so the records before it are read as usual and the fault named after them.
class TDecodedBuffer : public std::streambuf {
 public:
  explicit TDecodedBuffer(TByteSource& source) : source_(source) {}
  const std::string& Fault() const { return fault_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!fault_.empty()) return traits_type::eof();
    std::size_t got = 0;
    try {
      got = source_.Read(buffer_.data(), buffer_.size());
    } catch (const TDecodeError& error) {
      fault_ = error.what();
    }
    // Reached with 0 both at the true end and after a caught fault, since got keeps its starting
    // value when Read throws.
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  TByteSource& source_;
  std::array<char, 1 << 16> buffer_{};
  std::string fault_;
};

// Unscoped because the values index columns_ directly and slots are reached by arithmetic:
// rFirstSlot is 11, so s3 is role 13 and, with eight slots, kRoleCount is 19.
enum TRole {
  rSolid,
  rElement,
  rCount,
  rUnit,
  rLossFactor,
  rMaterial,
  rDensity,
  rNote,
  rVolumeLine,
  rAreaLine,
  rDimensions,
  rFirstSlot,  // s1..s8 follow
  kRoleCount = rFirstSlot + kSlotCount,
};

// The column titles each role answers to: qelvaro-calc's English names (any case) and the
// list's Chinese ones, also as the CSV export writes them.
std::optional<TRole> RoleOf(std::string_view title) {
  struct TName {
    std::string_view Name;
    TRole Role;
  };
  static constexpr TName kNames[] = {
      {"solid", rSolid},         {"形体", rSolid},        {"element", rElement},
      {"构件", rElement},        {"count", rCount},       {"数量", rCount},
      {"unit", rUnit},           {"单位", rUnit},         {"loss-factor", rLossFactor},
      {"损耗系数", rLossFactor}, {"material", rMaterial}, {"材料", rMaterial},
      {"density", rDensity},     {"密度", rDensity},      {"密度 (kg/m³)", rDensity},
      {"note", rNote},           {"备注", rNote},
      {"volume-line", rVolumeLine}, {"体积取值", rVolumeLine},
      {"area-line", rAreaLine},     {"面积取值", rAreaLine},
      {"dimensions", rDimensions},  {"尺寸", rDimensions},
  };
  for (const TName& name : kNames)
    if (EqualsIgnoringAsciiCase(title, name.Name)) return name.Role;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (EqualsIgnoringAsciiCase(title, "s" + std::to_string(slot)))
      return static_cast<TRole>(rFirstSlot + slot - 1);
  // Titles without a role, such as 序号 or the result columns of an exported list, are not an error;
  // Header skips them.
  return std::nullopt;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string LinePrefix(std::size_t line) {
  return "第 " + std::to_string(line) + " 行：";
}

// Accepts the whole text or nothing: 1.5x fails because reading stops before the end, and inf is
// parsed but then refused as not finite. The decimal point is '.' whatever the locale or the
// file's slot separator, and a leading plus is dropped because from_chars does not take one.
bool ReadDouble(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && read.ec == std::errc() && read.ptr == text.data() + text.size() &&
         std::isfinite(value);
}

bool ReadCount(std::string_view text, std::int64_t& value) {
  text = TrimBlanks(text);
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && read.ec == std::errc() && read.ptr == text.data() + text.size() &&
         value >= 1 && value <= kMaxCount;
}

// Holds references to the options and the outcome, so both must outlive it. ReadListCsv calls
// Header once and, if it succeeds, Record for the data records.
class TImporter {
 public:
  TImporter(const TCsvImportOptions& options, TCsvImport& outcome)
      : options_(options), outcome_(outcome) {
    // -1 marks a role the file has no column for; 0 would mean the first column.
    columns_.fill(-1);
  }

  // Reads the header; false when the file is refused.
  bool Header(const TCsvRecords& records) {
    const std::size_t line = records.Line();
    if (!records.Problem().empty()) return Refuse(line, "表头" + records.Problem());
    const std::vector<std::string>& fields = records.Fields();
    width_ = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::optional<TRole> role = RoleOf(TrimBlanks(fields[i]));
      if (!role) continue;
      // Two titles of the same role clash as well, for example solid beside 形体.
      if (columns_[*role] != -1) return Refuse(line, "表头中“" + fields[i] + "”这一列出现了两次");
      columns_[*role] = static_cast<long>(i);
    }
    if (columns_[rSolid] == -1) return Refuse(line, "表头中没有 solid（形体）列");
    bool anySlot = false;
    for (int slot = 0; slot < kSlotCount; ++slot) anySlot |= columns_[rFirstSlot + slot] != -1;
    // Cleared only after the loop, so a doubled 尺寸 column is refused even with the option off.
    // From here on the column counts as absent, and a header with nothing else for sizes is
    // refused below.
    if (!options_.DimensionsColumn) columns_[rDimensions] = -1;
    if (!anySlot && columns_[rDimensions] == -1) return Refuse(line, "表头中没有尺寸列 s1…s8");
    return true;
  }

  // Takes one data record, or reports why not.
  void Record(const TCsvRecords& records) {
    const std::size_t line = records.Line();
    if (!records.Problem().empty()) return Report(line, records.Problem());
    const std::vector<std::string>& fields = records.Fields();
    // Only surplus fields are refused. A record shorter than the header is taken, and its missing
    // cells read as empty.
    if (fields.size() > width_)
      return Report(line, "有 " + std::to_string(fields.size()) + " 个字段，表头只有 " +
                              std::to_string(width_) + " 个");
    const auto field = [&](int role) -> std::string_view {
      const long column = columns_[role];
      if (column < 0 || static_cast<std::size_t>(column) >= fields.size()) return {};
      return fields[static_cast<std::size_t>(column)];
    };
    const std::string_view solidName = TrimBlanks(field(rSolid));
    const geometry::TSolidInfo* solid = geometry::SolidCatalog::FindByName(solidName);
    if (solid == nullptr)
      return Report(line, "形体“" + std::string(solidName) + "”不是十七种形体之一");
    TRowInput input = NewRowInput(solid->Kind);
    const std::size_t slots = solid->SlotCaptions.size();
    const std::string& current = geometry::DecimalSeparator();
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
      const std::string_view text = field(rFirstSlot + static_cast<int>(slot));
      // A solid with three sizes must have s4 to s8 empty. The text is not trimmed here, so even a
      // blank in such a cell refuses the row.
      if (slot >= slots) {
        if (!text.empty())
          return Report(line, solid->DisplayName + "只有 " + std::to_string(slots) + " 个尺寸，s" +
                                  std::to_string(slot + 1) + " 应为空");
        continue;
      }
      input.Texts[slot] = options_.DecimalSeparator == current
                              ? std::string(text)
                              : list_file::WithSeparator(text, options_.DecimalSeparator, current);
    }
    // One 尺寸 cell instead of the slot columns, as the export and the list's copy write it.
    const std::string_view dimensions = TrimBlanks(field(rDimensions));
    // One filled slot cell is enough to make the 尺寸 cell ignored; the two are never merged.
    if (!dimensions.empty() && input.Texts == geometry::TSlotTexts{}) {
      geometry::TSlotTexts texts;
      if (!SlotTextsFromDimensionText(*solid, dimensions, texts))
        return Report(line, "尺寸“" + std::string(dimensions) + "”多于" + solid->DisplayName +
                                "的 " + std::to_string(slots) + " 个尺寸");
      for (std::size_t slot = 0; slot < slots; ++slot)
        input.Texts[slot] =
            options_.DecimalSeparator == current
                ? texts[slot]
                : list_file::WithSeparator(texts[slot], options_.DecimalSeparator, current);
    }
    // Needs the final slot texts, so it comes after both ways of filling them. It sets the
    // defaults that the 体积取值 and 面积取值 cells may replace further down.
    const TMainLines lines = MainLinesFor(solid->Kind, input.Texts.Slots());  // as qelvaro-calc's
    input.VolumeLine = lines.Volume;
    if (lines.Area >= 0) input.AreaLine = lines.Area;
    input.Element = std::string(field(rElement));
    input.Note = std::string(field(rNote));
    if (const std::string_view unit = TrimBlanks(field(rUnit)); !unit.empty()) {
      std::optional<TLengthUnit> parsed;
      for (const TLengthUnit candidate :
           {TLengthUnit::Millimetre, TLengthUnit::Centimetre, TLengthUnit::Metre})
        if (EqualsIgnoringAsciiCase(unit, UnitName(candidate))) parsed = candidate;
      if (!parsed) return Report(line, "单位“" + std::string(unit) + "”不是 mm、cm 或 m");
      input.Unit = *parsed;
    }
    if (const std::string_view count = field(rCount); !TrimBlanks(count).empty()) {
      if (!ReadCount(count, input.Count))
        return Report(line, "数量“" + std::string(count) + "”不是 1 到 1000000000 之间的整数");
    }
    if (const std::string_view loss = field(rLossFactor); !TrimBlanks(loss).empty()) {
      if (!ReadDouble(loss, input.LossFactor) || input.LossFactor <= 0)
        return Report(line, "损耗系数“" + std::string(loss) + "”不是大于 0 的数");
    }
    // The material goes before the density so that the row's own density cell wins: with a known
    // material an empty cell keeps the table's value, a number replaces it and 无 removes it. An
    // unknown material is kept by name and leaves the density alone.
    if (const std::string_view material = TrimBlanks(field(rMaterial)); !material.empty()) {
      input.Material = std::string(material);
      if (const TMaterial* known = FindMaterial(options_.Materials, material))
        input.Density = known->Density;
    }
    if (const std::string_view density = field(rDensity); TrimBlanks(density) == "无") {
      input.Density.reset();  // as the list writes a row without weight
    } else if (!TrimBlanks(density).empty()) {
      double value = 0;
      if (!ReadDouble(density, value) || value < 0)
        return Report(line, "密度“" + std::string(density) + "”不是不小于 0 的数");
      input.Density = value;
    }
    if (const std::string_view volume = TrimBlanks(field(rVolumeLine)); !volume.empty()) {
      const std::optional<int> found = FindResultLine(solid->Kind, volume, true);
      if (!found)
        return Report(line, "体积取值“" + std::string(volume) + "”不是" + solid->DisplayName +
                                "的体积结果行");
      input.VolumeLine = *found;
    }
    if (const std::string_view area = TrimBlanks(field(rAreaLine)); !area.empty()) {
      // An explicit 无 or none is needed to drop the area line, since an empty cell keeps the
      // default set above.
      if (area == "无" || EqualsIgnoringAsciiCase(area, "none")) {
        input.AreaLine.reset();
      } else if (const std::optional<int> found = FindResultLine(solid->Kind, area, false)) {
        input.AreaLine = *found;
      } else {
        return Report(line, "面积取值“" + std::string(area) + "”不是" + solid->DisplayName +
                                "的面积结果行");
      }
    }
    if (const std::optional<std::string> problem = RowInputProblem(input))
      return Report(line, *problem);
    outcome_.Rows.push_back(std::move(input));
  }

  void Report(std::size_t line, const std::string& reason) {
    // Counts past the cap: 1500 bad rows give a ProblemCount of 1500 with 1000 messages kept.
    ++outcome_.ProblemCount;
    if (outcome_.Problems.size() < kMaxReportedProblems)
      outcome_.Problems.push_back({line, LinePrefix(line) + reason});
  }

 private:
  bool Refuse(std::size_t line, const std::string& reason) {
    outcome_.Error = LinePrefix(line) + reason;
    outcome_.ErrorLine = line;
    return false;
  }

  const TCsvImportOptions& options_;
  TCsvImport& outcome_;
  std::array<long, kRoleCount> columns_{};
  std::size_t width_ = 0;
};

}  // namespace

TCsvImport ReadListCsv(std::istream& raw, const TCsvImportOptions& options,
                       std::uint64_t totalBytes, const TProgress& progress) {
  // UTF-8, GBK/GB18030 and UTF-16 with its mark, told apart as qelvaro-calc tells them.
  TStreamSource source(raw);
  TDecodingSource decoded(source, TEncoding::Auto);
  TDecodedBuffer buffer(decoded);
  std::istream in(&buffer);
  TCsvImport outcome;
  TImporter importer(options, outcome);
  TCsvRecords records(in, kMaxCsvRecordBytes, options.Separator);
  bool headerRead = false;
  bool stopped = false;  // by a limit, before the end of the input
  std::size_t count = 0;
  while (records.Next()) {
    // The count grows only when a progress callback is given. It includes blank records, so long
    // blank stretches still report and can be cancelled.
    if (progress && ++count % kRecordsPerReport == 0 && !progress(source.BytesRead(), totalBytes)) {
      outcome = TCsvImport{};
      outcome.Cancelled = true;
      return outcome;
    }
    // Blank lines may stand before the header as well as between rows. A record with a problem is
    // not skipped as blank, so the problem still gets named.
    if (records.Problem().empty() && records.Blank()) continue;
    if (!headerRead) {
      headerRead = true;
      if (!importer.Header(records)) return outcome;
      continue;
    }
    if (records.BytesRead() > kMaxFileBytes) {
      importer.Report(records.Line(), "文件超过 256 MiB，从这一行起没有导入");
      stopped = true;
      break;
    }
    // Tested only when a further non-blank record turns up, so a list that fills up exactly gets
    // no message. Refused rows do not count towards kMaxRows.
    if (options.RowsPresent + outcome.Rows.size() >= kMaxRows) {
      importer.Report(records.Line(),
                      "清单最多 " + std::to_string(kMaxRows) + " 行，从这一行起没有导入");
      stopped = true;
      break;
    }
    importer.Record(records);
  }
  if (!outcome.Error.empty()) return outcome;
  // A failed read ended the loop like a normal end of input, so the rows may be only part of the
  // file and are dropped.
  if (raw.bad()) {
    outcome = TCsvImport{};
    outcome.Error = "读取文件时出错";
    return outcome;
  }
  if (!stopped && !buffer.Fault().empty()) {
    // Every whole line before the fault was read, so the next record would begin on it.
    const std::size_t line = records.Line();
    // Undecodable text before any header refuses the input; after the header, the rows read so far
    // are kept and the fault becomes one more problem.
    if (!headerRead) {
      outcome.Error = LinePrefix(line) + buffer.Fault();
      outcome.ErrorLine = line;
      return outcome;
    }
    importer.Report(line, buffer.Fault() + "，从这一行起没有导入");
  }
  if (!headerRead) {
    outcome.Error = "这个 CSV 文件是空的";
    return outcome;
  }
  // Gives inputs with fewer than 4096 records their one report, and a last chance to cancel, which
  // drops every row.
  if (progress && !progress(source.BytesRead(), totalBytes)) {
    outcome = TCsvImport{};
    outcome.Cancelled = true;
  }
  return outcome;
}

TCsvImport ImportListCsv(TQuantityList& list, std::istream& in, std::uint64_t totalBytes,
                         const TProgress& progress) {
  TCsvImportOptions options;
  // The options not set here keep their defaults, so a comma separates fields, slot texts use '.'
  // and a 尺寸 column does not stand in for s1 to s8.
  options.Materials = list.Materials();
  options.RowsPresent = list.size();
  TCsvImport outcome = ReadListCsv(in, options, totalBytes, progress);
  if (outcome.Succeeded() && !outcome.Rows.empty()) {
    list.InsertRows(list.size(), std::move(outcome.Rows));
    outcome.Rows.clear();
  }
  return outcome;
}

}  // namespace takeoff
