#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"
#include "tests/common/scratch.h"

namespace {

std::filesystem::path GameBinary() { return tests::BinPath("tarnfell"); }

// Runs the game headless on the "Main" scene with `dir` as its data folder,
// the autopilot at the gun.
int RunGame(const std::filesystem::path& dir, int frames) {
  std::string cmd = "'";
  cmd += GameBinary().string();
  cmd += "' --headless --autopilot --scene Main --frames ";
  cmd += std::to_string(frames);
  cmd += " --data-dir '";
  cmd += dir.string();
  cmd += "' > /dev/null";
  return std::system(cmd.c_str());
}

struct Progress {
  int level;
  int coin;
};

Progress Read(const std::filesystem::path& dir) {
  platform::SettingsStore store(dir / "settings.db");
  return {store.GetInt("", -1), store.GetInt("Coin", -1)};
}

// Two runs of the program: each wins its level, so the stored level number
// steps 0 -> 1 -> 2, and the coin total carries over and grows.
TEST(PersistenceTest, LevelAndCoinsSurviveARestart) {
  tests::ScratchDir dir;
  {
    platform::SettingsStore store(dir.path() / "settings.db");
    store.SetInt("Coin", 500);
  }
  ASSERT_EQ(RunGame(dir.path(), 2400), 0);
  const Progress first = Read(dir.path());
  EXPECT_EQ(first.level, 1);
  EXPECT_GE(first.coin, 500);

  ASSERT_EQ(RunGame(dir.path(), 2400), 0);
  const Progress second = Read(dir.path());
  EXPECT_EQ(second.level, 2);
  EXPECT_GE(second.coin, first.coin);

  // Each run opens an analytics session at launch, then reports its level.
  std::vector<std::string> seen;
  std::ifstream in(dir.path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["type"] == "session")
      seen.push_back("session " + j["status"].get<std::string>());
    else
      seen.push_back(j["status"].get<std::string>() + " " + j["progression01"].get<std::string>());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"session started", "started 0", "completed 0", "session started",
                                            "started 1", "completed 1"}));
}

// A run that ends mid-level keeps the level number and the coins.
TEST(PersistenceTest, QuittingMidLevelKeepsProgress) {
  tests::ScratchDir dir;
  {
    platform::SettingsStore store(dir.path() / "settings.db");
    store.SetInt("", 3);
    store.SetInt("Coin", 42);
  }
  ASSERT_EQ(RunGame(dir.path(), 300), 0);
  const Progress p = Read(dir.path());
  EXPECT_EQ(p.level, 3);
  EXPECT_EQ(p.coin, 42);
}

}  // namespace
