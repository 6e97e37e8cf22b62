// `tarnfell balance` runs the autopilot on each asked level in processes of
// its own and reports per level; bad options are refused.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/tools/run_tool.h"

namespace tests {
namespace {

TEST(BalanceCommand, PlaysEachLevelWithEachSeedAndReportsPerLevel) {
  ScratchDir dir;
  const auto svg = (dir.path() / "chart.svg").string();
  // Two levels with two runs each make four games. The chart goes to its own file, which leaves
  // standard output as pure JSON for the parse below.
  const ToolRun r = RunTarnfell({"balance", "--levels", "1-2", "--runs", "2", "--jobs", "2", "--json", "--svg", svg});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto report = nlohmann::json::parse(r.out);
  ASSERT_EQ(report["levels"].size(), 2u) << r.out;
  for (int i = 0; i < 2; ++i) {
    const auto& level = report["levels"][i];
    SCOPED_TRACE(level.dump());
    // Levels come back in ascending order, so index 0 holds level 1 and index 1 holds level 2.
    EXPECT_EQ(level["level"], i + 1);
    EXPECT_EQ(level["runs"], 2);
    EXPECT_EQ(level["failed"], 0);
    EXPECT_EQ(level["unfinished"], 0);
    EXPECT_GT(level["mean_duration"].get<double>(), 0);
    EXPECT_GT(level["mean_kills"].get<double>(), 0);
  }
  // Searching backwards from position 0 can match only at the start, so 0 means the file begins
  // with the tag.
  EXPECT_EQ(ReadText(svg).rfind("<svg", 0), 0u);
  EXPECT_FALSE(Contains(r.err, "runs")) << "no progress bar when standard error is not a terminal";

  const ToolRun table = RunTarnfell({"balance", "--levels", "1", "--runs", "1"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_TRUE(Contains(table.out, "level  runs  win rate")) << table.out;
}

TEST(BalanceCommand, RefusesBadLevelsRunsAndTuning) {
  // Levels count from 1 and a range must not run backwards, which is why 0-2 and 3-1 are refused
  // like the non-number x. Each refusal exits with status 2 and explains itself on standard error.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"balance", "--levels", "3-1"}, "--levels takes A-B"},
      {{"balance", "--levels", "x"}, "--levels takes A-B"},
      {{"balance", "--levels", "0-2"}, "--levels takes A-B"},
      {{"balance", "--runs", "0"}, "--runs takes 1 or more"},
      {{"balance", "--tune", "Nope.x=1"}, "unknown name \"Nope\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const ToolRun r = RunTarnfell(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, c.error)) << r.err;
  }
}

}  // namespace
}  // namespace tests
