/*
 * Checks level assets from two sides: the campaign in the asset folder is loaded and measured, and
 * hand-written JSON is fed to the parser or placed in a scratch folder. ParseLevelData throws a
 * ResourceError that names path and field, while LoadLevelData logs the problem and returns
 * nothing, which leaves the spawner without a level and the frame loop running. An environment
 * variable selects the asset folder, so a scratch folder has to be in place before a spawner is
 * made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/flow/level_data.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::EnemyType;
using tarnfell::LevelData;

// Points the asset folder at a scratch folder for the life of the object.
class ScratchAssets {
 public:
  ScratchAssets() {
    // The old value is copied into a string because the pointer from getenv may not survive the
    // setenv below.
    if (const char* old = std::getenv("TARNFELL_ASSETS")) old_ = old;
    setenv("TARNFELL_ASSETS", dir_.path().c_str(), 1);
    std::filesystem::create_directories(dir_.path() / "Level");
  }
  // Runs before dir_ is removed, and tells a variable that was unset from one that was set but
  // empty.
  ~ScratchAssets() {
    if (old_)
      setenv("TARNFELL_ASSETS", old_->c_str(), 1);
    else
      unsetenv("TARNFELL_ASSETS");
  }
  void Write(int number, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns.
    std::ofstream(dir_.path() / "Level" / ("Level " + std::to_string(number) + ".json")) << text;
  }

 private:
  tests::ScratchDir dir_;
  std::optional<std::string> old_;
};

// Seconds a level's schedule takes: each enemy costs its group's spawnDelay, and each group adds
// its timeToNext. Three enemies at 1.5 s with 2 s to the next group give 6.5; a group without
// enemies still adds its timeToNext.
float Duration(const LevelData& level) {
  float t = 0;
  for (const auto& g : level.spawnDatas)
    t += g.spawnDelay * static_cast<float>(g.enemyType.size()) + g.timeToNext;
  return t;
}

TEST(LevelDataTest, TheCampaignGrowsInLengthAndMixOfEnemies) {
  const int size = tarnfell::CampaignSize();
  ASSERT_GE(size, 20);
  size_t lastCount = 0, lastKinds = 0;
  float lastDuration = 0;
  for (int n = 1; n <= size; ++n) {
    SCOPED_TRACE(tarnfell::LevelPath(n));
    const auto loaded = tarnfell::LoadLevelData(n);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->path, tarnfell::LevelPath(n));
    size_t count = 0;
    std::set<EnemyType> kinds;
    for (const auto& g : loaded->data.spawnDatas) {
      count += g.enemyType.size();
      kinds.insert(g.enemyType.begin(), g.enemyType.end());
    }
    // Equal values pass, so neighbouring levels may tie but none may shrink; starting from zero
    // lets level 1 through.
    EXPECT_GE(count, lastCount);
    EXPECT_GE(kinds.size(), lastKinds);
    EXPECT_GE(Duration(loaded->data), lastDuration);
    lastCount = count;
    lastKinds = kinds.size();
    lastDuration = Duration(loaded->data);
  }
  EXPECT_EQ(lastKinds, 6u);
  EXPECT_GT(lastCount, 5 * tarnfell::LoadLevelData(1)->data.spawnDatas.size());
}

TEST(LevelDataTest, PastTheLastLevelTheCampaignLoops) {
  // Numbers start at 1: in a campaign of 20, level 21 plays 1, 43 plays 3, and 20 stays 20 instead
  // of wrapping to 0.
  const int size = tarnfell::CampaignSize();
  EXPECT_EQ(tarnfell::LoadLevelData(size + 1)->path, tarnfell::LevelPath(1));
  EXPECT_EQ(tarnfell::LoadLevelData(2 * size + 3)->path, tarnfell::LevelPath(3));
  EXPECT_EQ(tarnfell::LoadLevelData(size)->path, tarnfell::LevelPath(size));
}

TEST(LevelDataTest, EnumerationsReadByNameOrValue) {
  const auto level = tarnfell::ParseLevelData(nlohmann::json::parse(R"({
    "levelType": 0, "world": "Desert",
    "spawnDatas": [{"enemyType": ["AirEnemyStrong", 1, "Boat"], "spawnDelay": 1.5, "timeToNext": 0}]
  })"), "Level/Level 9");
  ASSERT_EQ(level.spawnDatas.size(), 1u);
  // The bare 1 in the list becomes BoatWeak, between two entries given by name.
  EXPECT_EQ(level.spawnDatas[0].enemyType,
            (std::vector<EnemyType>{EnemyType::AirEnemyStrong, EnemyType::BoatWeak, EnemyType::Boat}));
  EXPECT_FLOAT_EQ(level.spawnDatas[0].spawnDelay, 1.5f);
}

TEST(LevelDataTest, MalformedAssetsNameThePathAndTheField) {
  // The where text is matched as part of the message, so some rows leave out the leading path of
  // the field.
  const struct {
    const char* json;
    const char* where;
  } cases[] = {
      {R"([])", "level: expected an object"},
      {R"({"world": "Desert", "spawnDatas": []})", "missing field \"levelType\""},
      {R"({"levelType": "Menu", "world": "Desert", "spawnDatas": []})", "levelType: unknown value \"Menu\""},
      {R"({"levelType": "Main", "world": 3, "spawnDatas": []})", "world: value 3 is out of range"},
      {R"({"levelType": "Main", "world": "Desert", "spawnDatas": {}})", "spawnDatas: expected an array"},
      {R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": ["Boat", "Bot"], "spawnDelay": 1, "timeToNext": 1}]})",
       "spawnDatas[0].enemyType[1]: unknown value \"Bot\""},
      {R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": [6], "spawnDelay": 1, "timeToNext": 1}]})",
       "enemyType[0]: value 6 is out of range"},
      {R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": [], "spawnDelay": -1, "timeToNext": 1}]})",
       "spawnDatas[0].spawnDelay: seconds out of range"},
      {R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": [], "spawnDelay": "2", "timeToNext": 1}]})",
       "spawnDelay: expected a number"},
      {R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": [], "spawnDelay": 1}]})",
       "spawnDatas[0]: missing field \"timeToNext\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      tarnfell::ParseLevelData(nlohmann::json::parse(c.json), "Level/Level 7");
      // Reached only when nothing was thrown; an exception of another type escapes the catch and
      // fails the test.
      ADD_FAILURE() << "no error";
    } catch (const platform::ResourceError& e) {
      EXPECT_EQ(e.path(), "Level/Level 7");
      EXPECT_NE(std::string(e.what()).find("Level/Level 7"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

class BrokenLevelTest : public tests::FlowFixture {};

TEST_F(BrokenLevelTest, AMissingOrMalformedAssetIsReportedByPathAndNeverWins) {
  const struct {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* logged;
  } cases[] = {
      {"missing", nullptr, "\"Level/Level 1\": not found"},
      {"not JSON", "{ spawnDatas: ", "\"Level/Level 1\": malformed JSON"},
      {"bad field", R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": ["Bot"], "spawnDelay": 1, "timeToNext": 1}]})",
       "\"Level/Level 1\": spawnDatas[0].enemyType[0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    tests::ResetGameStatics();
    // Errors of earlier rows are dropped so that each row has to log its own.
    log.Clear();
    // A new folder for each row, so the missing row finds Level empty.
    ScratchAssets assets;
    if (c.text) assets.Write(1, c.text);
    engine = std::make_unique<platform::Engine>();
    EXPECT_FALSE(tarnfell::LoadLevelData(1));
    auto panel = tests::MakeEndPanel(*engine);
    auto& spawn = engine->CreateObject("EnemySpawn").AddComponent<tarnfell::EnemySpawn>();
    EXPECT_FALSE(spawn.levelData);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, c.logged));
    // The frame loop goes on; the level is neither won nor lost.
    Run(100);
    // The 100 frames of 0.25 s make 25 s of game time, after which the spawner has still not
    // reported its schedule as finished.
    EXPECT_FALSE(spawn.endSpawn());
    EXPECT_FALSE(panel.manager->complete());
    EXPECT_EQ(tarnfell::GameManager::Level(), 0);
  }
}

TEST_F(BrokenLevelTest, TheSpawnerPlaysTheLevelAfterTheStoredNumber) {
  ScratchAssets assets;
  // Two assets make a campaign of two, told apart by content: the first has no groups, the second
  // a single strong boat.
  assets.Write(1, R"({"levelType": "Main", "world": "Desert", "spawnDatas": []})");
  assets.Write(2, R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": ["BoatStrong"], "spawnDelay": 1, "timeToNext": 1}]})");
  platform::Settings().SetInt("", 1);
  auto& spawn = engine->CreateObject("EnemySpawn").AddComponent<tarnfell::EnemySpawn>();
  ASSERT_TRUE(spawn.levelData);
  ASSERT_EQ(spawn.levelData->spawnDatas.size(), 1u);
  EXPECT_EQ(spawn.levelData->spawnDatas[0].enemyType[0], EnemyType::BoatStrong);
  // Stored 2 of a 2-level campaign: level 3 loops back to the first asset.
  platform::Settings().SetInt("", 2);
  // The level is picked as the component is added, without a frame being run, so the new number
  // needs a new spawner.
  auto& again = engine->CreateObject("EnemySpawn2").AddComponent<tarnfell::EnemySpawn>();
  ASSERT_TRUE(again.levelData);
  EXPECT_TRUE(again.levelData->spawnDatas.empty());
}

}  // namespace
