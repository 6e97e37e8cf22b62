#pragma once
// One flight path for air enemies. The spawner lists the scene's paths in
// priority order and hands the first free one to each air enemy that
// starts; the path is busy until that enemy dies.
//
// AssignEnemy gives the enemy a path follower on the path's spline at a
// random whole speed from 8 to 11 units per second, with the follower's
// default settings (it stops at the end of the path). Header-only, so that
// the spawner can lend paths without linking the enemies' code.

#include <memory>

#include "game/enemies/enemy_ai.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"

namespace tarnfell {

struct AirPathFields {
  // The firing window, as relative positions along the path (both ends
  // outside it).
  float minPositionToShoot = 0.4f;
  float maxPositionToShoot = 0.5f;

  static const platform::TuningTable<AirPathFields>& Tuning() {
    using F = AirPathFields;
    static const platform::TuningTable<F> table("PossibleAirPath", {
        {"minPositionToShoot", &F::minPositionToShoot, {{0, 1}}},
        {"maxPositionToShoot", &F::maxPositionToShoot, {{0, 1}}},
    });
    return table;
  }
};

class PossibleAirPath : public platform::Component, public AirPathFields {
 public:
  // ---- Scene-set ----
  std::shared_ptr<const platform::Spline> spline;

  bool isAvailable = true;

  // Marks the path busy for `enemy` until it dies (its OnDeath frees it) and
  // sets it flying along the spline.
  void AssignEnemy(EnemyAI& enemy) {
    isAvailable = false;
    assignedEnemy_ = enemy;
    // Through a handle: a path destroyed before its enemy is simply not told.
    enemy.OnDeath.Add(this, [path = platform::Handle<PossibleAirPath>(this)] {
      if (path) path->UnAssignEnemy();
    });
    auto& follower = enemy.gameObject().AddComponent<platform::SplineFollower>();
    follower.SetSpline(spline);
    follower.speed = static_cast<float>(platform::Random::Range(8, 12));
    follower_ = follower;
  }

  EnemyAI* assignedEnemy() const { return assignedEnemy_.get(); }
  // The follower made for the enemy flying it now.
  platform::Handle<platform::SplineFollower> follower() const {
    return assignedEnemy_ ? follower_ : platform::Handle<platform::SplineFollower>();
  }

 private:
  void UnAssignEnemy() {
    isAvailable = true;
    assignedEnemy_.Reset();
  }

  platform::Handle<EnemyAI> assignedEnemy_;
  platform::Handle<platform::SplineFollower> follower_;
};

}  // namespace tarnfell
