#pragma once
// Exact ray tests against the primitive shapes, in a shape's own frame
// (centred on the origin, axes aligned, capsules along `axis`), with a unit
// direction. Internal to platform/physics.
//
// A ray that starts outside a shape hits it where it first enters. One that
// starts inside (or on the surface) keeps what Bullet's convex ray test
// gave: heading out it meets nothing; heading in from the shape's skin (the
// whole of a ball or capsule but its centre or axis, within `margin` of a
// box's faces) it hits at distance 0, the normal pointing from the shape's
// core to the start.

#include <glm/glm.hpp>

namespace platform::physics_detail {

using DVec3 = glm::dvec3;

struct LocalHit {
  double distance = 0;
  DVec3 normal{0, 0, 0};  // unit length, in the shape's frame
};

bool RayBox(const DVec3& origin, const DVec3& dir, const DVec3& half, double margin, LocalHit& hit);
bool RaySphere(const DVec3& origin, const DVec3& dir, double radius, LocalHit& hit);
bool RayCapsule(const DVec3& origin, const DVec3& dir, double radius, double halfHeight, int axis, LocalHit& hit);

}  // namespace platform::physics_detail
