// The quantity list (工程量清单): a header, a table of materials and the rows, with totals per
// material kept up to date as rows change.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "takeoff/materials.h"
#include "takeoff/row.h"
#include "takeoff/running_sum.h"

namespace takeoff {

// The fields a calculation sheet's header has besides the element, which is each row's own.
struct TListHeader {
  std::string Project;  // 工程名称
  std::string Author;   // 计算人
  std::string Note;     // 备注
  bool operator==(const TListHeader&) const = default;
};

struct TMaterialTotal {
  std::string Material;
  long double Volume = 0;  // m³
  long double Mass = 0;    // t
  bool HasMass = false;    // some computed row of the material has a density
  std::size_t Rows = 0;    // computed rows of the material
};

// The running sums of one material's computed rows.
struct TMaterialSums {
  TRunningSum Volume, Mass;
  std::size_t Rows = 0, RowsWithMass = 0;
};

struct TTotals;

// Appends the material's total to `totals` and adds it to the grand totals.
void AddMaterialTotal(TTotals& totals, const std::string& material, const TMaterialSums& sums);

struct TTotals {
  // Materials in the order of the list's material table, then any others by name; only those
  // with computed rows.
  std::vector<TMaterialTotal> PerMaterial;
  long double Volume = 0;          // m³, every computed row
  long double Mass = 0;            // t, every computed row with a density
  long double Area = 0;            // m², every computed row with an area line
  std::size_t Rows = 0;            // all rows
  std::size_t ComputedRows = 0;    // rows that count in the totals
  std::size_t SuspiciousRows = 0;  // of those, rows whose volume is zero or less
  std::size_t FailedRows = 0;      // rows that do not compute and count nothing
};

// What is wrong with a material table in Chinese (an empty, overlong or repeated name, a
// density out of range, too many materials), or nothing.
std::optional<std::string> MaterialTableProblem(const std::vector<TMaterial>& materials);

// What is wrong with a header in Chinese (a text too long for the list file), or nothing.
std::optional<std::string> HeaderProblem(const TListHeader& header);

// "清单最多 1000000 行": why rows beyond kMaxRows are not taken.
std::string RowCountMessage();

class TQuantityList {
 public:
  // An empty list with the default materials.
  TQuantityList();
  // A copy holds copies of the rows.
  TQuantityList(const TQuantityList& other);
  TQuantityList& operator=(const TQuantityList& other);
  TQuantityList(TQuantityList&&) noexcept = default;
  TQuantityList& operator=(TQuantityList&&) noexcept = default;

  const TListHeader& Header() const { return header_; }
  // A header with a problem (HeaderProblem) throws std::invalid_argument.
  void SetHeader(TListHeader header);

  const std::vector<TMaterial>& Materials() const { return materials_; }
  // Replaces the material table; one with a problem throws std::invalid_argument. Rows keep
  // their own material names and densities.
  void SetMaterials(std::vector<TMaterial> materials);

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const TRow& Row(std::size_t index) const { return *rows_.at(index); }

  // Each computes the new row with the core and brings the totals up to date in O(log m) for
  // m materials (plus moving the rows behind it). An invalid input or index throws
  // std::invalid_argument / std::out_of_range and changes nothing; so does growing the list
  // past kMaxRows rows (std::length_error, RowCountMessage()).
  void Insert(std::size_t at, TRowInput input);
  void Append(TRowInput input) { Insert(rows_.size(), std::move(input)); }
  void Update(std::size_t at, TRowInput input);
  void Remove(std::size_t at);
  // Several rows at once, in one pass over the rows behind them (a deleted selection, its
  // undo, a paste). All or nothing: one invalid input inserts none.
  void InsertRows(std::size_t at, std::vector<TRowInput> inputs);
  void RemoveRows(std::size_t first, std::size_t count);
  // Takes row `from` out and puts it back so that it ends at index `to`.
  void Move(std::size_t from, std::size_t to);
  void Clear();

  // Recomputes every row with the core (after the decimal separator changed, say) and the
  // totals from scratch.
  void RecomputeAll();

  // The totals as kept up to date by the edits.
  TTotals Totals() const;
  // The totals summed afresh from every row: what the kept ones must agree with.
  TTotals RecomputedTotals() const;
  // Replaces the kept sums by fresh ones, clearing whatever rounding the edits left behind.
  void ResetTotals();

  bool operator==(const TQuantityList& other) const;  // inputs, header and materials

 private:
  // The sums the totals come from; rows are counted in with sign +1 and out with -1.
  using TBucket = TMaterialSums;
  struct TTally {
    std::map<std::string, TBucket, std::less<>> Buckets;  // by material name
    TRunningSum Area;
    std::size_t RowsWithArea = 0, Computed = 0, Suspicious = 0, Failed = 0;
    void Count(const TRow& row, int sign);
  };
  TTotals Snapshot(const TTally& tally) const;
  TTally FreshTally() const;

  TListHeader header_;
  std::vector<TMaterial> materials_;
  // Each row on its own, so that inserting, removing or moving one among 10⁵ moves pointers,
  // not rows with a dozen strings each.
  std::vector<std::unique_ptr<TRow>> rows_;
  TTally tally_;
};

}  // namespace takeoff
