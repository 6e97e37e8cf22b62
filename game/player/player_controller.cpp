/*
 * Turns the first touch's movement into two separate results each frame: a scaled delta that turns
 * the pivots, and a unit direction that eases the animator's look values. The rotations are kept
 * as plain angles and written whole to the pivots, so nothing is read back from the transforms.
 */
#include "game/player/player_controller.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"

namespace tarnfell {
namespace {

// Returns the target itself once within one step, so the value cannot overshoot: 0.95 toward 1 by
// 0.1 gives 1.
float Toward(float value, float target, float step) {
  if (std::abs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

// Below the lower limit gives the lower limit, else above the upper the upper.
float Clamp(float v, platform::Vec2 limits) {
  if (v < limits.x) return limits.x;
  if (v > limits.y) return limits.y;
  return v;
}

}  // namespace

platform::Vec3 PlayerController::GetInputDelta() const {
  const platform::Vec2 d = platform::Input::GetTouch(0).deltaPosition;
  // On a screen 1000 pixels wide with sensi 2 and a 1/60 s frame, k is about 0.033, so 30 pixels
  // turn about 1 degree.
  const float k = static_cast<float>(platform::Screen::width()) * 0.001f * sensi * platform::Time::deltaTime();
  return {d.x * k, d.y * k, 0};
}

platform::Vec3 PlayerController::GetNormalizeInputDelta() const {
  const platform::Vec2 d = platform::Input::GetTouch(0).deltaPosition;
  const float len = glm::length(d);
  if (len <= 1e-5f) return {0, 0, 0};
  return {-d.x / len, -d.y / len, 0};
}

void PlayerController::Start() {
  xRotation = startRotaion.x;
  yRotation = startRotaion.y;
}

void PlayerController::Update() {
  platform::Vec3 d{0, 0, 0}, n{0, 0, 0};
  if (platform::Input::touchCount() > 0) {
    d = GetInputDelta();
    n = GetNormalizeInputDelta();
  }
  // The second negation undoes the one in GetNormalizeInputDelta. Without a touch n is 0, which
  // brings the values back to rest.
  xLookVelocity = Toward(xLookVelocity, -n.x, sawSpeed);
  yLookVelocity = Toward(yLookVelocity, -n.y, sawSpeed);
  if (auto* a = sawAnim.get()) {
    a->SetFloat("xLook", xLookVelocity);
    a->SetFloat("yLook", yLookVelocity);
  }
  // The stored angle itself is clamped, so dragging past a limit builds up no excess to undo on
  // the way back.
  xRotation = Clamp(xRotation - d.y, xClamp);
  yRotation = Clamp(yRotation + d.x, yClamp);
  if (auto* x = rotateX.get()) x->transform().SetLocalEulerAngles({xRotation, 0, 0});
  if (auto* y = rotateY.get()) y->transform().SetLocalEulerAngles({0, yRotation, 0});
}

}  // namespace tarnfell
