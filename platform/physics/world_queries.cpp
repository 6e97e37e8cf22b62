// Ray queries against the world: each collider's own shape is met exactly
// here, on the ray as given, so that a distance depends on nothing but the
// ray and that shape.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/ray_shapes.h"
#include "platform/physics/world.h"

namespace platform::physics_detail {
namespace {

bool Accepts(const Body& b, LayerMask mask, bool triggers) {
  return Layers::Contains(mask, b.object->layer()) && (triggers || !b.trigger);
}

struct Found {
  RaycastHit hit;
  uint64_t serial;
};

DVec3 ToD(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The ray in doubles, worked out once per query.
struct Line {
  DVec3 origin, dir;
  double dd;  // the direction's length squared
  double maxDistance;
  Line(const Ray& ray, double max)
      : origin(ray.origin), dir(ray.direction), dd(glm::dot(dir, dir)), maxDistance(max) {}
};

// Whether the line comes within maxDistance into the ball of radius r about
// `centre`.
inline bool Near(const Line& line, const btVector3& centre, double r) {
  const DVec3 rel = line.origin - ToD(centre);
  const double c = glm::dot(rel, rel) - r * r;
  if (c <= 0) return true;
  const double b = glm::dot(rel, line.dir);
  if (b >= 0) return false;
  const double disc = b * b - line.dd * c;
  return disc >= 0 && (-b - std::sqrt(disc)) / line.dd < line.maxDistance;
}

// Meets one collider, posed at `pose`, within maxDistance (a hit at
// maxDistance itself is past the ray's end).
bool Meet(const Ray& ray, const ColliderEntry& e, const btTransform& pose, double maxDistance, Found& out) {
  const btMatrix3x3& basis = pose.getBasis();
  const DVec3 rel = DVec3(ray.origin) - ToD(pose.getOrigin());
  const DVec3 dir(ray.direction);
  // Into the shape's frame: the transpose of the basis turns world to local.
  DVec3 o, d;
  for (int k = 0; k < 3; ++k) {
    const DVec3 axis = ToD(basis.getColumn(k));
    o[k] = glm::dot(axis, rel);
    d[k] = glm::dot(axis, dir);
  }
  LocalHit local;
  const btCollisionShape* shape = e.shape.get();
  bool hit = false;
  switch (e.collider->shape()) {
    case ColliderShape::Box: {
      const auto* box = static_cast<const btBoxShape*>(shape);
      hit = RayBox(o, d, ToD(box->getHalfExtentsWithMargin()), box->getMargin(), local);
      break;
    }
    case ColliderShape::Sphere:
      hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), local);
      break;
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<const btCapsuleShape*>(shape);
      hit = RayCapsule(o, d, cap->getRadius(), cap->getHalfHeight(), cap->getUpAxis(), local);
      break;
    }
  }
  if (!hit || !(local.distance < maxDistance)) return false;
  DVec3 n(0);
  for (int k = 0; k < 3; ++k) n += ToD(basis.getColumn(k)) * local.normal[k];
  const float distance = static_cast<float>(local.distance);
  out.hit.collider = e.collider;
  out.hit.distance = distance;
  out.hit.point = ray.GetPoint(distance);
  out.hit.normal = Vec3(glm::normalize(n));
  out.serial = e.serial;
  return true;
}

// Meets every collider of a body whose ball the ray comes into: a lone
// collider, or each collider of a body at its place in the body's compound.
template <class Sink>
void MeetBody(const Ray& ray, const Line& line, const Body& b, double maxDistance, Sink&& sink) {
  Found f;
  const btTransform& pose = b.bt->getWorldTransform();
  if (!b.compound) {
    if (Meet(ray, *b.colliders.front(), pose, maxDistance, f)) sink(f);
    return;
  }
  for (size_t i = 0; i < b.colliders.size(); ++i) {
    const btTransform child = pose * b.compound->getChildTransform(static_cast<int>(i));
    if (Near(line, child.getOrigin(), b.colliders[i]->reach) &&
        Meet(ray, *b.colliders[i], child, maxDistance, f))
      sink(f);
  }
}

}  // namespace

// ---------------------------------------------------------------- queries

void Measure(Body& b) {
  b.reach = -1;
  for (size_t i = 0; i < b.colliders.size(); ++i) {
    ColliderEntry& e = *b.colliders[i];
    const btCollisionShape* shape = e.shape.get();
    switch (e.collider->shape()) {
      case ColliderShape::Box:
        e.reach = glm::length(ToD(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()));
        break;
      case ColliderShape::Sphere: e.reach = static_cast<const btSphereShape*>(shape)->getRadius(); break;
      case ColliderShape::Capsule: {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        e.reach = static_cast<double>(cap->getRadius()) + cap->getHalfHeight();
        break;
      }
    }
    // A little more, for the rounding of a pose's basis, which is orthonormal
    // only to a float's precision.
    e.reach = e.reach * (1 + 1e-5) + 1e-5;
    const double offset =
        b.compound ? glm::length(ToD(b.compound->getChildTransform(static_cast<int>(i)).getOrigin())) : 0;
    b.reach = std::max(b.reach, (offset + e.reach) * (1 + 1e-5));
  }
}

// A scene holds tens to hundreds of colliders: a pass over them, each first
// met as a ball, costs less than a walk of Bullet's tree.
template <class Sink>
void World::Meet(const Ray& ray, float maxDistance, LayerMask mask, bool triggers, Sink&& sink) const {
  if (!(maxDistance > 0)) return;
  const Line line(ray, maxDistance);
  for (const Body* b : bodies_)
    if (b->reach >= 0 && Near(line, b->bt->getWorldTransform().getOrigin(), b->reach) &&
        Accepts(*b, mask, triggers))
      MeetBody(ray, line, *b, maxDistance, sink);
}

bool World::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool triggers) {
  Sync();
  Found best{};
  bool any = false;
  Meet(ray, maxDistance, mask, triggers, [&](const Found& f) {
    if (!any || f.hit.distance < best.hit.distance ||
        (f.hit.distance == best.hit.distance && f.serial < best.serial)) {
      best = f;
      any = true;
    }
  });
  if (!any) return false;
  hit = best.hit;
  return true;
}

size_t World::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                         bool triggers) {
  hits.clear();
  Sync();
  thread_local std::vector<Found> found;
  found.clear();
  Meet(ray, maxDistance, mask, triggers, [](const Found& f) { found.push_back(f); });
  // Nearest first, and at one distance in the order the colliders switched on.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.serial < b.serial;
  });
  for (const Found& f : found) hits.push_back(f.hit);
  return hits.size();
}

}  // namespace platform::physics_detail
