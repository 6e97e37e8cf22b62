#pragma once
// One flight path for air enemies. The spawner lists the scene's paths in
// priority order and hands the first free one to each air enemy that
// starts; the path is busy until that enemy dies.
//
// The spline and the path follower it gives the enemy come with the air
// enemies themselves; this holds the lending. Header-only, so that the
// spawner can lend paths without linking the enemies' code.

#include "game/enemies/enemy_ai.h"
#include "platform/engine/engine.h"

namespace tarnfell {

class PossibleAirPath : public platform::Component {
 public:
  // The firing window, as relative positions along the path.
  float minPositionToShoot = 0.4f;
  float maxPositionToShoot = 0.5f;
  bool isAvailable = true;

  // Marks the path busy for `enemy` until it dies (its OnDeath frees it).
  void AssignEnemy(EnemyAI& enemy) {
    isAvailable = false;
    assignedEnemy_ = enemy;
    // Through a handle: a path destroyed before its enemy is simply not told.
    enemy.OnDeath.Add(this, [path = platform::Handle<PossibleAirPath>(this)] {
      if (path) path->UnAssignEnemy();
    });
  }

  EnemyAI* assignedEnemy() const { return assignedEnemy_.get(); }

 private:
  void UnAssignEnemy() {
    isAvailable = true;
    assignedEnemy_.Reset();
  }

  platform::Handle<EnemyAI> assignedEnemy_;
};

}  // namespace tarnfell
