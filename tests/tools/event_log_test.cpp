// The autopilot's event logs of a few levels and seeds, against the logs the
// program wrote before the scene recipes moved to data: a change meant to
// keep the game's behaviour must leave every line as it was. To renew them
// after a change that alters play on purpose, run the program as below and
// copy its trace and output over the files in tests/tools/event_logs.

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/run_tool.h"

namespace tests {
namespace {

struct Played {
  int level, seed;
};

std::string Name(const Played& p) { return "level-" + std::to_string(p.level) + "-seed-" + std::to_string(p.seed); }

// The first line where `got` leaves `want`, with both texts, or "".
std::string FirstDifference(const std::vector<std::string>& want, const std::vector<std::string>& got) {
  for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
    const std::string w = i < want.size() ? want[i] : "(end of log)";
    const std::string g = i < got.size() ? got[i] : "(end of log)";
    if (w != g) return "line " + std::to_string(i + 1) + "\n  was: " + w + "\n  now: " + g;
  }
  return "";
}

class EventLog : public ::testing::TestWithParam<Played> {};

TEST_P(EventLog, MatchesTheStoredLogLineForLine) {
  const Played p = GetParam();
  ScratchDir dir;
  const std::string data = (dir.path() / "data").string(), trace = (dir.path() / "trace.jsonl").string();
  // The level played is the stored level + 1.
  const ToolRun set = RunTarnfell({"settings", "--data-dir", data, "set", "level", std::to_string(p.level - 1)});
  ASSERT_EQ(set.status, 0) << set.err;
  const ToolRun run = RunTarnfell({"--headless", "--autopilot", "--scene", "Main", "--seed", std::to_string(p.seed),
                                   "--data-dir", data, "--trace", trace});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto stored = SourcePath("tests/tools/event_logs") / Name(p);
  const std::vector<std::string> want = ReadLines(stored.string() + ".jsonl");
  ASSERT_FALSE(want.empty()) << "no stored log " << stored;
  EXPECT_EQ(FirstDifference(want, ReadLines(trace)), "");
  EXPECT_EQ(run.out, ReadText(stored.string() + ".out"));
}

INSTANTIATE_TEST_SUITE_P(Levels, EventLog,
                         ::testing::Values(Played{1, 1}, Played{1, 2}, Played{1, 3}, Played{12, 1}, Played{12, 2},
                                           Played{12, 3}, Played{24, 1}, Played{24, 2}, Played{24, 3}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace tests
