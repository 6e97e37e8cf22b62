// Ray queries: nearest and all hits, where shapes are met and in what order.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/physics/physics_fixture.h"

namespace tests {
namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Engine;
namespace Layers = platform::Layers;
using platform::Physics::Raycast;
using platform::Physics::RaycastAll;
using platform::QueryTriggerInteraction;
using platform::Ray;
using platform::RaycastHit;
using platform::SphereCollider;
using platform::Vec3;

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};


TEST(Raycast, NearestHitOfEachShapeHasItsPointNormalAndDistance) {
  // Each shape centred at z = 10, met on its near face, pole or cap.
  Engine engine;
  Place<BoxCollider>(engine, "box", {0, 0, 10}).SetSize({2, 2, 4});
  Place<SphereCollider>(engine, "sphere", {5, 0, 10}).SetRadius(1.5f);
  CapsuleCollider& cap = Place<CapsuleCollider>(engine, "capsule", {-5, 0, 10});
  cap.SetDirection(2);
  cap.SetHeight(6);
  cap.SetRadius(1);
  struct Case {
    const char* name;
    float x, distance;
  };
  for (const Case& c : {Case{"box", 0, 8.0f}, Case{"sphere", 5, 8.5f}, Case{"capsule", -5, 7.0f}}) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(Ray{{c.x, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.gameObject().name(), c.name);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.point, {c.x, 0, c.distance});
    ExpectNear(hit.normal, {0, 0, -1});
  }
}

TEST(Raycast, CentreOffsetsTurnAndScaleWithTheObject) {
  struct Case {
    const char* name;
    Vec3 euler, scale, center;
    float distance;  // along +Z from the origin to a unit box at z = 10
  };
  const Case cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0, 2}, 11.5f},
      {"scaled", {0, 0, 0}, {1, 1, 2}, {0, 0, 2}, 13.0f},          // centre 14, half length 1
      {"turned", {0, -90, 0}, {1, 1, 1}, {2, 0, 0}, 11.5f},        // local +X is world +Z
      {"turned and scaled", {0, -90, 0}, {3, 1, 1}, {1, 0, 0}, 11.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    BoxCollider& box = Place<BoxCollider>(engine, "box", {0, 0, 10});
    box.transform().SetEulerAngles(c.euler);
    box.transform().SetLocalScale(c.scale);
    box.SetCenter(c.center);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(kAlongZ, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  }
}

// Rays that only just meet (or only just miss) a shape: a turned box's
// corner sticks out of where its unturned self would be, a stretched box
// with its centre moved reaches past its object's position, a ball is met at
// its rim, a ball off the centre of a body (scaled or not) reaches past the
// body's other colliders, and a ray from far off meets the same edges.
// Candidates are sorted out by cheaper tests before the shape's own, and none
// of them may lose a hit.
TEST(Raycast, RaysThatGrazeAShapeHitItAndRaysJustPastMissIt) {
  struct Case {
    const char* name;
    bool sphere;
    Vec3 euler, scale, center;
    float x;  // of a ray along +Z; the shape sits at z = 10
    bool hit;
    float from = 0;       // the ray's start on z
    bool onBody = false;  // the shape is one of two colliders of a body
  };
  const Case cases[] = {
      {"turned corner", false, {0, 45, 0}, {2, 2, 2}, {0, 0, 0}, 1.38f, true},  // corner at x = 1.414, rounded
      {"past the turned corner", false, {0, 45, 0}, {2, 2, 2}, {0, 0, 0}, 1.43f, false},
      {"stretched, moved edge", false, {0, 0, 0}, {3, 1, 1}, {0.2f, 0, 0}, 2.09f, true},  // x in [-0.9, 2.1]
      {"past the stretched edge", false, {0, 0, 0}, {3, 1, 1}, {0.2f, 0, 0}, 2.13f, false},
      {"turned, stretched, moved", false, {0, 90, 0}, {1, 1, 3}, {0, 0, 0.2f}, 2.09f, true},
      {"ball rim", true, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 1.49f, true},  // radius 1.5
      {"past the ball", true, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 1.52f, false},
      {"turned corner from far off", false, {0, 45, 0}, {2, 2, 2}, {0, 0, 0}, 1.38f, true, -5000},
      {"past the turned corner from far off", false, {0, 45, 0}, {2, 2, 2}, {0, 0, 0}, 1.43f, false, -5000},
      {"ball rim from far off", true, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 1.49f, true, -5000},
      {"rim of a ball off a body's centre", true, {0, 0, 0}, {1, 1, 1}, {3, 0, 0}, 4.49f, true, 0, true},
      {"past a ball off a body's centre", true, {0, 0, 0}, {1, 1, 1}, {3, 0, 0}, 4.52f, false, 0, true},
      {"rim of a ball off a scaled body's centre", true, {0, 0, 0}, {2, 2, 2}, {1.5f, 0, 0}, 5.98f, true, 0, true},
      {"past a ball off a scaled body's centre", true, {0, 0, 0}, {2, 2, 2}, {1.5f, 0, 0}, 6.03f, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    platform::Collider* shape = nullptr;
    if (c.sphere) {
      SphereCollider& ball = Place<SphereCollider>(engine, "shape", {0, 0, 10});
      ball.SetRadius(1.5f);
      shape = &ball;
    } else {
      BoxCollider& box = Place<BoxCollider>(engine, "shape", {0, 0, 10});
      box.SetSize({1, 1, 1});
      shape = &box;
    }
    shape->transform().SetEulerAngles(c.euler);
    shape->transform().SetLocalScale(c.scale);
    shape->SetCenter(c.center);
    if (c.onBody) {
      // A small box at the object's own place, and a body holding both still.
      shape->gameObject().AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
      shape->gameObject().AddComponent<platform::Rigidbody>().SetKinematic(true);
      ASSERT_NE(shape->attachedRigidbody(), nullptr);
    }
    const Ray ray{{c.x, 0, c.from}, {0, 0, 1}};
    RaycastHit hit;
    EXPECT_EQ(Raycast(ray, hit), c.hit);
    EXPECT_EQ(RaycastAll(ray).size(), c.hit ? 1u : 0u);
  }
}

TEST(Raycast, NearestIsTheClosestWhateverTheOrderOfCreation) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    Engine engine;
    std::vector<float> zs = {30, 10, 20};
    if (reversed) std::reverse(zs.begin(), zs.end());
    for (float z : zs) Place<BoxCollider>(engine, std::string("at").append(std::to_string(int(z))), {0, 0, z});
    RaycastHit hit;
    ASSERT_TRUE(Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.gameObject().name(), "at10");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  }
}

TEST(Raycast, AllHitsFindsEveryColliderOnceWithItsOwnDistance) {
  Engine engine;
  for (int i = 1; i <= 20; ++i) Place<BoxCollider>(engine, std::string("b").append(std::to_string(i)), {0, 0, 3.0f * i});
  Place<BoxCollider>(engine, "aside", {4, 0, 9});
  const auto hits = RaycastAll(kAlongZ, 31.0f);
  ASSERT_EQ(hits.size(), 10u);  // boxes 1..10 reach to z = 30.5
  for (const RaycastHit& h : hits) {
    const float z = h.transform().position().z;
    EXPECT_NEAR(h.distance, z - 0.5f, 1e-3f) << h.gameObject().name();
    ExpectNear(h.point, {0, 0, z - 0.5f});
  }
  std::vector<std::string> names = Names(hits);
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(std::count(names.begin(), names.end(), "aside"), 0);

  // The vector form keeps nothing from a previous answer.
  std::vector<RaycastHit> reused(5);
  EXPECT_EQ(RaycastAll(Ray{{0, 0, 0}, {0, 0, -1}}, reused), 0u);
  EXPECT_TRUE(reused.empty());
}

// The game walks these hits in order, so the order must follow from the
// scene alone: nearest first, and colliders at one distance (two pick-ups
// dropped at one spot) in the order they were switched on, whatever Bullet's
// tree has been through.
TEST(Raycast, AllHitsComeNearestFirstAndTiesInTheOrderSwitchedOn) {
  Engine engine;
  Place<BoxCollider>(engine, "far", {0, 0, 9});
  SphereCollider& first = Place<SphereCollider>(engine, "twin made first", {0, 0, 12});
  Place<BoxCollider>(engine, "near", {0, 0, 3});
  Place<SphereCollider>(engine, "twin made second", {0, 0, 12});
  Place<BoxCollider>(engine, "middle", {0, 0, 6});
  first.SetEnabled(false);
  first.SetEnabled(true);  // now the later of the twins
  const std::vector<std::string> want{"near", "middle", "far", "twin made second", "twin made first"};
  auto order = [] {
    std::vector<std::string> out;
    for (const RaycastHit& h : RaycastAll(kAlongZ)) out.push_back(h.gameObject().name());
    return out;
  };
  EXPECT_EQ(order(), want);
  // Others coming and going reshape the tree; the answer stays.
  for (int i = 0; i < 12; ++i) {
    BoxCollider& passer = Place<BoxCollider>(engine, "passer", {0.3f * i, 0, 12});
    passer.gameObject().SetLayer(Layers::kIgnoreRaycast);
    Frames(engine, 1);
    passer.transform().SetPosition({-40, 5.0f * i, 60});
    Frames(engine, 1);
    if (i % 3 == 0) engine.Destroy(passer.gameObject());
  }
  EXPECT_EQ(order(), want);
}

// Where a ray meets a collider depends only on what it may hit: colliders it
// cannot hit, however far they reach and however they move, leave the
// distance the same to the last bit.
TEST(Raycast, ADistanceDoesNotDependOnWhatTheRayCannotHit) {
  Engine engine;
  const Ray slant{{0.1f, 0.2f, 0}, glm::normalize(Vec3(0.01f, -0.02f, 1))};
  Place<SphereCollider>(engine, "target", {0.3f, 0, 20}).SetRadius(1.5f);
  RaycastHit alone;
  ASSERT_TRUE(Raycast(slant, alone));
  std::vector<RaycastHit> allAlone;
  ASSERT_EQ(RaycastAll(slant, allAlone), 1u);

  BoxCollider& wide = Place<BoxCollider>(engine, "wide", {0, -50, 400}, Layers::kIgnoreRaycast);
  wide.SetSize({900, 1, 900});
  SphereCollider& wanderer = Place<SphereCollider>(engine, "wanderer", {-300, 0, 0}, Layers::kIgnoreRaycast);
  for (int i = 0; i < 5; ++i) {
    wanderer.transform().SetPosition({-300.0f + 150 * i, 40, -200.0f + 90 * i});
    Frames(engine, 1);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(slant, hit));
    EXPECT_EQ(hit.distance, alone.distance) << i;
    std::vector<RaycastHit> all;
    ASSERT_EQ(RaycastAll(slant, all), 1u);
    EXPECT_EQ(all[0].distance, allAlone[0].distance) << i;
  }
}

}  // namespace
}  // namespace tests
