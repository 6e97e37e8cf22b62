// The menu's parts on small scenes: the first launch, the background by
// progress, level buttons and markers, the path and the map's scroll.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/loading_manager.h"
#include "game/progression/level_map.h"
#include "game/progression/menu_ui.h"
#include "platform/anim/animator.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/progression/menu_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Handle;
using tarnfell::GameManager;
using tarnfell::MenuUI;

constexpr Color kAuthored{0.2f, 0.7f, 0.5f, 1};
constexpr Color kNextLevel{1, 0.5f, 0, 1};
constexpr Color kLater{0.3f, 0.3f, 0.4f, 1};

class MenuTest : public tests::MenuFixture {
 protected:
  MenuTest() {
    engine->RegisterScene("Main", [](platform::Engine& e) { e.CreateObject("In Main"); });
  }

  void MakeLoadingManager() {
    engine->CreateObject("Loading", [](GameObject& o) {
      o.AddComponent<tarnfell::LoadingManager>().animator = o.AddComponent<platform::Animator>();
    });
  }

  // A menu with `count` backgrounds (all inactive) and a hidden cover.
  MenuUI& MakeMenu(int count, int levelPerMap, int maxLevel) {
    MenuUI* out = nullptr;
    for (int i = 0; i < count; ++i) {
      GameObject& bg = engine->CreateObject("Background " + std::to_string(i));
      bg.SetActive(false);
      backgrounds.push_back(bg);
    }
    cover = engine->CreateObject("Cover");
    cover->SetActive(false);
    engine->CreateObject("MenuUI", [&](GameObject& o) {
      auto& m = o.AddComponent<MenuUI>();
      m.backgrounds = backgrounds;
      m.levelPerMap = levelPerMap;
      m.maxLevel = maxLevel;
      m.loadingObj = cover;
      out = &m;
    });
    return *out;
  }

  // The index of the one active background, -1 for none, -2 for several.
  int ActiveBackground() const {
    int found = -1;
    for (size_t i = 0; i < backgrounds.size(); ++i)
      if (backgrounds[i]->activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
    return found;
  }

  // A map of `levels` points under a root that scrolls, with a marker, a
  // button and a label on each, and the path line.
  void MakeMap(int levels, int pathPoints) {
    // Built in one go, as a scene is: the parts wake with their fields set.
    engine->CreateObject("Map", [&](GameObject& root) {
      auto& scroll = root.AddComponent<tarnfell::MapLevels>();
      scroll.baseY = -1;
      scroll.offset = -2;
      for (int level = 1; level <= levels; ++level) {
        GameObject& point = engine->CreateObject("Level " + std::to_string(level));
        point.transform().SetParent(&root.transform(), false);
        point.transform().SetLocalPosition({static_cast<float>(level % 2), 2.0f * (level - 1), 0});
        auto& icon = point.AddComponent<platform::Image>();
        icon.color = kAuthored;
        auto& label = point.AddComponent<platform::Text>();
        label.color = kAuthored;
        point.AddComponent<platform::Button>();
        auto& button = point.AddComponent<tarnfell::LevelButton>();
        button.level = level;
        button.text = label;
        auto& marker = point.AddComponent<tarnfell::LevelMenu>();
        marker.level = level;
        marker.iconImage = icon;
        marker.text = label;
        marker.levelColor = kNextLevel;
        marker.nextColor = kLater;
        points.push_back(point);
      }
      GameObject& p = engine->CreateObject("Path");
      p.AddComponent<platform::LineRenderer>();
      auto& line = p.AddComponent<tarnfell::LineMenu>();
      line.levels.assign(points.begin(), points.begin() + std::min(pathPoints, levels));
      path = p;
    });
  }
  platform::LineRenderer& Line() { return *path->GetComponent<platform::LineRenderer>(); }

  std::vector<Handle<GameObject>> backgrounds, points;
  Handle<GameObject> cover, path;
};

// A first launch skips the menu: the cover shows, the first level pays a
// base of 100, and the game scene is asked for 0.2 s later, through the
// loading screen. No background is chosen and the menu is not `instance`.
TEST_F(MenuTest, FirstLaunchGoesStraightIntoMainWithARewardBaseOf100) {
  SetLevel(0);
  GameManager::endCoin = 7;
  std::vector<float> asked;
  tarnfell::LoadingManager::OnLoadScene.Add(this, [&](const std::string& name) {
    EXPECT_EQ(name, "Main");
    asked.push_back(engine->time());
  });
  MakeLoadingManager();
  MakeMenu(3, 8, 24);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_EQ(GameManager::endCoin, 100);
  EXPECT_EQ(ActiveBackground(), -1);
  EXPECT_FALSE(MenuUI::instance);

  Run(11, 0.0175f);  // 0.1925 s
  EXPECT_TRUE(asked.empty());
  Run(1, 0.0175f);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_GE(asked[0], 0.2f - 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return engine->Find("In Main") != nullptr; }, 200, 0.02f));
  EXPECT_EQ(GameManager::endCoin, 100);
}

TEST_F(MenuTest, TheBackgroundFollowsTheLevelNumber) {
  const struct {
    int backgrounds, levelPerMap, maxLevel, level, expected;
  } cases[] = {
      {5, 10, 40, 9, 0},  {5, 10, 40, 10, 1}, {5, 10, 40, 40, 4}, {5, 10, 40, 41, 4},
      {4, 8, 24, 1, 0},   {4, 8, 24, 8, 1},   {4, 8, 24, 23, 2},  {4, 8, 24, 24, 3}, {4, 8, 24, 30, 3},
      // Fewer backgrounds than the map needs: the last one stands in.
      {2, 8, 24, 20, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.maxLevel) + ", " +
                 std::to_string(c.levelPerMap) + " per map");
    engine = std::make_unique<platform::Engine>();
    backgrounds.clear();
    SetLevel(c.level);
    MenuUI& menu = MakeMenu(c.backgrounds, c.levelPerMap, c.maxLevel);
    EXPECT_EQ(ActiveBackground(), c.expected);
    EXPECT_EQ(MenuUI::instance.get(), &menu);
    EXPECT_FALSE(cover->activeSelf());
  }
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no background 2"));
}

// Level number 4: levels 1 to 5 can be played, 6 onward cannot; marker 5 is
// the next level, 6 onward are later, 1 to 4 keep their colour.
TEST_F(MenuTest, ButtonsAndMarkersAtLevelNumberFour) {
  SetLevel(4);
  MakeMap(8, 8);
  engine->Step(0.02f);
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GameObject& p = *points[level - 1];
    EXPECT_EQ(p.GetComponent<platform::Button>()->interactable, level <= 5);
    EXPECT_EQ(p.GetComponent<platform::Text>()->text, std::to_string(level));
    const Color expected = level < 5 ? kAuthored : level == 5 ? kNextLevel : kLater;
    EXPECT_EQ(p.GetComponent<platform::Image>()->color, expected);
    EXPECT_EQ(p.GetComponent<platform::Text>()->color, expected);
  }
}

// The map scrolls before the path is drawn, so the path runs through the
// markers where they are seen.
TEST_F(MenuTest, ThePathRunsThroughTheCompletedLevelsOnly) {
  const struct {
    int level, pathPoints, expected;
  } cases[] = {{0, 8, 0}, {1, 8, 1}, {4, 8, 4}, {8, 8, 8}, {12, 8, 8}, {6, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.pathPoints) + " points");
    engine = std::make_unique<platform::Engine>();
    points.clear();
    SetLevel(c.level);
    MakeMap(8, c.pathPoints);
    engine->Step(0.02f);
    EXPECT_EQ(engine->Find("Map")->transform().position(), platform::Vec3(0, -1.0f - 2.0f * c.level, 0));
    ASSERT_EQ(Line().positionCount(), c.expected);
    for (int i = 0; i < c.expected; ++i) EXPECT_EQ(Line().GetPosition(i), points[i]->transform().position());
  }
  // With 0 or 1 points there is no segment to draw; past the last point the
  // path ends there, which is no fault.
  EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, ""));
}

TEST_F(MenuTest, ALevelButtonLoadsMainAtOnceWithoutTheLoadingScreen) {
  SetLevel(2);
  MakeLoadingManager();
  MakeMap(3, 3);
  engine->Step(0.02f);
  points[1]->GetComponent<tarnfell::LevelButton>()->Play();
  engine->Step(0.02f);
  EXPECT_NE(engine->Find("In Main"), nullptr);
  EXPECT_EQ(tarnfell::LoadingManager::instance->animator->TriggerCount("Hide"), 0);
}

TEST_F(MenuTest, TheLevelLabelShowsTheNumberPlusItsOffset) {
  SetLevel(6);
  GameObject& o = engine->CreateObject("Level");
  auto& text = o.AddComponent<platform::Text>();
  o.AddComponent<tarnfell::LevelDisplay>().offset = 1;
  engine->Step(0.02f);
  EXPECT_EQ(text.text, "7");
}

}  // namespace
