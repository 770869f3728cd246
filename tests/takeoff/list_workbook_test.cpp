// The workbook export's failure paths: a cancel in either pass, a missing folder and a text too
// long for a cell all leave the old file as it was and no temporary file. (What the workbook
// holds is read back by workbook_test.py with openpyxl.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "takeoff/list_workbook.h"

namespace takeoff {
namespace {

namespace fs = std::filesystem;

// Each test starts with a folder holding one file, the target with the content "old", so an
// untouched target and a count of one file together show that a failed export left nothing behind.
class WorkbookExport : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("qelvaro-xlsx-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, which would upset the file count.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    target_ = folder_ / fs::path(u8"清单.xlsx");
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // export runs.
    std::ofstream(target_) << "old";
    TRowInput input = NewRowInput(geometry::skSphere);
    input.Texts[0] = "1";
    for (int i = 0; i < 3000; ++i) list_.Append(input);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Content() const {
    std::ifstream in(target_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t Files() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_, target_;
  TQuantityList list_;
};

TEST_F(WorkbookExport, CancelledInEitherPassLeavesTheOldFile) {
  // Progress runs to 6000, two passes over 3000 rows: 0 stops at the first call, 4000 lets the
  // first pass finish and stops in the second.
  for (const std::uint64_t stopAt : {std::uint64_t{0}, std::uint64_t{4000}}) {
    std::uint64_t total = 0;
    const TExportOutcome outcome =
        ExportListWorkbook(list_, target_, [&](std::uint64_t done, std::uint64_t all) {
          total = all;
          return done < stopAt;
        });
    EXPECT_TRUE(outcome.Cancelled) << stopAt;
    EXPECT_TRUE(outcome.Error.empty()) << outcome.Error;
    EXPECT_EQ(total, 6000u);
    EXPECT_EQ(Content(), "old");
    EXPECT_EQ(Files(), 1u);
  }
}

TEST_F(WorkbookExport, ReplacesTheOldFileWhenComplete) {
  const TExportOutcome outcome = ExportListWorkbook(list_, target_);
  ASSERT_TRUE(outcome.Succeeded()) << outcome.Error;
  // An xlsx file is a ZIP archive, whose first two bytes are "PK".
  EXPECT_EQ(Content().substr(0, 2), "PK");
  EXPECT_EQ(Files(), 1u);
}

TEST_F(WorkbookExport, SaysInChineseWhyItCannotWrite) {
  EXPECT_EQ(ExportListWorkbook(list_, folder_ / fs::path(u8"没有") / "a.xlsx").Error,
            "无法写入“a.xlsx”：文件夹不存在");
  TRowInput input = list_.Row(0).Input;
  // At one byte per x the note fits the list's 65536-byte record limit, yet exceeds the cell's
  // 32767.
  input.Note = std::string(40000, 'x');
  // Index 2 counts from zero; the message counts from one and names row 3.
  list_.Update(2, input);
  EXPECT_EQ(ExportListWorkbook(list_, target_).Error,
            "无法写入“清单.xlsx”：第 3 行有一段文字超过了 Excel 单元格能放的 32767 字节");
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Files(), 1u);
}

}  // namespace
}  // namespace takeoff
