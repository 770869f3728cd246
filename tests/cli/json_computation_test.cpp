// The computation a single JSON answer carries: each line's formula, the typed values put in, the
// intermediates it needs and the mark of an approximation. Worked by hand: the right cone 3, 4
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

}  // namespace
