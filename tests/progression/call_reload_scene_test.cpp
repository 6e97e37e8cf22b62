// The scene-changing button actions: Play from the menu, the end panel's
// replay after a win and after a loss, and the menu's interstitial advert.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/advert_manager.h"
#include "game/flow/loading_manager.h"
#include "game/progression/call_reload_scene.h"
#include "game/progression/menu_ui.h"
#include "game/scenes/scenes.h"
#include "platform/anim/animator.h"
#include "tests/progression/menu_fixture.h"
#include "tests/progression/recording_ads.h"

namespace {

using platform::GameObject;
using tarnfell::CallReloadScene;
using tarnfell::GameManager;
using tarnfell::LoadingManager;

// Points the advert settings at a file with a key for the life of the object.
class ScopedAdsKey {
 public:
  explicit ScopedAdsKey(const std::filesystem::path& dir) {
    const auto file = dir / "ads.json";
    std::ofstream(file) << R"({"appKey": "test-key-1234"})";
    setenv("TARNFELL_ADS_CONFIG", file.c_str(), 1);
  }
  ~ScopedAdsKey() { unsetenv("TARNFELL_ADS_CONFIG"); }
};

class CallReloadSceneTest : public tests::MenuFixture {
 protected:
  CallReloadSceneTest() {
    platform::Ads::SetNetwork(std::make_unique<tests::RecordingAdNetwork>(ads));
    LoadingManager::OnLoadScene.Add(this, [&](const std::string& name) { loads.push_back(name); });
  }

  // A menu scene in miniature: the loading manager, the advert manager, a
  // map of `maxLevel` levels, and the buttons' actions.
  CallReloadScene& MakeMenu(int maxLevel) {
    engine->RegisterScene("Main", [](platform::Engine& e) { e.CreateObject("In Main"); });
    engine->RegisterScene("Menu", [maxLevel, this](platform::Engine& e) {
      e.CreateObject("Loading", [](GameObject& o) {
        o.AddComponent<LoadingManager>().animator = o.AddComponent<platform::Animator>();
      });
      e.CreateObject("Adverts", [](GameObject& o) { o.AddComponent<tarnfell::AdvertManager>(); });
      e.CreateObject("MenuUI", [maxLevel](GameObject& o) { o.AddComponent<tarnfell::MenuUI>().maxLevel = maxLevel; });
      e.CreateObject("Buttons", [this](GameObject& o) { actions = o.AddComponent<CallReloadScene>(); });
    });
    engine->LoadScene("Menu");
    engine->Step(0.02f);
    return *actions;
  }

  tests::RecordingAdNetwork::Counts ads;
  std::vector<std::string> loads;
  platform::Handle<CallReloadScene> actions;
};

TEST_F(CallReloadSceneTest, PlayStartsTheNextLevelUntilTheMapIsWon) {
  const struct {
    int level, maxLevel;
    bool starts;
    int baseBefore, baseAfter;
  } cases[] = {{1, 24, true, 40, 40}, {23, 24, true, 0, 100}, {24, 24, false, 40, 40}, {30, 24, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.maxLevel));
    engine = std::make_unique<platform::Engine>();
    LoadingManager::ResetStaticsForTests();
    LoadingManager::OnLoadScene.Add(this, [&](const std::string& name) { loads.push_back(name); });
    loads.clear();
    SetLevel(c.level);
    GameManager::endCoin = c.baseBefore;
    MakeMenu(c.maxLevel).Play();
    EXPECT_EQ(loads, c.starts ? std::vector<std::string>{"Main"} : std::vector<std::string>{});
    // With no upgrade offer on screen the run's base stays, or becomes the
    // menu's first reward when there is none.
    EXPECT_EQ(GameManager::endCoin, c.baseAfter);
  }
}

TEST_F(CallReloadSceneTest, MenuAsksForAnInterstitialPastLevelTwo) {
  const ScopedAdsKey key(data.path());
  for (int level : {2, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    engine = std::make_unique<platform::Engine>();
    LoadingManager::ResetStaticsForTests();
    tarnfell::AdvertManager::ResetStaticsForTests();
    ads = {};
    SetLevel(level);
    CallReloadScene& menu = MakeMenu(24);
    // Started at launch: the banner is up and an interstitial is loading.
    EXPECT_EQ(ads.inits, 1);
    EXPECT_EQ(ads.banners, 1);
    EXPECT_EQ(ads.loads, 1);
    menu.Menu();
    EXPECT_EQ(ads.shows, level > 2 ? 1 : 0);
    EXPECT_TRUE(LoadingManager::instance->isLoading());
  }
  // Closing it loads the next one.
  dynamic_cast<tests::RecordingAdNetwork&>(platform::Ads::Network()).Close();
  EXPECT_EQ(ads.loads, 2);
}

// The end panel's replay reloads the game scene: after a win the stored
// level has moved on, so the next level plays; after a loss the same one.
TEST_F(CallReloadSceneTest, ReplayPlaysTheNextLevelAfterAWinAndTheSameAfterALoss) {
  tarnfell::RegisterGameScenes(*engine);
  SetLevel(3);
  engine->LoadScene("Main");
  engine->Step(0.02f);
  const struct {
    bool win;
    int levelAfter;
  } cases[] = {{false, 3}, {true, 4}, {true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win ? "win" : "loss");
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    if (c.win)
      gm->WinGame();
    else
      gm->GameOver();
    engine->Find("Buttons")->GetComponent<CallReloadScene>()->Call();
    ASSERT_TRUE(RunUntil([&] { return GameManager::instance.get() != gm && !LoadingManager::instance->isLoading(); },
                         400, 0.02f));
    EXPECT_EQ(GameManager::Level(), c.levelAfter);
    EXPECT_EQ(engine->activeScene().name, "Main");
  }
}

}  // namespace
