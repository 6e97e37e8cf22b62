#pragma once
// Conversions between the engine's math and Bullet's, and small rules the
// world's files share. Internal to platform/physics.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/world.h"

namespace platform::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Degenerate scales would collapse a shape and break Bullet's rescaling.
inline constexpr float kMinScale = 1e-4f;
inline Vec3 ShapeScale(const Vec3& s) {
  return {std::max(std::abs(s.x), kMinScale), std::max(std::abs(s.y), kMinScale),
          std::max(std::abs(s.z), kMinScale)};
}

// Bullet's local scaling for a collider's shape under an object's scale: a
// sphere takes the largest axis, a capsule's radius the largest across it.
inline btVector3 Scaling(ColliderShape shape, int direction, const Vec3& scale) {
  const Vec3 s = ShapeScale(scale);
  if (shape == ColliderShape::Sphere) {
    const float m = std::max({s.x, s.y, s.z});
    return {m, m, m};
  }
  if (shape == ColliderShape::Capsule) {
    const int axis = std::clamp(direction, 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != axis) across = std::max(across, s[i]);
    btVector3 k(across, across, across);
    k[axis] = s[axis];
    return k;
  }
  return ToBt(s);
}

inline Body* BodyOf(const btCollisionObject* o) { return static_cast<Body*>(o->getUserPointer()); }

// A kinematic body's pose as its transform gave it at the last sync.
struct KinematicState final : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = pose; }
  void setWorldTransform(const btTransform&) override {}
};

}  // namespace platform::physics_detail
