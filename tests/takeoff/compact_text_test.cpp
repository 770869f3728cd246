// The compact texts a list's rows keep: whatever their form (held in place up to 7 bytes, in a
// shared block beyond), they read back exactly as given and behave as separate values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "takeoff/compact_text.h"

namespace takeoff {
namespace {

TEST(CompactText, ReadsBackEveryLengthAndByte) {
  // Around the 7 bytes held in place, UTF-8 cut anywhere, bytes that are zero or high.
  const std::vector<std::string> texts = {
      "",       "1",        "1.234",    "1234567",  "12345678", "钢筋",    "钢筋混凝土",
      "无",     "m³",       std::string("a\0b", 3), std::string(7, '\xFF'), std::string(8, '\0'),
      std::string(70000, 'x'),
  };
  for (const std::string& text : texts) {
    const TCompactText compact(text);
    EXPECT_EQ(compact.size(), text.size()) << text.size();
    EXPECT_EQ(compact.empty(), text.empty());
    EXPECT_EQ(std::string(compact), text);
    EXPECT_TRUE(compact == text);
    EXPECT_EQ(compact.str() + "!", text + "!");
  }
}

TEST(CompactText, CopiesAreIndependentValues) {
  for (const std::string& text : {std::string("short"), std::string("more than seven bytes")}) {
    TCompactText first(text);
    TCompactText second = first;
    TCompactText third;
    third = second;
    second = "changed, and long enough to need a block";
    EXPECT_EQ(first, text);
    EXPECT_EQ(third, text);
    EXPECT_EQ(second, "changed, and long enough to need a block");
    third.clear();
    EXPECT_TRUE(third.empty());
    EXPECT_EQ(first, text);

    TCompactText moved = std::move(first);
    EXPECT_EQ(moved, text);
    const TCompactText& itself = moved;
    moved = itself;  // a text given itself stays as it is
    EXPECT_EQ(moved, text);
    // A text given a part of its own bytes.
    moved = moved.view().substr(1);
    EXPECT_EQ(moved, text.substr(1));
  }
}

TEST(CompactText, OrdersAndComparesAsItsBytes) {
  const TCompactText a("abc"), b("abcdefghij"), c("b");
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(std::string("abb"), a);
  EXPECT_EQ(a, std::string("abc"));
  EXPECT_NE(a, b);
  EXPECT_EQ(TCompactText("abcdefghij"), b);
}

TEST(RowSlotTexts, AreTheSlotTextsTheyWereGiven) {
  geometry::TSlotTexts slots = {"1200", "", "2.0 1000 4200", "7", "", "", "", "孤立的第八格"};
  TRowSlotTexts texts = slots;
  EXPECT_EQ(texts, slots);
  EXPECT_EQ(texts.Slots(), slots);
  texts[1] = "300";
  EXPECT_FALSE(texts == slots);
  slots[1] = "300";
  EXPECT_EQ(texts, slots);
  EXPECT_EQ(TRowSlotTexts(slots), texts);
}

TEST(SharedTexts, EqualTextsShareOneBlockAndStayValues) {
  TSharedTexts shared;
  TCompactText first("C30混凝土"), second(std::string("C30") + "混凝土"), other("HRB400钢筋");
  shared.Share(first);
  shared.Share(second);
  shared.Share(other);
  EXPECT_EQ(first.data(), second.data());  // one block
  EXPECT_NE(first.data(), other.data());
  second = "砖";
  EXPECT_EQ(first, "C30混凝土");
  shared.Clear();
  EXPECT_EQ(first, "C30混凝土");  // the rows' texts outlive the table
}

}  // namespace
}  // namespace takeoff
