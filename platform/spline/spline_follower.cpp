/*
 * Turns a distance along a shared curve into the position and facing of an object. Update advances
 * the distance by speed, direction and frame time and settles it at the path's ends; Place then
 * looks up the pose and writes the transform. The setters end in Place too, so a jump shows at
 * once.
 */
#include "platform/spline/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace platform {

void SplineFollower::SetSpline(std::shared_ptr<const Spline> spline) {
  spline_ = std::move(spline);
  space_.Reset();
  hasSpace_ = false;
  distance_ = 0;
  direction_ = 1;
  finished_ = false;
  Place();
}

void SplineFollower::SetSpline(std::shared_ptr<const Spline> spline, GameObject& space) {
  SetSpline(std::move(spline));
  // The call above clears the space and places the object as if the points were in world space, so
  // the space is stored afterwards and Place runs again.
  space_ = &space;
  hasSpace_ = true;
  Place();
}

float SplineFollower::position() const {
  const float total = spline_ ? spline_->length() : 0.0f;
  return total > 0 ? distance_ / total : 0.0f;
}

void SplineFollower::SetDistance(float distance) {
  const float total = spline_ ? spline_->length() : 0.0f;
  distance_ = std::isfinite(distance) ? std::clamp(distance, 0.0f, total) : 0.0f;
  finished_ = false;
  Place();
}

void SplineFollower::SetPosition(float relative) {
  SetDistance(relative * (spline_ ? spline_->length() : 0.0f));
}

void SplineFollower::Update() {
  // hasSpace_ tells a destroyed space from none given, as the handle is empty in both cases.
  if (!spline_ || finished_ || (hasSpace_ && !space_)) return;
  const float total = spline_->length();
  if (!(total > 0)) return;
  const Engine& e = engine();
  const float dt = time == TimeKind::Scaled ? e.deltaTime() : e.unscaledDeltaTime();
  const float step = speed * direction_ * dt;
  float d = distance_ + step;
  if (!std::isfinite(d)) return;
  switch (end) {
    case End::Stop:
      // Only a step that reaches an end arrives there (running backwards
      // stops at the start); a paused frame at either end is none.
      if ((step > 0 && d >= total) || (step < 0 && d <= 0)) finished_ = true;
      d = std::clamp(d, 0.0f, total);
      break;
    case End::Loop:
      d = std::fmod(d, total);
      // fmod keeps the sign: with a total of 10, -3 stays -3 and becomes 7 here.
      if (d < 0) d += total;
      break;
    case End::PingPong:
      // Reflect off either end, as often as the step needs.
      for (int i = 0; i < 8 && (d > total || d < 0); ++i) {
        // With a total of 10, 12 reflects to 8 and -3 to 3, each flipping the direction; the clamp
        // below catches what eight reflections leave outside.
        d = d > total ? 2 * total - d : -d;
        direction_ = -direction_;
      }
      d = std::clamp(d, 0.0f, total);
      break;
  }
  distance_ = d;
  Place();
}

void SplineFollower::Place() {
  if (!spline_ || spline_->empty()) return;
  Vec3 p, dir;
  spline_->PoseAtDistance(distance_, p, dir);
  dir *= speed * direction_ < 0 ? -1.0f : 1.0f;
  if (hasSpace_) {
    GameObject* space = space_.get();
    if (!space) return;
    p = space->transform().TransformPoint(p);
    dir = space->transform().TransformDirection(dir);
  }
  Transform& t = transform();
  t.SetPosition(p);
  if (faceAlongPath && glm::dot(dir, dir) > 1e-12f) t.SetRotation(LookRotation(dir, kUp));
}

}  // namespace platform
