// Ray queries against the world: Bullet's tree finds the candidates, and
// each collider's own shape is met exactly here, on the ray as given, so
// that a distance depends on nothing but the ray and that shape.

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

// Meets every collider of a candidate that the tree found: a lone collider,
// or each collider of a body at its place in the body's compound.
template <class Sink>
void MeetBody(const Ray& ray, const Body& b, double maxDistance, Sink&& sink) {
  Found f;
  const btTransform& pose = b.bt->getWorldTransform();
  if (!b.compound) {
    if (Meet(ray, *b.colliders.front(), pose, maxDistance, f)) sink(f);
    return;
  }
  for (size_t i = 0; i < b.colliders.size(); ++i) {
    const btTransform child = pose * b.compound->getChildTransform(static_cast<int>(i));
    if (Meet(ray, *b.colliders[i], child, maxDistance, f)) sink(f);
  }
}

// Bullet's tree walk along the segment; every candidate is met here and
// none is left to Bullet's own shape tests.
template <class Sink>
struct Candidates final : btCollisionWorld::RayResultCallback {
  const Ray& ray;
  double maxDistance;
  LayerMask mask;
  bool triggers;
  Sink& sink;
  Candidates(const Ray& r, double max, LayerMask m, bool t, Sink& s)
      : ray(r), maxDistance(max), mask(m), triggers(t), sink(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Body& b = *BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b.colliders.empty() && Accepts(b, mask, triggers)) MeetBody(ray, b, maxDistance, sink);
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return m_closestHitFraction; }
};

}  // namespace

// ---------------------------------------------------------------- queries

bool World::Clip(const Ray& ray, float maxDistance, btVector3& from, btVector3& to) const {
  if (bodies_.empty() || !(maxDistance > 0)) return false;
  // Only the walk of the tree takes the segment, so the tree's own bounds
  // are enough to end a ray of no length limit.
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  float near = 0, far = maxDistance;
  for (int k = 0; k < 3; ++k) {
    const float o = ray.origin[k], d = ray.direction[k];
    const float a = lo[k] - 1.0f, b = hi[k] + 1.0f;
    if (std::abs(d) < 1e-12f) {
      if (o < a || o > b) return false;
      continue;
    }
    float ta = (a - o) / d, tb = (b - o) / d;
    if (ta > tb) std::swap(ta, tb);
    near = std::max(near, ta);
    far = std::min(far, tb);
    if (near > far) return false;
  }
  from = ToBt(ray.GetPoint(near));
  to = ToBt(ray.GetPoint(far));
  return true;
}

bool World::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool triggers) {
  Sync();
  btVector3 from, to;
  if (!Clip(ray, maxDistance, from, to)) return false;
  Found best{};
  bool any = false;
  auto keep = [&](const Found& f) {
    if (!any || f.hit.distance < best.hit.distance ||
        (f.hit.distance == best.hit.distance && f.serial < best.serial)) {
      best = f;
      any = true;
    }
  };
  Candidates<decltype(keep)> cb(ray, maxDistance, mask, triggers, keep);
  world_->rayTest(from, to, cb);
  if (!any) return false;
  hit = best.hit;
  return true;
}

size_t World::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                         bool triggers) {
  hits.clear();
  Sync();
  btVector3 from, to;
  if (!Clip(ray, maxDistance, from, to)) return 0;
  thread_local std::vector<Found> found;
  found.clear();
  auto keep = [](const Found& f) { found.push_back(f); };
  Candidates<decltype(keep)> cb(ray, maxDistance, mask, triggers, keep);
  world_->rayTest(from, to, cb);
  // Nearest first, and at one distance in the order the colliders switched
  // on: the order Bullet's tree finds them in depends on its history.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.serial < b.serial;
  });
  for (const Found& f : found) hits.push_back(f.hit);
  return hits.size();
}

}  // namespace platform::physics_detail
