/*
 * Holds the solid catalogue to tables written out here, then checks that its texts survive
 * conversion to the Chinese GBK encoding. The order, names, diagram files and slot counts come
 * first, together with the two lookups, which must hand out the very records that All() lists.
 * Further tests fix the shape of each record and the meaning of its slots. The encoding tests
 * share ToGb18030, and the header chosen here decides whether it converts with iconv or with the
 * Windows API.
 */
#if __has_include(<iconv.h>)
#include <iconv.h>
#else
#define NOMINMAX
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <string>

#include "geometry/shown_text.h"
#include "geometry/solid_catalog.h"

namespace geometry {
namespace {

// The drop-down list: item index, display name, diagram file, number of slots.
struct TListedSolid {
  // Also the row's position: the enumerator's numeric value must equal the index in the list.
  TSolidKind Kind;
  const char* Name;
  // Compared with its letter case, so "P17.bmp" and "p17.bmp" count as different files.
  const char* Diagram;
  int Slots;
};
// The row order is part of what is tested. Moving a solid means changing its enumerator, its
// catalogue record and its row here together.
constexpr TListedSolid kDropDown[] = {
    {skCuboid, "长方体", "p1.bmp", 3},
    {skCrossedCylinders, "交叉圆柱体", "p16.bmp", 3},
    {skPyramidFrustum, "棱台", "p4.bmp", 5},
    {skPyramid, "棱锥", "p3.bmp", 4},
    {skSphere, "球", "p9.bmp", 1},
    {skSphericalZone, "球带体", "p13.bmp", 4},
    {skSphericalCap, "球缺", "p11.bmp", 2},
    {skSphericalSector, "球扇形", "p10.bmp", 3},
    {skTriangularPrism, "三棱柱", "p2.bmp", 5},
    {skTrapezoidalBody, "梯形体", "P17.bmp", 5},
    {skBarrel, "桶形", "p14.bmp", 3},
    {skEllipsoid, "椭球体", "p15.bmp", 3},
    {skTruncatedCylinder, "斜截直园柱", "p6.bmp", 4},
    {skConeFrustum, "园台", "p8.bmp", 4},
    {skCylinderAndTube, "园柱和空心园柱", "p5.bmp", 4},
    {skTorus, "圆环体", "p12.bmp", 4},
    {skRightCone, "直园锥", "p7.bmp", 2},
};

TEST(SolidCatalog, ListsTheSeventeenSolidsInDropDownOrder) {
  const auto all = SolidCatalog::All();
  // Equal sizes are required before the loop, which reads both lists at the same index.
  ASSERT_EQ(all.size(), std::size(kDropDown));
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(kDropDown[i].Name);
    EXPECT_EQ(static_cast<std::size_t>(kDropDown[i].Kind), i);
    EXPECT_EQ(all[i].Kind, kDropDown[i].Kind);
    EXPECT_EQ(all[i].DisplayName, kDropDown[i].Name);
    EXPECT_EQ(all[i].DiagramFile, kDropDown[i].Diagram);
    EXPECT_EQ(static_cast<int>(all[i].SlotCaptions.size()), kDropDown[i].Slots);
    // Compares addresses, not contents: InfoOf and FindByDisplayName must return the record inside
    // the catalogue, not an equal copy.
    EXPECT_EQ(&SolidCatalog::InfoOf(kDropDown[i].Kind), &all[i]);
    EXPECT_EQ(SolidCatalog::FindByDisplayName(kDropDown[i].Name), &all[i]);
  }
}

// No trimming, no prefix match and no exchange of the look-alike characters 圆 and 园: the catalogue
// has 园台 and 圆环体, so 圆台 and 园环体 find nothing.
TEST(SolidCatalog, LookupMatchesTheWholeNameExactly) {
  for (const char* name : {"", "长方体 ", " 长方体", "圆台", "园环体", "长方", "长方体长方体"}) {
    EXPECT_EQ(SolidCatalog::FindByDisplayName(name), nullptr) << '"' << name << '"';
  }
}

TEST(SolidCatalog, EveryRecordKeepsTheShapeTheWindowRelies) {
  for (const TSolidInfo& solid : SolidCatalog::All()) {
    SCOPED_TRACE(solid.DisplayName);
    const int k = static_cast<int>(solid.SlotCaptions.size());
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 5);
    std::vector<int> oneToK;
    // RequiredSlots counts from 1, unlike the indexes used elsewhere here. A solid with 3 captions
    // must list 1, 2, 3, so no slot is optional.
    for (int slot = 1; slot <= k; ++slot) oneToK.push_back(slot);
    EXPECT_EQ(solid.RequiredSlots, oneToK);

    const auto& blanked = solid.BlankedResultLines;
    ASSERT_FALSE(blanked.empty());
    // The blanked lines run from 0 without a gap, which makes the last entry alone tell how many
    // there are: 2, 3, 5 or 6 stands for 3, 4, 6 or 7 lines.
    for (std::size_t i = 0; i < blanked.size(); ++i) EXPECT_EQ(blanked[i], static_cast<int>(i));
    EXPECT_TRUE(blanked.back() == 2 || blanked.back() == 3 || blanked.back() == 5 ||
                blanked.back() == 6);
    EXPECT_NE(solid.Calculate, nullptr);
  }
}

// The captions F= and f= differ only in case: F is the base area and f the area of one lateral
// triangle, which the calculation multiplies by the count n.
TEST(SolidCatalog, PyramidTakesTheLateralTriangleAreaAsFourthSlot) {
  const TSolidInfo& pyramid = SolidCatalog::InfoOf(skPyramid);
  EXPECT_EQ(pyramid.SlotCaptions, (std::vector<std::string>{"n=", "F=", "h=", "f="}));
  EXPECT_EQ(pyramid.LegendLines[0], "f---一个组合三角形的面积");
}

// What each slot's number means, read from the solids' legends: areas (F, F1, F2, a of the
// frustum, f of the pyramid), counts (n) and the cut cylinder's angle α, typed in radians.
// Every slot of every other solid is a length.
TEST(SolidCatalog, SlotKindsFollowTheLegends) {
  // Lists only the solids that have a slot other than a length; a solid without a row is expected
  // to have lengths throughout. A new solid with an area, count or angle needs a row here.
  const struct {
    TSolidKind Kind;
    std::vector<TSlotKind> Kinds;
  } kNotOnlyLengths[] = {
      {skTriangularPrism, {slLength, slLength, slLength, slLength, slArea}},
      {skPyramid, {slCount, slArea, slLength, slArea}},
      {skPyramidFrustum, {slArea, slArea, slLength, slArea, slCount}},
      {skTruncatedCylinder, {slLength, slLength, slLength, slAngleRadians}},
  };
  for (const TSolidInfo& solid : SolidCatalog::All()) {
    SCOPED_TRACE(solid.DisplayName);
    std::vector<TSlotKind> expected(solid.SlotCaptions.size(), slLength);
    for (const auto& row : kNotOnlyLengths)
      if (row.Kind == solid.Kind) expected = row.Kinds;
    std::vector<TSlotKind> actual;
    for (std::size_t i = 0; i < solid.SlotCaptions.size(); ++i)
      actual.push_back(SlotKindOf(solid, i));
    EXPECT_EQ(actual, expected);
    // A record may leave SlotKinds empty, but a list that is given has to cover each caption. A
    // partly filled list is refused.
    EXPECT_TRUE(solid.SlotKinds.empty() || solid.SlotKinds.size() == solid.SlotCaptions.size());
  }
}

TEST(SolidCatalog, OnlyTheTrapezoidalBodysDiagramHasACapitalLetter) {
  for (const TSolidInfo& solid : SolidCatalog::All()) {
    // The case of a file name matters on file systems that tell "P17.bmp" from "p17.bmp", so the
    // one exception is pinned down.
    const bool capital = solid.DiagramFile.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") !=
                         std::string::npos;
    EXPECT_EQ(capital, solid.Kind == skTrapezoidalBody) << solid.DiagramFile;
  }
}

// Converts UTF-8 to GB18030 with the C library's iconv; returns false if a character has no
// code. On Windows, whose GB18030 code page wine lacks, the conversion goes to code page 936
// (GBK, the Chinese Windows code page, with the user-defined area GB18030 shares): every text
// checked here is GBK, where both give the same bytes.
bool ToGb18030(const std::string& utf8, std::string& out) {
#if __has_include(<iconv.h>)
  // iconv_open takes the target encoding first and the source second.
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  // Failure is reported as the value −1 cast to iconv_t, not as a null pointer.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  // A character takes at least one byte in UTF-8 and at most four in GB18030, so four times the
  // input is enough. The extra 4 keeps the buffer from being empty for empty input.
  out.assign(in.size() * 4 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // iconv lowers dstLeft by what it wrote. For one three-byte character the buffer has 16 bytes, 2
  // are written, 14 are left, and the text is cut to 2.
  out.resize(out.size() - dstLeft);
  return rc != static_cast<std::size_t>(-1);
#else
  out.clear();
  // MultiByteToWideChar reports an error for length 0, so empty text has to be answered before the
  // call.
  if (utf8.empty()) return true;
  const int inLength = static_cast<int>(utf8.size());
  // This first call only measures. MB_ERR_INVALID_CHARS makes malformed UTF-8 return 0 instead of
  // being replaced silently.
  const int wideLength =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, nullptr, 0);
  if (wideLength == 0) return false;
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, wide.data(), wideLength);
  constexpr unsigned kGbk = 936;
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                         nullptr, 0, nullptr, nullptr);
  if (length == 0) return false;
  out.assign(static_cast<std::size_t>(length), '\0');
  // Set by the second call when a character has no code in the page and a default was written in
  // its place. Best-fit substitutes are switched off, so they cannot hide such a character.
  BOOL usedDefault = FALSE;
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, out.data(), length,
                      nullptr, &usedDefault);
  return !usedDefault;
#endif
}

TEST(SolidCatalog, PrivateSymbolsAreSingleCharactersInTheUserDefinedArea) {
  const auto symbols = PrivateSymbols();
  ASSERT_EQ(symbols.size(), 14u);
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    EXPECT_EQ(symbols[i].CodePoint, U'\uE007' + i);
    // The two codes rise in step: index 1 is U+E008 and AAA9, index 13 is U+E014 and AAB5. The
    // lead byte stays AA throughout, so the check below adds the index to the trail byte alone.
    EXPECT_EQ(symbols[i].GbkCode, 0xAAA8 + i);
    std::string gbk;
    ASSERT_TRUE(ToGb18030(std::string(symbols[i].Utf8), gbk));
    EXPECT_EQ(gbk, std::string({'\xAA', static_cast<char>(0xA8 + i)}));
  }
  const std::string sphereSurface = SolidCatalog::InfoOf(skSphere).FormulaLines[1];
  EXPECT_EQ(sphereSurface, "S=4π\uE008=π\uE00C");
  std::string gbk;
  ASSERT_TRUE(ToGb18030(sphereSurface, gbk));
  EXPECT_EQ(gbk, "S=4\xA6\xD0\xAA\xA9=\xA6\xD0\xAA\xAD");  // 12 bytes
  // The stored text keeps the private characters; ShownText turns each into ordinary ones, here
  // the single U+E008 into r².
  EXPECT_EQ(ShownText(sphereSurface), "S=4πr²=πd²");
  EXPECT_EQ(ShownText(SolidCatalog::InfoOf(skSphericalZone).LegendLines[1]),
            "r₁、r₂---底面半径");
}

TEST(SolidCatalog, EveryTextIsEncodableAsGbk) {
  for (const TSolidInfo& solid : SolidCatalog::All()) {
    std::vector<std::string> texts{solid.DisplayName};
    texts.insert(texts.end(), solid.SlotCaptions.begin(), solid.SlotCaptions.end());
    texts.insert(texts.end(), solid.LegendLines.begin(), solid.LegendLines.end());
    texts.insert(texts.end(), solid.FormulaLines.begin(), solid.FormulaLines.end());
    texts.insert(texts.end(), solid.FormulaNotes.begin(), solid.FormulaNotes.end());
    for (const std::string& text : texts) {
      std::string gbk;
      EXPECT_TRUE(ToGb18030(text, gbk)) << text;
      // GB18030 spends four bytes only on characters outside GBK.
      for (std::size_t i = 0; i < gbk.size();) {
        // Must be unsigned: where char is signed, a lead byte such as 0xAA would be negative and
        // pass for ASCII below.
        const unsigned char lead = gbk[i];
        if (lead < 0x80) {
          ++i;
          continue;
        }
        ASSERT_LT(i + 1, gbk.size());
        const unsigned char trail = gbk[i + 1];
        // The second byte decides the length: a digit 0x30 to 0x39 begins a four-byte code, while
        // the trail byte of a two-byte code starts at 0x40.
        EXPECT_FALSE(trail >= 0x30 && trail <= 0x39) << "four-byte code in " << text;
        i += 2;
      }
    }
  }
}

// A marked composite is looked up as a whole, so ‹x²› is refused although ‹R²› is known. A mark
// that is never closed throws the same exception, and text without marks comes back unchanged.
TEST(SymbolMarkup, ExpandsKnownCompositesAndRefusesUnknownOnes) {
  EXPECT_EQ(ExpandSymbolMarkup("V=π‹R²›.h"), "V=π\uE007.h");
  EXPECT_EQ(ExpandSymbolMarkup("plain"), "plain");
  EXPECT_THROW(ExpandSymbolMarkup("‹x²›"), std::invalid_argument);
  EXPECT_THROW(ExpandSymbolMarkup("‹R²"), std::invalid_argument);
}

}  // namespace
}  // namespace geometry
