/*
 * Turns animator states and parameters into small movements of the rig's nodes. The components
 * save the local pose in Awake and later write that pose plus an offset, so nothing accumulates
 * from frame to frame, but two of them on one node would overwrite each other. ShotKick and
 * HitShake start from the animator's stateEntered event, LookSway follows its parameters, and
 * RaiseOnStart and IntroMove advance while it is enabled.
 */
#include "game/scenes/main/rig_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/math/functions.h"

namespace tarnfell {
namespace {

// Eases in and out, flat at both ends: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp keeps the
// result between 0 and 1.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void AddPulseStates(platform::Animator& a, const char* trigger, const char* state) {
  a.AddState("Idle");
  a.AddState(state);
  // From any state, so that a trigger during the pulse starts it again.
  a.AddTransition({"", state, {{platform::Animator::Condition::Kind::Trigger, trigger, 0}}, -1});
  a.AddTransition({state, "Idle", {}, 0.02f});
}

}  // namespace

void AddShootStates(platform::Animator& a) { AddPulseStates(a, "Shoot", "Shoot"); }
void AddHitStates(platform::Animator& a) { AddPulseStates(a, "TakeDamage", "Hit"); }

void ShotKick::Awake() {
  rest_ = transform().localPosition();
  restEuler_ = transform().localEulerAngles();
  if (auto* a = animator.get()) a->stateEntered.Add(this, &ShotKick::OnState);
}

void ShotKick::OnDestroy() {
  if (auto* a = animator.get()) a->stateEntered.Remove(this, &ShotKick::OnState);
}

void ShotKick::OnState(const std::string& state) {
  // Set, not added, so rapid shots restart the kick at full size and never stack.
  if (state == "Shoot") offset_ = 1;
}

void ShotKick::LateUpdate() {
  const auto* a = animator.get();
  // A missing animator or a speed of 0 or less counts as 1, so the kick still dies away.
  const float speed = a && a->GetFloat("ShootSpeed") > 0 ? a->GetFloat("ShootSpeed") : 1.0f;
  // Exponential decay keeps the recovery independent of the frame rate: at 18 per second and speed
  // 1, a sixtieth of a second leaves about 74 percent.
  offset_ *= platform::Exp(-recover * speed * platform::Time::deltaTime());
  transform().SetLocalPosition(rest_ - platform::Vec3(0, 0, back * offset_));
  transform().SetLocalEulerAngles(restEuler_ - platform::Vec3(climb * offset_, 0, 0));
}

void LookSway::Awake() { restEuler_ = transform().localEulerAngles(); }

void LookSway::LateUpdate() {
  const auto* a = animator.get();
  if (!a) return;
  // The gun trails the drag: a drag right leaves it turned a little left.
  transform().SetLocalEulerAngles(restEuler_ + platform::Vec3(a->GetFloat("yLook"), -a->GetFloat("xLook"), 0) * degrees);
}

void HitShake::Awake() {
  rest_ = transform().localPosition();
  restEuler_ = transform().localEulerAngles();
  if (auto* a = animator.get())
    a->stateEntered.Add(this, [this](const std::string& s) {
      if (s == "Hit") left_ = duration;
    });
}

void HitShake::OnDestroy() {
  if (auto* a = animator.get()) a->stateEntered.Remove(this);
}

void HitShake::LateUpdate() {
  if (left_ <= 0) return;
  // The frame that reaches 0 still runs to the end with a strength of 0, which puts the node back
  // exactly at rest before later frames return early.
  left_ = std::max(0.0f, left_ - platform::Time::deltaTime());
  // A fixed wobble, not random draws, so that runs stay repeatable.
  const float k = duration > 0 ? left_ / duration : 0;
  const float t = left_ * pace;
  transform().SetLocalPosition(
      rest_ + platform::Vec3(platform::Sin(t * wobble.x + phase.x), platform::Sin(t * wobble.y + phase.y), 0) *
                  (amount * k));
  transform().SetLocalEulerAngles(restEuler_ + platform::Vec3(0, 0, platform::Sin(t * wobble.z + phase.z) * roll * k));
}

void RaiseOnStart::Awake() {
  rest_ = transform().localPosition();
  restEuler_ = transform().localEulerAngles();
}

void RaiseOnStart::LateUpdate() {
  const auto* a = animator.get();
  // Progress stands still while the animator is disabled, so at 0 the gun stays fully lowered. The
  // floor on the time avoids dividing by zero when the tuning sets it to 0.
  if (a && a->enabled() && t_ < 1) t_ = std::min(1.0f, t_ + platform::Time::deltaTime() / std::max(time, 1e-3f));
  const float down = 1 - Smooth(t_);
  transform().SetLocalPosition(rest_ + lowered * down);
  transform().SetLocalEulerAngles(restEuler_ + platform::Vec3(loweredPitch * down, 0, 0));
}

void IntroMove::Awake() {
  rest_ = transform().localPosition();
  restEuler_ = transform().localEulerAngles();
}

void IntroMove::LateUpdate() {
  const auto* a = animator.get();
  // Once the transition has gone (its object destroyed), the move is over.
  if (!a || a->enabled()) t_ = a ? std::min(1.0f, t_ + platform::Time::deltaTime() / std::max(time, 1e-3f)) : 1.0f;
  // The start values are offsets from the rest pose: halfway through, half remains, (0, 3, -7)
  // with the default position.
  const float left = 1 - Smooth(t_);
  transform().SetLocalPosition(rest_ + fromPosition * left);
  transform().SetLocalEulerAngles(restEuler_ + fromEuler * left);
}

}  // namespace tarnfell
