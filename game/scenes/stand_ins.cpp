#include "game/scenes/stand_ins.h"

#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"

namespace tarnfell {

void StandInEnemy::Die() {
  const bool wasAlive = isAlive;
  EnemyAI::Die();
  if (!wasAlive) return;
  if (auto* pool = explosionPool.get()) pool->InstantiateExplosion(transform().position() + explosionOffset, 1.0f);
  Drop();
  platform::Destroy(gameObject());
}

void StandInGunner::OnEnable() {
  GameManager::OnEndGame.Add(this, &StandInGunner::OnEndGame);
  InvokeRepeating(&StandInGunner::Shoot, interval, interval);
}

void StandInGunner::OnDisable() {
  GameManager::OnEndGame.Remove(this, &StandInGunner::OnEndGame);
  CancelInvoke();
}

void StandInGunner::OnEndGame() { CancelInvoke(); }

void StandInGunner::Shoot() {
  auto* spawn = EnemySpawn::instance.get();
  if (!spawn) return;
  for (const auto& h : spawn->enemies) {
    if (auto* o = h.get()) {
      if (auto* enemy = o->GetComponent<EnemyAI>(); enemy && enemy->isAlive) {
        enemy->TakeDamage(damage);
        return;
      }
    }
  }
}

}  // namespace tarnfell
