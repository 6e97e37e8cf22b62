// "Main" as a player sees it: the middle of a level with the game screen's
// counters, and the end panel after a win and after a loss.

#include <gtest/gtest.h>

#include <string>

#include "game/flow/game_manager.h"
#include "game/qa/autopilot.h"
#include "game/scenes/main_report.h"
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

class MainShot : public ::testing::Test {
 protected:
  MainShot() { tests::ResetGameStatics(); }
  ~MainShot() override {
    pilot_.reset();
    shot_.reset();
    tests::ResetGameStatics();
    tarnfell::CoinDisplay::ResetStaticsForTests();
  }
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
    if (play && !pilot_) {
      pilot_ = std::make_unique<tarnfell::qa::Autopilot>(shot_->engine());
      shot_->inputSystem().AddSource(pilot_.get());
    }
    const tarnfell::MainSceneWatch watch;
    return shot_->RunUntil([&] { return watch.Finished(shot_->engine()); }, 60 * 60 * 5);
  }
  std::string TextOf(const char* name) {
    platform::GameObject* o = shot_->engine().Find(name);
    return o ? o->GetComponent<platform::Text>()->text : "(none)";
  }
  std::string LabelOf(const char* button) {
    return shot_->engine().Find(button)->transform().Find("Label")->gameObject().GetComponent<platform::Text>()->text;
  }
  tests::Rgb At(const platform::PixelImage& image, const Vec2& p) {
    return tests::PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  tests::ScratchData data_;
  platform::CapturingLog log_;
  std::unique_ptr<tests::SceneShot> shot_;
  std::unique_ptr<tarnfell::qa::Autopilot> pilot_;
};

TEST_F(MainShot, TheMiddleOfALevelWithItsCounters) {
  tests::SceneShot& shot = Open(540, 960);
  ASSERT_TRUE(shot.Ready());
  shot.Run(6 * 60);
  const platform::PixelImage image = shot.Capture("main_mid_level");
  ASSERT_TRUE(GameManager::instance);
  EXPECT_FALSE(GameManager::instance->complete() || GameManager::instance->endGame());
  EXPECT_EQ(TextOf("CoinDisplay"), "$ 320");
  const Vec2 coins = shot.CentreOf(*shot.engine().Find("CoinDisplay"));
  EXPECT_GT(coins.x, 270) << "the coins sit at the right";
  EXPECT_LT(coins.y, 200) << "at the top";
}

TEST_F(MainShot, TheEndPanelAfterAWin) {
  tests::SceneShot& shot = Open(540, 960);
  ASSERT_TRUE(shot.Ready());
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
  GameManager::instance->GameOver();
  ASSERT_TRUE(RunToPanel());
  shot.Run(30);
  const platform::PixelImage image = shot.Capture("main_end_loss");
  EXPECT_EQ(TextOf("Result"), "You Lose");
  EXPECT_EQ(LabelOf("Continue"), "Retry");
  EXPECT_EQ(platform::Settings().GetInt("", -1), 1) << "a loss keeps the level";
  const Vec2 retry = shot.CentreOf(*shot.engine().Find("Continue"));
  EXPECT_TRUE(tests::Near(At(image, retry + Vec2(-90, 0)), Color(0.95f, 0.62f, 0.16f)))
      << tests::Show(At(image, retry + Vec2(-90, 0)));
}

}  // namespace
