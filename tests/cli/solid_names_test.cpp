// The names a solid goes by on the command line: display names (with 圆 or 园), aliases in any
// ASCII case, nothing else.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/solid_names.h"

namespace {

// Kind is a plain int so that it can also hold -1, which no lookup result is compared with.
struct TNameCase {
  const char* Name;
  int Kind;  // -1: no solid
};

class FindSolidTest : public testing::TestWithParam<TNameCase> {};

TEST_P(FindSolidTest, FindsTheSolid) {
  const geometry::TSolidInfo* solid = cli::FindSolid(GetParam().Name);
  // Each negative Kind takes this branch, so a solid whose own kind were negative could not be
  // checked here.
  if (GetParam().Kind < 0) {
    EXPECT_EQ(solid, nullptr);
  } else {
    // ASSERT ends the test on a null result, before the next line dereferences it.
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->Kind, GetParam().Kind);
  }
}

// Names must match whole: "cuboid " with its trailing space expects no solid, while "CUBOID" finds
// one. Without a name generator the cases are numbered by position, so inserting one renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Names, FindSolidTest,
                         testing::Values(TNameCase{"园柱和空心园柱", geometry::skCylinderAndTube},
                                         TNameCase{"tube", geometry::skCylinderAndTube},
                                         TNameCase{"CUBOID", geometry::skCuboid},
                                         TNameCase{"Cone", geometry::skRightCone},
                                         TNameCase{"cone-frustum", geometry::skConeFrustum},
                                         TNameCase{"圆环体", geometry::skTorus},
                                         // 圆 and 园 are one character in a name
                                         TNameCase{"园环体", geometry::skTorus},
                                         TNameCase{"圆台", geometry::skConeFrustum},
                                         TNameCase{"直圆锥", geometry::skRightCone},
                                         TNameCase{"圆柱和空心圆柱", geometry::skCylinderAndTube},
                                         TNameCase{"交叉园柱体", geometry::skCrossedCylinders},
                                         TNameCase{"圆桶", -1},
                                         TNameCase{"cuboid ", -1}, TNameCase{"长方体 ", -1},
                                         TNameCase{"", -1}));

TEST(AliasTest, EverySolidHasItsOwnAliasThatFindsIt) {
  std::set<std::string> seen;
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
    const std::string alias(cli::AliasOf(solid.Kind));
    // insert gives false when an earlier solid already took the alias, so a duplicate is reported
    // at its second holder.
    EXPECT_TRUE(seen.insert(alias).second) << alias;
    // Addresses are compared, not kinds: FindSolid must return the catalogue's own record, not a
    // copy.
    EXPECT_EQ(cli::FindSolid(alias), &solid) << alias;
  }
}

}  // namespace
