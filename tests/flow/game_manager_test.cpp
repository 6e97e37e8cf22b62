/*
 * Plays the end of a level against a panel built by MakeEndPanel and checks what a win or a loss
 * does to coins, level, analytics and the display. Settings are written before the panel is made,
 * because the manager reads its coin total on creation; its start-up announcements wait for the
 * first frame. Random draws are scripted where a reward has to come out exact, and frame steps are
 * chosen so that delays can be counted in whole frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/settings/settings.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"
#include "tests/flow/scripted_random.h"

namespace {

using tarnfell::GameManager;
using tests::flow::ScriptedDraws;

class GameManagerTest : public tests::FlowFixture {
 protected:
  // Records every OnSetCoin raise.
  void WatchCoins() {
    // Handlers are keyed by the fixture's address, the same key that Remove takes.
    GameManager::OnSetCoin.Add(this, [this](int total) { coinRaises.push_back(total); });
  }
  void WatchEnd() {
    GameManager::OnEndGame.Add(this, [this] { ++endRaises; });
  }
  std::vector<int> coinRaises;
  int endRaises = 0;
};

struct RewardCase {
  const char* name;
  bool win;
  int base;
  int kills;
  float r;
  bool boss;
  int reward;
};

// The reward: endCoin = trunc((base + trunc(r x kills)) x mult), doubled on a
// boss level; mult 1 on a win and 0.5 on a loss.
TEST_F(GameManagerTest, RewardTable) {
  // A loss with base 101 gives trunc(50.5) = 50, and the boss row doubles that to 100, not 101,
  // because truncation comes before doubling. With a zero base, 5 kills at 1.9 give trunc(9.5) =
  // 9, halved and cut to 4.
  const RewardCase cases[] = {
      {"win, 10 kills, r 0.55", true, 100, 10, 0.55f, false, 105},
      {"loss, 10 kills, r 0.55", false, 100, 10, 0.55f, false, 52},
      {"win, no kills", true, 100, 0, 1.3f, false, 100},
      {"loss, no kills, odd base", false, 101, 0, 1.3f, false, 50},
      {"win, lowest r", true, 100, 10, 0.1f, false, 101},
      {"win, highest r", true, 100, 10, 2.0f, false, 120},
      {"win, bonus below one", true, 100, 3, 0.1f, false, 100},
      {"loss, highest r, 7 kills", false, 100, 7, 2.0f, false, 57},
      {"loss, zero base", false, 0, 5, 1.9f, false, 4},
      {"win, boss", true, 100, 10, 0.55f, true, 210},
      {"loss, boss", false, 101, 0, 1.0f, true, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old engine must go before the statics its objects use are reset, and the scripted draws
    // come later still, since the reset also clears the random source.
    engine.reset();
    tests::ResetGameStatics();
    engine = std::make_unique<platform::Engine>();
    coinRaises.clear();
    platform::Settings().SetInt("Coin", 1000);
    platform::Settings().SetInt("", 4);
    // Turns the wanted r into the unit draw that lands on it within 0.1 to 2.0.
    const float u = ScriptedDraws::UnitFor(0.1f, 2.0f, c.r);
    tests::flow::ScopedDraws random;
    random->units.push_back(u);

    auto panel = tests::MakeEndPanel(*engine);
    GameManager& gm = *panel.manager;
    EXPECT_EQ(GameManager::Coin(), 1000);
    GameManager::endCoin = c.base;
    GameManager::bossLevel = c.boss;
    gm.kills = c.kills;
    // No frame is run in this test, so the manager's own announcement in its first frame does not
    // add to the two raises expected below.
    WatchCoins();
    if (c.win)
      gm.WinGame();
    else
      gm.GameOver();

    EXPECT_EQ(GameManager::endCoin, c.reward);
    EXPECT_EQ(GameManager::Coin(), 1000 + c.reward);
    // Paid once, announced twice with the same total.
    EXPECT_EQ(coinRaises, (std::vector<int>{1000 + c.reward, 1000 + c.reward}));
    EXPECT_EQ(GameManager::Level(), c.win ? 5 : 4);
    // Both are stored at once, before the scene is left.
    EXPECT_EQ(platform::Settings().GetInt("Coin"), 1000 + c.reward);
    GameManager::OnSetCoin.Remove(this);
  }
}

TEST_F(GameManagerTest, SecondWinChangesNothing) {
  const float u = ScriptedDraws::UnitFor(0.1f, 2.0f, 1.0f);
  tests::flow::ScopedDraws random;
  // The first draw gives 100 + 4 x 1.0 = 104. The second is there for a repeated payout, which
  // would raise the total again.
  random->units = {u, 1.0f};
  auto panel = tests::MakeEndPanel(*engine);
  Run(1);
  GameManager::endCoin = 100;
  panel.manager->kills = 4;
  WatchEnd();
  panel.manager->WinGame();
  const int coins = GameManager::Coin();
  panel.manager->WinGame();
  EXPECT_EQ(endRaises, 1);
  EXPECT_EQ(GameManager::Coin(), coins);
  EXPECT_EQ(GameManager::endCoin, 104);
  EXPECT_EQ(GameManager::Level(), 1);
  EXPECT_TRUE(panel.manager->complete());
  EXPECT_EQ(panel.animator->TriggerCount("Trigger"), 1);
  int completed = 0;
  for (const auto& r : AnalyticsRecords()) completed += r.value("status", "") == "completed";
  EXPECT_EQ(completed, 1);
}

TEST_F(GameManagerTest, SecondLossChangesNothing) {
  tests::flow::ScopedDraws random;
  random->units = {0.5f, 0.5f};
  auto panel = tests::MakeEndPanel(*engine);
  Run(1);
  GameManager::endCoin = 100;
  WatchEnd();
  panel.manager->GameOver();
  panel.manager->GameOver();
  EXPECT_EQ(endRaises, 1);
  // With no kills the draws add nothing, so the loss pays trunc(100 x 0.5) = 50 into an empty
  // total.
  EXPECT_EQ(GameManager::Coin(), 50);
  EXPECT_EQ(GameManager::Level(), 0);
  EXPECT_TRUE(panel.manager->endGame());
  EXPECT_FALSE(panel.manager->complete());
  // One second of frames, past the half-second delay of the headline, so a second queued trigger
  // would have fired by now.
  Run(4);
  EXPECT_EQ(panel.animator->TriggerCount("Trigger"), 1);
}

TEST_F(GameManagerTest, LossShowsHeadlineHalfASecondLaterAndSummaryAtOnce) {
  auto panel = tests::MakeEndPanel(*engine);
  // Steps of 0.125 s are exact in binary, so four of them add up to the half second without
  // rounding.
  Run(1, 0.125f);
  WatchEnd();
  panel.manager->GameOver();
  EXPECT_EQ(endRaises, 1);
  // The first line is there at once; the headline is not.
  EXPECT_EQ(panel.list->transform().childCount(), 1u);
  EXPECT_EQ(panel.result->text, "");
  Run(3, 0.125f);
  EXPECT_EQ(panel.result->text, "");
  EXPECT_EQ(panel.animator->TriggerCount("Trigger"), 0);
  Run(1, 0.125f);
  EXPECT_EQ(panel.result->text, "You Lose");
  EXPECT_EQ(panel.animator->TriggerCount("Trigger"), 1);
}

TEST_F(GameManagerTest, WinShowsHeadlineAtOnceThenSummaryThenButtons) {
  GameManager::endCoin = 150;
  auto panel = tests::MakeEndPanel(*engine, 2.0f);
  Run(1, 0.125f);
  panel.manager->kills = 12;
  panel.manager->WinGame();
  EXPECT_EQ(panel.result->text, "You Win");
  EXPECT_EQ(panel.animator->TriggerCount("Trigger"), 1);
  EXPECT_EQ(panel.list->transform().childCount(), 1u);
  Run(7, 0.125f);  // 1 s after the win: the second line is not due yet
  EXPECT_EQ(panel.list->transform().childCount(), 1u);
  Run(1, 0.125f);
  ASSERT_EQ(panel.list->transform().childCount(), 2u);
  EXPECT_FALSE(panel.group->interactable);
  // A second pause, then the buttons fade in at 2 alpha per second.
  Run(8, 0.125f);
  // The frame that ends the pause already fades one step of 2 x 0.125 = 0.25; two more give 0.75,
  // and a third reaches 1, which unlocks the buttons.
  EXPECT_FLOAT_EQ(panel.group->alpha, 0.25f);
  Run(2, 0.125f);
  EXPECT_FLOAT_EQ(panel.group->alpha, 0.75f);
  EXPECT_FALSE(panel.group->interactable);
  Run(1, 0.125f);
  EXPECT_EQ(panel.group->alpha, 1.0f);
  EXPECT_TRUE(panel.group->interactable);
}

TEST_F(GameManagerTest, AddCoinOnlyReannouncesTheTotal) {
  platform::Settings().SetInt("Coin", 70);
  auto panel = tests::MakeEndPanel(*engine);
  WatchCoins();
  panel.manager->AddCoin(50);
  EXPECT_EQ(GameManager::Coin(), 70);
  EXPECT_EQ(coinRaises, std::vector<int>{70});
}

TEST_F(GameManagerTest, StartAnnouncesCoinsReportsLevelAndStartsTheGame) {
  int starts = 0;
  // The handler must be in place before the first frame, which raises the start.
  GameManager::OnStartGame.Add(this, [&] { ++starts; });
  auto panel = tests::MakeEndPanel(*engine);
  WatchCoins();
  Run(1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(coinRaises, std::vector<int>{0});
  panel.manager->StartGame();
  EXPECT_EQ(starts, 2);
  const auto records = AnalyticsRecords();
  // Two starts but one record: calling StartGame again reports nothing further.
  ASSERT_EQ(records.size(), 1u);
  // A fresh install reports level "0".
  EXPECT_EQ(records[0],
            (nlohmann::json{{"type", "progression"}, {"status", "started"},
                            {"progression01", "0"}, {"progression02", ""}}));
  // The handler refers to a local variable, so it must not outlive the test body.
  GameManager::OnStartGame.Remove(this);
}

TEST_F(GameManagerTest, LevelCountsWinsAcrossSceneLoadsAndProgressionReportsIt) {
  engine->RegisterScene("Main", [](platform::Engine& e) { tests::MakeEndPanel(e); });
  for (int win = 0; win < 3; ++win) {
    engine->LoadScene("Main");
    Run(1);
    GameManager::instance->WinGame();
  }
  engine->LoadScene("Main");
  Run(1);
  GameManager::instance->GameOver();
  EXPECT_EQ(GameManager::Level(), 3);
  std::vector<std::string> seen;
  for (const auto& r : AnalyticsRecords())
    seen.push_back(r["status"].get<std::string>() + " " + r["progression01"].get<std::string>());
  // A completed record carries the number the level had before the win; the next started record
  // shows the raised one.
  EXPECT_EQ(seen, (std::vector<std::string>{"started 0", "completed 0", "started 1", "completed 1",
                                            "started 2", "completed 2", "started 3", "failed 3"}));
}

TEST_F(GameManagerTest, CoinsReadFromTheStoreOnCreationAndWrittenWhenDisabled) {
  platform::Settings().SetInt("Coin", 250);
  auto panel = tests::MakeEndPanel(*engine);
  EXPECT_EQ(GameManager::Coin(), 250);
  GameManager::Coin(300);
  // Writing the property leaves the store alone until the manager is disabled.
  EXPECT_EQ(platform::Settings().GetInt("Coin"), 250);
  panel.manager->gameObject().SetActive(false);
  EXPECT_EQ(platform::Settings().GetInt("Coin"), 300);
  // A missing entry falls back to the total in memory.
  platform::Settings().DeleteKey("Coin");
  // Only the engine is replaced, not the statics, so that 300 stays in memory for the new manager
  // to fall back on.
  engine.reset();
  engine = std::make_unique<platform::Engine>();
  tests::MakeEndPanel(*engine);
  EXPECT_EQ(GameManager::Coin(), 300);
}

}  // namespace
