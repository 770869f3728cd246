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
    "qelvaro-list\t1\n"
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
    "end\t10\n";  // the ten records from decimal-separator on, which a version 1 file may have

// The same list as the program saves it now: version 3, with the list's settings, sections and
// bill items (none here), and four more fields in each row before its slots.
const std::string kHandWrittenSaved =
    "qelvaro-list\t3\n"
    "# Qelvaro 工程量清单：每行一条记录，字段以制表符分隔，\\t \\n \\r \\\\ \\xHH 为转义。\n"
    "decimal-separator\t.\n"
    "project\t综合楼\n"
    "author\t张工\n"
    "note\t二层\\t柱与承台\n"
    "material\t钢筋混凝土\t2500\n"
    "material\tC30\t2450.5\n"
    "material\t无\t\n"
    "bill-rounding\t0\n"
    "unit\tm³\t2\nunit\tm²\t2\nunit\tm\t2\nunit\tt\t3\nunit\tkg\t2\n"
    "unit\t个\t0\nunit\t根\t0\nunit\t块\t0\nunit\t樘\t0\nunit\t套\t0\n"
    "unit\t台\t0\nunit\t组\t0\nunit\t株\t0\nunit\t处\t0\nunit\t项\t0\n"
    "# row 构件 形体 单位 数量 损耗系数 体积行 面积行 材料 密度 备注 计量单位 扣减 分部 项目编码 "
    "尺寸…\n"
    "# expr 构件 计算式 计量单位 mm 数量 损耗系数 材料 密度 扣减 分部 项目编码 备注\n"
    "row\tKZ-3\t园柱和空心园柱\tmm\t12\t1."
    "02\t3\t5\t钢筋混凝土\t2500\t外径\\\\内径\tm³\t\t\t\t600\t450\t"
    "150\t2400\n"
    "row\tCT-1\t棱台\tmm\t4\t1\t0\t\t钢筋混凝土\t2500\t\tm³\t\t\t\t4000000\t1000000\t800\t1415097\t"
    "4\n"
    "row\tT1\t球\tm\t1\t1\t0\t1\t无\t\t\tm³\t\t\t\t1.5\n"
    "end\t26\n";  // 4 header records, 3 materials, the rounding, 15 units, 3 rows

TEST(ListFile, ReadsAHandWrittenFileAndSavesItInTheCurrentVersion) {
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
  // An older file opens as it was shown: no rounding as bills are written.
  EXPECT_FALSE(list.BillRounding());
  EXPECT_EQ(ListFileText(list), kHandWrittenSaved);

  // The saved file reads as the same list and is written back byte for byte.
  const TReadOutcome saved = ParseListFile(kHandWrittenSaved);
  ASSERT_TRUE(saved.Succeeded()) << saved.Error;
  EXPECT_TRUE(*saved.List == list);
  EXPECT_EQ(ListFileText(*saved.List), kHandWrittenSaved);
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
  // 2 lines of head, 4 header records, 3 materials, the rounding, 15 units, 2 comments, 2 rows,
  // the closing record.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 4 + 3 + 1 + 15 + 2 + 2 + 1);
}

TEST(ListFile, ReadsTheSameFromAStreamAsFromText) {
  std::istringstream in(kHandWritten);
  const TReadOutcome read = ReadListFile(in, kHandWritten.size());
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_TRUE(*read.List == *ParseListFile(kHandWritten).List);
  std::ostringstream out;
  EXPECT_TRUE(WriteListFile(*read.List, out));
  EXPECT_EQ(out.str(), kHandWrittenSaved);
}

TEST(ListFile, TakesCrLfLineEndsAndAByteOrderMark) {
  std::string windows = "\xEF\xBB\xBF";
  for (const char c : kHandWritten) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const TReadOutcome read = ParseListFile(windows);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(ListFileText(*read.List), kHandWrittenSaved);
}

TEST(ListFile, RefusesANewerVersionSayingWhichItIs) {
  const TReadOutcome read = ParseListFile("qelvaro-list\t4\nrow\tsomething new\n");
  EXPECT_FALSE(read.Succeeded());
  EXPECT_EQ(read.ErrorLine, 1u);
  EXPECT_EQ(read.Error,
            "这个工程量清单文件的格式版本是 4，本程序只能读取版本 3。请用较新版本的 Qelvaro "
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
      "qelvaro-list\t1\ndecimal-separator\t,\nrow\tA\t球\tm\t1\t1\t0\t\t无\t\t\t1,5\nend\t2\n";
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
    // The line named is one the cut file has, even when it stops inside its first line.
    const std::size_t lines = 1 + std::count(text.begin(), text.begin() + size, '\n');
    EXPECT_GE(read.ErrorLine, 1u) << size;
    EXPECT_LE(read.ErrorLine, lines) << size;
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
  EXPECT_EQ(ListFileText(*read.List), kHandWrittenSaved);

  read = ParseListFile(kHandWrittenSaved);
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
  // The record without the note: "row", 15 tabs and the other fields, and the line end.
  row.Note.clear();
  const std::size_t bare = 34;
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

// The sphere's record without a note is 34 bytes: "row" and fifteen tabs (18), "球" (3), "mm" (2),
// "1", "1", "0", "无" (3), "m³" (3), "1" and the line end.
INSTANTIATE_TEST_SUITE_P(ListFile, LongNotes,
                         testing::Values(TLongText{"typed_in_a_cell", 40'000, false},
                                         TLongText{"just_fits", (kMaxLineBytes - 34) / 2, true},
                                         TLongText{"one_too_many", (kMaxLineBytes - 34) / 2 + 1,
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

// A take-off written by hand in the current version: sections, bill items, expression rows in
// m³ and in mm, a deduction by mark and one by its minus sign.
const std::string kTakeOff =
    "qelvaro-list\t2\n"
    "decimal-separator\t.\n"
    "bill-rounding\t1\n"
    "unit\tm³\t2\n"
    "unit\tt\t3\n"
    "unit\t根\t0\n"
    "section\t基础\n"
    "section\t一层\n"
    "bill\t010501002001\t带形基础\tC30\\n商品混凝土\tm³\n"
    "bill\t010505001001\t有梁板\t\tm³\n"
    "expr\tJL-1\t(12+8)*2*1.2*0.5\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t基础\t010501002001\t\n"
    "expr\t洞口\t1500*400*500\tm³\tmm\t1\t1\t钢筋混凝土\t2500\t1\t基础\t010501002001\t扣减\n"
    "expr\t预留\t－0.1×0.5×0.5\tm³\t\t2\t1\t无\t\t\t基础\t010501002001\t\n"
    "expr\tB-1\t6.6×4.2×0.12\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t一层\t010505001001\t\n"
    "row\tCT-1\t长方体\tm\t4\t1\t0\t\t钢筋混凝土\t2500\t\tm³\t\t基础\t\t2\t2\t1\n";

TEST(ListFile, ReadsATakeOffWithSectionsBillItemsAndExpressions) {
  const TReadOutcome read = ParseListFile(kTakeOff);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  const TQuantityList& list = *read.List;
  EXPECT_TRUE(list.BillRounding());
  EXPECT_EQ(list.QuantityUnits(), (std::vector<TQuantityUnit>{{"m³", 2}, {"t", 3}, {"根", 0}}));
  EXPECT_EQ(list.Sections(), (std::vector<std::string>{"基础", "一层"}));
  ASSERT_EQ(list.BillItems().size(), 2u);
  EXPECT_EQ(list.BillItems()[0].Features, "C30\n商品混凝土");
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list.Row(1).Input.Kind, TRowKind::Expression);
  EXPECT_TRUE(list.Row(1).Input.InMillimetres);
  EXPECT_TRUE(list.Row(1).Input.Deduction);
  EXPECT_EQ(list.Row(4).Input.Kind, TRowKind::Solid);

  // 基础: 24 − 0.3 − 2 × 0.025 (by its full-width minus) + 4 × 4 = 39.65 m³;
  // 带形基础: 24 − 0.3 − 0.05 = 23.65 m³; 有梁板: 3.3264 → 3.33 m³.
  const TTotals totals = list.Totals();
  ASSERT_EQ(totals.PerSection.size(), 2u);
  EXPECT_EQ(totals.PerSection[0].Section, "基础");
  EXPECT_EQ(totals.PerSection[0].PerUnit.at(0).Shown.Text(), "39.65");
  EXPECT_EQ(totals.PerSection[0].PerUnit.at(0).Deductions, 2u);
  EXPECT_EQ(totals.PerBill.at(0).Total.Shown.Text(), "23.65");
  EXPECT_EQ(totals.PerBill.at(1).Total.Shown.Text(), "3.33");
  // Mass of the 钢筋混凝土 rows at 2.5 t/m³: (24 − 0.3 + 3.3264 + 16) × 2.5 = 107.566 t.
  EXPECT_EQ(totals.ShownMass.Text(), "107.566");

  // Written back byte for byte, once the writer's comment lines are in.
  const std::string written = ListFileText(list);
  const TReadOutcome again = ParseListFile(written);
  ASSERT_TRUE(again.Succeeded()) << again.Error;
  EXPECT_TRUE(*again.List == list);
  EXPECT_EQ(ListFileText(*again.List), written);
}

TEST(ListFile, KeepsExpressionsTypedUnderAnotherSeparator) {
  const std::string comma =
      "qelvaro-list\t2\ndecimal-separator\t,\n"
      "expr\tW\t(3,6+0,24)*2\tm³\t\t1\t1\t无\t\t\t\t\t\n";
  const TReadOutcome read = ParseListFile(comma);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.List->Row(0).Input.Expression, "(3.6+0.24)*2");
  EXPECT_NEAR(static_cast<double>(read.List->Row(0).Result.Quantity), 7.68, 1e-15);
}

// Replaces line `line` (1-based) of the take-off.
std::string TakeOffWithLine(std::size_t line, const std::string& replacement) {
  std::istringstream in(kTakeOff);
  std::string out, current;
  for (std::size_t n = 1; std::getline(in, current); ++n)
    out += (n == line ? replacement : current) + "\n";
  return out;
}

const TDamage kTakeOffDamages[] = {
    {"expression_in_version_1", "qelvaro-list\t1\nexpr\tA\t1\tm³\t\t1\t1\t无\t\t\t\t\t\n", 2,
     "第 2 行：不认识的记录“expr”"},
    {"section_in_version_1", "qelvaro-list\t1\nsection\t基础\n", 2,
     "第 2 行：不认识的记录“section”"},
    {"expression_fields", TakeOffWithLine(11, "expr\tJL-1\t1\tm³"), 11,
     "第 11 行：记录“expr”应有 12 个字段，却有 3 个"},
    {"millimetre_mark", TakeOffWithLine(11, "expr\tA\t1\tm³\tcm\t1\t1\t无\t\t\t\t\t"), 11,
     "第 11 行：第 4 个字段（mm）“cm”应为空或 mm"},
    {"millimetre_pieces", TakeOffWithLine(11, "expr\tA\t1\t根\tmm\t1\t1\t无\t\t\t\t\t"), 11,
     "第 11 行：只有以 m³、m² 或 m 计量的计算式可以按 mm 输入"},
    {"deduction_mark", TakeOffWithLine(11, "expr\tA\t1\tm³\t\t1\t1\t无\t\tyes\t\t\t"), 11,
     "第 11 行：第 9 个字段（扣减）“yes”应为空或 1"},
    {"bill_code", TakeOffWithLine(9, "bill\t0105010020\t带形基础\t\tm³"), 9,
     "第 9 行：项目编码“0105010020”不是 12 位数字（补充项目如 01B001）"},
    {"bill_twice", TakeOffWithLine(10, "bill\t010501002001\t又一个\t\tm³"), 10,
     "第 10 行：第 1 个字段（项目编码）“010501002001”重复出现"},
    {"bill_without_unit", TakeOffWithLine(10, "bill\t010505001001\t有梁板\t\t"), 10,
     "第 10 行：清单项 010505001001 没有计量单位"},
    {"section_twice", TakeOffWithLine(8, "section\t基础"), 8,
     "第 8 行：第 1 个字段（分部）“基础”重复出现"},
    {"section_after_rows", kTakeOff + "section\t二层\n", 16,
     "第 16 行：记录“section”必须写在各行之前"},
    {"unit_decimals", TakeOffWithLine(5, "unit\tt\t7"), 5,
     "第 5 行：第 2 个字段（小数位数）“7”不是 0 到 6 之间的整数"},
    {"unit_twice", TakeOffWithLine(5, "unit\tm³\t3"), 5, "第 5 行：计量单位“m³”出现了两次"},
    {"rounding", TakeOffWithLine(3, "bill-rounding\tyes"), 3,
     "第 3 行：第 1 个字段（按清单取位）“yes”应为 0 或 1"},
    {"solid_in_pieces",
     TakeOffWithLine(15, "row\tCT-1\t长方体\tm\t4\t1\t0\t\t无\t\t\t根\t\t\t\t2\t2\t1"), 15,
     "第 15 行：形体行的计量单位只能是 m³、m² 或 t"},
    {"row_version_1_fields", TakeOffWithLine(15, "row\tA\t球\tm\t1\t1\t0\t\t无\t\t\t1"), 15,
     "第 15 行：行记录应有 14 到 22 个字段，却有 11 个"},
};

INSTANTIATE_TEST_SUITE_P(TakeOff, DamagedFiles, testing::ValuesIn(kTakeOffDamages),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace takeoff
