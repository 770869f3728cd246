// The list file: a file written by hand reads as the list it describes and is written back
// byte for byte; any list survives a round trip; newer, foreign and damaged files are refused
// with the line (and field) at fault; reading can be cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "geometry/calc_frame.h"
#include "takeoff/list_file.h"

namespace takeoff {
namespace {

// Written by hand, as the format is documented; every row computes.
const std::string kHandWritten =
    "qelvaro-list\t2\n"
    "# Qelvaro 工程量清单：每行一条记录，字段以制表符分隔，\\t \\n \\r \\\\ \\xHH 为转义。\n"
    "decimal-separator\t.\n"
    "project\t综合楼\n"
    "author\t张工\n"
    "note\t二层\\t柱与承台\n"
    "material\t钢筋混凝土\t2500\n"
    "material\tC30\t2450.5\n"
    "material\t无\t\n"
    "# row 构件 形体 单位 数量 损耗系数 体积行 面积行 材料 密度 备注 尺寸…\n"
    "row\tKZ-3\t园柱和空心园柱\tmm\t12\t1.02\t3\t5\t钢筋混凝土\t2500\t外径\\\\内径\t600\t450\t150\t"
    "2400\n"
    "row\tCT-1\t棱台\tmm\t4\t1\t0\t\t钢筋混凝土\t2500\t\t4000000\t1000000\t800\t1415097\t4\n"
    "row\tT1\t球\tm\t1\t1\t0\t1\t无\t\t\t1.5\n"
    "end\t10\n";  // the ten records from decimal-separator on

TEST(ListFile, ReadsAHandWrittenFileAndWritesItBackByteForByte) {
  const TReadOutcome read = ParseListFile(kHandWritten);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  const TQuantityList& list = *read.List;
  EXPECT_EQ(list.Header().Project, "综合楼");
  EXPECT_EQ(list.Header().Note, "二层\t柱与承台");
  ASSERT_EQ(list.Materials().size(), 3u);
  EXPECT_EQ(list.Materials()[1], (TMaterial{"C30", 2450.5}));
  EXPECT_FALSE(list.Materials()[2].Density);
  ASSERT_EQ(list.size(), 3u);

  const TRowInput& tube = list.Row(0).Input;
  EXPECT_EQ(tube.Element, "KZ-3");
  EXPECT_EQ(tube.Solid, geometry::skCylinderAndTube);
  EXPECT_EQ(tube.Count, 12);
  EXPECT_EQ(tube.LossFactor, 1.02);
  EXPECT_EQ(tube.VolumeLine, 3);
  EXPECT_EQ(tube.AreaLine, 5);
  EXPECT_EQ(tube.Note, "外径\\内径");
  EXPECT_EQ(tube.Texts[3], "2400");
  EXPECT_EQ(tube.Texts[4], "");
  EXPECT_EQ(list.Row(2).Input.Unit, TLengthUnit::Metre);
  EXPECT_FALSE(list.Row(1).Input.AreaLine);

  // Results are computed on reading: 12 tubes × 0.378π m³ × 1.02 and 4 caps × 5.6/3 m³.
  const TTotals totals = list.Totals();
  EXPECT_EQ(totals.ComputedRows, 3u);
  EXPECT_EQ(geometry::FormatResult(static_cast<double>(totals.PerMaterial.at(0).Volume)),
            "22.002");  // 14.535 + 7.467
  EXPECT_EQ(ListFileText(list), kHandWritten);
}

TEST(ListFile, KeepsAnyTextThroughARoundTrip) {
  TQuantityList list;
  list.SetHeader({"项目\n第二行", "李\\工", std::string("\x01\x7F\xFF\xC3(", 5)});
  list.SetMaterials({{"无", std::nullopt}, {"密\t度", 0.1}, {"重", kMaxDensity}});
  TRowInput row = NewRowInput(geometry::skTruncatedCylinder);
  row.Element = "\t前后有制表符\t";
  row.Texts = {"1", "-2.5", "", "abc", "", "", "", "孤立的第八格"};
  row.LossFactor = 0.1 + 0.2;  // not a short decimal: written to the last digit
  row.Count = kMaxCount;
  row.Density = 5e-324;
  row.Note = "\r\n";
  row.Material = "不在材料表里";
  list.Append(row);
  list.Append(NewRowInput(geometry::skRightCone));

  const std::string text = ListFileText(list);
  const TReadOutcome read = ParseListFile(text);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_TRUE(*read.List == list);
  EXPECT_EQ(read.List->Row(0).Input.LossFactor, 0.1 + 0.2);
  EXPECT_EQ(ListFileText(*read.List), text);
  // Every record is one line, whatever the texts hold.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 4 + 3 + 1 + 2 + 1);
}

TEST(ListFile, ReadsTheSameFromAStreamAsFromText) {
  std::istringstream in(kHandWritten);
  const TReadOutcome read = ReadListFile(in, kHandWritten.size());
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_TRUE(*read.List == *ParseListFile(kHandWritten).List);
  std::ostringstream out;
  EXPECT_TRUE(WriteListFile(*read.List, out));
  EXPECT_EQ(out.str(), kHandWritten);
}

TEST(ListFile, TakesCrLfLineEndsAndAByteOrderMark) {
  std::string windows = "\xEF\xBB\xBF";
  for (const char c : kHandWritten) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const TReadOutcome read = ParseListFile(windows);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(ListFileText(*read.List), kHandWritten);
}

TEST(ListFile, RefusesANewerVersionSayingWhichItIs) {
  const TReadOutcome read = ParseListFile("qelvaro-list\t3\nrow\tsomething new\n");
  EXPECT_FALSE(read.Succeeded());
  EXPECT_EQ(read.ErrorLine, 1u);
  EXPECT_EQ(read.Error,
            "这个工程量清单文件的格式版本是 3，本程序只能读取版本 2。请用较新版本的 Qelvaro "
            "打开它。");
}

struct TDamage {
  const char* Name;
  std::string Text;
  std::size_t Line;
  const char* Message;
};

// Replaces line `line` (1-based) of the hand-written file.
std::string WithLine(std::size_t line, const std::string& replacement) {
  std::istringstream in(kHandWritten);
  std::string out, current;
  for (std::size_t n = 1; std::getline(in, current); ++n)
    out += (n == line ? replacement : current) + "\n";
  return out;
}

const std::string kTube = "row\tKZ-3\t园柱和空心园柱\tmm\t12\t1.02\t3\t5\t钢筋混凝土\t2500\t\t600";

const TDamage kDamages[] = {
    {"empty", "", 1, "文件是空的，不是 Qelvaro 工程量清单文件"},
    {"foreign", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 1,
     "第 1 行：这不是 Qelvaro 工程量清单文件（第一行应以“qelvaro-list”开头）"},
    {"csv_list", "solid,s1,s2\n球,2\n", 1,
     "第 1 行：这不是 Qelvaro 工程量清单文件（第一行应以“qelvaro-list”开头）"},
    {"bad_version", "qelvaro-list\tzwei\n", 1, "第 1 行：文件标识后的格式版本“zwei”不是正整数"},
    // A file saved with CR alone between lines is one long first line: the message says so
    // instead of quoting the whole file.
    {"cr_only_line_ends", "qelvaro-list\t2\rproject\t综合楼\rauthor\t张工\r", 1,
     "第 1 行：行尾是单独的回车符（CR）：请把文件存为以换行符（LF 或 CR LF）分行的文本"},
    // Quoted values show control characters escaped, never raw.
    {"escaped_tab_in_count", WithLine(12, "row\tA\t球\tmm\t2\\t5\t1\t0\t\t无\t\t\t1"), 12,
     "第 12 行：第 4 个字段（数量）“2\\t5”不是 1 到 1000000000 之间的整数"},
    {"absurd_loss_factor", WithLine(13, "row\tA\t球\tm\t1\t1.797e308\t0\t\t无\t\t\t1"), 13,
     "第 13 行：第 5 个字段（损耗系数）“1.797e308”大于 100，不是合理的值"},
    {"absurd_density", WithLine(13, "row\tA\t球\tm\t1\t1\t0\t\t无\t1.797e308\t\t1"), 13,
     "第 13 行：第 9 个字段（密度）“1.797e308”大于 100000，不是合理的值"},
    {"absurd_material_density", WithLine(8, "material\t钢材\t1e300"), 8,
     "第 8 行：第 2 个字段（密度）“1e300”大于 100000，不是合理的值"},
    {"record_after_end", kHandWritten + "row\tA\t球\tm\t1\t1\t0\t\t无\t\t\t1\n", 15,
     "第 15 行：结束记录“end”之后不能再有记录"},
    {"unknown_solid", WithLine(11, "row\tA\t圆台\tmm\t1\t1\t0\t\t无\t\t\t1\t2\t3\t4"), 11,
     "第 11 行：第 2 个字段（形体）“圆台”不是十七种形体之一"},
    {"zero_count", WithLine(12, "row\tA\t球\tmm\t0\t1\t0\t\t无\t\t\t1"), 12,
     "第 12 行：第 4 个字段（数量）“0”不是 1 到 1000000000 之间的整数"},
    {"count_with_decimals", WithLine(12, "row\tA\t球\tmm\t2.5\t1\t0\t\t无\t\t\t1"), 12,
     "第 12 行：第 4 个字段（数量）“2.5”不是 1 到 1000000000 之间的整数"},
    {"unit", WithLine(13, "row\tA\t球\tinch\t1\t1\t0\t\t无\t\t\t1"), 13,
     "第 13 行：第 3 个字段（单位）“inch”不是 mm、cm 或 m"},
    {"loss_factor", WithLine(13, "row\tA\t球\tm\t1\tnan\t0\t\t无\t\t\t1"), 13,
     "第 13 行：第 5 个字段（损耗系数）“nan”不是大于 0 的数"},
    {"area_as_volume", WithLine(13, "row\tA\t球\tm\t1\t1\t1\t\t无\t\t\t1"), 13,
     "第 13 行：第 6 个字段（体积行）“1”不是球的体积结果行号"},
    {"negative_density", WithLine(13, "row\tA\t球\tm\t1\t1\t0\t\t无\t-5\t\t1"), 13,
     "第 13 行：第 9 个字段（密度）“-5”不是不小于 0 的数"},
    {"too_few_fields", WithLine(11, "row\tKZ-3\t园柱和空心园柱\tmm"), 11,
     "第 11 行：行记录应有 10 到 18 个字段，却有 3 个"},
    {"too_many_slots", WithLine(11, kTube + "\t1\t2\t3\t4\t5\t6\t7\t8"), 11,
     "第 11 行：行记录应有 10 到 18 个字段，却有 19 个"},
    {"bad_escape", WithLine(5, "author\t张\\q"), 5, "第 5 行：第 1 个字段中有无效的转义“张\\q”"},
    {"raw_control", WithLine(5, "author\t张\x07"), 5, "第 5 行：第 11 个字节是控制字符"},
    {"stray_cr", WithLine(5, "author\t张\r工"), 5, "第 5 行：行中有回车符"},
    {"not_utf8", WithLine(4, "project\t\xD7\xDB\xBA\xCF\xC2\xA5"), 4,
     "第 4 行：第 9 个字节起不是有效的 UTF-8 文字"},
    {"unknown_record", WithLine(9, "colour\tred"), 9, "第 9 行：不认识的记录“colour”"},
    {"twice_project", WithLine(5, "project\t又一个"), 5, "第 5 行：记录“project”重复出现"},
    {"twice_material", WithLine(8, "material\t钢筋混凝土\t2400"), 8,
     "第 8 行：第 1 个字段（名称）：材料“钢筋混凝土”重复出现"},
    {"separator_after_rows",
     WithLine(3, "").substr(0, WithLine(3, "").rfind("end")) + "decimal-separator\t,\nend\t10\n",
     14, "第 14 行：小数点的记录必须写在各行之前"},
    {"digit_separator", WithLine(3, "decimal-separator\t5"), 3,
     "第 3 行：第 1 个字段（小数点）“5”不能作小数点"},
};

class DamagedFiles : public testing::TestWithParam<TDamage> {};

TEST_P(DamagedFiles, AreRefusedNamingTheLine) {
  const TDamage& c = GetParam();
  const TReadOutcome read = ParseListFile(c.Text);
  EXPECT_FALSE(read.Succeeded());
  EXPECT_FALSE(read.Cancelled);
  EXPECT_EQ(read.ErrorLine, c.Line);
  EXPECT_EQ(read.Error, c.Message);
}

INSTANTIATE_TEST_SUITE_P(ListFile, DamagedFiles, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ListFile, RefusesOverlongLinesWithoutHoldingThem) {
  std::string text = "qelvaro-list\t2\nproject\t" + std::string(kMaxLineBytes, 'x') + "\n";
  TReadOutcome read = ParseListFile(text);
  EXPECT_EQ(read.ErrorLine, 2u);
  EXPECT_EQ(read.Error, "第 2 行：这一行超过 65536 字节，文件已损坏");
  // A foreign file without line ends is named foreign, not overlong.
  std::istringstream binary(std::string(1 << 20, '\xAB'));
  read = ReadListFile(binary);
  EXPECT_EQ(read.Error, "第 1 行：这不是 Qelvaro 工程量清单文件");
}

TEST(ListFile, ReportsProgressAndCanBeCancelled) {
  TQuantityList list;
  TRowInput row = NewRowInput(geometry::skSphere);
  row.Texts[0] = "1";
  for (int i = 0; i < 10000; ++i) list.Append(row);
  const std::string text = ListFileText(list);

  std::vector<std::uint64_t> reported;
  const TReadOutcome whole = ParseListFile(text, [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, text.size());
    reported.push_back(done);
    return true;
  });
  ASSERT_TRUE(whole.Succeeded());
  ASSERT_GE(reported.size(), 3u);
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_EQ(reported.back(), text.size());

  int calls = 0;
  const TReadOutcome cancelled =
      ParseListFile(text, [&](std::uint64_t, std::uint64_t) { return ++calls < 2; });
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_FALSE(cancelled.Succeeded());
  EXPECT_TRUE(cancelled.Error.empty());

  std::ostringstream out;
  EXPECT_FALSE(WriteListFile(list, out, [](std::uint64_t, std::uint64_t) { return false; }));
  // A stream that fails (a full disk, say) is reported, not taken for a written file.
  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  EXPECT_FALSE(WriteListFile(list, broken));
}

TEST(ListFile, GivesTextsTypedUnderAnotherSeparatorTheProgramsOwn) {
  const std::string comma =
      "qelvaro-list\t2\ndecimal-separator\t,\nrow\tA\t球\tm\t1\t1\t0\t\t无\t\t\t1,5\nend\t2\n";
  TReadOutcome read = ParseListFile(comma);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.List->Row(0).Input.Texts[0], "1.5");
  EXPECT_EQ(geometry::FormatResult(static_cast<double>(read.List->Row(0).Result.UnitVolume)),
            "14.137");

  geometry::SetDecimalSeparator(",");
  read = ParseListFile(comma);
  const std::string written = read.Succeeded() ? ListFileText(*read.List) : read.Error;
  geometry::SetDecimalSeparator(".");
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.List->Row(0).Input.Texts[0], "1,5");
  EXPECT_NE(written.find("decimal-separator\t,\n"), std::string::npos);
}

// A list whose last row ends in numbers that still read when cut: 600 as 60, 2500 as 25.
TQuantityList ListEndingInLongNumbers() {
  TQuantityList list;
  TRowInput column = NewRowInput(geometry::skCuboid);
  column.Element = "KZ-1";
  column.Texts = {"400", "500", "3600"};
  list.Append(column);
  TRowInput beam = NewRowInput(geometry::skCuboid);
  beam.Element = "L-2";
  beam.Material = "钢筋混凝土";
  beam.Density = 2500;
  beam.Texts = {"300", "6000", "600"};
  list.Append(beam);
  return list;
}

TEST(ListFile, RefusesEveryCutOffFileAsIncomplete) {
  const std::string text = ListFileText(ListEndingInLongNumbers());
  ASSERT_TRUE(ParseListFile(text).Succeeded());
  for (std::size_t size = 0; size < text.size(); ++size) {
    const TReadOutcome read = ParseListFile(std::string_view(text).substr(0, size));
    ASSERT_FALSE(read.Succeeded()) << "cut after " << size << " bytes";
    // Past the first line, the file is known to be a list, and only its end is missing.
    if (size > text.find('\n')) {
      EXPECT_TRUE(read.Truncated) << size;
      EXPECT_EQ(read.Error, kTruncatedFile) << size;
    }
  }
}

TEST(ListFile, OffersTheWholeRecordsOfACutOffFile) {
  const std::string text = ListFileText(ListEndingInLongNumbers());
  // Cut inside the last row's height, "600" left as "60": that row is not taken at all.
  const std::size_t cut = text.rfind("600\n") + 2;
  TReadOutcome read = ParseListFile(std::string_view(text).substr(0, cut));
  ASSERT_TRUE(read.Truncated);
  ASSERT_TRUE(read.Partial);
  ASSERT_EQ(read.Partial->size(), 1u);
  EXPECT_EQ(read.Partial->Row(0).Input.Element, "KZ-1");
  EXPECT_EQ(read.Partial->Materials(), DefaultMaterials());

  // Cut at the end of a line: every row before it is there, but the closing record is not.
  read = ParseListFile(std::string_view(text).substr(0, text.rfind("end\t")));
  ASSERT_TRUE(read.Truncated);
  ASSERT_TRUE(read.Partial);
  EXPECT_TRUE(*read.Partial == ListEndingInLongNumbers());
}

TEST(ListFile, RefusesAFileWhoseClosingCountDisagrees) {
  // A row lost from the middle (a bad copy, a hand edit gone wrong) leaves the count wrong.
  std::string text = kHandWritten;
  const std::size_t row = text.find("row\tCT-1");
  text.erase(row, text.find('\n', row) + 1 - row);
  const TReadOutcome read = ParseListFile(text);
  EXPECT_FALSE(read.Succeeded());
  EXPECT_TRUE(read.Truncated);
  EXPECT_EQ(read.Error, "文件不完整（可能被截断）");
  EXPECT_EQ(read.ErrorLine, 13u);
}

TEST(ListFile, OpensAFirstVersionFileWithoutClosingRecordWithANote) {
  std::string text = kHandWritten;
  text.replace(0, text.find('\n'), "qelvaro-list\t1");
  TReadOutcome read = ParseListFile(text.substr(0, text.rfind("end\t")));
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.List->size(), 3u);
  EXPECT_FALSE(read.Note.empty());
  // Saved again, it is a whole file of the current version.
  EXPECT_EQ(ListFileText(*read.List), kHandWritten);

  read = ParseListFile(kHandWritten);
  ASSERT_TRUE(read.Succeeded());
  EXPECT_TRUE(read.Note.empty());
}

// Texts whose record is just within or just beyond what a line may hold: each backslash is
// written as two bytes, so a note of 40 000 of them needs an 80 000-byte line.
struct TLongText {
  const char* Name;
  std::size_t Backslashes;
  bool Fits;
};

class LongNotes : public testing::TestWithParam<TLongText> {};

TEST_P(LongNotes, AreTakenOnlyWhenTheirFileReadsBack) {
  TRowInput row = NewRowInput(geometry::skSphere);
  row.Texts[0] = "1";
  // The record without the note: "row", 11 tabs and the other fields, and the line end.
  row.Note.clear();
  const std::size_t bare = 27;
  EXPECT_EQ(RowRecordBytes(row), bare);
  row.Note.assign(GetParam().Backslashes, '\\');
  const std::size_t bytes = bare + 2 * GetParam().Backslashes;
  EXPECT_EQ(RowRecordBytes(row), bytes);
  TQuantityList list;
  if (!GetParam().Fits) {
    EXPECT_EQ(RowInputProblem(row), RowTooLongMessage());
    EXPECT_THROW(list.Append(row), std::invalid_argument);
    return;
  }
  list.Append(row);
  const std::string text = ListFileText(list);
  const TReadOutcome read = ParseListFile(text);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.List->Row(0).Input.Note, row.Note);
}

// The sphere's record without a note is 27 bytes: "row" and eleven tabs (14), "球" (3), "mm" (2),
// "1", "1", "0", "无" (3), "1" and the line end.
INSTANTIATE_TEST_SUITE_P(ListFile, LongNotes,
                         testing::Values(TLongText{"typed_in_a_cell", 40'000, false},
                                         TLongText{"just_fits", (kMaxLineBytes - 27) / 2, true},
                                         TLongText{"one_too_many", (kMaxLineBytes - 27) / 2 + 1,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ListFile, WriterRefusesWhatTheReaderWouldRefuse) {
  // A list built past the model's checks cannot exist, so the writer's own check is reached
  // through the header's limit, which the header setter keeps too.
  TQuantityList list;
  EXPECT_THROW(list.SetHeader({std::string(kMaxLineBytes, '\\'), "", ""}), std::invalid_argument);
  EXPECT_EQ(HeaderProblem({"", "", std::string(kMaxLineBytes / 2, '\\')}),
            "备注太长：写入清单文件后超过 65536 字节");
  list.SetHeader({std::string(kMaxLineBytes / 2 - 16, '\\'), "", ""});
  std::ostringstream out;
  std::string error = "untouched";
  EXPECT_TRUE(WriteListFile(list, out, {}, &error));
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(ParseListFile(out.str()).Succeeded());
}

}  // namespace
}  // namespace takeoff
