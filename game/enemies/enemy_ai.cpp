/*
 * Keeps an enemy's health and its entries in the spawner's and manager's tallies from start to
 * end. OnStart looks up the shared objects and joins the living list; TakeDamage leads to Die,
 * while Leave is the way out without a kill. Both exits clear isAlive, so whichever comes first
 * makes the other do nothing.
 */
#include "game/enemies/enemy_ai.h"

#include <algorithm>

#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"

namespace tarnfell {

void EnemyAI::Start() { OnStart(); }

void EnemyAI::OnEnable() { GameManager::OnEndGame.Add(this, &EnemyAI::OnEndGame); }

void EnemyAI::OnDisable() { GameManager::OnEndGame.Remove(this, &EnemyAI::OnEndGame); }

void EnemyAI::OnStart() {
  maxHealth = health;
  gameManager = GameManager::instance;
  enemySpawn = EnemySpawn::instance;
  if (enemySpawn) ++enemySpawn->enemySpawned;
  platform::GameObject* fx = explosionFXName.empty() ? nullptr : engine().Find(explosionFXName);
  explosionPool = fx ? fx->GetComponent<ExplosionPool>() : nullptr;
  if (!explosionPool)
    // The enemy still lives and dies normally, only without an explosion.
    platform::Log::Error("EnemyAI on '" + gameObject().name() + "': no active scene object '" +
                         explosionFXName + "' with an ExplosionPool; it dies without an explosion");
  if (enemySpawn) enemySpawn->enemies.push_back(gameObject());
}

void EnemyAI::TakeDamage(int damage) {
  health -= damage;
  if (health <= 0) {
    // A virtual call that a dead enemy can reach again, so an override needs its own isAlive check
    // before adding effects.
    Die();
  } else if (isAlive && enabled()) {
    OnTakeDamage();
  }
}

EnemySpawn* EnemyAI::LeaveLivingList() {
  EnemySpawn* spawn = enemySpawn.get();
  if (!spawn) return nullptr;
  auto& list = spawn->enemies;
  // Matches by object address; a handle whose object is gone yields null and is passed over.
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& h) { return h.get() == &gameObject(); });
  if (it != list.end()) list.erase(it);
  return spawn;
}

void EnemyAI::Die() {
  if (!isAlive) return;
  if (auto* spawn = LeaveLivingList()) ++spawn->enemyDead;
  auto* gm = gameManager.get();
  if (gm && countKill) ++gm->kills;
  health = 0;
  // Cleared before the events are raised, so a handler that damages this enemy again cannot cause
  // a second death.
  isAlive = false;
  if (gm) gm->AddCoin(coinToAdd);
  OnDeath.Raise();
  OnAnyDeath.Raise(*this);
}

void EnemyAI::Leave() {
  if (!isAlive) return;
  LeaveLivingList();
  isAlive = false;
  OnAnyLeave.Raise(*this);
}

platform::Handle<platform::GameObject> EnemyAI::Drop() {
  const int r = platform::Random::Range(0, 10);
  // With 3, the draws 0, 1 and 2 pass, three in ten; 0 never drops and 10 always does, as r stops
  // at 9.
  if (!(dropPowerUpPercentage > static_cast<float>(r))) return {};
  if (toDrop.empty() || !toDrop.front()) {
    platform::Log::Error("EnemyAI on '" + gameObject().name() +
                         "': a drop is due but there is nothing to drop");
    return {};
  }
  return platform::Instantiate(toDrop.front(), transform().position() + offset,
                               platform::Identity());
}

void EnemyAI::SetSpeed(float dis) {
  platform::NavMeshAgent* a = agent.get();
  if (!a) return;
  // For example, baseSpeed 5, multSpeed 0.5 and dis 10 give speed 10 and acceleration 1.
  a->speed = baseSpeed + multSpeed * dis;
  a->acceleration = a->speed / 10.0f;
}

}  // namespace tarnfell
