#pragma once
// An aircraft: takes the first free flight path and flies it; while it is
// inside the path's firing window it fires a missile each time it has spent
// `timeToShoot` seconds there. The timer keeps its value outside the window,
// so it carries over into the next crossing. When it dies it may drop a
// power-up, frees its path, explodes, stops its engine's particles and is
// removed.
//
// Timing:
//   Start        OnStart(): the base registration, then a path from the
//                spawner (with every path busy it leaves at once, uncounted).
//   FixedUpdate  while alive and the level runs: the firing window.
// The end of the level stops the firing for good; it keeps flying.

#include "game/enemies/enemy_ai.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"
#include "platform/spline/spline_follower.h"

namespace tarnfell {

class PossibleAirPath;

// The aircraft's own scene-set fields.
struct AirEnemyFields {
  float timeToShoot = 1;      // time inside the window between two shots
  float timeToHitPlayer = 2;  // each missile's flight time

  static const platform::TuningTable<AirEnemyFields>& Tuning() {
    using F = AirEnemyFields;
    static const platform::TuningTable<F> table("AirEnemy", {
        {"timeToShoot", &F::timeToShoot, {{0.01, 600}}},
        {"timeToHitPlayer", &F::timeToHitPlayer, {{0.01, 600}}},
    });
    return table;
  }
};

class AirEnemy : public EnemyAI, public AirEnemyFields {
 public:
  // ---- Scene-set ----
  platform::Prefab missileTemplate;
  platform::Handle<platform::GameObject> shootSpot;
  platform::Handle<platform::ParticleSystem> particles;  // the engines

  float curTimeToShoot = 0;  // the firing timer
  // Set when the path takes the enemy.
  platform::Handle<PossibleAirPath> airPath;
  platform::Handle<platform::SplineFollower> splineController;

  void Die() override;

 protected:
  void OnStart() override;
  void OnEndGame() override { endGame_ = true; }

 private:
  void FixedUpdate() override;
  void Shoot();

  bool endGame_ = false;
};

}  // namespace tarnfell
