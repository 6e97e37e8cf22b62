// The progress keys read through the table's ranges and types, sums that
// saturate, and changes that are stored whole or refused: in the store's
// own readers and writers and at the level's end.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/flow/game_manager.h"
#include "game/flow/progress_store.h"
#include "platform/settings/settings.h"
#include "tests/common/child_process.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::GameManager;
namespace progress = tarnfell::progress;

int Stored(const char* key) { return platform::Settings().GetInt(key, -99); }

class ProgressStoreTest : public tests::FlowFixture {
 protected:
  // A value as another tool would store it, outside what the game writes.
  void SetRaw(const std::string& key, const std::string& sqlValue) {
    platform::Settings().SetInt(key, 0);
    const auto file = platform::Settings().file();
    const tests::ChildResult r =
        tests::Child::Start({"sqlite3", file.string(),
                             "UPDATE settings SET value = " + sqlValue + " WHERE key = '" + key + "'"})
            .Wait();
    ASSERT_EQ(r.status, 0) << r.output;
    platform::ResetSettings();  // the foreign write is seen at once
  }
};

// Each key's edges read as they are; a step past them, or another type,
// reads as the default with one warning that names the key.
TEST_F(ProgressStoreTest, ValuesOutsideAKeysRangeOrOfAnotherTypeReadAsTheDefault) {
  const struct {
    const char* key;
    const char* value;  // as SQL
    int read;           // -7: the default given to Read
  } cases[] = {
      {"", "0", 0},
      {"", "10000", 10000},
      {"", "10001", -7},
      {"", "-1", -7},
      {"", "2147483647", -7},
      {"Coin", "2147483647", 2147483647},
      {"Coin", "-1", -7},
      {"Coin", "5000000000", -7},
      {"Coin", "'777'", -7},
      {"Coin", "777.0", -7},
      {"ARDamage", "100", 100},
      {"ARDamage", "101", -7},
      {"Gun", "2", 2},
      {"Gun", "3", -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.key + "\" = " + c.value);
    progress::ResetForTests();
    SetRaw(c.key, c.value);
    platform::CapturingLog log;
    EXPECT_EQ(progress::Read(c.key, -7), c.read);
    EXPECT_EQ(progress::Read(c.key, -7), c.read);
    const size_t warned = log.Count(platform::LogLevel::Warning);
    EXPECT_EQ(warned, c.read == -7 ? 1u : 0u);
    if (c.read == -7) {
      EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, std::string("\"") + c.key + "\""));
      EXPECT_NE(progress::Blocked(c.key), std::nullopt);
    }
  }
}

TEST_F(ProgressStoreTest, SumsStayInsideTheKeysRange) {
  const struct {
    const char* key;
    int64_t a, b;
    int sum;
  } cases[] = {
      {"Coin", INT32_MAX, 3, INT32_MAX},   {"Coin", INT32_MAX, INT32_MAX, INT32_MAX},
      {"Coin", 300, -1000, 0},             {"Coin", 300, INT32_MIN, 0},
      {"", 10000, 1, 10000},               {"", 41, 1, 42},
      {"MiniGunRate", 100, 1, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(progress::AddWithin(c.key, c.a, c.b), c.sum) << c.key << " " << c.a << "+" << c.b;
}

// One key the game cannot write over stops the whole change, and nothing of
// it is stored.
TEST_F(ProgressStoreTest, AChangeIsStoredWholeOrRefusedWhole) {
  platform::Settings().SetInt("Coin", 100);
  platform::Settings().SetString("", "six");
  platform::CapturingLog log;
  progress::Change change("the reward");
  EXPECT_FALSE(change.Set("Coin", 200).Set("", 1).Commit());
  EXPECT_EQ(Stored("Coin"), 100);
  EXPECT_EQ(platform::Settings().GetString("", ""), "six");
  EXPECT_NE(change.error().find("the reward not stored: \"\" is stored as a string"), std::string::npos)
      << change.error();
  EXPECT_EQ(progress::FirstNotStored(), change.error());

  EXPECT_FALSE(progress::Change("too many coins").Set("Coin", -5).Commit()) << "a value out of range";
  EXPECT_TRUE(progress::Change("the purchase").Set("Coin", 50).Set("ARRate", 1).Commit());
  EXPECT_EQ(Stored("Coin"), 50);
  EXPECT_EQ(Stored("ARRate"), 1);
  EXPECT_EQ(progress::FirstNotStored(), change.error()) << "the first failure is the one the run reports";
}

// A read that fails (here: another tool dropped the table mid-run) is not
// taken for an absent key, and nothing is stored after it, so a default read
// in its place never replaces real progress.
TEST_F(ProgressStoreTest, AfterAFailedReadNothingIsStored) {
  platform::Settings().SetInt("Coin", 100);
  const tests::ChildResult r =
      tests::Child::Start({"sqlite3", platform::Settings().file().string(), "DROP TABLE settings"}).Wait();
  ASSERT_EQ(r.status, 0) << r.output;
  platform::CapturingLog log;
  EXPECT_EQ(progress::Read("", -7), -7);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "cannot read \"\"")) << "the failure is said";
  EXPECT_FALSE(progress::Change("the reward").Set("Coin", 150).Commit());
  EXPECT_NE(progress::FirstNotStored().find("a read of the store failed"), std::string::npos)
      << progress::FirstNotStored();
}

class LevelEndStoreTest : public tests::FlowFixture {};

// The reward's arithmetic never wraps or goes negative, and a win with a
// total at the top keeps it there while the level still moves on.
TEST_F(LevelEndStoreTest, RewardsSaturateAndNeverStoreNegativeCoins) {
  const struct {
    const char* what;
    int stored, base, kills;
    bool win;
    int coins;
  } cases[] = {
      {"a win at the top", INT32_MAX, 100, 10, true, INT32_MAX},
      {"a base at the top", 500, INT32_MAX, 10, true, INT32_MAX},
      {"a negative base on a loss", 300, -1000, 0, false, 0},
      {"a negative base on a win", 300, -1000, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tests::ResetGameStatics();
    progress::ResetForTests();
    platform::Settings().SetInt("Coin", c.stored);
    platform::Settings().SetInt("", 4);
    engine = std::make_unique<platform::Engine>();
    auto panel = tests::MakeEndPanel(*engine);
    GameManager::endCoin = c.base;
    panel.manager->kills = c.kills;
    if (c.win) {
      panel.manager->WinGame();
    } else {
      panel.manager->GameOver();
    }
    EXPECT_TRUE(panel.manager->rewardStored());
    EXPECT_EQ(Stored("Coin"), c.coins);
    EXPECT_EQ(GameManager::Coin(), c.coins);
    EXPECT_EQ(Stored(""), c.win ? 5 : 4);
  }
}

// A reward the store refuses moves neither the coins nor the level, keeps
// the total in memory at what the store holds, and is not written later
// when the manager is disabled.
TEST_F(LevelEndStoreTest, ARefusedRewardChangesNothing) {
  platform::Settings().SetInt("Coin", 300);
  platform::Settings().SetFloat("", 4.0f);
  auto panel = tests::MakeEndPanel(*engine);
  std::vector<int> announced;
  GameManager::OnSetCoin.Add(this, [&](int c) { announced.push_back(c); });
  GameManager::endCoin = 100;
  panel.manager->WinGame();
  EXPECT_FALSE(panel.manager->rewardStored());
  EXPECT_EQ(GameManager::Coin(), 300);
  EXPECT_EQ(announced, (std::vector<int>{300, 300}));
  EXPECT_TRUE(panel.manager->complete());
  panel.manager->gameObject().SetActive(false);
  EXPECT_EQ(Stored("Coin"), 300);
  EXPECT_EQ(platform::Settings().GetFloat("", -1), 4.0f);
  EXPECT_NE(progress::FirstNotStored(), "");
}

}  // namespace
