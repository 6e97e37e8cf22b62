#pragma once
// A missile fired by a boat or an aircraft. It flies to a point near where
// the player stood when it was fired and explodes there after a fixed
// flight time, hurting the player only if the player is still within kReach
// of it. It is an enemy itself: in the spawner's living list from its start
// until it ends, and it can be shot down.
//
// Its three endings: the explosion (Attack, on a timer), shot down (its
// health runs out: no damage, sound or vibration) and the end of the level
// (it vanishes the same way). Each runs Die(), which also cancels a pending
// explosion, completes its flight at once and destroys it.
//
// Timing: Drop schedules Attack after the flight time (a delayed call) and
// starts the flight tweens, which move from the next frame on.

#include "game/enemies/enemy_ai.h"
#include "platform/engine/engine.h"

namespace tarnfell {

// The missile's own scene-set field.
struct MissileFields {
  // The aim point's offset from the player's position.
  platform::Vec3 missileOffset{0, 0, 0};

  static const platform::TuningTable<MissileFields>& Tuning() {
    using F = MissileFields;
    static const platform::TuningTable<F> table("Missile", {{"missileOffset", &F::missileOffset, {{-1000, 1000}}}});
    return table;
  }
};

class Missile : public EnemyAI, public MissileFields {
 public:
  // How near the player must be when it explodes to be hurt.
  static constexpr float kReach = 1.5f;
  // Its downward pitch once it has turned toward its goal, degrees.
  static constexpr float kPitch = 10.0f;

  // Raised by Fire with the new missile and the enemy that fired it.
  static inline platform::Event<Missile&, EnemyAI&> OnAnyFired;
  // Raised as a missile explodes: its distance to the player, and whether
  // that was within reach.
  static inline platform::Event<Missile&, float, bool> OnAnyAttack;

  // Creates a copy of `missileTemplate` at `at` with no rotation and sends it
  // at the player over `timeToHitPlayer` seconds with its own missileOffset.
  // Returns it, or nullptr when the template carries no Missile.
  static Missile* Fire(const platform::Prefab& missileTemplate, const platform::Vec3& at, float timeToHitPlayer,
                       EnemyAI& by);

  // Flies to the player's position now + offset in `timeToDrop` seconds
  // (linear), turning toward that goal with a fixed downward pitch within
  // the first third of the flight, and explodes there.
  void Drop(float timeToDrop, const platform::Vec3& offset);
  void Drop(float timeToDrop) { Drop(timeToDrop, missileOffset); }
  // A two-leg flight: to `toMove` in a fifth of `timeToDrop`, then Drop.
  void LaunchMissile(const platform::Vec3& toMove, float timeToDrop);

  void Die() override;

 protected:
  // Every missile in flight vanishes when the level ends.
  void OnEndGame() override { Die(); }

 private:
  void Attack();
  void SecondLeg() { Drop(setedTimeToDrop, missileOffset); }

  float setedTimeToDrop = 0;
};

}  // namespace tarnfell
