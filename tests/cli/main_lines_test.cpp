// The volume and area columns of a list take, for every solid, the line that reads as its volume
// and as its whole surface, named here by the line's text.
#include <gtest/gtest.h>

#include <string>

#include "cli/calculation.h"
#include "takeoff/main_lines.h"
#include "cli/solid_names.h"

namespace {

struct TMainLineCase {
  const char* Alias;
  const char* Volume;  // the line's prefix
  const char* Area;    // empty: the solid gives no surface
};

class MainLinesTest : public testing::TestWithParam<TMainLineCase> {};

std::string PrefixAt(const cli::TCalculation& result, int index) {
  for (const cli::TPanelLine& line : result.Lines())
    if (line.Index == index) return line.Prefix;
  return "";
}

TEST_P(MainLinesTest, NamesTheVolumeAndTheWholeSurface) {
  const TMainLineCase& c = GetParam();
  const geometry::TSolidInfo* solid = cli::FindSolid(c.Alias);
  ASSERT_NE(solid, nullptr);
  // Dimensions every solid computes with: a barrel, a frustum or a zone of 3, 2, 1, ...
  geometry::TSlotTexts texts;
  const char* values[] = {"3", "2", "1", "0.5", "4"};
  for (std::size_t i = 0; i < solid->SlotCaptions.size(); ++i) texts[i] = values[i];
  if (solid->Kind == geometry::skTruncatedCylinder) texts[3] = "0.5";  // an angle in radians
  if (solid->Kind == geometry::skPyramid) texts[0] = "4";              // a number of sides
  cli::TCalculation result;
  cli::Calculate(*solid, texts, result);
  ASSERT_FALSE(result.Failed()) << result.ErrorText;
  const takeoff::TMainLines main = takeoff::MainLinesOf(solid->Kind);
  EXPECT_EQ(PrefixAt(result, main.Volume), c.Volume);
  if (*c.Area == '\0')
    EXPECT_EQ(main.Area, -1);
  else
    EXPECT_EQ(PrefixAt(result, main.Area), c.Area);
}

INSTANTIATE_TEST_SUITE_P(
    EverySolid, MainLinesTest,
    testing::Values(TMainLineCase{"cuboid", "   长方体的体积V=", "   长方体的表面积S="},
                    TMainLineCase{"crossed-cylinders", "    交叉圆柱体的体积V=", ""},
                    TMainLineCase{"pyramid-frustum", "   棱台的体积V=", "   棱台的表面积S="},
                    TMainLineCase{"pyramid", "   棱锥的体积V=", "   棱锥的表面积S="},
                    TMainLineCase{"sphere", "   球的体积V=", "   球的表面积S="},
                    TMainLineCase{"spherical-zone", "   球带体的体积V=", "   球带体的表面积Sq="},
                    TMainLineCase{"spherical-cap", "   球缺的体积V=", "   球缺的表面积S="},
                    TMainLineCase{"spherical-sector", "   球扇形的体积V=", "   球扇形的表面积S="},
                    TMainLineCase{"triangular-prism", "   三棱柱的体积V=", "   三棱柱的表面积S="},
                    TMainLineCase{"trapezoidal-body", "    梯形体的体积V=", ""},
                    TMainLineCase{"barrel", "   对于圆形桶板的体积V=", ""},
                    TMainLineCase{"ellipsoid", "   椭球体的体积V=", "   椭球体的表面积S="},
                    TMainLineCase{"truncated-cylinder",
                                  "   斜截直园柱的体积V=", "   斜截直园柱的表面积S="},
                    TMainLineCase{"cone-frustum", "   园台的体积V=", "   园台的表面积S="},
                    TMainLineCase{"tube", "   空心直圆柱的体积V=", "   空心直圆柱表面积S="},
                    TMainLineCase{"torus", "   圆环体的体积V=", "   圆环体的表面积S="},
                    TMainLineCase{"cone", "   直圆锥的体积V=", "   直圆锥的表面积S="}),
    [](const testing::TestParamInfo<TMainLineCase>& info) {
      std::string name = info.param.Alias;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
