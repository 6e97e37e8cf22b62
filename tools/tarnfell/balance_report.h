#pragma once
// The balance report: each level's runs by the autopilot summed up, and the
// table, JSON and chart made from them.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnfell {

// One run of one level, read from its event log.
struct BalanceRun {
  int level = 0;
  int seed = 0;
  bool ended = false;  // the level ended (won or lost) before the run stopped
  bool won = false;
  double duration = 0;  // game seconds from the run's start to the level's end
  std::optional<double> life;  // the player's life at the end, when the log has it
  int reward = 0;
  int kills = 0;
  std::string error;  // why the run failed, if it did
};

// Reads a run's event log (JSON lines); the level's end is its end_game line.
BalanceRun ReadBalanceRun(const std::string& traceText, int level, int seed);

struct LevelSummary {
  int level = 0;
  int runs = 0;
  int wins = 0;
  int unfinished = 0;  // runs that stopped before the level ended
  int failed = 0;      // runs that did not run
  double winRate = 0, meanDuration = 0, meanReward = 0, meanKills = 0;
  std::optional<double> meanLife;
};

std::vector<LevelSummary> Summarise(const std::vector<BalanceRun>& runs);

std::string FormatTable(const std::vector<LevelSummary>& levels);
nlohmann::ordered_json ToJson(const std::vector<LevelSummary>& levels);
// A chart of the win rate (bars) and the mean duration (a line) by level.
std::string ToSvg(const std::vector<LevelSummary>& levels);

}  // namespace tarnfell
