/*
 * Checks bill items and finds them by code. A table is walked in order: each item is checked
 * alone, then against those before it, and the first problem ends the walk. Lookup compares whole
 * codes from the front and returns a pointer into the caller's vector, valid only while that
 * vector stays unchanged.
 */
#include "takeoff/bill_items.h"

namespace takeoff {
namespace {

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool IsBillCode(std::string_view code) {
  if (code.size() == 12) return AllDigits(code);
  // The size test runs first, so index 2 exists: 01B001002 splits into 01 and 001002.
  if ((code.size() == 6 || code.size() == 9) && code[2] == 'B')
    return AllDigits(code.substr(0, 2)) && AllDigits(code.substr(3));
  return false;
}

std::optional<std::string> BillItemProblem(const TBillItem& item) {
  if (!IsBillCode(item.Code))
    return "项目编码“" + item.Code + "”不是 12 位数字（补充项目如 01B001）";
  if (item.Unit.empty()) return "清单项 " + item.Code + " 没有计量单位";
  return std::nullopt;
}

std::optional<std::string> BillItemTableProblem(const std::vector<TBillItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (std::optional<std::string> problem = BillItemProblem(items[i])) return problem;
    for (std::size_t j = 0; j < i; ++j) {
      if (items[j].Code == items[i].Code) return "项目编码 " + items[i].Code + " 出现了两次";
    }
  }
  return std::nullopt;
}

const TBillItem* FindBillItem(const std::vector<TBillItem>& items, std::string_view code) {
  for (const TBillItem& item : items) {
    if (item.Code == code) return &item;
  }
  return nullptr;
}

}  // namespace takeoff
