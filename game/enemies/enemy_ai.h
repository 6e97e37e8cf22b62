#pragma once
// The base of everything the player can shoot: health, registration with the
// spawner, damage and the common part of death.
//
// Timing:
//   Start      calls OnStart() (virtual): registers with the spawner and
//              finds the explosion pool.
//   OnEnable   subscribes OnEndGame() (virtual) to GameManager::OnEndGame;
//              OnDisable removes it.
// Virtual operations, declared in slot order: OnStart, OnEndGame,
// OnTakeDamage, Die.

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

class EnemySpawn;
class ExplosionPool;
class GameManager;

// The scene-set fields of every enemy.
struct EnemyFields {
  int health = 100;  // 0 after death
  int damage = 0;      // dealt to the player (missiles)
  int coinToAdd = 0;   // passed to GameManager::AddCoin at death, which pays nothing
  bool countKill = true;
  std::string explosionFXName;  // active scene object carrying the ExplosionPool
  float dropPowerUpPercentage = 0;       // drop chance in tenths
  platform::Vec3 offset{0, 0, 0};        // drop position relative to the enemy
  float startSpeed = 0, normalSpeed = 0, resetSpeedTime = 0;  // boats
  float baseSpeed = 0, multSpeed = 0;    // SetSpeed

  static const platform::TuningTable<EnemyFields>& Tuning() {
    using F = EnemyFields;
    static const platform::TuningTable<F> table("EnemyAI", {
        {"health", &F::health, {{1, 1000000}}},
        {"damage", &F::damage, {{0, 1000000}}},
        {"coinToAdd", &F::coinToAdd, {{0, 1000000}}},
        {"countKill", &F::countKill},
        {"explosionFXName", &F::explosionFXName},
        {"dropPowerUpPercentage", &F::dropPowerUpPercentage, {{0, 10}}},
        {"offset", &F::offset, {{-1000, 1000}}},
        {"startSpeed", &F::startSpeed, {{0, 1000}}},
        {"normalSpeed", &F::normalSpeed, {{0, 1000}}},
        {"resetSpeedTime", &F::resetSpeedTime, {{0, 600}}},
        {"baseSpeed", &F::baseSpeed, {{0, 1000}}},
        {"multSpeed", &F::multSpeed, {{-100, 100}}},
    });
    return table;
  }
};

class EnemyAI : public platform::Component, public EnemyFields {
 public:
  bool isAlive = true;
  int maxHealth = 0;  // the starting health, taken at start

  // ---- Scene-set ----
  std::vector<platform::Prefab> toDrop;  // only the first is ever dropped

  // Raised once, at death.
  platform::Event<> OnDeath;
  // Raised once for every enemy's common death, after its own OnDeath.
  static inline platform::Event<EnemyAI&> OnAnyDeath;
  // Raised for an enemy that left without a fight (see Leave).
  static inline platform::Event<EnemyAI&> OnAnyLeave;

  // health -= damage; at 0 or below Die() (also when dead or disabled; Die
  // ignores a dead enemy); otherwise OnTakeDamage() if alive and enabled.
  void TakeDamage(int damage);

  // Scene-set: the enemy's movement on the navigation mesh (boats).
  platform::Handle<platform::NavMeshAgent> agent;

 protected:
  // Registration at start: maxHealth, the manager and spawner, enemySpawned,
  // the explosion pool by name, and a place in the living list.
  virtual void OnStart();
  // The end of the level; nothing in the base.
  virtual void OnEndGame() {}
  // A hit that leaves the enemy alive; nothing in the base.
  virtual void OnTakeDamage() {}

 public:
  // The common death, once: leaves the living list, counts enemyDead and
  // (with countKill) a kill, health = 0, re-announces coins, raises OnDeath.
  // Shows no effect and keeps the object; subclasses do that.
  virtual void Die();
  // Gone without a fight (nowhere to fly or sail to): out of the living list
  // and no longer alive, but no death: no kill, no enemyDead, no OnDeath, so
  // nothing is paid or shown for it. The caller removes the object.
  void Leave();

 protected:
  // Draws r in 0..9; drops a copy of toDrop[0] at position + offset when
  // dropPowerUpPercentage > r. Returns the copy, or an empty handle.
  platform::Handle<platform::GameObject> Drop();
  // The agent's speed = baseSpeed + multSpeed x dis, its acceleration a
  // tenth of that.
  void SetSpeed(float dis);

  platform::Handle<ExplosionPool> explosionPool;  // found at start
  platform::Handle<GameManager> gameManager;      // found at start
  platform::Handle<EnemySpawn> enemySpawn;        // found at start
  platform::Handle<platform::GameObject> target;  // a boat's follow point

  // Subclasses that add their own hooks call these first.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Out of the spawner's living list; the spawner, or null without one.
  EnemySpawn* LeaveLivingList();
};

}  // namespace tarnfell
