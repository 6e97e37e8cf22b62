// Colliders on objects that tweens and navigation agents move are found where
// their objects are, by queries in the physics step as the game makes them.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/physics/physics_fixture.h"

namespace tests {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Ray;
using platform::RaycastHit;
using platform::Vec3;

// Casts `ray` in each FixedUpdate; keeps the nearest hit's distance and
// where the target's near face was at that moment.
struct Gunner : platform::Component {
  Ray ray;
  platform::Transform* target = nullptr;
  std::vector<std::pair<float, float>> seen;
  void FixedUpdate() override {
    RaycastHit hit;
    const float d = platform::Physics::Raycast(ray, hit, 100) ? hit.distance : -1.0f;
    seen.push_back({d, target->position().z - 0.5f});
  }
};

TEST(MovingColliders, ATweenedColliderIsHitWhereTheTweenHasPutIt) {
  Engine engine;
  platform::BoxCollider& box = Place<platform::BoxCollider>(engine, "missile", {0, 0, 10});
  Gunner& gunner = engine.CreateObject("gunner").AddComponent<Gunner>();
  gunner.ray = {{0, 0, 0}, {0, 0, 1}};
  gunner.target = &box.transform();
  platform::Tweens::Move(box.transform(), {0, 0, 20}, 1.0f).SetEase(platform::Ease::Linear);
  Frames(engine, 60);
  ASSERT_EQ(gunner.seen.size(), 60u);
  for (size_t i = 0; i < gunner.seen.size(); ++i) EXPECT_NEAR(gunner.seen[i].first, gunner.seen[i].second, 1e-3f) << i;
  EXPECT_NEAR(gunner.seen.back().first, 19.5f, 1e-3f);
}

TEST(MovingColliders, AnAgentCarriesItsCollidersThroughTheStep) {
  Engine engine;
  engine.CreateObject("sea", [](GameObject& o) { o.AddComponent<platform::NavMeshSurface>().size = {40, 40}; });
  platform::NavMeshAgent* agent = nullptr;
  engine.CreateObject("boat", [&](GameObject& o) {
    o.transform().SetPosition({0, 0, -10});
    agent = &o.AddComponent<platform::NavMeshAgent>();
    Place<platform::SphereCollider>(engine, "hull", {0, 0, -10}).transform().SetParent(&o.transform());
  });
  agent->SetDestination({0, 0, 10});
  Frames(engine, 100);
  // A ray straight down meets the hull where the boat now is, not where it was.
  const Vec3 at = agent->transform().position();
  ASSERT_GT(at.z, -5.0f);
  RaycastHit hit;
  ASSERT_TRUE(platform::Physics::Raycast(Ray{at + Vec3(0, 10, 0), {0, -1, 0}}, hit));
  EXPECT_EQ(hit.gameObject().name(), "hull");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_FALSE(platform::Physics::Raycast(Ray{{0, 10, -10}, {0, -1, 0}}));
}

}  // namespace
}  // namespace tests
