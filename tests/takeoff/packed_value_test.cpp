// The packed numbers a list's rows keep read back bit for bit what was stored, and the packed
// optional behaves as std::optional does; the rows in their blocks stay separate values through
// copies, moves, removals and reuse of a freed row's place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "takeoff/packed_value.h"
#include "takeoff/quantity_list.h"

namespace takeoff {
namespace {

// The bytes that hold a long double's value, compared as bytes: -0 and NaN payloads included.
bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, kValueBytes<long double>) == 0;
}

TEST(PackedValue, ReadsBackTheSameBits) {
  using limits = std::numeric_limits<long double>;
  const std::vector<long double> values = {
      0.0L,           -0.0L,          1.0L / 3,      -2.5e-9L,      limits::max(),
      limits::min(),  limits::denorm_min(),          limits::lowest(), limits::infinity(),
      -limits::infinity(), limits::quiet_NaN(), 1e4000L, 24e-9L};
  for (const long double value : values) {
    const TPacked<long double> packed = value;
    EXPECT_TRUE(SameBits(packed, value)) << static_cast<double>(value);
    TPackedOptional<long double> optional = value;
    ASSERT_TRUE(optional.has_value());
    EXPECT_TRUE(SameBits(*optional, value)) << static_cast<double>(value);
  }
  // Side by side without gaps: what a row saves.
  EXPECT_LT(sizeof(TPacked<long double>), sizeof(long double) + 1);
  EXPECT_EQ(alignof(TPacked<long double>), 1u);
}

TEST(PackedOptional, BehavesAsStdOptional) {
  TPackedOptional<double> density;
  EXPECT_FALSE(density.has_value());
  EXPECT_EQ(density.value_or(7), 7);
  EXPECT_THROW(density.value(), std::bad_optional_access);
  EXPECT_TRUE(density == std::nullopt);

  density = 2500;
  EXPECT_TRUE(density);
  EXPECT_EQ(*density, 2500.0);
  EXPECT_TRUE(density == 2500);
  EXPECT_FALSE(density == 2400.0);
  EXPECT_TRUE(density == std::optional<double>(2500));
  EXPECT_FALSE(density == std::optional<double>());

  // Empty braces empty it, as they do a std::optional; they do not store 0.
  density = {};
  EXPECT_FALSE(density.has_value());
  density = 0.0;
  EXPECT_TRUE(density.has_value());
  density = std::nullopt;
  EXPECT_FALSE(density.has_value());

  const std::optional<double> from = TPackedOptional<double>(1.5);
  EXPECT_EQ(from, std::optional<double>(1.5));
  EXPECT_EQ(std::optional<double>(TPackedOptional<double>()), std::nullopt);
  // Two empty ones are equal; an empty one differs from one holding 0; NaN equals nothing.
  EXPECT_TRUE(TPackedOptional<double>() == TPackedOptional<double>());
  EXPECT_FALSE(TPackedOptional<double>() == TPackedOptional<double>(0.0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(TPackedOptional<double>(nan) == TPackedOptional<double>(nan));
}

TRowInput Cuboid(int n) {
  TRowInput input = NewRowInput(geometry::skCuboid);
  input.Element = "KZ-" + std::to_string(n) + " long enough to be held in a block";
  input.Texts[0] = std::to_string(n);
  input.Texts[1] = "2";
  input.Texts[2] = "3";
  input.Unit = TLengthUnit::Metre;
  return input;
}

// More rows than one block holds, so that rows live in several blocks.
TEST(RowBlocks, KeepRowsApartThroughCopiesMovesAndReuse) {
  constexpr int kRows = 2500;
  TQuantityList list;
  for (int n = 1; n <= kRows; ++n) list.Append(Cuboid(n));
  const TRow* kept = &list.Row(1234);

  TQuantityList copy = list;
  list.Remove(0);
  list.Remove(0);
  // The freed places are taken by the new rows; the others stay where they were.
  list.Insert(0, Cuboid(9001));
  list.Update(5, Cuboid(9002));
  EXPECT_EQ(&list.Row(1233), kept);
  EXPECT_EQ(list.Row(0).Input.Texts[0], "9001");
  EXPECT_EQ(list.Row(5).Input.Element, Cuboid(9002).Element.view());
  EXPECT_EQ(list.Row(1233).Input.Element, Cuboid(1235).Element.view());
  ASSERT_EQ(copy.size(), static_cast<std::size_t>(kRows));
  for (int n = 1; n <= kRows; n += 97) {
    const TRow& row = copy.Row(static_cast<std::size_t>(n - 1));
    EXPECT_EQ(row.Input.Element, Cuboid(n).Element.view()) << n;
    EXPECT_DOUBLE_EQ(static_cast<double>(row.Result.UnitVolume), 6.0 * n) << n;
  }

  TQuantityList moved = std::move(copy);
  EXPECT_EQ(moved.size(), static_cast<std::size_t>(kRows));
  copy = std::move(list);  // a moved-from list takes another's rows
  EXPECT_EQ(copy.size(), static_cast<std::size_t>(kRows - 1));
  EXPECT_EQ(copy.Row(0).Input.Texts[0], "9001");
  moved = copy;  // replaces its rows by copies
  EXPECT_EQ(moved.size(), copy.size());
  EXPECT_EQ(moved.Row(5).Input.Element, Cuboid(9002).Element.view());
  copy.Clear();
  EXPECT_TRUE(copy.empty());
  copy.Append(Cuboid(7));
  EXPECT_EQ(copy.Row(0).Input.Texts[0], "7");
  EXPECT_EQ(moved.Totals().ComputedRows, static_cast<std::size_t>(kRows - 1));
}

}  // namespace
}  // namespace takeoff
