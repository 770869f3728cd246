/*
 * Keeps a list's rows, its tables of units, sections and bill items, and running totals that
 * follow the edits. An input is checked and computed by MakeRow, Register shares its texts and
 * adds an unknown section or bill item, TRowBlocks gives the row a slot, and TTally::Count adds it
 * to the sums. Count with sign -1 takes a row out again, which works only under the decimals and
 * bill units it was counted with. Changes to those therefore end in ResetTotals, which counts the
 * rows afresh. Snapshot turns the tally into ordered totals.
 */
#include "takeoff/quantity_list.h"

#include <algorithm>
#include <new>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

#include "takeoff/limits.h"
#include "takeoff/list_file.h"
#include "takeoff/list_file_syntax.h"

namespace takeoff {

TQuantityList::TQuantityList() : materials_(DefaultMaterials()), units_(DefaultQuantityUnits()) {
  IndexTables();
}

// Copies the rows into blocks of its own. The lookup tables are rebuilt from the copied vectors,
// and the shared texts are not taken over.
TQuantityList::TQuantityList(const TQuantityList& other)
    : header_(other.header_),
      materials_(other.materials_),
      units_(other.units_),
      billRounding_(other.billRounding_),
      sections_(other.sections_),
      billItems_(other.billItems_),
      tally_(other.tally_) {
  IndexTables();
  rows_.reserve(other.rows_.size());
  try {
    for (const TRow* row : other.rows_) rows_.push_back(blocks_.New(*row));
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the rows copied so far
    // must be destroyed here.
    DeleteRows();
    throw;
  }
}

TQuantityList& TQuantityList::operator=(const TQuantityList& other) {
  // The copy is complete before this list changes, so a throw while copying leaves it as it was.
  if (this != &other) *this = TQuantityList(other);
  return *this;
}

TQuantityList& TQuantityList::operator=(TQuantityList&& other) noexcept {
  if (this == &other) return *this;
  // The rows held so far must go first: taking over the other list's blocks frees the old ones
  // without destroying the rows in them.
  DeleteRows();
  header_ = std::move(other.header_);
  materials_ = std::move(other.materials_);
  units_ = std::move(other.units_);
  billRounding_ = other.billRounding_;
  sections_ = std::move(other.sections_);
  billItems_ = std::move(other.billItems_);
  unitDecimals_ = std::move(other.unitDecimals_);
  commonDecimals_ = other.commonDecimals_;
  sectionNames_ = std::move(other.sectionNames_);
  billIndex_ = std::move(other.billIndex_);
  blocks_ = std::move(other.blocks_);
  rows_ = std::move(other.rows_);
  // The rows now belong to this list; a pointer left in `other` would be deleted a second time by
  // its destructor.
  other.rows_.clear();
  tally_ = std::move(other.tally_);
  shared_ = std::move(other.shared_);
  return *this;
}

TQuantityList::~TQuantityList() {
  DeleteRows();
}

// Reserving just the needed size would reallocate on each single insert. With 1000 rows in a
// capacity of 1000, one more row reserves 2000, so the next 999 need no reallocation.
void TQuantityList::ReserveRows(std::size_t more) {
  const std::size_t needed = rows_.size() + more;
  if (needed > rows_.capacity()) rows_.reserve(std::max(needed, 2 * rows_.capacity()));
}

// Destroys each row before Release frees the memory under them. The list is empty and usable
// afterwards.
void TQuantityList::DeleteRows() noexcept {
  for (TRow* row : rows_) blocks_.Delete(row);
  rows_.clear();
  blocks_.Release();
}

// The source must forget its free slots and unused count too, or it would hand out slots in blocks
// it no longer owns.
TRowBlocks::TRowBlocks(TRowBlocks&& other) noexcept
    : blocks_(std::move(other.blocks_)), free_(other.free_), unused_(other.unused_) {
  other.blocks_.clear();
  other.free_ = nullptr;
  other.unused_ = 0;
}

TRowBlocks& TRowBlocks::operator=(TRowBlocks&& other) noexcept {
  if (this != &other) {
    blocks_ = std::move(other.blocks_);
    free_ = other.free_;
    unused_ = other.unused_;
    other.blocks_.clear();
    other.free_ = nullptr;
    other.unused_ = 0;
  }
  return *this;
}

// Takes a slot given back by Delete if there is one, else the next unused slot of the last block.
// A row keeps its address until it is deleted, since a new block leaves the older ones in place;
// rows_ can therefore hold plain pointers.
TRow* TRowBlocks::New(TRow row) {
  TSlot* slot = free_;
  if (slot) {
    // The link lies in the slot's own bytes, so it must be read before the row is built over it.
    free_ = slot->Next;
  } else {
    if (unused_ == 0) {
      blocks_.push_back(std::make_unique_for_overwrite<TSlot[]>(kRowsPerBlock));
      unused_ = kRowsPerBlock;
    }
    // In a new block unused_ equals kRowsPerBlock, which gives index 0; the next call gives index
    // 1, and so on to the block's end.
    slot = &blocks_.back()[kRowsPerBlock - unused_];
    --unused_;
  }
  // Moving a row does not throw: its texts and numbers move without allocating.
  return new (slot->Bytes) TRow(std::move(row));
}

// The slot goes to the head of the free list and is the first to be reused. Its memory stays with
// the block until Release.
void TRowBlocks::Delete(TRow* row) noexcept {
  row->~TRow();
  TSlot* slot = reinterpret_cast<TSlot*>(row);
  slot->Next = free_;
  free_ = slot;
}

// Frees the memory only: rows still alive here would not be destroyed, so the caller deletes them
// first.
void TRowBlocks::Release() noexcept {
  blocks_.clear();
  free_ = nullptr;
  unused_ = 0;
}

std::string RowCountMessage() {
  return "清单最多 " + std::to_string(kMaxRows) + " 行";
}

namespace {

// Whether the header field's record would be longer than the list file allows. Escaping at
// most quadruples a text, so short texts need no count.
bool TooLongForRecord(std::string_view keyword, std::string_view text) {
  // The cheap bound comes first: a text of 100 bytes is taken as at most 464, and the exact record
  // length is worked out only when the bound exceeds the limit.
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

// Returns the first problem found, or nullopt for a usable table. A missing density is accepted,
// and so is a density of 0.
std::optional<std::string> MaterialTableProblem(const std::vector<TMaterial>& materials) {
  if (materials.size() > kMaxMaterials) return "材料最多 " + std::to_string(kMaxMaterials) + " 种";
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const TMaterial& material = materials[i];
    if (material.Name.empty()) return "材料名称不能为空";
    if (4 * material.Name.size() + 64 > kMaxLineBytes &&
        MaterialRecordBytes(material) > kMaxLineBytes)
      return TooLongText("材料名称");
    // The finiteness test is needed besides the sign test, because NaN compares false with
    // everything and would pass `< 0`.
    if (material.Density && (!std::isfinite(*material.Density) || *material.Density < 0))
      return "材料“" + material.Name + "”的密度必须是不小于 0 的数";
    if (material.Density && *material.Density > kMaxDensity)
      return "材料“" + material.Name + "”的密度不能大于 " + LimitText(kMaxDensity) + " kg/m³";
    // Comparing each name with all earlier ones is quadratic, but kMaxMaterials, checked above,
    // bounds it.
    for (std::size_t j = 0; j < i; ++j) {
      if (materials[j].Name == material.Name) return "材料“" + material.Name + "”出现了两次";
    }
  }
  return std::nullopt;
}

// The tally needs no reset: it is kept by material name, and Snapshot reads the table's order when
// asked. The rows' results are not recomputed here.
void TQuantityList::SetMaterials(std::vector<TMaterial> materials) {
  if (const std::optional<std::string> problem = MaterialTableProblem(materials))
    throw std::invalid_argument(*problem);
  materials_ = std::move(materials);
}

void TQuantityList::SetQuantityUnits(std::vector<TQuantityUnit> units) {
  if (const std::optional<std::string> problem = QuantityUnitTableProblem(units))
    throw std::invalid_argument(*problem);
  units_ = std::move(units);
  // The index must be rebuilt before the totals, as counting a row asks Decimals for its unit.
  IndexTables();
  ResetTotals();
}

// The shown sums add values rounded row by row, so they cannot be converted to other decimals and
// are counted again from the rows.
void TQuantityList::SetBillRounding(bool on) {
  billRounding_ = on;
  ResetTotals();
}

// Rebuilds every lookup derived from units_, sections_ and billItems_. It must run after a change
// that renames an entry or shifts positions, since billIndex_ holds positions in billItems_.
void TQuantityList::IndexTables() {
  unitDecimals_.clear();
  for (const TQuantityUnit& unit : units_) unitDecimals_.emplace(unit.Name, unit.Decimals);
  const auto decimalsOf = [this](std::string_view unit) {
    const auto found = unitDecimals_.find(unit);
    return found == unitDecimals_.end() ? 2 : found->second;
  };
  // These three are looked up ahead because Decimals is asked for them again and again while rows
  // are counted. A unit missing from the table gets 2 decimals.
  commonDecimals_ = {decimalsOf(kCubicMetre), decimalsOf(kSquareMetre), decimalsOf(kTonne)};
  sectionNames_ = std::set<std::string, std::less<>>(sections_.begin(), sections_.end());
  billIndex_.clear();
  for (std::size_t i = 0; i < billItems_.size(); ++i) billIndex_.emplace(billItems_[i].Code, i);
}

int TQuantityList::Decimals(std::string_view unit) const {
  // With bill rounding off the unit does not matter: all quantities show the same number of
  // decimals.
  if (!billRounding_) return kPlainDecimals;
  if (unit == kCubicMetre) return commonDecimals_[0];
  if (unit == kSquareMetre) return commonDecimals_[1];
  if (unit == kTonne) return commonDecimals_[2];
  const auto found = unitDecimals_.find(unit);
  return found == unitDecimals_.end() ? 2 : found->second;
}

// The pointer leads into billItems_, so adding, removing or replacing items may invalidate it.
// Gives nullptr for an unknown code.
const TBillItem* TQuantityList::BillItemOf(std::string_view code) const {
  const auto found = billIndex_.find(code);
  return found == billIndex_.end() ? nullptr : &billItems_[found->second];
}

namespace {

void ThrowIf(const std::optional<std::string>& problem) {
  if (problem) throw std::invalid_argument(*problem);
}

}  // namespace

std::optional<std::string> TQuantityList::SectionNameProblem(std::string_view name) const {
  // The empty name is taken: it marks rows that belong to no section.
  if (name.empty()) return "分部名称不能为空";
  if (sectionNames_.contains(name)) return "分部“" + std::string(name) + "”已经存在";
  return std::nullopt;
}

// Checks the new names and all rows before changing anything, so a refused call leaves the list as
// it was. A section that rows still use cannot be dropped this way; RemoveSection detaches its
// rows instead.
void TQuantityList::SetSections(std::vector<std::string> sections) {
  std::set<std::string, std::less<>> names;
  for (const std::string& name : sections) {
    if (name.empty()) throw std::invalid_argument("分部名称不能为空");
    if (!names.insert(name).second) throw std::invalid_argument("分部“" + name + "”已经存在");
  }
  for (TRow* row : rows_) {
    if (!row->Input.Section.empty() && !names.contains(row->Input.Section))
      throw std::invalid_argument("分部“" + row->Input.Section + "”仍有行");
  }
  sections_ = std::move(sections);
  sectionNames_ = std::move(names);
  ResetTotals();
}

// No reset of the totals: a name that was not in the list has no rows, as Register adds the
// section of every row entered.
void TQuantityList::AddSection(std::string name) {
  ThrowIf(SectionNameProblem(name));
  sectionNames_.insert(name);
  sections_.push_back(std::move(name));
}

void TQuantityList::RenameSection(std::string_view from, std::string to) {
  const auto found = std::find(sections_.begin(), sections_.end(), from);
  if (found == sections_.end()) throw std::invalid_argument("没有分部“" + std::string(from) + "”");
  // Without this, renaming a section to its own name would be refused as a duplicate. An unknown
  // section has already thrown by now.
  if (to == from) return;
  ThrowIf(SectionNameProblem(to));
  const TCompactText renamed(to);  // one text for all the section's rows
  for (TRow* row : rows_) {
    if (row->Input.Section == from) row->Input.Section = renamed;
  }
  // The find cannot fail, because sectionNames_ holds the same names as sections_, where `from`
  // was found above.
  sectionNames_.erase(sectionNames_.find(from));
  sectionNames_.insert(to);
  *found = std::move(to);
  ResetTotals();
}

namespace {

// Moves element `from` to position `to`, the others keeping their order; indexes checked by the
// caller.
template <class TVector>
void MoveElement(TVector& items, std::size_t from, std::size_t to) {
  const auto first = items.begin();
  // `to` is the element's final position. In A B C D, moving 0 to 2 rotates the first three and
  // gives B C A D; moving 3 to 1 rotates the last three and gives A D B C. Equal positions change
  // nothing.
  if (from < to)
    std::rotate(first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1,
                first + static_cast<std::ptrdiff_t>(to) + 1);
  else if (to < from)
    std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1);
}

}  // namespace

// Only the order changes. The tally is kept by section name and Snapshot reads the order from
// sections_, so the sums stay valid.
void TQuantityList::MoveSection(std::size_t from, std::size_t to) {
  if (from >= sections_.size() || to >= sections_.size()) throw std::out_of_range("section index");
  MoveElement(sections_, from, to);
}

// The section's rows stay in the list and move to the nameless section, so the sums per section
// must be counted again.
void TQuantityList::RemoveSection(std::string_view name) {
  const auto found = std::find(sections_.begin(), sections_.end(), name);
  if (found == sections_.end()) throw std::invalid_argument("没有分部“" + std::string(name) + "”");
  for (TRow* row : rows_) {
    if (row->Input.Section == name) row->Input.Section.clear();
  }
  sectionNames_.erase(sectionNames_.find(name));
  sections_.erase(found);
  ResetTotals();
}

// Works on a separate index until all items and rows are checked, so a refused call changes
// nothing. Duplicate codes are refused, and so is a table lacking a code that rows still use.
void TQuantityList::SetBillItems(std::vector<TBillItem> items) {
  std::map<std::string, std::size_t, std::less<>> index;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ThrowIf(BillItemProblem(items[i]));
    if (!index.emplace(items[i].Code, i).second)
      throw std::invalid_argument("项目编码 " + items[i].Code + " 出现了两次");
  }
  for (TRow* row : rows_) {
    if (!row->Input.BillCode.empty() && !index.contains(row->Input.BillCode))
      throw std::invalid_argument("清单项 " + row->Input.BillCode + " 仍有行");
  }
  billItems_ = std::move(items);
  billIndex_ = std::move(index);
  // An item's unit decides whether a row's quantity is summed for it or merely counted as being in
  // another unit, so new items call for a new count.
  ResetTotals();
}

void TQuantityList::AddBillItem(TBillItem item) {
  ThrowIf(BillItemProblem(item));
  if (BillItemOf(item.Code)) throw std::invalid_argument("项目编码 " + item.Code + " 出现了两次");
  // The new item's position is the size before it is appended. The totals stay valid, since no row
  // can carry a code that was unknown until now.
  billIndex_.emplace(item.Code, billItems_.size());
  billItems_.push_back(std::move(item));
}

void TQuantityList::UpdateBillItem(std::string_view code, TBillItem item) {
  const auto found = billIndex_.find(code);
  if (found == billIndex_.end()) throw std::invalid_argument("没有清单项 " + std::string(code));
  ThrowIf(BillItemProblem(item));
  // Keeping the same code is allowed; just a change to a code that another item has is refused.
  if (item.Code != code && BillItemOf(item.Code))
    throw std::invalid_argument("项目编码 " + item.Code + " 出现了两次");
  if (item.Code != code) {
    const TCompactText changed(item.Code);  // one text for all the item's rows
    for (TRow* row : rows_) {
      if (row->Input.BillCode == code) row->Input.BillCode = changed;
    }
  }
  // The position must be used before IndexTables, which clears the index and with it invalidates
  // `found`.
  billItems_[found->second] = std::move(item);
  IndexTables();
  ResetTotals();
}

// The rows stay and lose their code, so they no longer count for any bill item.
void TQuantityList::RemoveBillItem(std::string_view code) {
  const auto found = billIndex_.find(code);
  if (found == billIndex_.end()) throw std::invalid_argument("没有清单项 " + std::string(code));
  for (TRow* row : rows_) {
    if (row->Input.BillCode == code) row->Input.BillCode.clear();
  }
  billItems_.erase(billItems_.begin() + static_cast<std::ptrdiff_t>(found->second));
  // Erasing shifts later items forward: with item 1 of four gone, items 2 and 3 become 1 and 2,
  // and the index must follow.
  IndexTables();
  ResetTotals();
}

// Must run before the row is counted, because Count looks up the bill item. It also keeps the rule
// that each row's section and code exist in the tables, on which the renaming and removing methods
// rely.
void TQuantityList::Register(TRowInput& input) {
  shared_.Share(input.Material);
  shared_.Share(input.QuantityUnit);
  shared_.Share(input.Section);
  shared_.Share(input.BillCode);
  if (!input.Section.empty() && !sectionNames_.contains(input.Section)) {
    sectionNames_.insert(input.Section.str());
    sections_.push_back(input.Section.str());
  }
  if (!input.BillCode.empty() && !BillItemOf(input.BillCode)) {
    billIndex_.emplace(input.BillCode.str(), billItems_.size());
    // The new item takes the row's own unit, so this row is summed for it rather than counted as
    // being in another unit.
    billItems_.push_back(TBillItem{input.BillCode.str(), "", "", input.QuantityUnit.str()});
  }
}

namespace {

// Turns an input into a finished row without touching the list, so an input that is refused here
// leaves the list as it was.
TRow MakeRow(TRowInput input) {
  if (const std::optional<std::string> problem = RowInputProblem(input))
    throw std::invalid_argument(*problem);
  // The main window keeps the texts of slots the chosen solid hides; they are not the row's and
  // must not be saved or shown with it.
  const std::size_t own = geometry::SolidCatalog::InfoOf(input.Solid).SlotCaptions.size();
  for (std::size_t slot = own; slot < input.Texts.size(); ++slot) input.Texts[slot].clear();
  TRowResult result = ComputeRow(input);
  return TRow{std::move(input), std::move(result)};
}

}  // namespace

// `at` may equal the number of rows, which appends.
void TQuantityList::Insert(std::size_t at, TRowInput input) {
  if (at > rows_.size()) throw std::out_of_range("row index");
  if (rows_.size() >= kMaxRows) throw std::length_error(RowCountMessage());
  TRow made = MakeRow(std::move(input));
  Register(made.Input);
  ReserveRows(1);  // so that nothing throws once the row is placed
  TRow* row = blocks_.New(std::move(made));
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), row);
  tally_.Count(*this, *row, +1);
}

void TQuantityList::Update(std::size_t at, TRowInput input) {
  if (at >= rows_.size()) throw std::out_of_range("row index");
  TRow made = MakeRow(std::move(input));
  Register(made.Input);
  // The new row gets its slot while the old one is still in place; if that throws, the old row
  // remains in the list and in the totals.
  TRow* row = blocks_.New(std::move(made));
  tally_.Count(*this, *rows_[at], -1);
  blocks_.Delete(rows_[at]);
  rows_[at] = row;
  tally_.Count(*this, *rows_[at], +1);
}

void TQuantityList::Remove(std::size_t at) {
  if (at >= rows_.size()) throw std::out_of_range("row index");
  // The row must be subtracted while it still exists, as Count reads its input and result.
  tally_.Count(*this, *rows_[at], -1);
  blocks_.Delete(rows_[at]);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
}

void TQuantityList::InsertRows(std::size_t at, std::vector<TRowInput> inputs) {
  if (at > rows_.size()) throw std::out_of_range("row index");
  // Subtracting from the limit avoids a sum that could overflow. The difference cannot wrap, since
  // both inserting methods keep the list within kMaxRows.
  if (inputs.size() > kMaxRows - rows_.size()) throw std::length_error(RowCountMessage());
  std::vector<TRow> made;
  made.reserve(inputs.size());
  // All rows are made before the first is registered, so one bad input refuses the whole batch
  // with the list unchanged.
  for (TRowInput& input : inputs) made.push_back(MakeRow(std::move(input)));
  for (TRow& row : made) Register(row.Input);
  ReserveRows(made.size());  // so that nothing throws once the rows are placed
  std::vector<TRow*> rows;
  rows.reserve(made.size());
  try {
    for (TRow& row : made) rows.push_back(blocks_.New(std::move(row)));
  } catch (...) {
    // The rows are not in rows_ yet, so DeleteRows would miss them; they are given back to the
    // blocks here.
    for (TRow* row : rows) blocks_.Delete(row);
    throw;
  }
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
  for (std::size_t i = at; i < at + rows.size(); ++i) tally_.Count(*this, *rows_[i], +1);
}

void TQuantityList::RemoveRows(std::size_t first, std::size_t count) {
  // Written so that first + count cannot overflow. With 10 rows, first 8 and count 5 fail because
  // 5 > 2, while first 10 with count 0 passes.
  if (first > rows_.size() || count > rows_.size() - first) throw std::out_of_range("row index");
  const auto begin = rows_.begin() + static_cast<std::ptrdiff_t>(first);
  for (auto row = begin; row != begin + static_cast<std::ptrdiff_t>(count); ++row) {
    tally_.Count(*this, **row, -1);
    blocks_.Delete(*row);
  }
  // Until this erase, the range holds pointers to destroyed rows; erasing shifts pointers without
  // following them.
  rows_.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
}

// Rotates pointers only: the rows keep their slots, and the sums do not depend on the order.
void TQuantityList::Move(std::size_t from, std::size_t to) {
  if (from >= rows_.size() || to >= rows_.size()) throw std::out_of_range("row index");
  MoveElement(rows_, from, to);
}

// Empties the rows and what is derived from them. Header, materials, units, sections and bill
// items stay.
void TQuantityList::Clear() {
  DeleteRows();
  tally_ = TTally{};
  shared_.Clear();
}

void TQuantityList::RecomputeAll() {
  for (TRow* row : rows_) row->Result = ComputeRow(row->Input);
  // The old results are overwritten without being subtracted, so the tally has to start again from
  // zero.
  ResetTotals();
}

namespace {

// The map's entry for `key`, made (value-initialised) when it has none; found without making a
// key string when it has.
template <class TMap>
typename TMap::iterator EntryOf(TMap& map, std::string_view key) {
  const auto found = map.find(key);
  return found != map.end() ? found : map.try_emplace(std::string(key)).first;
}

}  // namespace

// Returns false once the last row has left. The sums then still hold their old values, so the
// caller must erase the entry, which also drops any rounding residue.
bool TQuantityList::TUnitSums::Count(long double quantity, long double shown, bool deduction,
                                     int sign) {
  Rows += sign;  // unsigned arithmetic: -1 wraps back exactly
  if (deduction) Deductions += sign;
  if (Rows == 0) return false;
  Quantity.Add(sign * quantity);
  Shown += sign * shown;
  return true;
}

// Adds the row with sign +1 and takes it out with -1. The result, the decimals and the bill item's
// unit must be the same both times, or a remainder stays in the sums.
void TQuantityList::TTally::Count(const TQuantityList& list, const TRow& row, int sign) {
  const TRowResult& result = row.Result;
  const TRowInput& input = row.Input;
  // A row that failed to compute counts as failed and takes no part in any sum.
  if (!result.Computed()) {
    Failed += sign;  // unsigned arithmetic: -1 wraps back exactly
    return;
  }
  Computed += sign;
  if (result.Suspicious) Suspicious += sign;
  if (result.IsDeduction) Deductions += sign;
  if (result.HasDimensionProblems) DimensionProblems += sign;

  if (result.HasVolume || result.Mass) {
    auto found = Buckets.find(input.Material);
    if (found == Buckets.end()) found = Buckets.emplace(input.Material, TBucket{}).first;
    TBucket& bucket = found->second;
    bucket.Rows += sign;
    if (bucket.Rows == 0) {
      // The last row of the material left: its sums are exactly zero again, whatever rounding
      // the additions and subtractions left.
      Buckets.erase(found);
    } else {
      bucket.Volume.Add(sign * result.VolumeSubtotal);
      bucket.ShownVolume += sign * ShownUnits(result.VolumeSubtotal, list.Decimals(kCubicMetre));
      if (result.Mass) {
        bucket.RowsWithMass += sign;
        // Rows with a mass are counted apart, as a material can have rows without one. If the one
        // row with a mass leaves and another stays, the bucket survives but its mass returns to
        // exactly zero.
        if (bucket.RowsWithMass == 0) {
          bucket.Mass.Reset();
          bucket.ShownMass = 0;
        } else {
          bucket.Mass.Add(sign * *result.Mass);
          bucket.ShownMass += sign * ShownUnits(*result.Mass, list.Decimals(kTonne));
        }
      }
    }
  }

  if (result.UnitArea) {
    RowsWithArea += sign;
    // The same return to exact zero as for mass, here for the whole list, because area is not kept
    // per material.
    if (RowsWithArea == 0) {
      Area.Reset();
      ShownArea = 0;
    } else {
      Area.Add(sign * result.AreaSubtotal);
      ShownArea += sign * ShownUnits(result.AreaSubtotal, list.Decimals(kSquareMetre));
    }
  }

  // Rounded per row at its unit's decimals, then used for both the section and the bill item, so
  // these totals add up the rows as shown.
  const long double shown = ShownUnits(result.Quantity, list.Decimals(input.QuantityUnit));
  const auto section = EntryOf(Sections, input.Section);
  TUnitMap& units = section->second;
  const auto unit = EntryOf(units, input.QuantityUnit);
  if (!unit->second.Count(result.Quantity, shown, result.IsDeduction, sign)) {
    // Entries exist only while they have rows, so Snapshot need not filter out empty units or
    // sections.
    units.erase(unit);
    if (units.empty()) Sections.erase(section);
  }

  if (input.BillCode.empty()) return;
  const TBillItem* item = list.BillItemOf(input.BillCode);
  // Quantities in different units cannot be added. For an item in m³, a row in t is only counted,
  // so that the total can report it.
  if (item && item->Unit == input.QuantityUnit) {
    const auto sums = EntryOf(Bills, input.BillCode);
    if (!sums->second.Count(result.Quantity, shown, result.IsDeduction, sign)) Bills.erase(sums);
  } else {
    const auto rows = EntryOf(BillOtherUnit, input.BillCode);
    rows->second += sign;
    if (rows->second == 0) BillOtherUnit.erase(rows);
  }
}

// Reads the current decimals and bill items, so the tables must be up to date before the call.
TQuantityList::TTally TQuantityList::FreshTally() const {
  TTally tally;
  for (TRow* row : rows_) tally.Count(*this, *row, +1);
  return tally;
}

TUnitTotal TQuantityList::UnitTotal(std::string unit, const TUnitSums* sums) const {
  TUnitTotal total;
  // The decimals must be read before `unit` is moved into the total. Without sums the total keeps
  // its default figures and has just unit and decimals.
  total.Shown.Decimals = Decimals(unit);
  total.Unit = std::move(unit);
  if (sums) {
    total.Quantity = sums->Quantity.Value();
    total.Shown.Units = sums->Shown;
    total.Rows = sums->Rows;
    total.Deductions = sums->Deductions;
  }
  return total;
}

// Works from the tally and the tables without visiting the rows, so its cost does not grow with
// their number as such.
TTotals TQuantityList::Snapshot(const TTally& tally) const {
  TTotals totals;
  totals.Rows = rows_.size();
  totals.ComputedRows = tally.Computed;
  totals.SuspiciousRows = tally.Suspicious;
  totals.DimensionProblemRows = tally.DimensionProblems;
  totals.FailedRows = tally.Failed;
  totals.DeductionRows = tally.Deductions;
  totals.Area = tally.Area.Value();
  totals.ShownArea = {tally.ShownArea, Decimals(kSquareMetre)};
  totals.ShownVolume.Decimals = Decimals(kCubicMetre);
  totals.ShownMass.Decimals = Decimals(kTonne);

  // Materials come in the table's order, then those that rows use but the table lacks. Materials
  // without a bucket are left out.
  std::vector<const std::string*> order;
  for (const TMaterial& material : materials_) {
    if (tally.Buckets.contains(material.Name)) order.push_back(&material.Name);
  }
  for (const auto& [name, bucket] : tally.Buckets) {
    if (!FindMaterial(materials_, name)) order.push_back(&name);
  }
  for (const std::string* name : order)
    AddMaterialTotal(totals, *name, tally.Buckets.find(*name)->second);

  // Rows without a section come first, under the empty name.
  std::vector<std::string> sectionOrder = {""};
  sectionOrder.insert(sectionOrder.end(), sections_.begin(), sections_.end());
  for (const auto& [name, units] : tally.Sections) {
    if (!name.empty() && !sectionNames_.contains(name)) sectionOrder.push_back(name);
  }
  for (const std::string& name : sectionOrder) {
    const auto found = tally.Sections.find(name);
    if (found == tally.Sections.end()) continue;
    TSectionTotal& section = totals.PerSection.emplace_back();
    section.Section = name;
    const TUnitMap& units = found->second;
    // Units follow the unit table's order; units missing from the table come after them.
    for (const TQuantityUnit& unit : units_) {
      const auto sums = units.find(unit.Name);
      if (sums != units.end()) section.PerUnit.push_back(UnitTotal(unit.Name, &sums->second));
    }
    for (const auto& [unit, sums] : units) {
      if (!unitDecimals_.contains(unit)) section.PerUnit.push_back(UnitTotal(unit, &sums));
    }
  }

  // Unlike a section, a bill item gets an entry even when no row uses it.
  for (const TBillItem& item : billItems_) {
    TBillTotal& bill = totals.PerBill.emplace_back();
    bill.Item = item;
    const auto sums = tally.Bills.find(item.Code);
    bill.Total = UnitTotal(item.Unit, sums == tally.Bills.end() ? nullptr : &sums->second);
    const auto other = tally.BillOtherUnit.find(item.Code);
    if (other != tally.BillOtherUnit.end()) bill.OtherUnitRows = other->second;
  }
  return totals;
}

// Appends one material and adds it to the grand totals. The decimals of ShownVolume and ShownMass
// must already be set in `totals`, as they are copied from there.
void AddMaterialTotal(TTotals& totals, const std::string& material, const TMaterialSums& sums) {
  TMaterialTotal& total = totals.PerMaterial.emplace_back();
  total.Material = material;
  total.Volume = sums.Volume.Value();
  total.Mass = sums.Mass.Value();
  // Tells a material without any mass from one whose mass is zero.
  total.HasMass = sums.RowsWithMass > 0;
  total.Rows = sums.Rows;
  total.ShownVolume = {sums.ShownVolume, totals.ShownVolume.Decimals};
  total.ShownMass = {sums.ShownMass, totals.ShownMass.Decimals};
  totals.Volume += total.Volume;
  totals.Mass += total.Mass;
  totals.ShownVolume.Units += sums.ShownVolume;
  totals.ShownMass.Units += sums.ShownMass;
}

TTotals TQuantityList::Totals() const {
  return Snapshot(tally_);
}

// Counts all rows anew and leaves the running tally untouched, so the result can be set against
// Totals.
TTotals TQuantityList::RecomputedTotals() const {
  return Snapshot(FreshTally());
}

void TQuantityList::ResetTotals() {
  // The new tally is complete before it replaces the old one.
  tally_ = FreshTally();
}

bool TQuantityList::operator==(const TQuantityList& other) const {
  if (header_ != other.header_ || materials_ != other.materials_ || units_ != other.units_ ||
      billRounding_ != other.billRounding_ || sections_ != other.sections_ ||
      billItems_ != other.billItems_ || rows_.size() != other.rows_.size())
    return false;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Results are not compared, because ComputeRow derives them from the input alone. The order of
    // the rows counts.
    if (!(rows_[i]->Input == other.rows_[i]->Input)) return false;
  }
  return true;
}

}  // namespace takeoff
