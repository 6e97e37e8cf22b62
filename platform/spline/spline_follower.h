#pragma once
// Moves its object along a spline at a steady speed and tells how far along
// it is.
//
// Each frame (Update, on scaled time unless `time` says otherwise) the
// follower advances `speed` units along the curve, puts its object's world
// position there and, with `faceAlongPath`, turns it to look along the
// direction of travel (world up). At the end of the path it stops there by
// default (End::Stop: the object rests on the last point, position() stays
// 1); End::Loop starts again from the beginning (round a closed spline,
// seamlessly) and End::PingPong turns back.
//
// SetSpline puts the object on the start of the path at once; a disabled
// follower stands still. Speed is in the spline's units per second: world
// units, or the space object's local units.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/spline/spline.h"

namespace platform {

class SplineFollower : public Component {
 public:
  enum class End { Stop, Loop, PingPong };

  float speed = 0;  // units per second along the curve; negative runs backwards
  End end = End::Stop;
  bool faceAlongPath = true;
  TimeKind time = TimeKind::Scaled;

  // Follows `spline`, its points in world space, from its start.
  void SetSpline(std::shared_ptr<const Spline> spline);
  // Follows `spline` with its points in `space`'s local frame, so that the
  // path moves with that object. Once `space` is destroyed the follower
  // stands still.
  void SetSpline(std::shared_ptr<const Spline> spline, GameObject& space);
  const std::shared_ptr<const Spline>& spline() const { return spline_; }

  // Distance travelled along the curve from its start, in [0, length].
  float distance() const { return distance_; }
  // Relative position along the path: 0 at the start, 1 at the end (0 with
  // no spline or a spline of no length).
  float position() const;
  // True once it has stopped at an end (End::Stop only).
  bool finished() const { return finished_; }

  // Jumps to a point of the path (clamped) and places the object there.
  void SetDistance(float distance);
  void SetPosition(float relative);

 private:
  void Update() override;
  void Place();

  std::shared_ptr<const Spline> spline_;
  Handle<GameObject> space_;
  bool hasSpace_ = false;
  float distance_ = 0;
  float direction_ = 1;  // -1 on the way back of a ping-pong
  bool finished_ = false;
};

}  // namespace platform
