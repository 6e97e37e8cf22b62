// The whole game in the window, played with a real mouse: from the menu's
// Play into a level, which the autopilot wins, Continue into the next level,
// won too, then Menu, where the advert that shows past level two is closed.
// The progress is stored, and the map shows it. It is played at phone,
// tablet, desktop and ultra-wide sizes, and the window is pictured at each
// step into a folder per size (named in the output) for people to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/progression/menu_ui.h"
#include "game/scenes/scenes.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_values.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "tests/common/dump_places.h"
#include "tests/common/x_capture.h"
#include "tests/common/x_input.h"
#include "tests/identity/quiet_identity.h"
#include "tests/progression/menu_fixture.h"
#include "tests/render/scene_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Size {
  int width, height;
};
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
void PrintTo(const Size& s, std::ostream* os) { *os << Name(s); }

// A short level: one weak boat.
constexpr const char* kShortLevel = R"({"levelType": "Main", "world": "Desert",
  "spawnDatas": [{"enemyType": ["BoatWeak"], "spawnDelay": 0.5, "timeToNext": 0.5}]})";

class RoadTest : public ::testing::TestWithParam<Size> {
 protected:
  RoadTest() : kWidth(GetParam().width), kHeight(GetParam().height), shots_(fs::path(TF_ROAD_SHOT_DIR) / Name(GetParam())) {
    fs::remove_all(shots_);
    fs::create_directories(shots_);
    std::cout << "road screenshots at " << Name(GetParam()) << ": " << shots_.string() << std::endl;
    data_ = dir_.path() / "data";
    assets_ = dir_.path() / "assets";
    fs::create_directories(data_);
    fs::copy(tests::SourcePath("assets"), assets_, fs::copy_options::recursive);
    for (int level : {2, 3}) std::ofstream(assets_ / "Level" / ("Level " + std::to_string(level) + ".json")) << kShortLevel;
    std::ofstream(dir_.path() / "ads.json") << R"({"appKey": "road-test-key"})";
    // The menu's login overlay opens the login page on its own: a browser
    // that does nothing takes it, and the login's return listens on a port
    // of this test's own, not on the game's (other runs may hold that).
    std::ofstream(dir_.path() / "kelto.json")
        << R"({"HttpListenerUrl": "http://127.0.0.1:)" << tests::FreeLoopbackPort() << R"(/auth/"})";
    env_ = {"TARNFELL_ADS_CONFIG=" + (dir_.path() / "ads.json").string(), "ASAN_OPTIONS=detect_leaks=0",
            "BROWSER=true", "KELTO_CONFIG=" + (dir_.path() / "kelto.json").string()};
    platform::SettingsStore store(data_ / "settings.db");
    store.SetInt("", 1);
  }

  // Where a screen object is, in window pixels from the top-left, read from
  // a headless dump of `scene` at the test's screen size.
  std::map<std::string, std::pair<int, int>> Places(const std::string& scene, const std::vector<std::string>& names) {
    const fs::path dump = dir_.path() / (scene + ".json");
    const fs::path scratch = dir_.path() / ("dump-" + scene);
    fs::create_directories(scratch);
    platform::SettingsStore(scratch / "settings.db").SetInt("", 1);
    const tests::ChildResult r =
        tests::Child::Start({tests::BinPath("tarnfell").string(), "--headless", "--scene", scene, "--frames", "3",
                             "--width", std::to_string(kWidth), "--height", std::to_string(kHeight), "--data-dir",
                             scratch.string(), "--assets", assets_.string(), "--dump", dump.string()},
                            env_)
            .Wait();
    EXPECT_EQ(r.status, 0) << r.output;
    const auto out = tests::UiCentres(dump, names, kHeight);
    for (const std::string& name : names) EXPECT_TRUE(out.count(name)) << name << " not in the dump of " << scene;
    return out;
  }

  // Progression events the game has reported so far ("started 1", ...).
  std::vector<std::string> Progress() const {
    std::vector<std::string> out;
    std::ifstream in(data_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("type", "") == "progression")
        out.push_back(j.value("status", "") + " " + j.value("progression01", ""));
    }
    return out;
  }
  bool Reported(const std::string& event) const {
    const auto p = Progress();
    return std::find(p.begin(), p.end(), event) != p.end();
  }

  // Repeats `act` (a click) every `every` until `done`, for at most `limit`.
  ::testing::AssertionResult Until(const std::string& what, const std::function<bool()>& done,
                                   const std::function<void()>& act, std::chrono::seconds limit,
                                   std::chrono::milliseconds every = 1000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return ::testing::AssertionSuccess();
      if (!game_.Running()) return ::testing::AssertionFailure() << "the game quit waiting for " << what << ":\n"
                                                                  << game_.Output();
      if (act) act();
      std::this_thread::sleep_for(every);
    }
    return ::testing::AssertionFailure() << "no " << what << " after " << limit.count() << " s; progress so far:\n"
                                         << nlohmann::json(Progress()).dump() << "\n" << game_.Output();
  }
  bool Said(const std::string& text) const { return game_.Output().find(text) != std::string::npos; }

  // The window as it stands, for people: `settle` lets a panel finish
  // coming in first. The picture is not checked.
  void Picture(const tests::Xvfb& x, const tests::XWindow& w, const std::string& name,
               std::chrono::milliseconds settle = 1500ms) {
    std::this_thread::sleep_for(settle);
    EXPECT_TRUE(tests::CaptureWindow(x, w, shots_ / (name + ".png")));
  }

  const int kWidth, kHeight;
  const fs::path shots_;

  tests::ScratchDir dir_;
  fs::path data_, assets_;
  tests::EnvChanges env_;
  tests::Child game_;
};

TEST_P(RoadTest, MenuPlayWinContinueWinMenuWithARealMouse) {
  const auto menu = Places("Menu", {"MenuCanvas/Play", "OverlayNotNow"});
  const auto main = Places("Main", {"Buttons/Continue", "Buttons/Menu", "AdClose"});
  const auto [playX, playY] = menu.at("MenuCanvas/Play");
  const auto [continueX, continueY] = main.at("Buttons/Continue");
  const auto [menuX, menuY] = main.at("Buttons/Menu");
  const auto [closeX, closeY] = main.at("AdClose");

  tests::Xvfb x({std::max(kWidth, 1280), std::max(kHeight, 1280), 24});
  ASSERT_TRUE(x.Ready());
  game_ = x.Start({tests::BinPath("tarnfell").string(), "--window", "--autopilot", "--width", std::to_string(kWidth),
                   "--height", std::to_string(kHeight), "--data-dir", data_.string(), "--assets", assets_.string(),
                   "--trace", (dir_.path() / "trace.jsonl").string()},
                  env_);
  tests::XWindow w;
  ASSERT_TRUE(tests::XWindow::OfProcess(x, game_, w));
  auto click = [&](int cx, int cy) { return [&w, cx, cy] { (void)w.Click(cx, cy); }; };
  Picture(x, w, "1-menu-login", 3000ms);

  // The login overlay covers the menu at the first start of a run: the
  // player answers "Not now", then Play starts the next level, 2 (the menu
  // opens: not a first launch). On a loaded machine a click can be lost while
  // the game is still starting, so the two take turns until the level starts;
  // with the overlay gone, nothing under "Not now" answers a click.
  const auto [notNowX, notNowY] = menu.at("OverlayNotNow");
  int clicks = 0;
  auto notNowThenPlay = [&] {
    if (clicks++ % 2 == 0) {
      (void)w.Click(notNowX, notNowY);
    } else {
      (void)w.Click(playX, playY);
    }
  };
  ASSERT_TRUE(Until("level 2 started", [&] { return Reported("started 1"); }, notNowThenPlay, 60s));
  Picture(x, w, "2-level-2");
  ASSERT_TRUE(Until("level 2 won", [&] { return Reported("completed 1"); }, nullptr, 180s));
  Picture(x, w, "3-level-2-won", 3000ms);
  ASSERT_TRUE(Until("level 3 started", [&] { return Reported("started 2"); }, click(continueX, continueY), 60s));
  ASSERT_TRUE(Until("level 3 won", [&] { return Reported("completed 2"); }, nullptr, 180s));
  Picture(x, w, "4-level-3-won", 3000ms);
  // The autopilot holds the finger down while it still sees an enemy behind
  // the end panel, and the mouse is the same finger: on a slow machine the
  // click waits until the last one has gone.
  ASSERT_TRUE(Until("the menu", [&] { return Said("Loading scene 'Menu'"); }, click(menuX, menuY), 180s));
  // Past level two the menu asks for an interstitial; the player closes it.
  ASSERT_TRUE(Until("the interstitial", [&] { return Said("Adverts: interstitial: shown"); }, nullptr, 20s));
  Picture(x, w, "5-interstitial");
  ASSERT_TRUE(Until("the interstitial closed", [&] { return Said("Adverts: interstitial closed"); },
                    click(closeX, closeY), 30s));
  Picture(x, w, "6-menu", 2000ms);
  const tests::ChildResult end = game_.Stop();
  ASSERT_EQ(end.status, 0) << end.output;

  EXPECT_EQ(platform::SettingsStore(data_ / "settings.db").GetInt("", -1), 3);
  EXPECT_EQ(Progress(), (std::vector<std::string>{"started 1", "completed 1", "started 2", "completed 2"}));
  // The event log: the changes of scene in order, ending on the menu.
  std::vector<std::string> scenes;
  std::ifstream trace(dir_.path() / "trace.jsonl");
  for (std::string line; std::getline(trace, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["event"] == "scene" || j["event"] == "load_scene")
      scenes.push_back(j["event"].get<std::string>() + " " + j["name"].get<std::string>());
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"scene Menu", "load_scene Main", "scene Main", "load_scene Main",
                                              "scene Main", "load_scene Menu", "scene Menu"}));

  // The map shows it: levels 1 to 3 done, 4 next (on a wide screen, where
  // the map shows beside the buttons).
  platform::SetDataFolder(data_);
  platform::ResetSettings();
  platform::Resources::SetRoot(assets_);
  tests::ResetGameStatics();
  tests::QuietIdentity();
  tarnfell::MenuUI::ResetStaticsForTests();
  tests::SceneShot shot(kHeight, kWidth);
  ASSERT_TRUE(shot.Ready());
  tarnfell::RegisterGameScenes(shot.engine());
  shot.engine().LoadScene("Menu");
  shot.Run(30);
  const platform::PixelImage image = shot.Capture("road_menu_after");
  tarnfell::RegisterSceneTables();
  const platform::SceneValues values = platform::SceneValues::Load("Menu");
  const struct {
    int level;
    platform::Color color;
  } markers[] = {{3, values.Section("map").Get("completedColor", platform::Color())},
                 {4, values.Section("LevelMenu").Get("levelColor", platform::Color())}};
  for (const auto& m : markers) {
    const platform::Transform& marker = *shot.engine().Find("Level " + std::to_string(m.level))->transform().Find("Marker");
    const platform::Vec2 p = shot.ScreenOf(marker.TransformPoint({0, 44, 0}));
    const tests::Rgb c = tests::PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(tests::Near(c, m.color)) << "marker " << m.level << " " << tests::Show(c);
  }
  platform::Resources::SetRoot({});
}

// 4:3, 9:16, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Sizes, RoadTest,
                         ::testing::Values(Size{800, 600}, Size{540, 960}, Size{1280, 720}, Size{2560, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) { return "At" + Name(info.param); });

}  // namespace
