// Power-ups: what taking one does, and what it leaves alone.

#include <gtest/gtest.h>

#include "game/flow/enemy_spawn.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/player/power_up.h"
#include "platform/anim/animator.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::FireRatePowerUp;
using tarnfell::GameManager;
using tarnfell::LifePowerUp;
using tarnfell::Player;

class PowerUpTest : public tests::FlowFixture {
 protected:
  PowerUpTest() {
    panel = tests::MakeEndPanel(*engine);
    spawn = &engine->CreateObject("EnemySpawn").AddComponent<tarnfell::EnemySpawn>();
    spawn->levelData = tarnfell::LevelData{};
    spawn->levelData->spawnDatas.push_back({{}, 0, 1e5f});
    engine->CreateObject("Gun", [&](platform::GameObject& o) {
      shoot = &o.AddComponent<tarnfell::PlayerShoot>();
      shoot->shootTime = 0.5f;
      shoot->cameraAnimator = o.AddComponent<platform::Animator>();
    });
    engine->CreateObject("Player", [&](platform::GameObject& o) {
      player = &o.AddComponent<Player>();
      player->maxCombo = 2;
      player->powerUpMult = 0.1f;
      player->playerShoot = shoot;
    });
  }

  template <class T>
  T& Make() {
    T* p = nullptr;
    engine->CreateObject("PowerUp", [&](platform::GameObject& o) { p = &o.AddComponent<T>(); });
    engine->Step(0.02f);
    return *p;
  }

  tests::EndPanel panel;
  tarnfell::EnemySpawn* spawn = nullptr;
  tarnfell::PlayerShoot* shoot = nullptr;
  Player* player = nullptr;
};

TEST_F(PowerUpTest, ALifePowerUpHealsUpToTheMaximum) {
  const struct {
    int life, toHeal, after;
  } cases[] = {{90, 30, 100}, {40, 30, 70}, {100, 30, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    player->life = c.life;
    auto& p = Make<LifePowerUp>();
    p.toHeal = c.toHeal;
    p.TakeDamage(10);
    EXPECT_EQ(player->life, c.after);
  }
}

// The power-up is taken once, however many parts of a burst hit it; its
// object goes at the frame's end.
TEST_F(PowerUpTest, AFireRatePowerUpStepsTheComboOnceAndGoes) {
  auto& p = Make<FireRatePowerUp>();
  platform::Handle<platform::GameObject> object = p.gameObject();
  p.TakeDamage(1);
  p.TakeDamage(1);
  EXPECT_EQ(player->powerUpCombo, 1);
  EXPECT_FLOAT_EQ(shoot->shootTime, 0.45f);
  EXPECT_FALSE(p.isAlive);
  engine->Step(0.02f);
  EXPECT_FALSE(object);

  Make<FireRatePowerUp>().TakeDamage(1);
  Make<FireRatePowerUp>().TakeDamage(1);  // the combo is at its maximum of 2
  EXPECT_EQ(player->powerUpCombo, 2);
  EXPECT_FLOAT_EQ(shoot->shootTime, 0.4f);
}

// It grows from nothing to its final scale; only then can it be hit (its
// collider wakes), and it spins about its own up axis all along.
TEST_F(PowerUpTest, APowerUpGrowsBeforeItCanBeHit) {
  LifePowerUp* p = nullptr;
  platform::Component* coll = nullptr;
  engine->CreateObject("PowerUp", [&](platform::GameObject& o) {
    p = &o.AddComponent<LifePowerUp>();
    p->finalScale = 2;
    p->timeToScale = 0.5f;
    p->rotateSpeed = 90;
    coll = &o.AddComponent<platform::Animator>();  // any component stands for the collider
    coll->SetEnabled(false);
    p->coll = coll;
  });
  engine->Step(0.1f);  // starts: scale 0, the growth begins next frame
  EXPECT_EQ(p->transform().localScale(), platform::Vec3(0, 0, 0));
  engine->Step(0.1f);
  EXPECT_GT(p->transform().localScale().x, 0.0f);
  EXPECT_FALSE(coll->enabled());
  Run(3, 0.1f);
  EXPECT_FALSE(coll->enabled());
  engine->Step(0.1f);  // 0.5 s of growth
  EXPECT_TRUE(coll->enabled());
  EXPECT_NEAR(p->transform().localScale().x, 2.0f, 1e-4f);
  const float yaw = p->transform().localEulerAngles().y;
  engine->Step(0.1f);
  EXPECT_NEAR(p->transform().localEulerAngles().y - yaw, 9.0f, 1e-2f);
}

TEST_F(PowerUpTest, ADamageOfZeroTakesNothing) {
  auto& p = Make<LifePowerUp>();
  player->life = 50;
  p.toHeal = 10;
  p.TakeDamage(0);
  EXPECT_TRUE(p.isAlive);
  EXPECT_EQ(player->life, 50);
}

// Power-ups live outside the level's bookkeeping: no kill, no coins, no
// place in the spawner's list.
TEST_F(PowerUpTest, PowerUpsTakeNoPartInTheLevelsCount) {
  Make<LifePowerUp>();
  auto& taken = Make<FireRatePowerUp>();
  EXPECT_TRUE(spawn->enemies.empty());
  EXPECT_EQ(spawn->enemySpawned, 0);
  int coinRaises = 0;
  GameManager::OnSetCoin.Add(this, [&](int) { ++coinRaises; });
  taken.TakeDamage(100);
  EXPECT_EQ(panel.manager->kills, 0);
  EXPECT_EQ(spawn->enemyDead, 0);
  EXPECT_EQ(coinRaises, 0);
}

// A schedule with nothing in it ends at once; with no enemy left the level
// is won although a power-up floats in it.
TEST_F(PowerUpTest, ALevelIsWonWhileAPowerUpFloats) {
  spawn->levelData->spawnDatas.clear();
  auto& floating = Make<LifePowerUp>();
  Run(10, 0.25f);
  EXPECT_TRUE(panel.manager->complete());
  EXPECT_TRUE(floating.isAlive);
}

}  // namespace
