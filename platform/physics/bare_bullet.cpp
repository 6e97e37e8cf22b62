/*
 * Casts rays through a fixed set of primitive shapes in a plain Bullet collision world and counts
 * the hits. The constructor places an object in the world for each BareShape, and RaycastAll only
 * queries them. Impl owns the shapes and objects, because Bullet keeps raw pointers to them.
 */
#include "platform/physics/bare_bullet.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace platform::physics_bench {

struct BareBulletScene::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  // Objects leave the world while both are still alive. Members then go in reverse order: objects
  // before the shapes they point to, and the world before the parts it was built from.
  ~Impl() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

BareBulletScene::BareBulletScene(const std::vector<BareShape>& shapes) : impl_(std::make_unique<Impl>()) {
  for (const BareShape& s : shapes) {
    std::unique_ptr<btCollisionShape> shape;
    switch (s.shape) {
      case ColliderShape::Box:
        shape = std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f);
        break;
      case ColliderShape::Sphere: shape = std::make_unique<btSphereShape>(s.radius); break;
      case ColliderShape::Capsule:
        // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 give 1. A height
        // under twice the radius gives 0, which is a sphere.
        shape = std::make_unique<btCapsuleShape>(s.radius, std::max(s.height - 2 * s.radius, 0.0f));
        break;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                                     btVector3(s.position.x, s.position.y, s.position.z)));
    impl_->world.addCollisionObject(o.get());
    impl_->shapes.push_back(std::move(shape));
    impl_->objects.push_back(std::move(o));
  }
  impl_->world.updateAabbs();
}

BareBulletScene::~BareBulletScene() = default;

size_t BareBulletScene::RaycastAll(const Ray& ray, float maxDistance) {
  const Vec3 end = ray.GetPoint(maxDistance);
  const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z), to(end.x, end.y, end.z);
  btCollisionWorld::AllHitsRayResultCallback cb(from, to);
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as Physics queries do
  impl_->world.rayTest(from, to, cb);
  // Each convex object adds at most one hit, so the hits count objects.
  return static_cast<size_t>(cb.m_collisionObjects.size());
}

}  // namespace platform::physics_bench
