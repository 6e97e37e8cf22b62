// Where a ray meets each kind of shape: exact distances and world normals on
// turned and scaled shapes, shallow grazes, rays that start inside a shape,
// and the colliders of a rigid body.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/physics/physics_fixture.h"

namespace tests {
namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Engine;
using platform::GameObject;
using platform::Physics::Raycast;
using platform::Physics::RaycastAll;
using platform::Ray;
using platform::RaycastHit;
using platform::SphereCollider;
using platform::Vec3;

enum class Kind { Box, Sphere, Capsule };

// Each case's answer follows from its geometry alone (3-4-5 triangles, a
// face at 30 degrees, rays aimed slantwise at a chosen point of the
// surface); a test that stops short of the surface, as an iterative one
// does, is off by far more than the tolerance.
TEST(RayShapes, HitsOnTurnedAndScaledShapesAreExactWithWorldNormals) {
  const float cos30 = std::sqrt(3.0f) / 2;
  struct Case {
    const char* name;
    Kind kind;
    Vec3 euler, scale;
    Ray ray;  // the shape is centred at (0, 0, 10)
    float distance;
    Vec3 normal;
  };
  auto alongZ = [](float x, float y) { return Ray{{x, y, 0}, {0, 0, 1}}; };
  // A ray slantwise onto a point of the surface, from 9 away.
  auto onto = [](const Vec3& point, const Vec3& dir) {
    return Ray{point - glm::normalize(dir) * 9.0f, glm::normalize(dir)};
  };
  const Vec3 ballNormal = glm::normalize(Vec3(0.3f, -0.5f, -0.8f));
  const Vec3 sideNormal(0, std::sin(0.7f), -std::cos(0.7f));
  const Vec3 endNormal = glm::normalize(Vec3(0.6f, 0.3f, -0.74f));
  const Case cases[] = {
      {"ball slantwise", Kind::Sphere, {0, 0, 0}, {1, 1, 1},
       onto(Vec3(0, 0, 10) + ballNormal * 1.5f, {0.05f, 0.08f, 1}), 9, ballNormal},
      {"capsule's side slantwise", Kind::Capsule, {0, 0, 90}, {1, 1, 1},
       onto(Vec3(1.2f, 0, 10) + sideNormal, {0.2f, 0.1f, 1}), 9, sideNormal},
      {"capsule's end slantwise", Kind::Capsule, {0, 0, 90}, {1, 1, 1},
       onto(Vec3(2, 0, 10) + endNormal, {-0.1f, 0.15f, 1}), 9, endNormal},
      {"ball off its axis", Kind::Sphere, {0, 0, 0}, {1, 1, 1}, alongZ(0.9f, 0), 8.8f, {0.6f, 0, -0.8f}},
      {"ball scaled by its largest axis", Kind::Sphere, {0, 0, 0}, {1, 2, 0.5f}, alongZ(1.8f, 0), 7.6f,
       {0.6f, 0, -0.8f}},
      {"capsule's side", Kind::Capsule, {0, 0, 90}, {1, 1, 1}, alongZ(0, 0.6f), 9.2f, {0, 0.6f, -0.8f}},
      {"capsule's end", Kind::Capsule, {0, 0, 90}, {1, 1, 1}, alongZ(2.6f, 0), 9.2f, {0.6f, 0, -0.8f}},
      {"capsule scaled across", Kind::Capsule, {0, 0, 90}, {0.5f, 1, 0.25f}, alongZ(2.3f, 0), 9.6f, {0.6f, 0, -0.8f}},
      {"box's face at 30 degrees", Kind::Box, {0, 30, 0}, {1, 1, 1}, alongZ(0, 0.3f), 10 - 1 / cos30,
       {-0.5f, 0, -cos30}},
      {"box's face scaled", Kind::Box, {0, 30, 0}, {2, 1, 2}, alongZ(0, 0.3f), 10 - 2 / cos30, {-0.5f, 0, -cos30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.CreateObject("shape", [&](GameObject& o) {
      o.transform().SetPosition({0, 0, 10});
      o.transform().SetEulerAngles(c.euler);
      o.transform().SetLocalScale(c.scale);
      switch (c.kind) {
        case Kind::Box: o.AddComponent<BoxCollider>().SetSize({2, 2, 2}); break;
        case Kind::Sphere: o.AddComponent<SphereCollider>().SetRadius(1.5f); break;
        case Kind::Capsule: {
          // Along Y, turned onto X: radius 1, the ends' centres at x = +-2.
          auto& cap = o.AddComponent<CapsuleCollider>();
          cap.SetRadius(1);
          cap.SetHeight(6);
          break;
        }
      }
    });
    const Ray& ray = c.ray;
    RaycastHit hit;
    ASSERT_TRUE(Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, c.distance, 2e-5f);
    ExpectNear(hit.point, ray.GetPoint(c.distance), 1e-4f);
    ExpectNear(hit.normal, c.normal, 1e-4f);
    const auto all = RaycastAll(ray);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].distance, hit.distance);
    EXPECT_EQ(all[0].normal, hit.normal);
  }
}

// A ray that enters a turned box's long face at 1 degree just before the
// box ends, a few millimetres deep, is a hit; one as far outside is not.
TEST(RayShapes, AShallowGrazeOfABoxIsFound) {
  Engine engine;
  BoxCollider& box = Place<BoxCollider>(engine, "box", {0, 0, 20});
  box.SetSize({2, 2, 20});
  box.transform().SetEulerAngles({0, 0.5f, 0});
  const platform::Quat turn = box.transform().rotation();
  const float slant = glm::radians(1.0f);
  for (float depth : {0.004f, -0.004f}) {
    SCOPED_TRACE(depth);
    // In the box's frame: through (1 - depth, 0, 10) on its far end.
    const Vec3 dir = turn * Vec3(-std::sin(slant), 0, std::cos(slant));
    const Vec3 atEnd = Vec3(0, 0, 20) + turn * Vec3(1 - depth, 0, 10);
    const Ray ray{atEnd - dir * 40.0f, dir};
    RaycastHit hit;
    const bool found = Raycast(ray, hit);
    EXPECT_EQ(found, depth > 0);
    EXPECT_EQ(RaycastAll(ray).size(), depth > 0 ? 1u : 0u);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, 40 - depth / std::sin(slant), 2e-3f);
    ExpectNear(hit.normal, turn * Vec3(1, 0, 0), 1e-4f);
  }
}

// A ray that starts inside a shape: heading out it does not hit it; heading
// further in from near the surface (anywhere but a ball's centre or a
// capsule's axis, within 0.04 of a box's faces) it hits at distance 0, the
// normal pointing out.
TEST(RayShapes, ARayStartingInsideAShape) {
  struct Case {
    const char* name;
    float z, dz;  // the ray starts at (0, 0, z) along (0, 0, dz); the surface is at z = 1
    bool box, sphere, capsule;  // whether each is hit
    float distance;
  };
  const Case cases[] = {
      {"from the centre", 0, 1, false, false, false, 0},
      {"from the centre, back", 0, -1, false, false, false, 0},
      {"from near the surface, out", 0.99f, 1, false, false, false, 0},
      {"from near the surface, in", 0.99f, -1, true, true, true, 0},
      {"from deeper, in", 0.9f, -1, false, true, true, 0},
      {"from the surface, in", 1, -1, true, true, true, 0},
      {"from the surface, out", 1, 1, false, false, false, 0},
      {"from just outside, in", 1.01f, -1, true, true, true, 0.01f},
  };
  for (const Case& c : cases) {
    for (Kind kind : {Kind::Box, Kind::Sphere, Kind::Capsule}) {
      SCOPED_TRACE(testing::Message() << c.name << " kind " << int(kind));
      Engine engine;
      engine.CreateObject("shape", [&](GameObject& o) {
        if (kind == Kind::Box) o.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        if (kind == Kind::Sphere) o.AddComponent<SphereCollider>().SetRadius(1);
        if (kind == Kind::Capsule) {
          auto& cap = o.AddComponent<CapsuleCollider>();
          cap.SetRadius(1);
          cap.SetHeight(4);
          cap.SetDirection(0);
        }
      });
      // Something beyond either way is still found past the shape.
      Place<BoxCollider>(engine, "behind", {0, 0, -10});
      Place<BoxCollider>(engine, "ahead", {0, 0, 10});
      const bool want = kind == Kind::Box ? c.box : kind == Kind::Sphere ? c.sphere : c.capsule;
      const Ray ray{{0, 0, c.z}, {0, 0, c.dz}};
      RaycastHit hit;
      ASSERT_TRUE(Raycast(ray, hit));
      const auto all = RaycastAll(ray);
      ASSERT_EQ(all.size(), want ? 2u : 1u);
      if (want) {
        EXPECT_EQ(hit.gameObject().name(), "shape");
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        ExpectNear(hit.normal, {0, 0, 1}, 1e-5f);
        EXPECT_EQ(all[0].collider, hit.collider);
      } else {
        EXPECT_EQ(hit.gameObject().name(), c.dz > 0 ? "ahead" : "behind");
      }
    }
  }
}

// A body's colliders are met each at its own place in the body (its centre
// turned and scaled with the object), each reported as itself.
TEST(RayShapes, TheCollidersOfARigidBodyAreHitEachAtItsPlace) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Engine engine;
    BoxCollider* box = nullptr;
    SphereCollider* ball = nullptr;
    engine.CreateObject("body", [&](GameObject& o) {
      o.transform().SetPosition({0, 0, 10});
      o.transform().SetEulerAngles({0, -90, 0});  // local +X is world +Z
      o.transform().SetLocalScale(Vec3(scale));
      o.AddComponent<platform::Rigidbody>().SetKinematic(true);
      box = &o.AddComponent<BoxCollider>();
      box->SetCenter({2, 0, 0});
      ball = &o.AddComponent<SphereCollider>();
      ball->SetCenter({-2, 0, 0});
    });
    Frames(engine, 1);
    ASSERT_NE(box->attachedRigidbody(), nullptr);
    const auto all = RaycastAll(Ray{{0.3f * scale, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, ball);
    EXPECT_NEAR(all[0].distance, 10 - 2.4f * scale, 1e-4f);  // 3-4-5 at the ball's rim
    ExpectNear(all[0].normal, {0.6f, 0, -0.8f}, 1e-4f);
    EXPECT_EQ(all[1].collider, box);
    EXPECT_NEAR(all[1].distance, 10 + 1.5f * scale, 1e-4f);
    ExpectNear(all[1].normal, {0, 0, -1}, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(Ray{{0.3f * scale, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, ball);
  }
}

// Two colliders at one spot: the nearest is the one switched on first, as
// it comes first among all hits.
TEST(RayShapes, TheNearestOfTwinsIsTheOneSwitchedOnFirst) {
  Engine engine;
  SphereCollider& first = Place<SphereCollider>(engine, "first", {0, 0, 5});
  SphereCollider& second = Place<SphereCollider>(engine, "second", {0, 0, 5});
  for (int round = 0; round < 2; ++round) {
    RaycastHit hit;
    ASSERT_TRUE(Raycast(Ray{{0.1f, 0.2f, 0}, {0, 0, 1}}, hit));
    const auto all = RaycastAll(Ray{{0.1f, 0.2f, 0}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(hit.collider, round == 0 ? static_cast<platform::Collider*>(&first) : &second);
    EXPECT_EQ(all[0].collider, hit.collider);
    first.SetEnabled(false);
    first.SetEnabled(true);
  }
}

}  // namespace
}  // namespace tests
