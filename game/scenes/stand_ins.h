#pragma once
// Placeholders that let a headless level run from start to win before the
// real boats, aircraft and the player's gun exist. Each is replaced by its
// own module later.

#include "game/enemies/enemy_ai.h"
#include "platform/engine/engine.h"

namespace tarnfell {

// An enemy that only takes hits and, at death, explodes, rolls its drop and
// is removed.
class StandInEnemy : public EnemyAI {
 public:
  // Where the explosion goes off, from the enemy's position (an aircraft's
  // model flies above its lane).
  platform::Vec3 explosionOffset{0, 0, 0};

  void Die() override;
};

// Shoots the oldest living enemy every `interval` seconds until the level
// ends.
class StandInGunner : public platform::Component {
 public:
  float interval = 0.2f;
  int damage = 20;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Shoot();
  void OnEndGame();
};

}  // namespace tarnfell
