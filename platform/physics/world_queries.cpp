// Ray queries against the world, through Bullet's ray test with the world's
// own filters: layer masks, triggers, and the collider behind each hit.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/world.h"

namespace platform::physics_detail {
namespace {

bool Accepts(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
  const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return Layers::Contains(mask, b->object->layer()) && (triggers || !b->trigger);
}

// Whether the segment can meet the box at all. Bullet's tree finds objects
// by boxes grown ahead of their motion; the object's own box (its shape with
// the margin, padded by the contact threshold) spares the shape test of many.
bool Meets(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
  constexpr btScalar kSlack = 1e-3f;
  btScalar near = 0, far = 1;
  for (int k = 0; k < 3; ++k) {
    const btScalar o = from[k], d = to[k] - from[k];
    const btScalar a = lo[k] - kSlack, b = hi[k] + kSlack;
    if (std::abs(d) < 1e-12f) {
      if (o < a || o > b) return false;
      continue;
    }
    btScalar ta = (a - o) / d, tb = (b - o) / d;
    if (ta > tb) std::swap(ta, tb);
    near = std::max(near, ta);
    far = std::min(far, tb);
    if (near > far) return false;
  }
  return true;
}

// A lone collider is worth its shape test only when the segment meets its
// box, and, for a box or a ball, comes near the shape itself (the slack is
// far above Bullet's own tolerance and the rounding of the test). A body's
// compound leaves its children to Bullet.
bool Worth(const btBroadphaseProxy* proxy, const btVector3& from, const btVector3& to) {
  const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (b->compound) return true;
  if (!Meets(from, to, proxy->m_aabbMin, proxy->m_aabbMax)) return false;
  constexpr btScalar kSlack = 0.02f;
  const btCollisionShape* shape = b->colliders.front()->shape.get();
  const btTransform& pose = b->bt->getWorldTransform();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btVector3 slack(kSlack, kSlack, kSlack);
      return Meets(pose.invXform(from), pose.invXform(to), -half - slack, half + slack);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius() + kSlack;
      const btVector3 d = to - from, c = pose.getOrigin() - from;
      const btScalar len2 = d.length2();
      const btScalar t = len2 > 0 ? std::clamp(c.dot(d) / len2, btScalar(0), btScalar(1)) : 0;
      return (c - d * t).length2() <= r * r;
    }
    default:
      return true;
  }
}

ColliderEntry* EntryOf(const btCollisionWorld::LocalRayResult& r) {
  const Body* b = BodyOf(r.m_collisionObject);
  if (!b->compound) return b->colliders.front();
  const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
  return b->colliders[static_cast<size_t>(child) < b->colliders.size() ? child : 0];
}

Vec3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
  const btVector3 n =
      inWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  const btScalar len = n.length();
  return len > 0 ? FromBt(n / len) : Vec3(0, 0, 0);
}

struct Found {
  RaycastHit hit;
  float fraction;
  uint64_t serial;
};

struct AllHits final : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  bool triggers;
  btVector3 from, to;
  std::vector<Found>* out;
  AllHits(LayerMask m, bool t, const btVector3& f, const btVector3& e, std::vector<Found>* o)
      : mask(m), triggers(t), from(f), to(e), out(o) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, mask, triggers) && Worth(proxy, from, to);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    m_collisionObject = r.m_collisionObject;
    const ColliderEntry* e = EntryOf(r);
    Found& f = out->emplace_back();
    f.hit.collider = e->collider;
    f.hit.normal = WorldNormal(r, inWorld);
    f.fraction = r.m_hitFraction;
    f.serial = e->serial;
    return m_closestHitFraction;
  }
};

struct NearestHit final : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  bool triggers;
  btVector3 from, to;
  ColliderEntry* entry = nullptr;
  Vec3 normal{0, 0, 0};
  NearestHit(LayerMask m, bool t, const btVector3& f, const btVector3& e) : mask(m), triggers(t), from(f), to(e) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, mask, triggers) && Worth(proxy, from, to);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    entry = EntryOf(r);
    normal = WorldNormal(r, inWorld);
    return r.m_hitFraction;
  }
};

}  // namespace

// ---------------------------------------------------------------- queries

bool World::Clip(const Ray& ray, float maxDistance, LayerMask mask, bool triggers, btVector3& from,
                 btVector3& to, float& t0, float& length) const {
  if (bodies_.empty() || !(maxDistance > 0)) return false;
  // The bounds of what the ray may hit, not of Bullet's tree (padded by its
  // history) nor of everything there: nothing else moves a hit's distance.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const Body* b : bodies_) {
    const btBroadphaseProxy* p = b->bt->getBroadphaseHandle();
    if (!p || b->colliders.empty() || !Accepts(p, mask, triggers)) continue;
    lo.setMin(p->m_aabbMin);
    hi.setMax(p->m_aabbMax);
  }
  if (lo.x() > hi.x()) return false;
  float near = 0, far = maxDistance;
  for (int k = 0; k < 3; ++k) {
    const float o = ray.origin[k], d = ray.direction[k];
    const float a = lo[k] - 0.01f, b = hi[k] + 0.01f;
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
  t0 = near;
  length = far - near;
  from = ToBt(ray.origin + ray.direction * near);
  to = ToBt(ray.origin + ray.direction * far);
  return length > 0;
}

bool World::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool triggers) {
  Sync();
  btVector3 from, to;
  float t0, length;
  if (!Clip(ray, maxDistance, mask, triggers, from, to, t0, length)) return false;
  NearestHit cb(mask, triggers, from, to);
  world_->rayTest(from, to, cb);
  if (!cb.entry) return false;
  hit.collider = cb.entry->collider;
  hit.distance = t0 + cb.m_closestHitFraction * length;
  hit.point = ray.origin + ray.direction * hit.distance;
  hit.normal = cb.normal;
  return true;
}

size_t World::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                         bool triggers) {
  hits.clear();
  Sync();
  btVector3 from, to;
  float t0, length;
  if (!Clip(ray, maxDistance, mask, triggers, from, to, t0, length)) return 0;
  thread_local std::vector<Found> found;
  found.clear();
  AllHits cb(mask, triggers, from, to, &found);
  world_->rayTest(from, to, cb);
  // Nearest first, and at one distance in the order the colliders switched
  // on: the order Bullet's tree finds them in depends on its history.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.serial < b.serial;
  });
  for (Found& f : found) {
    f.hit.distance = t0 + f.fraction * length;
    f.hit.point = ray.origin + ray.direction * f.hit.distance;
    hits.push_back(f.hit);
  }
  return hits.size();
}

}  // namespace platform::physics_detail
