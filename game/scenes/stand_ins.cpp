#include "game/scenes/stand_ins.h"

#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"

namespace tarnfell {

// Notes whether the enemy was alive before the base class handles the death, so a repeated call
// brings no second explosion or drop.
void StandInEnemy::Die() {
  const bool wasAlive = isAlive;
  EnemyAI::Die();
  if (!wasAlive) return;
  if (auto* pool = explosionPool.get()) pool->InstantiateExplosion(transform().position() + explosionOffset, 1.0f);
  Drop();
  platform::Destroy(gameObject());
}

}  // namespace tarnfell
