// The balance report's sums: runs read from their event logs, per-level
// means over the runs that ran, and the table, JSON and chart built on them.

#include <gtest/gtest.h>

#include "tools/tarnfell/balance_report.h"

namespace {

using namespace tarnfell;

// Builds one log line. Only end_game gets the time 61.5 and other events get 3.0, so a duration of
// 61.5 proves it was read from the end event. Empty fields add no trailing comma.
std::string Line(const std::string& event, const std::string& fields) {
  return "{\"frame\":1,\"t\":" + std::string(event == "end_game" ? "61.5" : "3.0") + ",\"event\":\"" + event + "\"" +
         (fields.empty() ? "" : "," + fields) + "}\n";
}

TEST(BalanceReport, ARunIsReadFromItsEventLog) {
  // Life comes from the end event if it has one (88 beats the earlier 70), else from the last hit
  // or heal (70, then 75 gives 75), else it stays unset. Without an end event the duration is 0,
  // even though the spawn line has a time. A last line cut off in the middle is passed over and
  // the win before it still counts.
  const struct {
    const char* name;
    std::string trace;
    bool ended, won;
    double duration;
    std::optional<double> life;
    int reward, kills;
  } cases[] = {
      {"a win", Line("spawn", "\"id\":1,\"type\":\"Boat\"") +
                    Line("end_game", "\"result\":\"win\",\"level\":3,\"kills\":7,\"headshots\":1,\"reward\":140,\"coins\":900"),
       true, true, 61.5, std::nullopt, 140, 7},
      {"a loss with hits", Line("player_hit", "\"damage\":30,\"life_before\":100,\"life_after\":70") +
                               Line("player_heal", "\"life_before\":70,\"life_after\":75,\"source\":\"regen\"") +
                               Line("end_game", "\"result\":\"lose\",\"level\":3,\"kills\":2,\"headshots\":0,\"reward\":51,\"coins\":10"),
       true, false, 61.5, 75.0, 51, 2},
      {"the end's own life wins", Line("player_hit", "\"damage\":30,\"life_before\":100,\"life_after\":70") +
                                      Line("end_game", "\"result\":\"win\",\"kills\":1,\"reward\":9,\"life\":88"),
       true, true, 61.5, 88.0, 9, 1},
      {"no end", Line("spawn", "\"id\":1,\"type\":\"Boat\""), false, false, 0, std::nullopt, 0, 0},
      {"a torn last line", Line("end_game", "\"result\":\"win\",\"kills\":4,\"reward\":20") + "{\"frame\":9,\"t\"", true,
       true, 61.5, std::nullopt, 20, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Level and seed come from these arguments; some of the traces carry no level at all.
    const BalanceRun r = ReadBalanceRun(c.trace, 3, 2);
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.seed, 2);
    EXPECT_EQ(r.ended, c.ended);
    EXPECT_EQ(r.won, c.won);
    EXPECT_DOUBLE_EQ(r.duration, c.duration);
    // Comparing the optionals checks presence as well as value, so an unknown life is not mistaken
    // for 0.
    EXPECT_EQ(r.life, c.life);
    EXPECT_EQ(r.reward, c.reward);
    EXPECT_EQ(r.kills, c.kills);
  }
}

TEST(BalanceReport, LevelsAverageTheRunsThatRan) {
  std::vector<BalanceRun> runs;
  auto add = [&](int level, bool ended, bool won, double duration, std::optional<double> life, int reward, int kills) {
    BalanceRun r;
    r.level = level, r.ended = ended, r.won = won, r.duration = duration, r.life = life, r.reward = reward,
    r.kills = kills;
    runs.push_back(r);
  };
  add(2, true, true, 40, 80.0, 100, 6);
  add(2, true, false, 20, std::nullopt, 50, 2);
  add(2, false, false, 60, 10.0, 0, 1);
  // A run with an error counts in runs and failed but stays out of the win rate and the means.
  BalanceRun broken;
  broken.level = 2;
  broken.error = "exit status 1";
  runs.push_back(broken);
  // Level 1 is added last, yet must come first in the summary.
  add(1, true, true, 10, 100.0, 30, 3);

  const auto levels = Summarise(runs);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].level, 1);
  const LevelSummary& two = levels[1];
  EXPECT_EQ(two.runs, 4);
  EXPECT_EQ(two.failed, 1);
  EXPECT_EQ(two.unfinished, 1);
  EXPECT_EQ(two.wins, 1);
  // Three of the four runs count, the unfinished one included: duration (40 + 20 + 60) / 3 = 40,
  // reward (100 + 50 + 0) / 3 = 50, kills (6 + 2 + 1) / 3 = 3. Life is known for two of them: (80
  // + 10) / 2 = 45.
  EXPECT_DOUBLE_EQ(two.winRate, 1.0 / 3);
  EXPECT_DOUBLE_EQ(two.meanDuration, 40);
  EXPECT_DOUBLE_EQ(two.meanReward, 50);
  EXPECT_DOUBLE_EQ(two.meanKills, 3);
  ASSERT_TRUE(two.meanLife);
  EXPECT_DOUBLE_EQ(*two.meanLife, 45) << "over the runs whose log has the life";

  const std::string table = FormatTable(levels);
  EXPECT_NE(table.find("win rate"), std::string::npos) << table;
  // The match covers the exact column widths, so a change to the table's layout has to be made
  // here too.
  EXPECT_NE(table.find("    2     4       33%        40.0       45.0       50     3.0  (1 did not end)  (1 failed to run)"),
            std::string::npos)
      << table;
  const auto json = ToJson(levels);
  // The JSON rounds the rate to four decimals, so 1/3 is compared as 0.3333.
  EXPECT_EQ(json["levels"][1]["win_rate"], 0.3333);
  EXPECT_EQ(json["levels"][1]["mean_life"], 45.0);
  EXPECT_EQ(json["levels"][1]["failed"], 1);
  const std::string svg = ToSvg(levels);
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
