#pragma once
// Small view components for menus and gun models: rotators, a yaw follower,
// a re-parenting helper, a toggle and the screen-aspect scaler. None of them
// changes game state.

#include "game/progression/euler_spin.h"
#include "platform/engine/engine.h"

namespace tarnfell {

// Each frame, if `target` is set: turns toward it about the vertical axis
// only (the yaw of the look rotation with world up); pitch and roll stay.
class FollowRotation : public platform::Component {
 public:
  platform::Handle<platform::GameObject> target;

 private:
  void Update() override;
};

// Each frame: rotates about its own axes by axis x speed degrees. Per frame,
// not per second, and not slowed by the time scale.
class RotateObject : public platform::Component {
 public:
  float speed = 0;
  platform::Vec3 axis{0, 1, 0};

 private:
  void Update() override;
};

// At start: moves `flare`, and `shootParticle` when set, under this object,
// at its origin (the particle also takes its orientation).
class SetPosition : public platform::Component {
 public:
  platform::Handle<platform::GameObject> flare;
  platform::Handle<platform::GameObject> shootParticle;

 private:
  void Start() override;
};

// Toggle(), a click action: flips whether `toToggle` is active, then raises
// onToggle with the new state.
class ToggleObject : public platform::Component {
 public:
  platform::Handle<platform::GameObject> toToggle;
  platform::Event<bool> onToggle;

  void Toggle();
};

// Each frame: local Euler angles += the parent's world up x 50 x frame time
// (scaled time when useTimeScale, else real time). Under an upright parent
// it turns 50 degrees a second about the vertical.
class Tweening3DObjectRotation : public platform::Component {
 public:
  bool useTimeScale = true;
  static constexpr float kDegreesPerSecond = 50.0f;

 private:
  void Update() override;
  EulerSpin spin_;
};

// Each frame: aspectRadio = screen height / width, and the local scale
// becomes (1, 1, 1) x mult x aspectRadio.
class UIResponsability : public platform::Component {
 public:
  float mult = 1.0f;
  float aspectRadio = 0;

 private:
  void Update() override;
};

}  // namespace tarnfell
