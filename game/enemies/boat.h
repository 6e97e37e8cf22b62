#pragma once
// A boat: claims a follow point, drives to it on the navigation mesh (fast
// at first, then at its normal speed), and once it has come within a unit of
// the point along Z fires a missile at the player every `timeToShoot`
// seconds while its gunner turns toward the player. When it dies it gives
// its point back, may drop a power-up, explodes and sinks, rolling over.
//
// Timing:
//   Start        OnStart(): the base registration, then a follow point (a
//                boat that finds none leaves uncounted and is removed); the
//                agent takes startSpeed, and normalSpeed resetSpeedTime later.
//   FixedUpdate  while alive: steers to the point; the arrival test; the
//                gunner's turn.
//   Shoot        a repeated delayed call from arrival + timeToShoot on.
// The end of the level stops the firing for good: a boat that arrives after
// it keeps steering but never starts.

#include <string_view>

#include "game/enemies/enemy_ai.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace tarnfell {

// The boat's own scene-set fields.
struct BoatFields {
  float timeToShoot = 3;      // between shots, and from arrival to the first
  float timeToHitPlayer = 2;  // each missile's flight time

  static const platform::TuningTable<BoatFields>& Tuning() {
    using F = BoatFields;
    static const platform::TuningTable<F> table("Boat", {
        {"timeToShoot", &F::timeToShoot, {{0.01, 600}}},
        {"timeToHitPlayer", &F::timeToHitPlayer, {{0.01, 600}}},
    });
    return table;
  }
};

class Boat : public EnemyAI, public BoatFields {
 public:
  static constexpr std::string_view kShootTrigger = "Shoot";
  // Seconds a dead boat takes to sink before it is removed.
  static constexpr float kSinkTime = 2.5f, kRemoveAfter = 3.0f;

  // ---- Scene-set ----
  platform::Prefab missileTemplate;
  platform::Handle<platform::GameObject> shootSpot;
  platform::Handle<platform::GameObject> gunnerPivot;
  platform::Handle<platform::Animator> gunnerAnimator;

  // Set on arrival; the firing starts once.
  bool startShoot() const { return startShoot_; }
  platform::GameObject* followPoint() const { return target.get(); }

  void Die() override;

 protected:
  void OnStart() override;
  void OnEndGame() override;

 private:
  void FixedUpdate() override;
  void ResetSpeed();
  void Shoot();

  bool startShoot_ = false;
  bool endGame_ = false;
};

}  // namespace tarnfell
