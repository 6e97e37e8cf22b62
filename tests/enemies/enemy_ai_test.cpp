/*
 * Checks what every enemy gets from its base class: registration with the spawner, damage and
 * death, power-up drops, speed, and the loan of air paths. The fixture builds the end panel with
 * its manager, the explosion pool and the spawner first, because a starting enemy registers with
 * the spawner and looks up its pool by name. A probe enemy then takes damage directly, and the
 * tests read the outcome from the enemy, the spawner's living list and dead count, and the
 * manager's kills. Turning toward the player and the link from a body part to its enemy are tested
 * here as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_part.h"
#include "game/enemies/look_at_player.h"
#include "game/enemies/possible_air_path.h"
#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/player/player.h"
#include "platform/render/particle_system.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"
#include "tests/flow/scripted_random.h"

namespace {

using tarnfell::EnemyAI;
using tarnfell::EnemySpawn;
using tarnfell::GameManager;

// An enemy that counts what the base calls on it, and opens its protected
// operations to the tests.
class Probe : public EnemyAI {
 public:
  // Counts reactions, not blows: the hit that kills and hits on a disabled enemy do not add to it.
  int hits = 0;
  int endGames = 0;
  using EnemyAI::Drop;
  using EnemyAI::SetSpeed;
  // Null when no object named explosionFXName was found at the start.
  tarnfell::ExplosionPool* pool() const { return explosionPool.get(); }

 protected:
  void OnTakeDamage() override { ++hits; }
  void OnEndGame() override { ++endGames; }
};

class EnemyTest : public tests::FlowFixture {
 protected:
  EnemyTest() {
    panel = tests::MakeEndPanel(*engine);
    engine->CreateObject("Explosion", [](platform::GameObject& o) {
      auto& pool = o.AddComponent<tarnfell::ExplosionPool>();
      pool.templateObject = platform::Prefab(
          "Fx", [](platform::GameObject& fx) { fx.AddComponent<platform::ParticleSystem>(); });
      pool.count = 2;
    });
    spawn = &engine->CreateObject("EnemySpawn").AddComponent<EnemySpawn>();
    // A schedule that spawns nothing and outlasts the test.
    spawn->levelData = tarnfell::LevelData{};
    spawn->levelData->spawnDatas.push_back({{}, 0, 1e5f});
  }

  // A started enemy (registered with the spawner).
  Probe& MakeEnemy(int health = 100, const char* fx = "Explosion") {
    Probe* p = nullptr;
    engine->CreateObject("Enemy", [&](platform::GameObject& o) {
      p = &o.AddComponent<Probe>();
      p->health = health;
      p->explosionFXName = fx;
    });
    // The enemy starts in this step: it copies health to maxHealth, looks up its pool and
    // registers. That is why health and explosionFXName are set in the callback above, before it.
    // The step also advances any enemies made earlier.
    engine->Step(0.02f);
    return *p;
  }

  tests::EndPanel panel;
  EnemySpawn* spawn = nullptr;
};

TEST_F(EnemyTest, StartRegistersWithTheSpawnerAndFindsThePool) {
  Probe& e = MakeEnemy(80);
  EXPECT_EQ(e.maxHealth, 80);
  EXPECT_EQ(spawn->enemySpawned, 1);
  ASSERT_EQ(spawn->enemies.size(), 1u);
  EXPECT_EQ(spawn->enemies[0].get(), &e.gameObject());
  ASSERT_NE(e.pool(), nullptr);
  EXPECT_EQ(e.pool()->gameObject().name(), "Explosion");
}

TEST_F(EnemyTest, HitsAreTakenUntilHealthRunsOut) {
  // In the first case health goes 100, 60, 20, and the third hit would take it to -20. That hit
  // kills instead of causing a reaction, which leaves 2 reactions, and health is set to 0. A hit
  // of zero still counts as a reaction.
  const struct {
    const char* name;
    int health;
    std::vector<int> hits;
    int reactions;  // OnTakeDamage calls
    bool dies;
  } cases[] = {
      {"100 hit 40 three times", 100, {40, 40, 40}, 2, true},
      {"exactly the remaining health", 100, {60, 40}, 1, true},
      {"one hit short", 100, {60, 39}, 2, false},
      {"a hit of zero", 1, {0}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Probe& e = MakeEnemy(c.health);
    for (int h : c.hits) e.TakeDamage(h);
    EXPECT_EQ(e.hits, c.reactions);
    EXPECT_EQ(e.isAlive, !c.dies);
    if (c.dies) {
      EXPECT_EQ(e.health, 0);  // not below
    }
  }
}

TEST_F(EnemyTest, DeathIsCountedOnceAndLeavesTheLivingList) {
  Probe& e = MakeEnemy();
  // A second living enemy shows that a death removes only the dead one's entry from the list.
  Probe& other = MakeEnemy();
  int deaths = 0;
  e.OnDeath.Add(this, [&] { ++deaths; });
  std::vector<int> coinRaises;
  GameManager::OnSetCoin.Add(this, [&](int c) { coinRaises.push_back(c); });
  // Far more than the remaining health, yet health stops at 0 on death. The later 10 is then
  // subtracted without a floor, which gives the -10 checked below.
  e.TakeDamage(500);
  e.Die();
  e.TakeDamage(10);  // a hit on the wreck lowers health, no second death
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(spawn->enemyDead, 1);
  EXPECT_EQ(panel.manager->kills, 1);
  ASSERT_EQ(spawn->enemies.size(), 1u);
  EXPECT_EQ(spawn->enemies[0].get(), &other.gameObject());
  EXPECT_EQ(e.health, -10);
  EXPECT_EQ(coinRaises, std::vector<int>{0});  // re-announced, nothing paid
  // The base death leaves the object in place.
  EXPECT_TRUE(e.gameObject().activeSelf());
  // OnSetCoin is static, while the handler holds references to locals of this test. OnDeath
  // belongs to the enemy itself and needs no such removal.
  GameManager::OnSetCoin.Remove(this);
}

TEST_F(EnemyTest, AnUncountedKillStillLeavesAndCountsTheDead) {
  Probe& e = MakeEnemy();
  // The flag governs only the manager's kill count. The spawner still counts the death and drops
  // the enemy from its list, since it tracks who is left and not who scored.
  e.countKill = false;
  e.Die();
  EXPECT_EQ(panel.manager->kills, 0);
  EXPECT_EQ(spawn->enemyDead, 1);
  EXPECT_TRUE(spawn->enemies.empty());
}

TEST_F(EnemyTest, ADisabledEnemyDiesButDoesNotReact) {
  Probe& e = MakeEnemy(50);
  // Disabling silences OnTakeDamage but not the damage itself: 50 falls to 30, and the next 30
  // kills.
  e.SetEnabled(false);
  e.TakeDamage(20);
  EXPECT_EQ(e.hits, 0);
  EXPECT_EQ(e.health, 30);
  e.TakeDamage(30);
  EXPECT_FALSE(e.isAlive);
  EXPECT_EQ(spawn->enemyDead, 1);
}

TEST_F(EnemyTest, WithoutItsExplosionObjectAnEnemyLogsItAndStillLivesAndDies) {
  Probe& e = MakeEnemy(10, "BigBang");
  // The missing pool is reported once the enemy starts, and registration goes on regardless.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "'BigBang'"));
  EXPECT_EQ(e.pool(), nullptr);
  EXPECT_EQ(spawn->enemies.size(), 1u);
  e.TakeDamage(10);
  EXPECT_FALSE(e.isAlive);
  EXPECT_TRUE(spawn->enemies.empty());
  EXPECT_EQ(panel.manager->kills, 1);
}

TEST_F(EnemyTest, EndOfTheLevelReachesEnabledEnemiesOnly) {
  Probe& on = MakeEnemy();
  Probe& off = MakeEnemy();
  // A disabled enemy stays registered and can still die, but it does not hear the end of the
  // level.
  off.SetEnabled(false);
  tests::flow::ScopedDraws random;
  panel.manager->GameOver();
  EXPECT_EQ(on.endGames, 1);
  EXPECT_EQ(off.endGames, 0);
}

TEST_F(EnemyTest, DropChanceIsInTenths) {
  const struct {
    float percentage;
    int drops;  // out of the ten draws 0..9
  } cases[] = {{0, 0}, {3, 3}, {3.5f, 4}, {9.99f, 10}, {10, 10}, {25, 10}, {-1, 0}};
  // A drop is due when the draw is below the percentage. For 3.5 the draws 0, 1, 2 and 3 qualify,
  // so a fraction counts as a whole further tenth. Values above 10 act like 10, and negative ones
  // never drop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percentage);
    Probe& e = MakeEnemy();
    e.dropPowerUpPercentage = c.percentage;
    e.toDrop = {platform::Prefab("PowerUp", [](platform::GameObject&) {})};
    e.offset = {0, 2, 0};
    e.transform().SetPosition({5, 0, 7});
    tests::flow::ScopedDraws random;
    // Each call of Drop takes one word, so the ten calls below meet every draw from 0 to 9 exactly
    // once.
    for (uint32_t r = 0; r < 10; ++r) random->words.push_back(r);
    int drops = 0;
    for (int i = 0; i < 10; ++i) {
      if (auto d = e.Drop()) {
        ++drops;
        // The enemy's position (5, 0, 7) plus the offset (0, 2, 0).
        EXPECT_EQ(d->transform().position(), platform::Vec3(5, 2, 7));
        EXPECT_EQ(d->transform().rotation(), platform::Identity());
      }
    }
    EXPECT_EQ(drops, c.drops);
  }
}

TEST_F(EnemyTest, ADueDropWithNothingToDropIsLogged) {
  Probe& e = MakeEnemy();
  e.dropPowerUpPercentage = 10;
  // At 10 the drop is due whatever the draw, so the empty toDrop list is reached. The result is
  // then an empty handle.
  EXPECT_FALSE(e.Drop());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "nothing to drop"));
}

TEST_F(EnemyTest, SetSpeedGrowsWithDistance) {
  Probe& e = MakeEnemy();
  auto& agent = e.gameObject().AddComponent<platform::NavMeshAgent>();
  e.agent = agent;
  e.baseSpeed = 2;
  e.multSpeed = 0.5f;
  // The speed is baseSpeed + multSpeed * distance, here 2 + 0.5 * 20 = 12. The acceleration comes
  // out at a tenth of that, 1.2.
  e.SetSpeed(20);
  EXPECT_FLOAT_EQ(agent.speed, 12);
  EXPECT_FLOAT_EQ(agent.acceleration, 1.2f);
}

TEST_F(EnemyTest, APartLeadsToItsEnemy) {
  Probe& e = MakeEnemy();
  auto& head = engine->CreateObject("Head");
  head.SetTag(std::string(tarnfell::EnemyPart::kHeadTag));
  head.transform().SetParent(&e.transform());
  auto& part = head.AddComponent<tarnfell::EnemyPart>();
  part.enemyAI = e;
  // The caller applies the head multiplier; the part only leads to the enemy. Health falls from
  // 100 to 70, so a head hit of 10 costs 30.
  part.enemyAI->TakeDamage(10 * tarnfell::EnemyPart::kHeadDamageMultiplier);
  EXPECT_EQ(e.health, 70);
  EXPECT_TRUE(head.CompareTag("EnemyAI_Head"));
}

TEST_F(EnemyTest, LookAtPlayerTurnsTowardThePlayerEachPhysicsStep) {
  auto& player = engine->CreateObject("Player");
  player.AddComponent<tarnfell::Player>();
  player.transform().SetPosition({10, 0, 0});
  auto& turret = engine->CreateObject("Turret");
  turret.AddComponent<tarnfell::LookAtPlayer>();
  engine->Step(0.02f);
  // Both vectors have length 1, so a dot product of 1 means that they point the same way.
  EXPECT_NEAR(glm::dot(turret.transform().forward(), platform::Vec3(1, 0, 0)), 1.0f, 1e-5f);
  player.transform().SetPosition({0, 0, -10});
  engine->Step(0.02f);
  EXPECT_NEAR(glm::dot(turret.transform().forward(), platform::Vec3(0, 0, -1)), 1.0f, 1e-5f);
  // Once the player is gone the turret keeps its heading.
  engine->Destroy(player);
  engine->Step(0.02f);
  EXPECT_NEAR(glm::dot(turret.transform().forward(), platform::Vec3(0, 0, -1)), 1.0f, 1e-5f);
}

}  // namespace

namespace {

class AirPathTest : public EnemyTest {
 protected:
  tarnfell::PossibleAirPath& MakePath(const char* name) {
    auto& path = engine->CreateObject(name).AddComponent<tarnfell::PossibleAirPath>();
    // The spawner tries the paths in the order of this list, so the order of the MakePath calls
    // decides which one is lent first.
    spawn->airPaths.push_back(path);
    return path;
  }
};

TEST_F(AirPathTest, TheFirstFreePathIsLentUntilItsEnemyDies) {
  auto& first = MakePath("First");
  auto& second = MakePath("Second");
  Probe& a = MakeEnemy();
  Probe& b = MakeEnemy();
  spawn->AssignAirPath(a);
  spawn->AssignAirPath(b);
  EXPECT_FALSE(first.isAvailable);
  EXPECT_EQ(first.assignedEnemy(), &a);
  EXPECT_EQ(second.assignedEnemy(), &b);
  // The death alone frees the path, with no step in between. The next enemy gets First again
  // because it comes before Second in the list, not because it was freed last.
  a.Die();
  EXPECT_TRUE(first.isAvailable);
  EXPECT_EQ(first.assignedEnemy(), nullptr);
  Probe& c = MakeEnemy();
  spawn->AssignAirPath(c);
  EXPECT_EQ(first.assignedEnemy(), &c);
}

TEST_F(AirPathTest, WithEveryPathBusyTheEnemyLeavesUncounted) {
  MakePath("Only");
  Probe& a = MakeEnemy();
  Probe& b = MakeEnemy();
  spawn->AssignAirPath(a);
  int deaths = 0;
  b.OnDeath.Add(this, [&] { ++deaths; });
  platform::Handle<platform::GameObject> late = b.gameObject();
  // With no path left, b is destroyed within this call, so only the handle may be used afterwards.
  // It leaves the living list without a death: no OnDeath, no kill and no dead count.
  spawn->AssignAirPath(b);
  EXPECT_FALSE(late);
  EXPECT_EQ(panel.manager->kills, 0) << "nobody shot it down";
  EXPECT_EQ(spawn->enemyDead, 0);
  EXPECT_EQ(deaths, 0);
  ASSERT_EQ(spawn->enemies.size(), 1u);
  EXPECT_EQ(spawn->enemies[0].get(), &a.gameObject());
}

}  // namespace
