// "Main" played with nobody at the gun: the enemies arrive and fire, the
// vehicle's swing makes some missiles miss, the rest hit, and the level is
// lost.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/enemies/boat.h"
#include "game/enemies/missile.h"
#include "game/flow/enemy_spawn.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/scenes/scenes.h"
#include "tests/flow/flow_fixture.h"

namespace {

using platform::Vec3;
using tarnfell::GameManager;
using tarnfell::Missile;
using tarnfell::Player;

class MainPlayTest : public tests::FlowFixture {};

TEST_F(MainPlayTest, NobodyAtTheGunTheMissilesWearThePlayerDown) {
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Main");

  struct Shot {
    Vec3 playerAtFiring;
    bool ended = false, hit = false;
    float moved = 0;
  };
  std::vector<Shot> shots;
  // The shot of each missile in flight (an address is reused once its
  // missile is gone).
  std::map<const Missile*, size_t> flying;
  std::map<const tarnfell::EnemyAI*, int> firedBy;
  int spawned = 0;
  tarnfell::EnemySpawn::OnSpawn.Add(this, [&](platform::GameObject&, tarnfell::EnemyType) { ++spawned; });
  Missile::OnAnyFired.Add(this, [&](Missile& m, tarnfell::EnemyAI& by) {
    flying[&m] = shots.size();
    shots.push_back({Player::instance->position()});
    ++firedBy[&by];
  });
  Missile::OnAnyAttack.Add(this, [&](Missile& m, float distance, bool hit) {
    Shot& s = shots[flying.at(&m)];
    s.ended = true;
    s.hit = hit;
    s.moved = platform::Distance(s.playerAtFiring, Player::instance->position());
    EXPECT_EQ(hit, distance < Missile::kReach);
  });

  const float dt = 1.0f / 60.0f;
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->endGame(); }, 60 * 60 * 5, dt))
      << "the level was not lost in five minutes";
  Missile::OnAnyFired.Remove(this);
  Missile::OnAnyAttack.Remove(this);
  tarnfell::EnemySpawn::OnSpawn.Remove(this);
  EXPECT_FALSE(GameManager::instance->complete());
  EXPECT_EQ(Player::instance->life, 0);

  // Every boat of the level arrived and fired.
  EXPECT_GE(spawned, 3);
  EXPECT_EQ(firedBy.size(), static_cast<size_t>(spawned));
  int hits = 0, misses = 0;
  for (const Shot& shot : shots) {
    if (!shot.ended) continue;
    if (shot.hit) {
      ++hits;
    } else {
      ++misses;
      // The aim point stays within reach of a player who did not move.
      EXPECT_GT(shot.moved, 0.5f);
    }
  }
  EXPECT_GT(hits, 5);
  EXPECT_GT(misses, 0);
}

}  // namespace
