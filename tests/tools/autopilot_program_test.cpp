// The autopilot plays the first level as a person would, through finger 0
// alone, and wins it with the default tuning on nearly every seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/tools/run_tool.h"

namespace tests {
namespace {

TEST(AutopilotProgram, WinsTheFirstLevelInNineOfTenSeeds) {
  const ToolRun r = RunTarnfell({"balance", "--levels", "1", "--runs", "10", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The parsed document is a temporary, so the level is copied out of it rather than held by
  // reference.
  const auto level = nlohmann::json::parse(r.out)["levels"][0];
  EXPECT_EQ(level["runs"], 10);
  // One run in ten may miss, but the check on unfinished below means it may not be one that never
  // reached an end.
  EXPECT_GE(level["wins"].get<int>(), 9) << level.dump();
  EXPECT_EQ(level["unfinished"], 0) << level.dump();
}

TEST(AutopilotProgram, PlaysThroughTheSameInputAsAPersonSoItsRunReplays) {
  ScratchDir dir;
  const auto p = [&](const char* name) { return (dir.path() / name).string(); };
  const ToolRun played = RunTarnfell({"--headless", "--autopilot", "--seed", "3", "--data-dir", p("data"),
                                      "--record", p("run.replay"), "--trace", p("first.jsonl")});
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_TRUE(Contains(played.out, "result: You Win")) << played.out;
  // Neither seed, autopilot nor data folder is passed: the replay has to get all it needs from the
  // recording to match the first trace line for line.
  const ToolRun replayed = RunTarnfell({"--replay", p("run.replay"), "--trace", p("second.jsonl")});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(ReadLines(p("second.jsonl")), ReadLines(p("first.jsonl")));
  EXPECT_EQ(replayed.out, played.out);
}

TEST(AutopilotProgram, RefusesBadAutopilotDataNamingTheValue) {
  ScratchDir dir;
  const auto copy = dir.path() / "assets";
  // The whole asset folder is copied so that the broken value goes into the copy and the source
  // tree stays as it is.
  std::filesystem::copy(SourcePath("assets"), copy, std::filesystem::copy_options::recursive);
  auto style = nlohmann::json::parse(ReadText(copy / "qa" / "Autopilot.json"));
  style["lookInterval"] = -1;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program reads it.
  std::ofstream(copy / "qa" / "Autopilot.json") << style.dump();
  const ToolRun r = RunTarnfell({"--headless", "--autopilot", "--data-dir", (dir.path() / "data").string(), "--assets",
                                 copy.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "qa/Autopilot")) << r.err;
  EXPECT_TRUE(Contains(r.err, "lookInterval: -1 is out of range")) << r.err;
}

}  // namespace
}  // namespace tests
