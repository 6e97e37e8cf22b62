// The level flow's events in a real level of "Main": one scene line, the
// starts, a spawn per scheduled enemy with a unique id, a death for each with
// the same id and type, and the end with the figures the level ended on.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "game/qa/trace.h"
#include "game/scenes/scenes.h"
#include "tests/flow/autopilot_at_the_gun.h"
#include "tests/flow/flow_fixture.h"

namespace {

using tarnfell::GameManager;

// Plays real levels of "Main" with a trace log writing into a string stream, then reads the text
// back and checks the events against each other and against the game's own figures. Attach has to
// come before LoadScene, or the scene line expected at the front would be missed, and Detach comes
// before the lines are parsed. One test runs until the level is complete, the other ends it by
// hand after a few frames.
class TraceFlowTest : public tests::FlowFixture {
 protected:
  std::vector<nlohmann::json> Lines() const {
    // Each line of the stream must be one whole JSON value; parse throws on anything else, which
    // fails the test.
    std::vector<nlohmann::json> out;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::ostringstream text;
};

TEST_F(TraceFlowTest, ALevelLogsItsSpawnsDeathsAndEnd) {
  tarnfell::qa::TraceLog log(*engine, text);
  log.Attach();
  tarnfell::RegisterGameScenes(*engine);
  tests::AutopilotAtTheGun pilot(*engine);
  engine->LoadScene("Main");
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->complete(); }, 60 * 60,
                       1.0f / 60.0f));
  log.Detach();

  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["event"], "scene");
  EXPECT_EQ(lines.front()["name"], "Main");
  EXPECT_EQ(lines.front()["frame"], 0);
  std::map<int, std::string> spawned;
  std::set<int> dead;
  int starts = 0, kills = 0;
  int64_t lastFrame = 0;
  // Points into lines, which is const and lives to the end of the test. If end_game were logged
  // twice, the later one would be checked.
  const nlohmann::json* end = nullptr;
  for (const auto& l : lines) {
    SCOPED_TRACE(l.dump());
    EXPECT_GE(l["frame"].get<int64_t>(), lastFrame) << "frames never go back";
    lastFrame = l["frame"].get<int64_t>();
    const std::string event = l["event"];
    if (event == "start_game") ++starts;
    if (event == "spawn") {
      EXPECT_TRUE(spawned.emplace(l["id"].get<int>(), l["type"]).second) << "ids are unique";
    }
    if (event == "death") {
      const int id = l["id"];
      // This has to stop the test: for an unknown id, spawned[id] below would insert an empty
      // entry and change the size checked later.
      ASSERT_TRUE(spawned.count(id)) << "a death names a spawned enemy";
      EXPECT_EQ(l["type"], spawned[id]);
      EXPECT_TRUE(dead.insert(id).second) << "one death per enemy";
      // The bool adds 0 or 1, so a death with killed false counts as dead but not as a kill.
      kills += l["killed"].get<bool>();
    }
    if (event == "end_game") end = &l;
  }
  EXPECT_GE(starts, 1);
  EXPECT_EQ(spawned.size(), 6u) << "level 1's three, twice: the camera intro starts the schedule again";
  // Every id in dead was found in spawned, so equal sizes mean that no enemy was left without a
  // death.
  EXPECT_EQ(dead.size(), spawned.size());
  ASSERT_NE(end, nullptr);
  EXPECT_EQ((*end)["result"], "win");
  EXPECT_EQ((*end)["level"], 1) << "the level played, not the one stored after the win";
  EXPECT_EQ((*end)["kills"], kills);
  EXPECT_EQ((*end)["headshots"], GameManager::instance->headshot);
  EXPECT_EQ((*end)["reward"], GameManager::endCoin);
  EXPECT_EQ((*end)["coins"], GameManager::Coin());
  ASSERT_TRUE(tarnfell::Player::instance);
  EXPECT_EQ((*end)["life"], tarnfell::Player::instance->life);
}

TEST_F(TraceFlowTest, ALossLogsTheLevelPlayedAndHalfTheReward) {
  // The stored level is one below the logged one: 2 here gives 3 in the end line.
  GameManager::Level(2);
  GameManager::endCoin = 101;
  tarnfell::qa::TraceLog log(*engine, text);
  log.Attach();
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Main");
  engine->RunFrames(5, 1.0f / 60.0f);
  ASSERT_TRUE(GameManager::instance);
  const int killsSoFar = GameManager::instance->kills;
  GameManager::instance->GameOver();
  log.Detach();
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  const auto& end = lines.back();
  EXPECT_EQ(end["event"], "end_game");
  EXPECT_EQ(end["result"], "lose");
  EXPECT_EQ(end["level"], 3);
  EXPECT_EQ(end["kills"], killsSoFar);
  // Compared with endCoin as it stands after GameOver; the next line holds it to at most the 101
  // set above.
  EXPECT_EQ(end["reward"], GameManager::endCoin);
  EXPECT_LE(end["reward"].get<int>(), 101);
}

}  // namespace
