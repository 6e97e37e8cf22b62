#pragma once
// Primitive shapes in a collision world of Bullet's own, queried directly
// with Bullet's all-hits callback: the baseline that the benchmarks hold
// Physics::RaycastAll against. Not for game code (library
// platform_physics_baseline).

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/ray.h"

namespace platform::physics_bench {

struct BareShape {
  ColliderShape shape = ColliderShape::Box;
  Vec3 position{0, 0, 0};
  Quat rotation = Identity();
  Vec3 size{1, 1, 1};  // box edges
  float radius = 0.5f;  // sphere, capsule (axis Y)
  float height = 2.0f;  // capsule, end to end
};

class BareBulletScene {
 public:
  explicit BareBulletScene(const std::vector<BareShape>& shapes);
  ~BareBulletScene();
  BareBulletScene(const BareBulletScene&) = delete;
  BareBulletScene& operator=(const BareBulletScene&) = delete;

  // The number of objects the ray meets within maxDistance (a unit direction).
  size_t RaycastAll(const Ray& ray, float maxDistance);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics_bench
