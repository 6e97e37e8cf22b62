#pragma once
// Drag to aim: the first touch's movement turns the yaw and pitch pivots
// within their limits, and the look parameters "xLook" and "yLook" follow
// the drag's direction, settling back to 0 when the finger is lifted.
//
// Timing:
//   Start    pitch and yaw from startRotaion.
//   Update   with a touch: turn by GetInputDelta (pixels x screen width x
//            0.001 x sensi x frame time), clamped; the look parameters move
//            toward the drag's unit direction by at most sawSpeed per frame.

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Animator;
}

namespace tarnfell {

// The aim's scene-set limits and speed.
struct PlayerControllerFields {
  platform::Vec2 xClamp{-30, 30};  // pitch limits, degrees
  platform::Vec2 yClamp{-60, 60};  // yaw limits, degrees
  platform::Vec2 startRotaion{0, 0};
  float sawSpeed = 0.1f;  // largest change of a look parameter per frame

  static const platform::TuningTable<PlayerControllerFields>& Tuning() {
    using F = PlayerControllerFields;
    static const platform::TuningTable<F> table("PlayerController", {
        {"xClamp", &F::xClamp, {{-90, 90}}},
        {"yClamp", &F::yClamp, {{-180, 180}}},
        {"startRotaion", &F::startRotaion, {{-180, 180}}},
        {"sawSpeed", &F::sawSpeed, {{0, 100}}},
    });
    return table;
  }
};

class PlayerController : public platform::Component, public PlayerControllerFields {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Animator> sawAnim;  // floats "xLook", "yLook"
  platform::Handle<platform::GameObject> rotateX;  // pitch pivot: local (pitch, 0, 0)
  platform::Handle<platform::GameObject> rotateY;  // yaw pivot: local (0, yaw, 0)

  // Aiming sensitivity of every controller; the options slider does not
  // change it.
  static inline float sensi = 2.0f;

  float xRotation = 0;
  float yRotation = 180;  // replaced at the first frame
  float xLookVelocity = 0, yLookVelocity = 0;

  // The first touch's movement this frame, scaled for turning (z 0).
  platform::Vec3 GetInputDelta() const;
  // The negated unit direction of that movement; 0 for 1e-5 pixels or less.
  platform::Vec3 GetNormalizeInputDelta() const;

 private:
  void Start() override;
  void Update() override;
};

}  // namespace tarnfell
