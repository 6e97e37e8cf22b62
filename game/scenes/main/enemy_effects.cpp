/*
 * Two components that listen to their enemy's OnDeath while enabled: one asks an explosion pool
 * for a burst, the other leaves debris. Each subscribes in OnEnable, so `enemy` has to be set by
 * the time that runs, or the death goes unheard.
 */
#include "game/scenes/main/enemy_effects.h"

#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_helpers.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"

namespace tarnfell {

void DeathBurst::OnEnable() {
  if (EnemyAI* e = enemy.get()) e->OnDeath.Add(this, &DeathBurst::Burst);
}

void DeathBurst::OnDisable() {
  if (EnemyAI* e = enemy.get()) e->OnDeath.Remove(this, &DeathBurst::Burst);
}

void DeathBurst::Burst() {
  if (const GameManager* gm = GameManager::instance.get(); gm && (gm->complete() || gm->endGame())) return;
  // With clearOfPlayer at 12, a death 11.9 units away shows no burst and one at exactly 12 does.
  // The default 0 holds nothing back, as no distance is below it.
  if (const Player* player = Player::instance.get();
      player && platform::Distance(player->position(), transform().position()) < clearOfPlayer)
    return;
  const platform::GameObject* o = engine().Find(poolName);
  if (auto* pool = o ? o->GetComponent<ExplosionPool>() : nullptr)
    pool->InstantiateExplosion(transform().position(), scale);
}

void Wreck::OnEnable() {
  if (EnemyAI* e = enemy.get()) e->OnDeath.Add(this, &Wreck::Leave);
}

void Wreck::OnDisable() {
  if (EnemyAI* e = enemy.get()) e->OnDeath.Remove(this, &Wreck::Leave);
}

void Wreck::Leave() {
  if (!debris) return;
  // Its pieces go by themselves; the object that held them goes with them.
  platform::Destroy(platform::Instantiate(debris, transform().position(), transform().rotation()),
                    BrokenAirParts::kLifetime);
}

}  // namespace tarnfell
