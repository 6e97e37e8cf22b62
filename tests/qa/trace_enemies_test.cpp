// The enemies' events in a level of "Main" with nobody at the gun: each
// missile is born when fired, by an enemy of the schedule, and its explosion
// and death carry the same id.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "game/enemies/missile.h"
#include "game/qa/trace.h"
#include "game/scenes/scenes.h"
#include "tests/flow/flow_fixture.h"

namespace {

class TraceEnemiesTest : public tests::FlowFixture {};

TEST_F(TraceEnemiesTest, MissilesAreFiredByEnemiesAndEndWithTheirIds) {
  std::ostringstream text;
  tarnfell::qa::TraceLog log(*engine, text);
  log.Attach();
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Main");
  Run(60 * 30, 1.0f / 60.0f);
  log.Detach();

  std::map<int, std::string> spawned;
  std::map<int, int> fired;  // missile id -> the enemy's
  int attacks = 0, deaths = 0;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) {
    const auto l = nlohmann::json::parse(line);
    SCOPED_TRACE(line);
    const std::string event = l["event"];
    if (event == "spawn") spawned[l["id"]] = l["type"];
    if (event == "missile_fired") {
      EXPECT_TRUE(spawned.count(l["by"])) << "fired by an enemy of the schedule";
      EXPECT_FALSE(spawned.count(l["id"])) << "a missile has an id of its own";
      EXPECT_TRUE(fired.emplace(l["id"], l["by"]).second);
    }
    if (event == "missile_attack") {
      ++attacks;
      EXPECT_TRUE(fired.count(l["id"]));
      EXPECT_EQ(l["hit"].get<bool>(), l["distance"].get<float>() < tarnfell::Missile::kReach);
    }
    if (event == "death" && fired.count(l["id"])) {
      ++deaths;
      EXPECT_EQ(l["type"], "Missile");
    }
  }
  EXPECT_GT(fired.size(), 3u);
  EXPECT_GT(attacks, 3);
  EXPECT_EQ(deaths, attacks) << "each explosion ends its missile";
}

}  // namespace
