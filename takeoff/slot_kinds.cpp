#include "takeoff/slot_kinds.h"

#include <array>

namespace takeoff {

namespace {

struct TSlotKindEntry {
  geometry::TSolidKind Solid;
  int Slot;  // 0-based
  TSlotKind Kind;
};

// Every slot that is not a length, from the legends: one table, so that it can move into the
// catalogue's records as a whole.
constexpr std::array kNonLengthSlots = {
    TSlotKindEntry{geometry::skPyramidFrustum, 0, TSlotKind::Area},  // F1 底面的面积
    TSlotKindEntry{geometry::skPyramidFrustum, 1, TSlotKind::Area},  // F2 底面的面积
    TSlotKindEntry{geometry::skPyramidFrustum, 3, TSlotKind::Area},  // a 一个组合梯形的面积
    TSlotKindEntry{geometry::skPyramidFrustum, 4, TSlotKind::Count},  // n 组合梯形的个数
    TSlotKindEntry{geometry::skPyramid, 0, TSlotKind::Count},         // n 组合三角形的个数
    TSlotKindEntry{geometry::skPyramid, 1, TSlotKind::Area},          // F 棱锥的底面积
    TSlotKindEntry{geometry::skPyramid, 3, TSlotKind::Area},  // f 一个组合三角形的面积
    TSlotKindEntry{geometry::skTriangularPrism, 4, TSlotKind::Area},     // F 底面积
    TSlotKindEntry{geometry::skTruncatedCylinder, 3, TSlotKind::Angle},  // a: cos α, radians
};

}  // namespace

TSlotKind SlotKindOf(geometry::TSolidKind solid, int slot) {
  for (const TSlotKindEntry& entry : kNonLengthSlots) {
    if (entry.Solid == solid && entry.Slot == slot) return entry.Kind;
  }
  return TSlotKind::Length;
}

std::string SlotUnitHint(TSlotKind kind, TLengthUnit unit) {
  switch (kind) {
    case TSlotKind::Area:
      return std::string(UnitName(unit)) + "²";
    case TSlotKind::Angle:
      return "弧度";
    case TSlotKind::Length:
    case TSlotKind::Count:
      break;
  }
  return {};
}

}  // namespace takeoff
