#pragma once
// A smooth curve through control points (centripetal Catmull-Rom: it passes
// through every point, without loops or cusps where points bunch up), with
// positions looked up by distance along the curve (arc length).
//
// An open spline runs from the first point to the last; a closed one also
// joins the last point back to the first. Points are in whatever space the
// user gives them (see SplineFollower for following one under a moving
// object). Immutable once made; share it as std::shared_ptr<const Spline>.

#include <stdexcept>
#include <vector>

#include "platform/math/math.h"

namespace platform {

// Control points that make no curve.
class SplineError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Spline {
 public:
  // An empty spline: length 0, every point at the origin.
  Spline() = default;
  // Repeated neighbouring points count once (and a closed spline's last
  // point when it repeats the first). Throws SplineError when fewer than two
  // distinct points remain or a point is not finite.
  explicit Spline(std::vector<Vec3> points, bool closed = false);

  const std::vector<Vec3>& points() const { return points_; }
  bool closed() const { return closed_; }
  bool empty() const { return points_.empty(); }
  // Arc length of the whole curve.
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

  // The point `distance` along the curve from its start: clamped to
  // [0, length] on an open spline, wrapped round a closed one.
  Vec3 PointAtDistance(float distance) const;
  // The unit direction of travel there (zero for an empty spline).
  Vec3 TangentAtDistance(float distance) const;
  // Both at once, finding the place on the curve only once.
  void PoseAtDistance(float distance, Vec3& point, Vec3& tangent) const;
  // The same by relative position: 0 at the start, 1 at the end.
  Vec3 PointAt(float relative) const { return PointAtDistance(relative * length()); }
  Vec3 TangentAt(float relative) const { return TangentAtDistance(relative * length()); }

 private:
  size_t SegmentCount() const;
  // Point of segment `segment` at its curve parameter u in [0, 1].
  Vec3 Evaluate(size_t segment, float u) const;
  // Segment and parameter at a distance already brought into [0, length].
  void Locate(float distance, size_t& segment, float& u) const;
  float Wrap(float distance) const;
  Vec3 Tangent(size_t segment, float u) const;

  std::vector<Vec3> points_;
  bool closed_ = false;
  // Arc length at each sample: kSamples per segment, plus the end.
  std::vector<float> lengths_;
};

}  // namespace platform
