#include "platform/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_detail {
namespace {

// A start inside: a hit at 0 only when heading towards the core, from off it.
bool FromInside(const DVec3& origin, const DVec3& core, const DVec3& dir, LocalHit& hit) {
  const DVec3 out = origin - core;
  const double len2 = glm::dot(out, out);
  if (!(len2 > 0) || !(glm::dot(out, dir) < 0)) return false;
  hit.distance = 0;
  hit.normal = out / std::sqrt(len2);
  return true;
}

// The first entry into a ball from outside it.
bool EnterBall(const DVec3& origin, const DVec3& dir, const DVec3& centre, double radius, double& t) {
  const DVec3 rel = origin - centre;
  const double b = glm::dot(rel, dir);
  const double c = glm::dot(rel, rel) - radius * radius;
  if (b >= 0) return false;
  const double disc = b * b - c;
  if (disc < 0) return false;
  t = std::max(-b - std::sqrt(disc), 0.0);
  return true;
}

}  // namespace

bool RayBox(const DVec3& origin, const DVec3& dir, const DVec3& half, double margin, LocalHit& hit) {
  if (std::abs(origin.x) <= half.x && std::abs(origin.y) <= half.y && std::abs(origin.z) <= half.z) {
    const DVec3 core = glm::max(half - margin, DVec3(0));
    return FromInside(origin, glm::clamp(origin, -core, core), dir, hit);
  }
  double near = -1, far = INFINITY;
  int face = -1;
  for (int k = 0; k < 3; ++k) {
    if (dir[k] == 0) {
      if (std::abs(origin[k]) > half[k]) return false;
      continue;
    }
    double ta = (-half[k] - origin[k]) / dir[k], tb = (half[k] - origin[k]) / dir[k];
    if (ta > tb) std::swap(ta, tb);
    if (ta > near) {
      near = ta;
      face = k;
    }
    far = std::min(far, tb);
  }
  // From outside some slab is entered ahead, so near > 0 on a hit.
  if (face < 0 || near > far || near < 0) return false;
  hit.distance = near;
  hit.normal = DVec3(0);
  hit.normal[face] = dir[face] > 0 ? -1 : 1;
  return true;
}

bool RaySphere(const DVec3& origin, const DVec3& dir, double radius, LocalHit& hit) {
  if (glm::dot(origin, origin) <= radius * radius) return FromInside(origin, DVec3(0), dir, hit);
  double t;
  if (!EnterBall(origin, dir, DVec3(0), radius, t)) return false;
  hit.distance = t;
  hit.normal = glm::normalize(origin + dir * t);
  return true;
}

bool RayCapsule(const DVec3& origin, const DVec3& dir, double radius, double halfHeight, int axis, LocalHit& hit) {
  DVec3 onAxis(0);
  onAxis[axis] = std::clamp(origin[axis], -halfHeight, halfHeight);
  const DVec3 rel = origin - onAxis;
  if (glm::dot(rel, rel) <= radius * radius) return FromInside(origin, onAxis, dir, hit);

  // The first entry into the union: the side within its length, or an end
  // ball (entering through a flat end of the cylinder means entering a ball
  // before it).
  double best = INFINITY;
  DVec3 normal(0);
  DVec3 o = origin, d = dir;
  o[axis] = 0;
  d[axis] = 0;
  const double a = glm::dot(d, d);
  if (a > 0) {
    const double b = glm::dot(o, d), c = glm::dot(o, o) - radius * radius;
    const double disc = b * b - a * c;
    if (disc >= 0 && b < 0) {
      const double t = (-b - std::sqrt(disc)) / a;
      const double along = origin[axis] + dir[axis] * t;
      if (t >= 0 && along >= -halfHeight && along <= halfHeight) {
        best = t;
        normal = (o + d * t) / radius;
      }
    }
  }
  for (double end : {-halfHeight, halfHeight}) {
    DVec3 centre(0);
    centre[axis] = end;
    double t;
    if (EnterBall(origin, dir, centre, radius, t) && t < best) {
      best = t;
      normal = (origin + dir * t - centre) / radius;
    }
  }
  if (!(best < INFINITY)) return false;
  hit.distance = best;
  hit.normal = glm::normalize(normal);
  return true;
}

}  // namespace platform::physics_detail
