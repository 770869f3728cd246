#include "takeoff/quantity_list.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "takeoff/limits.h"
#include "takeoff/list_file.h"
#include "takeoff/list_file_syntax.h"

namespace takeoff {

TQuantityList::TQuantityList() : materials_(DefaultMaterials()) {}

TQuantityList::TQuantityList(const TQuantityList& other)
    : header_(other.header_), materials_(other.materials_), tally_(other.tally_) {
  rows_.reserve(other.rows_.size());
  for (const std::unique_ptr<TRow>& row : other.rows_)
    rows_.push_back(std::make_unique<TRow>(*row));
}

TQuantityList& TQuantityList::operator=(const TQuantityList& other) {
  if (this != &other) *this = TQuantityList(other);
  return *this;
}

std::string RowCountMessage() {
  return "清单最多 " + std::to_string(kMaxRows) + " 行";
}

namespace {

// Whether the header field's record would be longer than the list file allows. Escaping at
// most quadruples a text, so short texts need no count.
bool TooLongForRecord(std::string_view keyword, std::string_view text) {
  return 4 * text.size() + 64 > kMaxLineBytes && HeaderRecordBytes(keyword, text) > kMaxLineBytes;
}

std::string TooLongText(std::string_view what) {
  return std::string(what) + "太长：写入清单文件后超过 " + std::to_string(kMaxLineBytes) + " 字节";
}

}  // namespace

std::optional<std::string> HeaderProblem(const TListHeader& header) {
  if (TooLongForRecord(list_file::kProject, header.Project)) return TooLongText("工程名称");
  if (TooLongForRecord(list_file::kAuthor, header.Author)) return TooLongText("计算人");
  if (TooLongForRecord(list_file::kNote, header.Note)) return TooLongText("备注");
  return std::nullopt;
}

void TQuantityList::SetHeader(TListHeader header) {
  if (const std::optional<std::string> problem = HeaderProblem(header))
    throw std::invalid_argument(*problem);
  header_ = std::move(header);
}

std::optional<std::string> MaterialTableProblem(const std::vector<TMaterial>& materials) {
  if (materials.size() > kMaxMaterials) return "材料最多 " + std::to_string(kMaxMaterials) + " 种";
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const TMaterial& material = materials[i];
    if (material.Name.empty()) return "材料名称不能为空";
    if (4 * material.Name.size() + 64 > kMaxLineBytes &&
        MaterialRecordBytes(material) > kMaxLineBytes)
      return TooLongText("材料名称");
    if (material.Density && (!std::isfinite(*material.Density) || *material.Density < 0))
      return "材料“" + material.Name + "”的密度必须是不小于 0 的数";
    if (material.Density && *material.Density > kMaxDensity)
      return "材料“" + material.Name + "”的密度不能大于 " + LimitText(kMaxDensity) + " kg/m³";
    for (std::size_t j = 0; j < i; ++j) {
      if (materials[j].Name == material.Name) return "材料“" + material.Name + "”出现了两次";
    }
  }
  return std::nullopt;
}

void TQuantityList::SetMaterials(std::vector<TMaterial> materials) {
  if (const std::optional<std::string> problem = MaterialTableProblem(materials))
    throw std::invalid_argument(*problem);
  materials_ = std::move(materials);
}

namespace {

std::unique_ptr<TRow> MakeRow(TRowInput input) {
  if (const std::optional<std::string> problem = RowInputProblem(input))
    throw std::invalid_argument(*problem);
  TRowResult result = ComputeRow(input);
  return std::make_unique<TRow>(TRow{std::move(input), std::move(result)});
}

}  // namespace

void TQuantityList::Insert(std::size_t at, TRowInput input) {
  if (at > rows_.size()) throw std::out_of_range("row index");
  if (rows_.size() >= kMaxRows) throw std::length_error(RowCountMessage());
  std::unique_ptr<TRow> row = MakeRow(std::move(input));
  const auto place = rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
  tally_.Count(**place, +1);
}

void TQuantityList::Update(std::size_t at, TRowInput input) {
  if (at >= rows_.size()) throw std::out_of_range("row index");
  std::unique_ptr<TRow> row = MakeRow(std::move(input));
  tally_.Count(*rows_[at], -1);
  rows_[at] = std::move(row);
  tally_.Count(*rows_[at], +1);
}

void TQuantityList::Remove(std::size_t at) {
  if (at >= rows_.size()) throw std::out_of_range("row index");
  tally_.Count(*rows_[at], -1);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
}

void TQuantityList::InsertRows(std::size_t at, std::vector<TRowInput> inputs) {
  if (at > rows_.size()) throw std::out_of_range("row index");
  if (inputs.size() > kMaxRows - rows_.size()) throw std::length_error(RowCountMessage());
  std::vector<std::unique_ptr<TRow>> rows;
  rows.reserve(inputs.size());
  for (TRowInput& input : inputs) rows.push_back(MakeRow(std::move(input)));
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at),
               std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  for (std::size_t i = at; i < at + inputs.size(); ++i) tally_.Count(*rows_[i], +1);
}

void TQuantityList::RemoveRows(std::size_t first, std::size_t count) {
  if (first > rows_.size() || count > rows_.size() - first) throw std::out_of_range("row index");
  const auto begin = rows_.begin() + static_cast<std::ptrdiff_t>(first);
  for (auto row = begin; row != begin + static_cast<std::ptrdiff_t>(count); ++row)
    tally_.Count(**row, -1);
  rows_.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
}

void TQuantityList::Move(std::size_t from, std::size_t to) {
  if (from >= rows_.size() || to >= rows_.size()) throw std::out_of_range("row index");
  const auto first = rows_.begin();
  if (from < to)
    std::rotate(first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1,
                first + static_cast<std::ptrdiff_t>(to) + 1);
  else if (to < from)
    std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1);
}

void TQuantityList::Clear() {
  rows_.clear();
  tally_ = TTally{};
}

void TQuantityList::RecomputeAll() {
  for (const std::unique_ptr<TRow>& row : rows_) row->Result = ComputeRow(row->Input);
  ResetTotals();
}

void TQuantityList::TTally::Count(const TRow& row, int sign) {
  const TRowResult& result = row.Result;
  if (!result.Computed()) {
    Failed += sign;  // unsigned arithmetic: -1 wraps back exactly
    return;
  }
  Computed += sign;
  if (result.Suspicious) Suspicious += sign;

  auto found = Buckets.find(row.Input.Material);
  if (found == Buckets.end()) found = Buckets.emplace(row.Input.Material, TBucket{}).first;
  TBucket& bucket = found->second;
  bucket.Rows += sign;
  if (bucket.Rows == 0) {
    // The last row of the material left: its sums are exactly zero again, whatever rounding the
    // additions and subtractions left.
    Buckets.erase(found);
  } else {
    bucket.Volume.Add(sign * result.VolumeSubtotal);
    if (result.Mass) {
      bucket.RowsWithMass += sign;
      if (bucket.RowsWithMass == 0)
        bucket.Mass.Reset();
      else
        bucket.Mass.Add(sign * *result.Mass);
    }
  }

  if (result.UnitArea) {
    RowsWithArea += sign;
    if (RowsWithArea == 0)
      Area.Reset();
    else
      Area.Add(sign * result.AreaSubtotal);
  }
}

TQuantityList::TTally TQuantityList::FreshTally() const {
  TTally tally;
  for (const std::unique_ptr<TRow>& row : rows_) tally.Count(*row, +1);
  return tally;
}

TTotals TQuantityList::Snapshot(const TTally& tally) const {
  TTotals totals;
  totals.Rows = rows_.size();
  totals.ComputedRows = tally.Computed;
  totals.SuspiciousRows = tally.Suspicious;
  totals.FailedRows = tally.Failed;
  totals.Area = tally.Area.Value();

  std::vector<const std::string*> order;
  for (const TMaterial& material : materials_) {
    if (tally.Buckets.contains(material.Name)) order.push_back(&material.Name);
  }
  for (const auto& [name, bucket] : tally.Buckets) {
    if (!FindMaterial(materials_, name)) order.push_back(&name);
  }
  for (const std::string* name : order)
    AddMaterialTotal(totals, *name, tally.Buckets.find(*name)->second);
  return totals;
}

void AddMaterialTotal(TTotals& totals, const std::string& material, const TMaterialSums& sums) {
  TMaterialTotal& total = totals.PerMaterial.emplace_back();
  total.Material = material;
  total.Volume = sums.Volume.Value();
  total.Mass = sums.Mass.Value();
  total.HasMass = sums.RowsWithMass > 0;
  total.Rows = sums.Rows;
  totals.Volume += total.Volume;
  totals.Mass += total.Mass;
}

TTotals TQuantityList::Totals() const {
  return Snapshot(tally_);
}

TTotals TQuantityList::RecomputedTotals() const {
  return Snapshot(FreshTally());
}

void TQuantityList::ResetTotals() {
  tally_ = FreshTally();
}

bool TQuantityList::operator==(const TQuantityList& other) const {
  if (header_ != other.header_ || materials_ != other.materials_ ||
      rows_.size() != other.rows_.size())
    return false;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!(rows_[i]->Input == other.rows_[i]->Input)) return false;
  }
  return true;
}

}  // namespace takeoff
