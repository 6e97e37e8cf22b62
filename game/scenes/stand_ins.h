#pragma once
// Placeholders for the enemies until the real boats and aircraft exist.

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

}  // namespace tarnfell
