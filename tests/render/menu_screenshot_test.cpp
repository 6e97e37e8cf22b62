// The menu as a player sees it: the level map at level numbers 4 and 30,
// and the menu's layout at portrait and landscape sizes from 9:21 to 21:9.

#include <gtest/gtest.h>

#include <string>

#include "game/flow/loading_manager.h"
#include "platform/ads/ads.h"
#include "game/progression/menu_ui.h"
#include "game/scenes/scenes.h"
#include "platform/resources/scene_values.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/identity/quiet_identity.h"
#include "tests/progression/menu_fixture.h"
#include "tests/render/scene_shot.h"

namespace {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

class MenuShot : public ::testing::Test {
 protected:
  MenuShot() {
    tests::ResetGameStatics();
    tests::QuietIdentity();
  }
  ~MenuShot() override {
    shot_.reset();
    tests::ResetGameStatics();
    tarnfell::MenuUI::ResetStaticsForTests();
  }
  tests::SceneShot& Open(int width, int height, int level) {
    tarnfell::MenuUI::ResetStaticsForTests();
    shot_ = std::make_unique<tests::SceneShot>(width, height);
    platform::Settings().SetInt("", level);
    tarnfell::RegisterGameScenes(shot_->engine());
    shot_->engine().LoadScene("Menu");
    shot_->Run(30);
    return *shot_;
  }
  // A point on the coloured frame of a level's marker, on the screen.
  Vec2 FrameOf(int level) {
    platform::GameObject* point = shot_->engine().Find("Level " + std::to_string(level));
    const platform::Transform& marker = *point->transform().Find("Marker");
    return shot_->ScreenOf(marker.TransformPoint({0, 44, 0}));
  }
  tests::Rgb At(const platform::PixelImage& image, const Vec2& p) {
    return tests::PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  platform::SceneSection Values(const char* section) { return values_.Section(section); }

  tests::ScratchData data_;
  platform::CapturingLog log_;
  const platform::SceneValues values_ = (tarnfell::RegisterSceneTables(), platform::SceneValues::Load("Menu"));
  std::unique_ptr<tests::SceneShot> shot_;
};

// Level number 4: levels 1 to 4 done, 5 next, 6 onward later; the path runs
// through the completed levels; the first section's sea. On a wide screen,
// where the whole stretch of the map shows beside the buttons.
TEST_F(MenuShot, TheMapAtLevelNumberFour) {
  tests::SceneShot& shot = Open(960, 540, 4);
  ASSERT_TRUE(shot.Ready());
  const platform::PixelImage image = shot.Capture("menu_level_4");
  const Color done = Values("map").Get("completedColor", Color());
  const Color next = Values("LevelMenu").Get("levelColor", Color());
  const Color later = Values("LevelMenu").Get("nextColor", Color());
  const struct {
    int level;
    Color color;
    bool free;  // clear of the menu's panels at this size
  } markers[] = {{4, done, true}, {5, next, true}, {6, later * 0.9f, true}, {7, later * 0.9f, false}};
  for (const auto& m : markers) {
    const tests::Rgb p = At(image, FrameOf(m.level));
    // A marker the panels would cover is not drawn at all.
    const auto* group =
        shot.engine().Find("Level " + std::to_string(m.level))->transform().Find("Marker")->gameObject().GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, m.free ? 1.0f : 0.0f) << "marker " << m.level;
    EXPECT_EQ(tests::Near(p, m.color), m.free) << "marker " << m.level << " shows " << tests::Show(p);
  }
  // Halfway between markers 3 and 4: the bright path.
  auto& e = shot.engine();
  const Vec3 a = e.Find("Level 3")->transform().position(), b = e.Find("Level 4")->transform().position();
  const tests::Rgb path = At(image, shot.ScreenOf((a + b) * 0.5f));
  EXPECT_TRUE(tests::Near(path, Values("map").Get("lineColor", Color()), 40)) << tests::Show(path);
  // ... and none between 5 and 6, where the level is not done.
  const Vec3 c = e.Find("Level 5")->transform().position(), d = e.Find("Level 6")->transform().position();
  const tests::Rgb none = At(image, shot.ScreenOf((c + d) * 0.5f));
  EXPECT_FALSE(tests::Near(none, Values("map").Get("lineColor", Color()), 40)) << tests::Show(none);
  EXPECT_TRUE(tarnfell::MenuUI::instance->backgrounds.front()->activeSelf());
  EXPECT_FALSE(log_.Contains(platform::LogLevel::Error, ""));
}

// Past the last level: the map has scrolled on to the fort in conquered
// waters, the last section's sea, the next level number 31 in the bar.
TEST_F(MenuShot, TheMapAtLevelNumberThirty) {
  tests::SceneShot& shot = Open(540, 960, 30);
  ASSERT_TRUE(shot.Ready());
  const platform::PixelImage image = shot.Capture("menu_level_30");
  auto& e = shot.engine();
  const auto& backgrounds = tarnfell::MenuUI::instance->backgrounds;
  ASSERT_EQ(backgrounds.size(), 4u);
  EXPECT_TRUE(backgrounds.back()->activeSelf());
  EXPECT_FALSE(backgrounds.front()->activeSelf());
  const Vec2 flag = shot.ScreenOf(e.Find("Goal")->transform().Find("Flag")->position());
  ASSERT_GT(flag.y, 100);
  ASSERT_LT(flag.y, 760);
  EXPECT_TRUE(tests::Near(At(image, flag), Color(0.95f, 0.62f, 0.16f))) << tests::Show(At(image, flag));
  // Nothing left to play: the button says so and the banner shows.
  ASSERT_NE(e.Find("AllClear"), nullptr);
  EXPECT_FALSE(e.Find("Play")->GetComponent<platform::Button>()->IsInteractable());
  EXPECT_EQ(e.Find("Play")->transform().Find("Label")->gameObject().GetComponent<platform::Text>()->text, "ALL CLEAR");
  std::vector<Color> seas;
  ASSERT_TRUE(values_.Section("backgrounds").Read("sea", seas));
  int sea = 0;
  for (int row = 200; row <= 700; row += 50) sea += tests::Near(tests::PixelAt(image, 20, row), seas.back(), 12);
  EXPECT_GE(sea, 4) << "the conquered sea shows behind the map";
  // The count stops at the map's last level: there is no level 31 of 24.
  EXPECT_EQ(e.Find("TopBar")->transform().Find("Level")->Find("Number")->gameObject().GetComponent<platform::Text>()->text,
            "24");
}

struct Size {
  int width, height;
  const char* name;
};

class MenuLayoutShot : public MenuShot, public ::testing::WithParamInterface<Size> {};

// At every shape from a tall phone to a wide monitor: the bar across the
// top, the Play button on screen, and the next level's marker in view,
// clear of both.
TEST_P(MenuLayoutShot, TheMapAndButtonsFitTheScreen) {
  const Size s = GetParam();
  tests::SceneShot& shot = Open(s.width, s.height, 4);
  ASSERT_TRUE(shot.Ready());
  const platform::PixelImage image = shot.Capture(std::string("menu_") + s.name);
  auto& e = shot.engine();
  const Vec2 play = shot.CentreOf(*e.Find("Play"));
  ASSERT_GT(play.x, 0);
  EXPECT_TRUE(tests::Near(At(image, play + Vec2(0, -30)), Color(0.95f, 0.62f, 0.16f)))
      << "Play at " << play.x << "," << play.y << ": " << tests::Show(At(image, play + Vec2(0, -30)));
  platform::UiPlacement bar, button;
  const Vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
  ASSERT_TRUE(platform::ResolvePlacement(*e.Find("TopBar"), screen, bar));
  ASSERT_TRUE(platform::ResolvePlacement(*e.Find("Play"), screen, button));
  EXPECT_EQ(bar.rect.width, screen.x);
  EXPECT_GE(button.rect.x, 0);
  EXPECT_LE(button.rect.x + button.rect.width, screen.x);
  const Vec2 marker = FrameOf(5);
  EXPECT_GT(marker.x, 0);
  EXPECT_LT(marker.x, screen.x);
  EXPECT_GT(marker.y, screen.y - bar.rect.y) << "under the top bar";
  const bool overPlay = marker.x >= button.rect.x && marker.x <= button.rect.x + button.rect.width &&
                        screen.y - marker.y >= button.rect.y && screen.y - marker.y <= button.rect.y + button.rect.height;
  EXPECT_FALSE(overPlay) << "under the Play button";
  EXPECT_TRUE(tests::Near(At(image, marker), Values("LevelMenu").Get("levelColor", Color())))
      << tests::Show(At(image, marker));
  // The sea reaches every corner: no bare background shows.
  const Color bare = Values("camera").Get("clear", Color());
  for (const Vec2& corner : {Vec2(2, s.height - 3), Vec2(s.width - 3, s.height - 3)})
    EXPECT_FALSE(tests::Near(At(image, corner), bare, 6)) << corner.x << "," << corner.y;
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayoutShot,
                         ::testing::Values(Size{450, 1050, "portrait_9x21"}, Size{540, 960, "portrait_9x16"},
                                           Size{960, 540, "landscape_16x9"}, Size{1050, 450, "landscape_21x9"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using platform::Color;
using platform::Vec2;

class GunScreenShot : public MenuShot, public ::testing::WithParamInterface<Size> {};

// Opened with a tap on GUNS: the three guns, the heavy one reached at level
// number 6 and the rotary one still locked; the equipped rifle marked, its
// figures and its four upgrades. A tap on the heavy gun equips it: the marks
// move, the figures and the upgrades follow.
TEST_P(GunScreenShot, TheGunScreenFollowsTheGunTapped) {
  const Size s = GetParam();
  tests::SceneShot& shot = Open(s.width, s.height, 6);
  ASSERT_TRUE(shot.Ready());
  auto& e = shot.engine();
  auto screenPoint = [&](const char* name) {
    const Vec2 c = shot.CentreOf(*e.Find(name));
    return Vec2(c.x, static_cast<float>(s.height) - c.y);
  };
  shot.Tap(screenPoint("Guns"));
  ASSERT_NE(e.Find("GunScreen"), nullptr) << "GUNS opens the gun screen";
  shot.Run(30);
  const platform::PixelImage before = shot.Capture(std::string("gun_screen_") + s.name);
  auto label = [&](const char* gun) {
    return e.Find(gun)->transform().Find("Mark")->Find("Label")->gameObject().GetComponent<platform::Text>()->text;
  };
  auto locked = [&](const char* gun) { return e.Find(gun)->transform().Find("Locked")->gameObject().activeSelf(); };
  EXPECT_EQ(label("Gun AR"), "Equipped");
  EXPECT_EQ(label("Gun M2Browning"), "Equip");
  EXPECT_FALSE(locked("Gun M2Browning"));
  EXPECT_TRUE(locked("Gun MiniGun"));
  auto figure = [&](const char* row) {
    return e.Find("EquippedPanel")->transform().Find(row)->Find("Value")->gameObject().GetComponent<platform::Text>()->text;
  };
  EXPECT_EQ(figure("Damage"), "10");
  EXPECT_EQ(figure("Ammunition"), "30");
  const Vec2 padlock =
      shot.CentreOf(e.Find("Gun MiniGun")->transform().Find("Locked")->Find("Padlock")->gameObject());
  EXPECT_GT(tests::PixelAt(before, static_cast<int>(padlock.x), static_cast<int>(padlock.y)).sum(), 600)
      << "the padlock shows on the locked gun";

  shot.Tap(screenPoint("Gun M2Browning"));
  shot.Run(30);
  shot.Capture(std::string("gun_screen_equipped_") + s.name);
  EXPECT_EQ(label("Gun M2Browning"), "Equipped");
  EXPECT_EQ(label("Gun AR"), "Equip");
  EXPECT_EQ(figure("Damage"), "22");
  EXPECT_EQ(figure("Ammunition"), "-");
  EXPECT_EQ(platform::Settings().GetInt("Gun", -1), 1);
  // The heavy gun sells no ammunition or reload upgrades.
  const auto* upgrades = e.Find("GunScreen")->transform().Find("Card")->Find("Upgrades");
  EXPECT_FALSE(upgrades->Find("Row Ammunition")->GetChild(0).gameObject().activeSelf());
  EXPECT_TRUE(upgrades->Find("Row Damage")->GetChild(0).gameObject().activeSelf());
  // Closed again, the menu is back.
  const Vec2 close = shot.CentreOf(e.Find("GunScreen")->transform().Find("Card")->Find("Close")->gameObject());
  shot.Tap({close.x, static_cast<float>(s.height) - close.y});
  EXPECT_EQ(e.Find("GunScreen"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GunScreenShot,
                         ::testing::Values(Size{540, 960, "portrait"}, Size{960, 540, "landscape"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A change of scene: the cover comes up over the menu, holds while the next
// scene loads behind it, and lifts off the new scene.
TEST_F(MenuShot, TheLoadingScreenCoversAChangeOfScene) {
  tests::SceneShot& shot = Open(540, 960, 2);
  ASSERT_TRUE(shot.Ready());
  auto& e = shot.engine();
  tarnfell::LoadingManager::instance->LoadScene("Main");
  shot.Run(45);
  const platform::PixelImage covered = shot.Capture("loading_cover");
  EXPECT_EQ(e.activeScene().name, "Menu");
  const tests::Rgb middle = tests::PixelAt(covered, 20, 480);
  EXPECT_TRUE(tests::Near(middle, platform::Color(0.04f, 0.06f, 0.1f), 8)) << tests::Show(middle);
  ASSERT_TRUE(shot.RunUntil([&] { return !tarnfell::LoadingManager::instance->isLoading(); }, 240));
  EXPECT_EQ(e.activeScene().name, "Main");
  shot.Run(30);
  const platform::PixelImage shown = shot.Capture("loading_lifted");
  EXPECT_FALSE(tests::Near(tests::PixelAt(shown, 20, 480), platform::Color(0.04f, 0.06f, 0.1f), 8));
}

}  // namespace

namespace {

// The house adverts as the player sees them: the banner along the bottom,
// clear of the menu's buttons, and the interstitial over everything, closed
// with a tap on its close button.
TEST_F(MenuShot, TheHouseAdvertsShowAndTheInterstitialCloses) {
  tests::SceneShot& shot = Open(540, 960, 3);
  ASSERT_TRUE(shot.Ready());
  auto& e = shot.engine();
  ASSERT_TRUE(platform::Ads::Init("shot-key"));
  platform::Ads::ShowBanner();
  platform::Ads::LoadInterstitial();
  shot.Run(2);
  platform::UiPlacement banner, play;
  const Vec2 screen(540, 960);
  ASSERT_TRUE(platform::ResolvePlacement(*e.Find("AdBanner"), screen, banner));
  ASSERT_TRUE(platform::ResolvePlacement(*e.Find("Play"), screen, play));
  EXPECT_EQ(banner.rect.y, 0);
  EXPECT_GT(play.rect.y, banner.rect.y + banner.rect.height) << "Play sits above the banner";
  ASSERT_TRUE(platform::Ads::ShowInterstitial());
  shot.Run(2);
  const platform::PixelImage image = shot.Capture("house_interstitial");
  const Vec2 close = shot.CentreOf(*e.Find("AdClose"));
  EXPECT_GT(close.x, 270);
  EXPECT_LT(close.y, 480) << "the close button is at the card's top right";
  // Taps on the menu under it do nothing while it shows.
  const Vec2 playAt = shot.CentreOf(*e.Find("Play"));
  shot.Tap({playAt.x, 960.0f - playAt.y});
  EXPECT_FALSE(tarnfell::LoadingManager::instance->isLoading());
  shot.Tap({close.x, 960.0f - close.y});
  EXPECT_FALSE(platform::Ads::interstitialShown());
  platform::Ads::SetNetwork(nullptr);
}

}  // namespace
