#pragma once
// How the player's rig moves on screen. The rig's animation controllers
// carry only states and parameters; these components turn them into motion
// of the nodes between the camera's pivots and the gun.
//
// Each writes its own node's local pose in LateUpdate, from a rest pose
// taken at Awake, so that they stack by nesting: intro, shake, kick, raise,
// sway.

#include <string>

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Animator;
}

namespace tarnfell {

// Sets up `a` with the states "Idle" and "Shoot": every trigger "Shoot"
// enters "Shoot" again, which falls back to "Idle" after a moment.
void AddShootStates(platform::Animator& a);
// The same for "TakeDamage" (states "Idle" and "Hit").
void AddHitStates(platform::Animator& a);

// A kick back and up on every shot of `animator`, easing back to rest; the
// recovery speeds up with its "ShootSpeed".
class ShotKick : public platform::Component {
 public:
  platform::Handle<platform::Animator> animator;
  float back = 0.03f;   // metres
  float climb = 2.0f;   // degrees
  float recover = 18;   // per second

 private:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void OnState(const std::string& state);

  platform::Vec3 rest_{0, 0, 0}, restEuler_{0, 0, 0};
  float offset_ = 0;
};

// The gun lags a drag a little, following the look parameters "xLook" and
// "yLook" of `animator`.
class LookSway : public platform::Component {
 public:
  platform::Handle<platform::Animator> animator;
  float degrees = 3.0f;

 private:
  void Awake() override;
  void LateUpdate() override;
  platform::Vec3 restEuler_{0, 0, 0};
};

// Shakes its node for `duration` seconds each time `animator` enters "Hit".
struct HitShakeFields {
  float amount = 0.06f;  // metres at the start, fading out
  float duration = 0.35f;
  // Degrees of roll at the start: a turn about the view axis leaves the
  // centre of the screen, where shots go, where it was.
  float roll = 0;
  // The wobble: sideways, up and roll each follow a sine of the time left,
  // at `pace` times `wobble` radians a second, from `phase`.
  float pace = 60;
  platform::Vec3 wobble{1.3f, 1.9f, 1.1f};
  platform::Vec3 phase{0, 1, 2};

  static const platform::TuningTable<HitShakeFields>& Tuning() {
    using F = HitShakeFields;
    static const platform::TuningTable<F> table("HitShake", {
        {"amount", &F::amount, {{0, 10}}},
        {"duration", &F::duration, {{0, 600}}},
        {"roll", &F::roll, {{-90, 90}}},
        {"pace", &F::pace, {{0, 10000}}},
        {"wobble", &F::wobble, {{0, 100}}},
        {"phase", &F::phase, {{-100, 100}}},
    });
    return table;
  }
};

class HitShake : public platform::Component, public HitShakeFields {
 public:
  platform::Handle<platform::Animator> animator;

 private:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  platform::Vec3 rest_{0, 0, 0}, restEuler_{0, 0, 0};
  float left_ = 0;
};

// Holds its node lowered out of view until `animator` is enabled (the
// start of the game), then raises it over `time` seconds.
struct RaiseOnStartFields {
  platform::Vec3 lowered{0, -0.35f, -0.1f};  // from the rest pose, metres
  float loweredPitch = 35;                   // degrees, muzzle down
  float time = 0.35f;

  static const platform::TuningTable<RaiseOnStartFields>& Tuning() {
    using F = RaiseOnStartFields;
    static const platform::TuningTable<F> table("RaiseOnStart", {
        {"lowered", &F::lowered, {{-100, 100}}},
        {"loweredPitch", &F::loweredPitch, {{-180, 180}}},
        {"time", &F::time, {{0, 600}}},
    });
    return table;
  }
};

class RaiseOnStart : public platform::Component, public RaiseOnStartFields {
 public:
  platform::Handle<platform::Animator> animator;

 private:
  void Awake() override;
  void LateUpdate() override;
  platform::Vec3 rest_{0, 0, 0}, restEuler_{0, 0, 0};
  float t_ = 0;
};

// The opening camera move: while `animator` is enabled its node glides from
// `fromPosition` / `fromEuler` to its rest pose over `time` seconds, easing
// in and out; before that it waits at the start, after it stays at rest.
class IntroMove : public platform::Component {
 public:
  platform::Handle<platform::Animator> animator;
  platform::Vec3 fromPosition{0, 6, -14};
  platform::Vec3 fromEuler{18, 0, 0};
  float time = 3;

 private:
  void Awake() override;
  void LateUpdate() override;
  platform::Vec3 rest_{0, 0, 0}, restEuler_{0, 0, 0};
  float t_ = 0;
};

}  // namespace tarnfell
