// What a Chinese input method types into the list's cells reads as the ASCII it stands for.
#include <gtest/gtest.h>

#include "takeoff/typed_text.h"

namespace takeoff {
namespace {

TEST(TypedText, FullWidthDigitsAndSignsAreTheirAsciiForms) {
  struct TCase {
    const char* Typed;
    const char* Ascii;
  };
  const TCase cases[] = {
      {"２４００", "2400"},
      {"１２．５", "12.5"},
      {"１２，５", "12,5"},
      {"－３＋４ｅ２", "-3+4e2"},
      {"Ｒ＝３００　ｒ＝２００", "R=300 r=200"},    // ideographic space
      {"（３．６＋０．２４）＊２", "(3.6+0.24)*2"},
      {"2400", "2400"},
      {"钢筋混凝土 C30", "钢筋混凝土 C30"},          // other characters stay
      {"半角と全角：", "半角と全角:"},
      {"\xEF\xBC", "\xEF\xBC"},                        // a cut sequence stays as it is
  };
  for (const TCase& c : cases) EXPECT_EQ(AsciiFromFullWidth(c.Typed), c.Ascii) << c.Typed;
}

}  // namespace
}  // namespace takeoff
