// The computation a single JSON answer carries: each line's formula, the typed values put in, the
// intermediates it needs, the mark of an approximation and the dimension checks; and the checks in
// the text and CSV outputs. Torus 10, 2: V = 2π²·10·4 = 789.568 = S = 4π²·20. Worked by hand: the right cone 3, 4
// has l = 5, S1 = 15π = 47.124; the barrel 2, 1, 3 has its Kepler line π · 3/12 · 9 = 7.069.
#include <gtest/gtest.h>

#include <string>

#include "cli/command_line.h"
#include "cli/commands.h"

namespace {

std::string SingleJson(const char* solid, std::vector<std::string> slots) {
  cli::TCommand command;
  command.Json = true;
  command.Solid = solid;
  command.SlotTexts = std::move(slots);
  cli::TStringSink out, err;
  EXPECT_EQ(cli::RunSingle(command, out, err), 0);
  EXPECT_EQ(err.Text(), "");
  return out.Text();
}

TEST(JsonComputation, LineCarriesItsIntermediateFirst) {
  const std::string json = SingleJson("直园锥", {"3", "4"});
  EXPECT_NE(json.find("\"text\":\"   直圆锥的侧表面积S1=47.124\",\"formula\":\"S1 = π × r × l\","
                      "\"substituted\":\"π × 3 × 5.000\","
                      "\"intermediates\":[\"l = √(h² + r²) = √(4² + 3²) = 5.000\"]}"),
            std::string::npos)
      << json;
}

TEST(JsonComputation, ApproximationIsMarked) {
  const std::string json = SingleJson("桶形", {"2", "1", "-3"});
  EXPECT_NE(json.find("\"formula\":\"V = π × l/12 × (2 × D² + d²)\","
                      "\"substituted\":\"π × (-3)/12 × (2 × 2² + 1²)\",\"approximate\":true}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("-7.069"), std::string::npos) << json;
}

// A torus typed with diameters that are not twice its radii: D = 99 against 2R = 20 (395 %
// more) and d = 77 against 2r = 4; r = 2 ≤ R = 10 agrees.
TEST(JsonComputation, TorusChecksCarryBothDisagreements) {
  const std::string json = SingleJson("圆环体", {"10", "99", "2", "77"});
  EXPECT_NE(json.find("\"checks\":[{\"slot\":\"D=\",\"typed\":\"99\",\"derived\":\"20\","
                      "\"formula\":\"D = 2 × R\",\"verdict\":\"不一致\",\"difference\":\"差 395 %\","),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"slot\":\"d=\",\"typed\":\"77\",\"derived\":\"4\",\"formula\":\"d = 2 × r\","
                      "\"verdict\":\"不一致\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"slot\":\"r=\",\"typed\":\"2\",\"derived\":\"≤ 10\",\"formula\":\"r ≤ R\","
                      "\"verdict\":\"一致\""),
            std::string::npos)
      << json;
}

TEST(JsonComputation, SolidWithoutChecksHasAnEmptyList) {
  EXPECT_NE(SingleJson("球", {"1"}).find("\"checks\":[]}"), std::string::npos);
}

// Short crossed cylinders say which case their formula is.
TEST(JsonComputation, CrossedCylindersNameTheirCase) {
  const std::string json = SingleJson("交叉圆柱体", {"100", "1000", "150"});
  EXPECT_NE(json.find("31658369.483"), std::string::npos) << json;
  EXPECT_NE(json.find("\"case\":\"l ≥ 2r > l₁：短圆柱未穿过\""), std::string::npos) << json;
}

// The text output: the results exactly as the panel writes them, and one line per disagreement
// on standard error.
TEST(TextOutput, TorusDisagreementsFollowTheResults) {
  cli::TCommand command;
  command.Solid = "圆环体";
  command.SlotTexts = {"10", "99", "2", "77"};
  cli::TStringSink out, err;
  EXPECT_EQ(cli::RunSingle(command, out, err), 0);
  EXPECT_EQ(out.Text(),
            "   圆环体的体积V=789.568\n"
            "   圆环体的表面积S=789.568\n");
  EXPECT_EQ(err.Text(),
            "尺寸校核：D=99 不一致（D = 2 × R：20，差 395 %）\n"
            "尺寸校核：d=77 不一致（d = 2 × r：4，差 1825 %）\n");
}

// The CSV output's last column: the disagreements of a row, "一致" where all agree.
TEST(CsvOutput, ChecksColumn) {
  cli::TStringSource in("solid,s1,s2,s3,s4\n圆环体,10,99,2,77\n圆环体,10,20,2,4\n");
  cli::TStringSink out, err;
  EXPECT_EQ(cli::RunCsv({}, in, out, err, "list.csv"), 0);
  const std::string text = out.Text();
  EXPECT_NE(text.find(",尺寸校核\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(",D=99 不一致（D = 2 × R：20，差 395 %）；d=77 不一致（d = 2 × r：4，差 1825 %）\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(",一致\r\n"), std::string::npos) << text;
}

}  // namespace
