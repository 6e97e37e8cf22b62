/*
 * Exercises the enemy spawner in a small scene: timed groups of enemies, the win that follows
 * them, lane positions and the lending of follow points. MakeLevel builds the end panel, the spawn
 * point and the spawner, but the schedule starts only once the engine is stepped. Frames and
 * physics steps both last 0.25 s, so expected times are counted from a first frame at 0.25 s. A
 * component on the enemy templates reports births to the fixture, and a listener on the end event
 * keeps the number of raises and the physics time of the latest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/enemy_ai.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"
#include "tests/flow/scripted_random.h"

namespace {

using tarnfell::EnemySpawn;
using tarnfell::EnemyType;
using tarnfell::GameManager;
using tarnfell::LevelData;
using tarnfell::SpawnData;

// Notes the game time at which each copy of its template was made.
class BirthClock : public platform::Component {
 public:
  // Static because a template builds its copies without access to the fixture. While it is null,
  // births go unrecorded.
  static inline std::vector<float>* births = nullptr;

 private:
  void Awake() override {
    if (births) births->push_back(platform::Time::time());
  }
};

platform::Prefab EnemyTemplate(const char* name) {
  return platform::Prefab(name, [](platform::GameObject& o) {
    o.AddComponent<BirthClock>();
    o.AddComponent<tarnfell::EnemyAI>().health = 10;
  });
}

class SpawnTest : public tests::FlowFixture {
 protected:
  SpawnTest() {
    BirthClock::births = &births;
    // One physics step per frame, at exact binary times.
    engine->SetFixedDeltaTime(0.25f);
  }
  // The vector is a member of this class and is gone before the base fixture is torn down, so the
  // pointer to it is cleared first.
  ~SpawnTest() override { BirthClock::births = nullptr; }

  // The game scene's level flow with a spawner running `level`.
  EnemySpawn& MakeLevel(LevelData level, int templates = 6) {
    panel = tests::MakeEndPanel(*engine);
    auto& point = engine->CreateObject("SpawnPoint");
    point.transform().SetPosition({10, 1, 20});
    EnemySpawn* spawn = nullptr;
    engine->CreateObject("EnemySpawn", [&](platform::GameObject& o) {
      spawn = &o.AddComponent<EnemySpawn>();
      // The templates are all alike, so a kind matters here only as an index into this list.
      // Passing a smaller count leaves the later kinds without a template.
      for (int i = 0; i < templates; ++i) spawn->enemyList.objects.push_back(EnemyTemplate("Enemy"));
      spawn->spawnTransform = point;
      spawn->spawnPositionCount = 3;
      spawn->distanceBetweenPositions = 4;
    });
    // Still in time although the object already exists, since the schedule does not start before
    // the first Step.
    spawn->levelData = std::move(level);
    GameManager::OnEndGame.Add(this, [this] {
      ++endRaises;
      endFixedTime = engine->fixedTime();
    });
    return *spawn;
  }

  // Every living enemy dies.
  void KillAll() {
    for (auto* e : engine->FindObjectsOfType<tarnfell::EnemyAI>())
      if (e->isAlive && e->maxHealth > 0) e->Die();
  }

  tests::EndPanel panel;
  std::vector<float> births;
  int endRaises = 0;
  float endFixedTime = -1;
};

// `delay` follows each enemy, the last one included, and `toNext` follows the whole group. A group
// of n enemies therefore takes n * delay + toNext: 2 * 2 + 5 = 9 s for two boats with 2 and 5.
LevelData OneGroup(std::vector<EnemyType> kinds, float delay, float toNext) {
  return LevelData{tarnfell::LevelType::Main, tarnfell::World::Desert, {{std::move(kinds), delay, toNext}}};
}

// The schedule starts at the first frame (0.25 s): enemies at 0.25 and 2.25,
// each followed by its 2 s, then 5 s more: endSpawn at 9.25, and the win at
// the next physics step even though both boats died long before.
TEST_F(SpawnTest, TwoBoatsSetEndSpawnAfterNineSecondsAndWinAtTheNextPhysicsStep) {
  EnemySpawn& spawn = MakeLevel(OneGroup({EnemyType::Boat, EnemyType::Boat}, 2, 5));
  while (engine->time() < 9.0f - 1e-4f) {
    engine->Step(0.25f);
    // With the field cleared after every step, only the unfinished schedule can be holding the win
    // back.
    KillAll();
    EXPECT_FALSE(spawn.endSpawn()) << "at " << engine->time();
  }
  EXPECT_EQ(births, (std::vector<float>{0.25f, 2.25f}));
  EXPECT_EQ(endRaises, 0);
  Run(1);  // 9.25
  EXPECT_TRUE(spawn.endSpawn());
  EXPECT_EQ(endRaises, 0);
  Run(1);  // 9.5: its physics step declares the win
  EXPECT_EQ(endRaises, 1);
  EXPECT_FLOAT_EQ(endFixedTime, 9.5f);
  EXPECT_TRUE(panel.manager->complete());
  EXPECT_EQ(GameManager::Level(), 1);
  EXPECT_EQ(spawn.enemySpawned, 2);
  EXPECT_EQ(spawn.enemyDead, 2);
  EXPECT_EQ(panel.manager->kills, 2);
}

TEST_F(SpawnTest, ALivingEnemyHoldsTheWinUntilItDies) {
  // The schedule is over at 0.25 + 1 + 1 = 2.25 s, so from then until 12 s the boat alone holds
  // the win.
  EnemySpawn& spawn = MakeLevel(OneGroup({EnemyType::Boat}, 1, 1));
  Run(48);  // 12 s
  EXPECT_TRUE(spawn.endSpawn());
  EXPECT_EQ(endRaises, 0);
  KillAll();
  Run(1);
  EXPECT_EQ(endRaises, 1);
  EXPECT_FLOAT_EQ(endFixedTime, 12.25f);
}

TEST_F(SpawnTest, EachStartRaiseRunsTheScheduleOnceMore) {
  EnemySpawn& spawn = MakeLevel(OneGroup({EnemyType::Boat, EnemyType::BoatWeak}, 2, 5));
  Run(3);  // 0.75 s
  // The second run goes alongside the first instead of restarting it: its births at 0.75 and 2.75
  // fall between those at 0.25 and 2.25.
  panel.manager->StartGame();
  Run(40);
  EXPECT_EQ(births, (std::vector<float>{0.25f, 0.75f, 2.25f, 2.75f}));
  EXPECT_EQ(spawn.enemySpawned, 4);
  EXPECT_EQ(spawn.LivingEnemyCount(), 4u);
}

TEST_F(SpawnTest, TheEndOfTheLevelStopsTheSpawner) {
  LevelData level;
  // One boat every 1 + 1 = 2 s: births at 0.25 and 2.25, with the next due at 4.25.
  for (int i = 0; i < 5; ++i) level.spawnDatas.push_back({{EnemyType::Boat}, 1, 1});
  EnemySpawn& spawn = MakeLevel(level);
  Run(12);  // 3 s: two enemies so far
  ASSERT_EQ(births.size(), 2u);
  panel.manager->GameOver();
  EXPECT_FALSE(spawn.gameObject().activeSelf());
  KillAll();
  // Another 20 s, well past 10.25 s, when the full schedule would have ended. The end count
  // staying at 1 shows that killing the remaining enemies does not end the level again.
  Run(80);
  EXPECT_EQ(births.size(), 2u);
  EXPECT_FALSE(spawn.endSpawn());
  EXPECT_EQ(endRaises, 1);
  EXPECT_FALSE(panel.manager->complete());
  EXPECT_EQ(GameManager::Level(), 0);
}

TEST_F(SpawnTest, AnEmptyScheduleIsWonAtTheFirstPhysicsStep) {
  // No groups means no waits, so the win already falls on the physics step of the first frame.
  MakeLevel(LevelData{});
  Run(1);
  EXPECT_EQ(endRaises, 1);
  EXPECT_FLOAT_EQ(endFixedTime, 0.25f);
}

TEST_F(SpawnTest, AGroupWithoutEnemiesOnlyWaitsItsPause) {
  // The 2 s delay belongs to enemies and is never waited here; only the 3 s pause counts, giving
  // 0.25 + 3 = 3.25 s.
  EnemySpawn& spawn = MakeLevel(OneGroup({}, 2, 3));
  Run(12);  // 3 s
  EXPECT_FALSE(spawn.endSpawn());
  Run(1);  // 3.25
  EXPECT_TRUE(spawn.endSpawn());
  EXPECT_TRUE(births.empty());
}

TEST_F(SpawnTest, AMissingTemplateStopsTheRunThereAndTheLevelIsNotWon) {
  // A single template covers Boat but not AirEnemy. The run stops at the second entry, so the
  // third, a Boat that could be made, is not spawned either, and endSpawn stays false with nobody
  // left alive.
  EnemySpawn& spawn =
      MakeLevel(OneGroup({EnemyType::Boat, EnemyType::AirEnemy, EnemyType::Boat}, 1, 1), 1);
  Run(2);
  KillAll();
  Run(40);
  EXPECT_EQ(births.size(), 1u);
  EXPECT_FALSE(spawn.endSpawn());
  EXPECT_EQ(endRaises, 0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "AirEnemy"));
}

TEST_F(SpawnTest, AnEnemyDestroyedWithoutDyingDoesNotHoldTheWin) {
  EnemySpawn& spawn = MakeLevel(OneGroup({EnemyType::Boat}, 1, 1));
  Run(2);
  ASSERT_EQ(spawn.enemies.size(), 1u);
  engine->Destroy(*spawn.enemies.front());
  // The schedule ends at 2.25 s and these steps reach 2.5 s, just far enough for the physics step
  // that declares the win.
  Run(8);
  EXPECT_EQ(endRaises, 1);
}

struct LaneCase {
  int count;
  float spacing;
  bool xAxis;
  int k;
  platform::Vec3 expected;  // from a spawn point at (10, 1, 20)
};

// Lane k lies at centre - count * spacing / 2 + k * spacing, so the row is not centred on the
// point: three lanes 4 apart around x = 10 give 4, 8 and 12, and a single lane sits at 8.
TEST_F(SpawnTest, LanesRunFromMinusHalfAroundTheSpawnPoint) {
  const LaneCase cases[] = {
      {3, 4, true, 0, {4, 1, 20}},    {3, 4, true, 1, {8, 1, 20}},
      {3, 4, true, 2, {12, 1, 20}},   {3, 4, false, 0, {10, 1, 14}},
      {3, 4, false, 2, {10, 1, 22}},  {1, 4, true, 0, {8, 1, 20}},
      {1, 4, false, 0, {10, 1, 18}},  {4, 2.5f, true, 3, {12.5f, 1, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " lanes, k " << c.k << (c.xAxis ? " x" : " z"));
    const auto p = EnemySpawn::LanePosition({10, 1, 20}, c.k, c.count, c.spacing, c.xAxis);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    EXPECT_FLOAT_EQ(p.z, c.expected.z);
  }
}

TEST_F(SpawnTest, SpawnedEnemiesStandOnTheDrawnLanes) {
  tests::flow::ScopedDraws random;
  // One word per spawn, taken modulo the 3 lanes: 2, 0, 1 give x = 12, 4, 8. The queue is shared
  // by all integer draws, so a new draw anywhere in the spawn path would shift these lanes.
  random->words = {2, 0, 1};
  MakeLevel(OneGroup({EnemyType::Boat, EnemyType::Boat, EnemyType::Boat}, 1, 1));
  Run(12);
  std::vector<float> xs;
  for (auto* e : engine->FindObjectsOfType<tarnfell::EnemyAI>()) {
    xs.push_back(e->transform().position().x);
    EXPECT_EQ(e->transform().rotation(), platform::Identity());
    EXPECT_EQ(e->transform().parent(), nullptr);
  }
  EXPECT_EQ(xs, (std::vector<float>{8 + 4, 8 - 4, 8}));
}

TEST_F(SpawnTest, PointsAreLentAndClaimsCounted) {
  tests::flow::ScopedDraws random;
  EnemySpawn& spawn = MakeLevel(LevelData{});
  for (const char* n : {"P0", "P1", "P2"}) spawn.toFollowPoints.push_back(engine->CreateObject(n));
  for (const char* n : {"D0", "D1", "D2"}) spawn.toFollowDangerPoints.push_back(engine->CreateObject(n));
  for (const char* n : {"A0", "A1", "A2"}) spawn.airSpot.push_back(engine->CreateObject(n));
  // One word for each of the four calls below. The engine is never stepped here, so no spawn uses
  // any of them up.
  random->words = {1, 1, 2, 0};
  // RandomToFollow leaves its point in the list, which is why the same word can pick P1 again;
  // GetToFollow then takes it out.
  EXPECT_EQ(spawn.RandomToFollow()->name(), "P1");
  EXPECT_EQ(spawn.toFollowPoints.size(), 3u);
  EXPECT_EQ(spawn.GetToFollow()->name(), "P1");
  EXPECT_EQ(spawn.toFollowPoints.size(), 2u);
  EXPECT_EQ(spawn.GetToFollowDanger()->name(), "D2");
  EXPECT_EQ(EnemySpawn::enemyInDangerZone, 1);
  EXPECT_EQ(spawn.GetAirPosition()->name(), "A0");
  EXPECT_EQ(spawn.airSpot.size(), 2u);
}

}  // namespace
