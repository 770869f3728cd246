// Reading a list's encoding: which encoding the first bytes decide, GB18030 converted to UTF-8
// however the input is split into reads, and the fourteen formula symbols of GBK's private area
// (AA A8..AA B5) reaching the program as the core's private-use characters U+E007..U+E014.
#include <gtest/gtest.h>

#include <string>

#include "cli/encoding.h"
#include "geometry/solid_catalog.h"

namespace {

// Runs byte strings through a decoding source laid over a string source and compares the UTF-8
// that comes out, the encoding settled on and the message of a failure. Each table case is decoded
// anew for several read sizes, so a character cut between two reads has to give the same result as
// one read whole. A separate test walks the solid catalogue's symbol table and holds its GBK codes
// against its UTF-8 strings.
struct TDecoded {
  cli::TEncoding Encoding = cli::TEncoding::Auto;
  std::string Text;
  // Empty when the input was converted to its end.
  std::string Error;
};

TDecoded Decode(const std::string& input, cli::TEncoding encoding, std::size_t piece) {
  cli::TStringSource raw(input, piece);
  cli::TDecodingSource source(raw, encoding);
  TDecoded decoded;
  char buffer[7];  // small, so the converted text is handed out in many pieces too
  // Text collected before the throw stays in decoded, so a case can expect good text and an error
  // together.
  try {
    for (std::size_t count; (count = source.Read(buffer, sizeof buffer)) != 0;)
      decoded.Text.append(buffer, count);
  } catch (const cli::TDecodeError& error) {
    decoded.Error = error.what();
  }
  // Asked for only after the reading, since under Auto the choice depends on the input; a failed
  // reading reports its encoding too.
  decoded.Encoding = source.Encoding();
  return decoded;
}

struct TDecodeCase {
  const char* Name;
  std::string Input;
  cli::TEncoding Given;
  // What the source reports afterwards; in the table it differs from Given only where Given is
  // Auto.
  cli::TEncoding Used;
  std::string Text;
  std::string Error;
};

class DecodingSourceTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodingSourceTest, HandsOnUtf8) {
  const TDecodeCase& c = GetParam();
  for (std::size_t piece : {std::size_t{1} << 16, std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE("read in pieces of " + std::to_string(piece));
    const TDecoded decoded = Decode(c.Input, c.Given, piece);
    EXPECT_EQ(decoded.Encoding, c.Used);
    EXPECT_EQ(decoded.Text, c.Text);
    EXPECT_EQ(decoded.Error, c.Error);
  }
}

using cli::TEncoding;
const std::string kNotGbk = "不是有效的GBK或GB18030编码";

// Inputs holding zero bytes pass their length, as a plain literal would end at the first one: the
// little-endian case counts 2 bytes of mark, 8 for four characters and 4 for the pair, 14 in all.
// The pair D834 DD1E gives 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E. Literals are split before a 2
// because \02 would be read as one octal escape. The UTF-8 and GB18030 marks stay in the text as
// EF BB BF.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodingSourceTest,
    testing::Values(
        TDecodeCase{"ascii_is_utf8", "solid,s1\n", TEncoding::Auto, TEncoding::Utf8, "solid,s1\n",
                    ""},
        TDecodeCase{"utf8", "形体\n", TEncoding::Auto, TEncoding::Utf8, "形体\n", ""},
        TDecodeCase{"utf8_byte_order_mark", "\xEF\xBB\xBF\xD0\xCE", TEncoding::Auto,
                    TEncoding::Utf8, "\xEF\xBB\xBF\xD0\xCE", ""},
        TDecodeCase{"utf8_with_a_stray_byte_stays_utf8", "球,2\n球,\xE7\x90\n", TEncoding::Auto,
                    TEncoding::Utf8, "球,2\n球,\xE7\x90\n", ""},
        TDecodeCase{"gbk", "\xD0\xCE\xCC\xE5\n", TEncoding::Auto, TEncoding::Gb18030, "形体\n", ""},
        TDecodeCase{"gbk_given", "\xC7\xF2", TEncoding::Gb18030, TEncoding::Gb18030, "球", ""},
        TDecodeCase{"utf8_given_passes_anything_on", "\xC7\xF2", TEncoding::Utf8, TEncoding::Utf8,
                    "\xC7\xF2", ""},
        TDecodeCase{"four_byte_gb18030", "\x81\x30\x81\x30|\x90\x30\x81\x30", TEncoding::Auto,
                    TEncoding::Gb18030, "\xC2\x80|\xF0\x90\x80\x80", ""},
        TDecodeCase{"gb18030_byte_order_mark", "\x84\x31\x95\x33\xC7\xF2", TEncoding::Auto,
                    TEncoding::Gb18030, "\xEF\xBB\xBF球", ""},
        TDecodeCase{"invalid_after_good_lines", "\xC7\xF2\n\xC7\xF2\r\n\xFF\xC7\xF2\n",
                    TEncoding::Gb18030, TEncoding::Gb18030, "球\n球\r\n", kNotGbk},
        TDecodeCase{"cut_short_at_the_end", "\xC7\xF2\n\xC7", TEncoding::Gb18030,
                    TEncoding::Gb18030, "球\n", kNotGbk},
        // UTF-16 by its byte-order mark, the mark dropped: "球,2\n" and U+1D11E, a pair.
        TDecodeCase{"utf16_little_endian",
                    std::string("\xFF\xFE\x03\x74,\0"
                                "2\0\n\0\x34\xD8\x1E\xDD",
                                14),
                    TEncoding::Auto, TEncoding::Utf16Le, "球,2\n\xF0\x9D\x84\x9E", ""},
        TDecodeCase{"utf16_big_endian",
                    std::string("\xFE\xFF\x74\x03\0,\0"
                                "2\0\n",
                                10),
                    TEncoding::Auto, TEncoding::Utf16Be, "球,2\n", ""},
        TDecodeCase{"utf16_lone_surrogate", std::string("\xFF\xFE\x03\x74\n\0\x1E\xDD", 8),
                    TEncoding::Auto, TEncoding::Utf16Le, "球\n", "不是有效的 UTF-16 编码"},
        TDecodeCase{"utf16_odd_length", std::string("\xFF\xFE\x03\x74\n", 5), TEncoding::Auto,
                    TEncoding::Utf16Le, "球", "不是有效的 UTF-16 编码"},
        TDecodeCase{"empty", "", TEncoding::Auto, TEncoding::Utf8, "", ""}),
    [](const testing::TestParamInfo<TDecodeCase>& info) { return std::string(info.param.Name); });

TEST(DecodingSourceTest, GbkFormulaSymbolsBecomeTheCorePrivateUseCharacters) {
  for (const geometry::TPrivateSymbol& symbol : geometry::PrivateSymbols()) {
    // The high byte goes first, as in GBK text: 0xAAA8 becomes AA A8. The casts are needed because
    // a braced list refuses narrowing to char.
    const std::string gbk = {static_cast<char>(symbol.GbkCode >> 8),
                             static_cast<char>(symbol.GbkCode & 0xFF)};
    // One byte per read, so each symbol's two bytes arrive in separate reads.
    EXPECT_EQ(Decode(gbk, TEncoding::Gb18030, 1).Text, symbol.Utf8) << symbol.Composite;
  }
  // The first and the last by their codes, as a check on the table itself.
  EXPECT_EQ(Decode("\xAA\xA8", TEncoding::Gb18030, 1).Text, "\xEE\x80\x87");  // U+E007
  EXPECT_EQ(Decode("\xAA\xB5", TEncoding::Gb18030, 1).Text, "\xEE\x80\x94");  // U+E014
}

}  // namespace
