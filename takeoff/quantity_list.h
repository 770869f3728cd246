// The quantity list (工程量清单): a header, a table of materials and the rows, with totals per
// material kept up to date as rows change.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "takeoff/bill_items.h"
#include "takeoff/materials.h"
#include "takeoff/quantity_units.h"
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

// A total as the list shows it: the sum of its rows' values each rounded to `Decimals`, so that
// whoever adds up the shown rows gets the shown total. `Units` counts the last decimal
// (15834 with two decimals is 158.34) and is exact.
struct TShownSum {
  long double Units = 0;
  int Decimals = kPlainDecimals;
  long double Value() const { return ShownUnitsValue(Units, Decimals); }
  std::string Text() const { return ShownUnitsText(Units, Decimals); }
};

struct TMaterialTotal {
  std::string Material;
  long double Volume = 0;  // m³
  long double Mass = 0;    // t
  bool HasMass = false;    // some computed row of the material has a density
  std::size_t Rows = 0;    // computed rows of the material
  TShownSum ShownVolume, ShownMass;
};

// The running sums of one material's computed rows.
struct TMaterialSums {
  TRunningSum Volume, Mass;
  std::size_t Rows = 0, RowsWithMass = 0;
  long double ShownVolume = 0, ShownMass = 0;  // in units of the last shown decimal
};

// The quantity of some rows in one unit, deductions subtracted.
struct TUnitTotal {
  std::string Unit;
  long double Quantity = 0;
  TShownSum Shown;
  std::size_t Rows = 0;        // computed rows
  std::size_t Deductions = 0;  // of those, deductions
};

// A section's (分部) rows, totalled per unit; the rows without a section have the name "".
struct TSectionTotal {
  std::string Section;
  std::vector<TUnitTotal> PerUnit;  // units in the order of the unit table, then by name
};

// A bill item's rows in the item's unit. Rows in another unit cannot be added to it and are only
// counted.
struct TBillTotal {
  TBillItem Item;
  TUnitTotal Total;               // Total.Unit is the item's unit
  std::size_t OtherUnitRows = 0;  // computed rows of the item in another unit
};

struct TTotals;

// Appends the material's total to `totals` and adds it to the grand totals; its shown sums take
// the decimals already set in totals.ShownVolume and totals.ShownMass.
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
  std::size_t DimensionProblemRows = 0;  // of those, rows whose typed dimensions disagree
  std::size_t FailedRows = 0;      // rows that do not compute and count nothing
  std::size_t DeductionRows = 0;   // computed rows that subtract
  // The grand totals as shown: sums of the rows as shown.
  TShownSum ShownVolume, ShownMass, ShownArea;
  // Sections in the list's order, the rows without a section first; only those with computed
  // rows.
  std::vector<TSectionTotal> PerSection;
  // Every bill item of the list, in its order, also those without rows.
  std::vector<TBillTotal> PerBill;
};

// What is wrong with a material table in Chinese (an empty, overlong or repeated name, a
// density out of range, too many materials), or nothing.
std::optional<std::string> MaterialTableProblem(const std::vector<TMaterial>& materials);

// What is wrong with a header in Chinese (a text too long for the list file), or nothing.
std::optional<std::string> HeaderProblem(const TListHeader& header);

// "清单最多 1000000 行": why rows beyond kMaxRows are not taken.
std::string RowCountMessage();

// The rows of a list, allocated in blocks of many rather than one at a time: a list of 10⁵ rows
// then takes no allocator's bookkeeping per row. A row keeps its address while it is in the list,
// so the list orders pointers to rows, not the rows. A freed row's place is taken by the next
// new row; the blocks go back when the list is cleared or destroyed.
class TRowBlocks {
 public:
  TRowBlocks() = default;
  TRowBlocks(TRowBlocks&& other) noexcept;
  TRowBlocks& operator=(TRowBlocks&& other) noexcept;
  TRowBlocks(const TRowBlocks&) = delete;
  TRowBlocks& operator=(const TRowBlocks&) = delete;

  TRow* New(TRow row);
  void Delete(TRow* row) noexcept;
  // Gives back every block; the rows in them must have been deleted.
  void Release() noexcept;

 private:
  union TSlot {
    TSlot* Next;  // while free
    alignas(TRow) unsigned char Bytes[sizeof(TRow)];
  };
  static constexpr std::size_t kRowsPerBlock = 1024;
  std::vector<std::unique_ptr<TSlot[]>> blocks_;
  TSlot* free_ = nullptr;   // freed slots, each naming the next
  std::size_t unused_ = 0;  // slots never handed out at the end of the last block
};

class TQuantityList {
 public:
  // An empty list with the default materials.
  TQuantityList();
  // A copy holds copies of the rows.
  TQuantityList(const TQuantityList& other);
  TQuantityList& operator=(const TQuantityList& other);
  TQuantityList(TQuantityList&&) noexcept = default;
  TQuantityList& operator=(TQuantityList&& other) noexcept;
  ~TQuantityList();

  const TListHeader& Header() const { return header_; }
  // A header with a problem (HeaderProblem) throws std::invalid_argument.
  void SetHeader(TListHeader header);

  const std::vector<TMaterial>& Materials() const { return materials_; }
  // Replaces the material table; one with a problem throws std::invalid_argument. Rows keep
  // their own material names and densities.
  void SetMaterials(std::vector<TMaterial> materials);

  // The units quantities are measured in, with the decimals bills write them with. Rows may use
  // units that are not in the table (shown with two decimals).
  const std::vector<TQuantityUnit>& QuantityUnits() const { return units_; }
  void SetQuantityUnits(std::vector<TQuantityUnit> units);  // throws std::invalid_argument
  // Whether quantities are shown as bills write them (the unit table's decimals) or with the
  // program's three decimals. On for a new list; the totals follow at once. Every value is kept
  // at full precision either way.
  bool BillRounding() const { return billRounding_; }
  void SetBillRounding(bool on);
  // The decimals a quantity in `unit` is shown with under the list's setting.
  int Decimals(std::string_view unit) const;

  // Sections (分部) in their order. A row names its section; a row inserted with a section the
  // list does not have adds it at the end. Names are not empty and differ.
  const std::vector<std::string>& Sections() const { return sections_; }
  void SetSections(std::vector<std::string> sections);  // rows' sections must remain in it
  void AddSection(std::string name);
  // The rows of `from` move with it; a name in use or empty throws std::invalid_argument.
  void RenameSection(std::string_view from, std::string to);
  void MoveSection(std::size_t from, std::size_t to);
  // The section's rows are left without a section.
  void RemoveSection(std::string_view name);

  // Bill items (清单项) in their order. A row inserted with a code the list does not have adds
  // an item of that code, without a name, in the row's unit.
  const std::vector<TBillItem>& BillItems() const { return billItems_; }
  void SetBillItems(std::vector<TBillItem> items);  // rows' codes must remain in it
  void AddBillItem(TBillItem item);
  // The item of `code`, or nullptr; the reason `name` cannot be a new section's, or nothing.
  const TBillItem* BillItemOf(std::string_view code) const;
  std::optional<std::string> SectionNameProblem(std::string_view name) const;
  // Replaces the item of `code`; its rows follow a changed code.
  void UpdateBillItem(std::string_view code, TBillItem item);
  // The item's rows are left without a bill item.
  void RemoveBillItem(std::string_view code);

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

  // Inputs, header, materials, units, the rounding setting, sections and bill items.
  bool operator==(const TQuantityList& other) const;

 private:
  // The sums the totals come from; rows are counted in with sign +1 and out with -1.
  using TBucket = TMaterialSums;
  struct TUnitSums {
    TRunningSum Quantity;
    long double Shown = 0;
    std::size_t Rows = 0, Deductions = 0;
    // False when the last row left: the sums are then exactly zero, whatever rounding the
    // additions and subtractions left.
    bool Count(long double quantity, long double shown, bool deduction, int sign);
  };
  using TUnitMap = std::map<std::string, TUnitSums, std::less<>>;
  struct TTally {
    std::map<std::string, TBucket, std::less<>> Buckets;  // by material name
    TRunningSum Area;
    long double ShownArea = 0;
    std::size_t RowsWithArea = 0, Computed = 0, Suspicious = 0, Failed = 0, Deductions = 0,
                DimensionProblems = 0;
    std::map<std::string, TUnitMap, std::less<>> Sections;  // section → unit → sums
    TUnitMap Bills;                                         // code → sums in the item's unit
    std::map<std::string, std::size_t, std::less<>> BillOtherUnit;  // code → rows
    void Count(const TQuantityList& list, const TRow& row, int sign);
  };
  TTotals Snapshot(const TTally& tally) const;
  TTally FreshTally() const;
  TUnitTotal UnitTotal(std::string unit, const TUnitSums* sums) const;
  // Rebuilds the lookups below from the ordered tables.
  void IndexTables();
  // Adds the row's section and bill item to the tables when they are new, and makes its
  // repeated texts (material, unit, section, bill code) share those of the rows before it.
  void Register(TRowInput& input);

  TListHeader header_;
  std::vector<TMaterial> materials_;
  std::vector<TQuantityUnit> units_;
  bool billRounding_ = true;
  std::vector<std::string> sections_;
  std::vector<TBillItem> billItems_;
  // Lookups by name beside the ordered tables, so that counting a row in stays O(log n)
  // whatever the number of units, sections and bill items.
  std::map<std::string, int, std::less<>> unitDecimals_;
  // The decimals of m³, m² and t, which every row is counted in, without a lookup by name.
  std::array<int, 3> commonDecimals_{2, 2, 2};
  std::set<std::string, std::less<>> sectionNames_;
  std::map<std::string, std::size_t, std::less<>> billIndex_;
  // Deletes every row and gives back their blocks.
  void DeleteRows() noexcept;
  // Room for `more` rows in rows_, growing it as push_back would.
  void ReserveRows(std::size_t more);

  // Each row in place in its block, so that inserting, removing or moving one among 10⁵ moves
  // pointers, not rows. rows_ owns the rows it points to; blocks_ their memory.
  TRowBlocks blocks_;
  std::vector<TRow*> rows_;
  TTally tally_;
  TSharedTexts shared_;
};

}  // namespace takeoff
