// The event log's line for scene changes: the end panel's Menu button starts
// a change (load_scene) and the menu loads after it (scene).

#include <gtest/gtest.h>

#include <sstream>

#include "game/progression/call_reload_scene.h"
#include "game/qa/trace.h"
#include "game/scenes/scenes.h"
#include "tests/identity/quiet_identity.h"
#include "tests/progression/menu_fixture.h"

namespace {

// Writes the engine's trace into a string while the game's own scenes go from Main to Menu, then
// parses it as one JSON object per line and compares the order of the scene events.
class MenuTraceTest : public tests::MenuFixture {
 protected:
  MenuTraceTest() { tests::QuietIdentity(); }
};

TEST_F(MenuTraceTest, TheMenuButtonLogsTheChangeBeforeTheNewScene) {
  std::ostringstream text;
  tarnfell::qa::TraceLog log(*engine, text);
  // Attached before the first load, because the expected list opens with Main's own scene event.
  log.Attach();
  tarnfell::RegisterGameScenes(*engine);
  SetLevel(1);
  engine->LoadScene("Main");
  engine->Step(0.02f);
  engine->Find("Buttons")->GetComponent<tarnfell::CallReloadScene>()->Menu();
  ASSERT_TRUE(RunUntil([&] { return engine->activeScene().name == "Menu"; }, 200, 0.02f));
  log.Detach();

  std::vector<std::string> events;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    // Keeps just these two kinds of event. The direct LoadScene of Main is expected to log no
    // load_scene.
    if (j["event"] == "load_scene" || j["event"] == "scene")
      events.push_back(j["event"].get<std::string>() + " " + j["name"].get<std::string>());
  }
  EXPECT_EQ(events, (std::vector<std::string>{"scene Main", "load_scene Menu", "scene Menu"}));
}

}  // namespace
