// "Main" as a player sees it: the middle of a level with the game screen's
// gauges, the upgrade panel over a paused level, and the end panel after a
// win and after a loss.

#include <gtest/gtest.h>

#include <string>

#include "game/enemies/enemy_ai.h"
#include "game/flow/game_manager.h"
#include "game/hud/gauges/world_space_life_bar.h"
#include "game/player/player_shoot.h"
#include "game/qa/autopilot.h"
#include "game/scenes/main/report.h"
#include "game/scenes/scenes.h"
#include "platform/settings/settings.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/progression/menu_fixture.h"
#include "tests/render/scene_shot.h"

namespace {

using platform::Color;
using platform::Vec2;
using tarnfell::GameManager;

// Holds one scene shot per test. A test calls Open first and checks Ready on the result; the other
// helpers go through shot_ and need it to be set.
class MainShot : public ::testing::Test {
 protected:
  MainShot() { tests::ResetGameStatics(); }
  // The autopilot was built on the shot's engine, so it goes first. The statics are cleared only
  // once the engine and its objects are gone, which keeps anything they do on the way out from
  // leaking into the next test.
  ~MainShot() override {
    pilot_.reset();
    shot_.reset();
    tests::ResetGameStatics();
    tarnfell::CoinDisplay::ResetStaticsForTests();
  }
  // The settings are written before the scene loads, so that the level starts from them: the 320
  // coins set here are what the coin display must show later.
  tests::SceneShot& Open(int width, int height) {
    shot_ = std::make_unique<tests::SceneShot>(width, height);
    platform::Settings().SetInt("", 1);
    platform::Settings().SetInt("Coin", 320);
    tarnfell::RegisterGameScenes(shot_->engine());
    shot_->engine().LoadScene("Main");
    return *shot_;
  }
  // Until the end panel's buttons take taps; with `play`, the autopilot at
  // the gun plays the level to its end.
  bool RunToPanel(bool play = false) {
    // The autopilot is made once and kept in a member, because the input system holds a plain
    // pointer to it after this call returns.
    if (play && !pilot_) {
      pilot_ = std::make_unique<tarnfell::qa::Autopilot>(shot_->engine());
      shot_->inputSystem().AddSource(pilot_.get());
    }
    const tarnfell::MainSceneWatch watch;
    // False means the limit of 18000 ran out before the watch saw the end, which is why callers
    // assert the result.
    return shot_->RunUntil([&] { return watch.Finished(shot_->engine()); }, 60 * 60 * 5);
  }
  // A missing object gives "(none)", so a comparison fails with readable text instead of a crash.
  // An object that is found must carry a Text.
  std::string TextOf(const char* name) {
    platform::GameObject* o = shot_->engine().Find(name);
    return o ? o->GetComponent<platform::Text>()->text : "(none)";
  }
  // Unlike TextOf, this has no fallback: the button must exist and have a direct child named
  // "Label" with a Text on it.
  std::string LabelOf(const char* button) {
    return shot_->engine().Find(button)->transform().Find("Label")->gameObject().GetComponent<platform::Text>()->text;
  }
  // Takes points as CentreOf gives them, with y growing downwards as image rows do; fractions are
  // cut off.
  tests::Rgb At(const platform::PixelImage& image, const Vec2& p) {
    return tests::PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  // Members are built in this order and destroyed in reverse, so the scratch data and the log are
  // there before the shot and outlast it.
  tests::ScratchData data_;
  platform::CapturingLog log_;
  std::unique_ptr<tests::SceneShot> shot_;
  std::unique_ptr<tarnfell::qa::Autopilot> pilot_;
};

// The autopilot at the gun: the life text and bar, the coins, the combo
// badge, and life bars over the enemies it has hit.
TEST_F(MainShot, TheMiddleOfALevelWithItsGauges) {
  tests::SceneShot& shot = Open(540, 960);
  ASSERT_TRUE(shot.Ready());
  // Local rather than pilot_, since this test stops partway and takes the autopilot off the input
  // itself.
  tarnfell::qa::Autopilot pilot(shot.engine());
  shot.AddSource(pilot);
  auto& e = shot.engine();
  // Only the autopilot shoots.
  if (platform::GameObject* standIn = e.Find("StandInGunner")) e.Destroy(*standIn);
  int hits = 0;
  tarnfell::PlayerShoot::OnHitEnemy.Add(this, [&](tarnfell::EnemyAI&, bool, int) { ++hits; });
  // Counts a bar only if it is fully opaque and its world position projects inside the 540 by 960
  // picture; a fading bar or one off screen would not be visible in the capture.
  const auto barShown = [&] {
    for (const auto* b : e.FindObjectsOfType<tarnfell::WorldSpaceLifeBar>()) {
      const Vec2 p = shot.ScreenOf(b->transform().position());
      if (b->alpha() >= 1 && p.x >= 0 && p.x < 540 && p.y >= 0 && p.y < 960) return true;
    }
    return false;
  };
  // The result is not asserted, as a run may pass without a bar showing; the check at the end
  // applies only if something was hit.
  shot.RunUntil(barShown, 40 * 60);
  shot.Run(6);
  shot.RemoveSource(pilot);
  const platform::PixelImage image = shot.Capture("main_mid_level");
  ASSERT_TRUE(GameManager::instance);
  // Confirms that the capture really is mid-level: neither won nor ended while waiting for a bar.
  EXPECT_FALSE(GameManager::instance->complete() || GameManager::instance->endGame());
  EXPECT_EQ(TextOf("CoinDisplay"), "320");
  EXPECT_EQ(TextOf("LifeDisplay"), "100 / 100");
  const Vec2 coins = shot.CentreOf(*e.Find("CoinDisplay"));
  EXPECT_LT(coins.x, 270) << "the coins sit at the left";
  EXPECT_LT(coins.y, 250) << "at the top";
  const Vec2 bar = shot.CentreOf(e.Find("Life")->transform().Find("Bar")->Find("Fill")->gameObject());
  // The tolerance of 40 is given here, while the button checks in the other tests use the default.
  EXPECT_TRUE(tests::Near(At(image, bar), Color(0.3f, 0.85f, 0.42f), 40)) << tests::Show(At(image, bar));
  EXPECT_NE(e.Find("Combo"), nullptr) << "the combo shows once the level runs";
  // Enemies that can be hit carry a bar once hit, over their model.
  if (hits > 0) {
    EXPECT_TRUE(barShown()) << hits << " hits";
  }
}

// The pause button opens the upgrade panel over a standing game; Resume
// closes it and the game goes on.
TEST_F(MainShot, TheUpgradePanelOverAPausedLevel) {
  tests::SceneShot& shot = Open(540, 960);
  ASSERT_TRUE(shot.Ready());
  shot.Run(5 * 60);
  auto& e = shot.engine();
  auto tap = [&](const char* name) {
    const Vec2 c = shot.CentreOf(*e.Find(name));
    // CentreOf measures y from the top and Tap from the bottom, so y is flipped: a button centred
    // 100 below the top is tapped at 860.
    shot.Tap({c.x, 960.0f - c.y});
  };
  ASSERT_NE(e.Find("Pause"), nullptr);
  tap("Pause");
  ASSERT_NE(e.Find("UpgradePanel"), nullptr);
  // Opening the panel must stop game time altogether, and Resume must bring it back to exactly 1.
  EXPECT_EQ(e.timeScale(), 0.0f);
  const platform::PixelImage image = shot.Capture("main_upgrade_panel");
  const platform::Transform* row = e.Find("UpgradePanel")->transform().Find("Card")->Find("Row Damage");
  const Vec2 buy = shot.CentreOf(row->Find("Content")->Find("Buy")->gameObject());
  // Sampled 45 pixels left of the centre, to read the button's own colour rather than lettering in
  // its middle.
  EXPECT_TRUE(tests::Near(At(image, buy + Vec2(-45, 0)), Color(0.95f, 0.62f, 0.16f)))
      << tests::Show(At(image, buy + Vec2(-45, 0)));
  tap("Resume");
  EXPECT_EQ(e.Find("UpgradePanel"), nullptr);
  EXPECT_EQ(e.timeScale(), 1.0f);
}

TEST_F(MainShot, TheEndPanelAfterAWin) {
  tests::SceneShot& shot = Open(540, 960);
  ASSERT_TRUE(shot.Ready());
  // With true the autopilot plays, so the win is earned through the game's own rules and not set
  // by the test.
  ASSERT_TRUE(RunToPanel(true));
  shot.Run(30);
  const platform::PixelImage image = shot.Capture("main_end_win");
  EXPECT_TRUE(GameManager::instance->complete());
  EXPECT_EQ(TextOf("Result"), "You Win");
  EXPECT_EQ(LabelOf("Continue"), "Continue");
  const Vec2 next = shot.CentreOf(*shot.engine().Find("Continue"));
  EXPECT_TRUE(tests::Near(At(image, next + Vec2(-90, 0)), Color(0.95f, 0.62f, 0.16f)))
      << tests::Show(At(image, next + Vec2(-90, 0)));
  const Vec2 menu = shot.CentreOf(*shot.engine().Find("Menu"));
  EXPECT_GT(menu.x, next.x);
  EXPECT_TRUE(tests::Near(At(image, menu + Vec2(-55, 0)), Color(0.2f, 0.26f, 0.36f)))
      << tests::Show(At(image, menu + Vec2(-55, 0)));
}

TEST_F(MainShot, TheEndPanelAfterALoss) {
  tests::SceneShot& shot = Open(540, 960);
  ASSERT_TRUE(shot.Ready());
  shot.Run(3 * 60);
  // The loss is forced after a short stretch of play. No autopilot is needed from here on, only
  // the wait for the panel.
  GameManager::instance->GameOver();
  ASSERT_TRUE(RunToPanel());
  shot.Run(30);
  const platform::PixelImage image = shot.Capture("main_end_loss");
  EXPECT_EQ(TextOf("Result"), "You Lose");
  // The button object is called "Continue" after a loss too; only its label changes, so it is
  // still found by that name.
  EXPECT_EQ(LabelOf("Continue"), "Retry");
  EXPECT_EQ(platform::Settings().GetInt("", -1), 1) << "a loss keeps the level";
  const Vec2 retry = shot.CentreOf(*shot.engine().Find("Continue"));
  EXPECT_TRUE(tests::Near(At(image, retry + Vec2(-90, 0)), Color(0.95f, 0.62f, 0.16f)))
      << tests::Show(At(image, retry + Vec2(-90, 0)));
}

}  // namespace
