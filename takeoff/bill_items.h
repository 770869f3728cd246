// Bill items (清单项): the lines of a bill of quantities that rows are gathered under, each with
// its 12-digit 项目编码, e.g. 010501001001 (a concrete strip footing), its name, its features
// and the unit its quantity is measured in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace takeoff {

struct TBillItem {
  std::string Code;      // 项目编码
  std::string Name;      // 项目名称
  std::string Features;  // 项目特征: free text, may hold line breaks
  std::string Unit;      // 计量单位, e.g. "m³"
  bool operator==(const TBillItem&) const = default;
};

// Whether `code` is a 项目编码: twelve digits, or a supplementary item's code of two digits, "B"
// and three digits (01B001), optionally followed by three digits more.
bool IsBillCode(std::string_view code);

// What is wrong with a bill item table in Chinese (a malformed or repeated code, an empty
// unit), or nothing.
std::optional<std::string> BillItemProblem(const TBillItem& item);
std::optional<std::string> BillItemTableProblem(const std::vector<TBillItem>& items);

// The item of `items` whose code is exactly `code`, or nullptr.
const TBillItem* FindBillItem(const std::vector<TBillItem>& items, std::string_view code);

}  // namespace takeoff
