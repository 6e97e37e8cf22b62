#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/enemies/air_enemy.h"
#include "game/enemies/missile.h"
#include "game/enemies/possible_air_path.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/flow/scripted_random.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vec3;
using tarnfell::AirEnemy;
using tarnfell::Missile;
using tarnfell::PossibleAirPath;

class AirEnemyTest : public tests::EnemyFixture {
 protected:
  AirEnemyTest() {
    missile = platform::Prefab("Missile", [](GameObject& o) {
      auto& m = o.AddComponent<Missile>();
      m.explosionFXName = "Explosion";
    });
    Missile::OnAnyFired.Add(this, [this](Missile&, tarnfell::EnemyAI& by) { shots.push_back(&by); });
  }
  ~AirEnemyTest() override { Missile::OnAnyFired.Remove(this); }

  // A straight path along +X, `length` long, at height 20.
  PossibleAirPath& MakePath(float length, float min = 0.4f, float max = 0.5f) {
    auto& path = engine->CreateObject("Path").AddComponent<PossibleAirPath>();
    path.spline = std::make_shared<const platform::Spline>(std::vector<Vec3>{{0, 20, 60}, {length, 20, 60}});
    path.minPositionToShoot = min;
    path.maxPositionToShoot = max;
    spawn->airPaths.push_back(path);
    return path;
  }
  AirEnemy& MakeEnemy(float timeToShoot = 1) {
    AirEnemy* e = nullptr;
    engine->CreateObject("AirEnemy", [&](GameObject& o) {
      e = &o.AddComponent<AirEnemy>();
      e->health = 50;
      e->explosionFXName = "Explosion";
      e->timeToShoot = timeToShoot;
      e->timeToHitPlayer = 30;  // no missile lands during a test
      e->missileTemplate = missile;
    });
    return *e;
  }
  int ShotsBy(const AirEnemy& e) const {
    int n = 0;
    for (auto* by : shots) n += by == &e;
    return n;
  }

  platform::Prefab missile;
  std::vector<tarnfell::EnemyAI*> shots;
};

// The follower flies at a whole speed from 8 to 11: 10 here, so a window of
// a tenth of a 250-unit path takes 2.5 s to cross.
TEST_F(AirEnemyTest, TheWindowCountsTimeSpentInsideIt) {
  tests::ScopedRandom random;
  random.script().ints = {10};
  auto& path = MakePath(250);
  AirEnemy& e = MakeEnemy(1);
  engine->Step(kDt);
  ASSERT_EQ(e.airPath.get(), &path);
  ASSERT_TRUE(e.splineController);
  EXPECT_EQ(e.splineController->speed, 10);
  EXPECT_FALSE(path.isAvailable);
  Seconds(9.9f);  // just short of the window
  EXPECT_EQ(ShotsBy(e), 0);
  Seconds(2.7f);
  EXPECT_EQ(ShotsBy(e), 2);
  EXPECT_NEAR(e.curTimeToShoot, 0.5f, 0.05f);
  Seconds(10);  // the rest of the path: no more shots
  EXPECT_EQ(ShotsBy(e), 2);
}

TEST_F(AirEnemyTest, AShortCrossingFiresNothingAndTheTimerCarriesOver) {
  tests::ScopedRandom random;
  random.script().ints = {10};
  MakePath(90);  // the window is 0.9 s long
  AirEnemy& e = MakeEnemy(1);
  Seconds(6);
  EXPECT_EQ(ShotsBy(e), 0);
  EXPECT_NEAR(e.curTimeToShoot, 0.9f, 0.03f);
  // Back into the window: the shot comes once the timer reaches 1.
  e.splineController->SetPosition(0.41f);
  Seconds(0.04f);
  EXPECT_EQ(ShotsBy(e), 0);
  Seconds(0.14f);
  EXPECT_EQ(ShotsBy(e), 1);
}

TEST_F(AirEnemyTest, TwoAircraftForOneFreePathTheSecondLeavesUncounted) {
  auto& path = MakePath(250);
  AirEnemy& first = MakeEnemy();
  AirEnemy& second = MakeEnemy();
  second.dropPowerUpPercentage = 10;
  int drops = 0;
  second.toDrop = {platform::Prefab("PowerUp", [&](GameObject&) { ++drops; })};
  Handle<GameObject> late = second.gameObject();
  engine->Step(kDt);
  engine->Step(kDt);
  EXPECT_EQ(path.assignedEnemy(), &first);
  EXPECT_FALSE(late);
  // Nobody shot it down: no drop, no explosion, no kill.
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(explosionsShown(), 0);
  EXPECT_EQ(panel.manager->kills, 0);
  EXPECT_EQ(spawn->enemyDead, 0);
  ASSERT_EQ(spawn->enemies.size(), 1u);
  // The first one's death frees the path for the next.
  first.TakeDamage(100);
  EXPECT_TRUE(path.isAvailable);
  AirEnemy& third = MakeEnemy();
  engine->Step(kDt);
  EXPECT_EQ(path.assignedEnemy(), &third);
}

TEST_F(AirEnemyTest, AfterTheEndItFliesOnButFiresNoMore) {
  tests::ScopedRandom random;
  random.script().ints = {10};
  MakePath(250);
  AirEnemy& e = MakeEnemy(1);
  Seconds(11.5f);  // inside the window, one shot fired
  ASSERT_EQ(ShotsBy(e), 1);
  tests::flow::ScopedDraws draws;
  panel.manager->GameOver();
  const float p = e.splineController->position();
  Seconds(2);
  EXPECT_EQ(ShotsBy(e), 1);
  EXPECT_GT(e.splineController->position(), p);
}

TEST_F(AirEnemyTest, ItsDeathExplodesStopsTheEnginesAndRemovesIt) {
  MakePath(250);
  AirEnemy& e = MakeEnemy();
  auto& engines = e.gameObject().AddComponent<platform::ParticleSystem>();
  e.particles = engines;
  engine->Step(kDt);
  ASSERT_TRUE(engines.isEmitting());
  Handle<GameObject> o = e.gameObject();
  e.TakeDamage(50);
  EXPECT_FALSE(engines.isEmitting());
  EXPECT_EQ(explosionsShown(), 1);
  engine->Step(kDt);
  EXPECT_FALSE(o);
  EXPECT_EQ(panel.manager->kills, 1);
}

}  // namespace
