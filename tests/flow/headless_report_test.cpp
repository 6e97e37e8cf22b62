#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/settings/settings.h"
#include "tests/common/scratch.h"

namespace {

struct GameRun {
  int status = -1;
  std::string output;
};

// The program headless on "Main" with `dir` as its data folder; `extra` are
// more options, `env` variables set for it, both built only from constants
// and our own paths.
GameRun RunGame(const std::filesystem::path& dir, const std::string& extra = "", const std::string& env = "") {
  std::string cmd = env;
  cmd += " '";
  cmd += tests::BinPath("tarnfell").string();
  cmd += "' --headless --data-dir '";
  cmd += dir.string();
  cmd += "' ";
  cmd += extra;
  cmd += " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  r.status = pclose(p);
  return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int StoredLevel(const std::filesystem::path& dir) {
  return platform::SettingsStore(dir / "settings.db").GetInt("", -1);
}

// With no frame count the run lasts until the level is over and the end
// panel takes taps, then reports it; each win moves the stored level on, and
// the next run plays that level.
TEST(HeadlessReportTest, RunsEachLevelToItsEndAndReportsTheWin) {
  tests::ScratchDir dir;
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE(level);
    const GameRun r = RunGame(dir.path(), "--autopilot");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "level: " + std::to_string(level) + "\n")) << r.output;
    EXPECT_TRUE(Has(r.output, "result: You Win\n")) << r.output;
    EXPECT_TRUE(Has(r.output, "stored level: " + std::to_string(level) + "\n")) << r.output;
    EXPECT_FALSE(Has(r.output, "cap")) << r.output;
    EXPECT_EQ(StoredLevel(dir.path()), level);
  }
}

// Every enemy the first level spawns is killed, and the reward reported is
// what the coin total grew by.
TEST(HeadlessReportTest, ReportsEnemiesRewardAndCoins) {
  tests::ScratchDir dir;
  {
    platform::SettingsStore store(dir.path() / "settings.db");
    store.SetInt("Coin", 500);
  }
  const GameRun r = RunGame(dir.path(), "--seed 7 --autopilot");
  ASSERT_EQ(r.status, 0) << r.output;
  // Three scheduled, twice: the opening camera move starts the schedule again.
  EXPECT_TRUE(Has(r.output, "enemies: 6 spawned, 6 killed\n")) << r.output;
  int reward = -1, coins = -1;
  const size_t at = r.output.find("reward: ");
  ASSERT_NE(at, std::string::npos) << r.output;
  ASSERT_EQ(std::sscanf(r.output.c_str() + at, "reward: %d coins\ncoins: %d", &reward, &coins), 2) << r.output;
  EXPECT_GE(reward, 0);
  EXPECT_EQ(coins, 500 + reward);
  EXPECT_EQ(platform::SettingsStore(dir.path() / "settings.db").GetInt("Coin", -1), coins);
}

// With nobody at the gun the level is lost: the report tells the schedule's
// enemies from the missiles they fired (both register with the spawner), and
// gives the life that ran out.
TEST(HeadlessReportTest, ALossWithNobodyAtTheGunCountsEnemiesApartFromMissiles) {
  tests::ScratchDir dir;
  const GameRun r = RunGame(dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "enemies: 6 spawned, 0 killed\n")) << r.output;
  int missiles = 0;
  const size_t at = r.output.find("missiles: ");
  ASSERT_NE(at, std::string::npos) << r.output;
  ASSERT_EQ(std::sscanf(r.output.c_str() + at, "missiles: %d fired", &missiles), 1) << r.output;
  EXPECT_GT(missiles, 0);
  EXPECT_TRUE(Has(r.output, "life: 0 of 100\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "result: You Lose\n")) << r.output;
}

// A run cut short by --frames reports the state it reached: the level still
// on, nothing paid, the stored level untouched.
TEST(HeadlessReportTest, AFrameCountStopsMidLevelAndSaysSo) {
  tests::ScratchDir dir;
  const GameRun r = RunGame(dir.path(), "--frames 60");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "scene Main: 60 frames")) << r.output;
  EXPECT_TRUE(Has(r.output, "level: 1\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "result: still playing\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "reward: 0 coins\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "stored level: 0\n")) << r.output;
}

// A level that cannot end (no level data, so no schedule and no win) stops
// at the cap and says so, with the progress untouched.
// Aircraft that nobody shoots fly on at the ends of their paths for ever.
TEST(HeadlessReportTest, ALevelThatCannotEndStopsAtTheCap) {
  tests::ScratchDir dir, assets;
  std::filesystem::copy(tests::SourcePath("assets"), assets.path(), std::filesystem::copy_options::recursive);
  FILE* level = std::fopen((assets.path() / "Level" / "Level 1.json").c_str(), "w");
  ASSERT_TRUE(level);
  std::fputs(R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": ["AirEnemyStrong"], "spawnDelay": 0.5, "timeToNext": 0.5}]})",
             level);
  std::fclose(level);
  const GameRun r = RunGame(dir.path(), "--assets '" + assets.path().string() + "'");
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_EQ(WEXITSTATUS(r.status), 3) << r.output;
  EXPECT_TRUE(Has(r.output, "scene Main: 72000 frames")) << r.output;
  EXPECT_TRUE(Has(r.output, "stopped at the cap of 20 minutes of game time before the level ended\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "the level did not end within the cap")) << r.output;
  EXPECT_TRUE(Has(r.output, "result: still playing\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "stored level: 0\n")) << r.output;
}

}  // namespace
