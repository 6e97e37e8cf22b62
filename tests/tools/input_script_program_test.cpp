// An input script reaches the gun through the game's own input: while the
// scripted finger is held the gun fires on the frames its shot interval
// gives, and never while the finger is up.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/run_tool.h"

namespace tests {
namespace {

TEST(InputScriptProgram, TheGunFiresOnTheFramesTheScriptHoldsTheFinger) {
  ScratchDir dir;
  // Two holds well after the opening camera move: one still, one dragged.
  const struct {
    int down, up;
  } holds[] = {{300, 400}, {500, 600}};
  std::ofstream(dir.path() / "input.jsonl") << R"({"frame": 300, "x": 480, "y": 270, "down": true}
{"frame": 400, "x": 480, "y": 270, "down": false}
{"frame": 500, "x": 600, "y": 300, "down": true}
{"frame": 560, "x": 650, "y": 320, "down": true}
{"frame": 600, "x": 650, "y": 320, "down": false}
)";
  const auto trace = dir.path() / "trace.jsonl";
  const ToolRun r = RunTarnfell({"--headless", "--frames", "700", "--data-dir", (dir.path() / "data").string(),
                                 "--input", (dir.path() / "input.jsonl").string(), "--trace", trace.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<int64_t> shots;
  double shootTime = 0;
  for (const std::string& line : ReadLines(trace)) {
    const auto j = nlohmann::json::parse(line);
    if (j["event"] != "shot") continue;
    shots.push_back(j["frame"].get<int64_t>());
    shootTime = j["shoot_time"].get<double>();
  }
  ASSERT_FALSE(shots.empty()) << "the scripted finger fired nothing";
  // The interval is used up in whole frames; the shot comes on the frame after.
  const int wait = static_cast<int>(std::ceil(shootTime * 60 - 1e-4));
  std::vector<int64_t> want;
  for (const auto& h : holds)
    for (int64_t f = h.down + wait; f <= h.up; f += wait + 1) want.push_back(f);
  EXPECT_EQ(shots, want);
}

}  // namespace
}  // namespace tests
