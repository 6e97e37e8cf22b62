// Rigid bodies: gravity, forces and impulses, landing on colliders, kinematic
// bodies pushing, and the same run twice giving the same result.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/physics/physics_fixture.h"

namespace tests {
namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::ForceMode;
using platform::GameObject;
using platform::Rigidbody;
using platform::SphereCollider;
using platform::Vec3;

Rigidbody& Body(Engine& engine, const std::string& name, const Vec3& at, bool collider = true) {
  Rigidbody* rb = nullptr;
  engine.CreateObject(name, [&](GameObject& o) {
    o.transform().SetPosition(at);
    if (collider) o.AddComponent<SphereCollider>();
    rb = &o.AddComponent<Rigidbody>();
  });
  return *rb;
}

TEST(Rigidbody, FallsUnderGravityAndWritesItsTransform) {
  Engine engine;
  Rigidbody& rb = Body(engine, "ball", {0, 100, 0});
  Frames(engine, 50);  // one second of 0.02 s steps
  // Bullet integrates velocity first: y drops by g dt^2 (1 + 2 + ... + 50).
  const float expected = 100 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2);
  EXPECT_NEAR(rb.transform().position().y, expected, 1e-2f);
  EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-2f);
  EXPECT_NEAR(rb.transform().position().x, 0, 1e-5f);
}

TEST(Rigidbody, GravityOffForcesAndImpulses) {
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    Vec3 push;
    int steps;        // steps the push is repeated for
    float velocityX;  // after them
  };
  const Case cases[] = {
      {"force", ForceMode::Force, 2, {10, 0, 0}, 50, 10 * 1.0f / 2},  // a = 5 for 1 s
      {"acceleration", ForceMode::Acceleration, 2, {3, 0, 0}, 50, 3},
      {"impulse", ForceMode::Impulse, 2, {4, 0, 0}, 1, 2},
      {"velocity change", ForceMode::VelocityChange, 2, {4, 0, 0}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Rigidbody& rb = Body(engine, "ball", {0, 0, 0});
    rb.SetUseGravity(false);
    rb.SetMass(c.mass);
    for (int i = 0; i < c.steps; ++i) {
      rb.AddForce(c.push, c.mode);
      engine.Step(0.02f);
    }
    EXPECT_NEAR(rb.velocity().x, c.velocityX, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, 0, 1e-5f);
  }
}

// A body without colliders (falling debris) is stepped apart from Bullet's
// world; it must still fall, feel forces and drag, sleep and wake, and
// touch things again once it has a collider.
TEST(Rigidbody, WithoutCollidersItStillMovesSleepsAndWakes) {
  Engine engine;
  Rigidbody& falling = Body(engine, "falling", {0, 100, 0}, false);
  Rigidbody& pushed = Body(engine, "pushed", {10, 0, 0}, false);
  pushed.SetUseGravity(false);
  Rigidbody& dragged = Body(engine, "dragged", {20, 0, 0}, false);
  dragged.SetUseGravity(false);
  dragged.SetDrag(5);
  dragged.SetVelocity({10, 0, 0});
  Rigidbody& still = Body(engine, "still", {30, 0, 0}, false);
  still.SetUseGravity(false);
  for (int i = 0; i < 50; ++i) {
    pushed.AddForce({2, 0, 0});
    engine.Step(0.02f);
  }
  EXPECT_NEAR(falling.transform().position().y, 100 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-2f);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-2f);
  EXPECT_NEAR(pushed.velocity().x, 2.0f, 1e-3f);  // mass 1, a = 2 for 1 s
  EXPECT_LT(dragged.velocity().x, 1.0f);
  EXPECT_GT(dragged.transform().position().x, 20.5f);
  // Drag changed on the way acts from the next step: without it the speed holds.
  const float slowed = dragged.velocity().x;
  dragged.SetDrag(0);
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(dragged.velocity().x, slowed);
  // Still for longer than the deactivation time: asleep, and a new velocity
  // wakes it.
  Frames(engine, 150);
  EXPECT_TRUE(still.IsSleeping());
  still.SetVelocity({0, 1, 0});
  Frames(engine, 50);
  EXPECT_FALSE(still.IsSleeping());
  EXPECT_NEAR(still.transform().position().y, 1.0f, 1e-2f);
  // With a collider it lands on the ground like any other body.
  Place<BoxCollider>(engine, "ground", {0, 49.5f, 0}).SetSize({20, 1, 20});
  falling.transform().SetPosition({0, 53, 0});
  falling.SetVelocity({0, 0, 0});
  falling.gameObject().AddComponent<SphereCollider>();
  Frames(engine, 200);
  EXPECT_NEAR(falling.transform().position().y, 50.5f, 0.05f);
}

TEST(Rigidbody, LandsOnAColliderAndComesToRest) {
  Engine engine;
  Place<BoxCollider>(engine, "ground", {0, -0.5f, 0}).SetSize({20, 1, 20});
  Rigidbody& rb = Body(engine, "ball", {0, 3, 0});
  Frames(engine, 200);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);  // radius 0.5 on top
  EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
}

TEST(Rigidbody, KinematicFollowsItsTransformAndPushesDynamicBodies) {
  Engine engine;
  Rigidbody& wall = Body(engine, "wall", {-3, 0, 0}, false);
  wall.gameObject().AddComponent<BoxCollider>().SetSize({1, 4, 4});
  wall.SetKinematic(true);
  Rigidbody& ball = Body(engine, "ball", {0, 0, 0});
  ball.SetUseGravity(false);
  for (int i = 0; i < 100; ++i) {
    wall.transform().Translate({0.05f, 0, 0}, platform::Space::World);
    engine.Step(0.02f);
  }
  EXPECT_NEAR(wall.transform().position().x, 2.0f, 1e-4f);  // untouched by the ball
  EXPECT_GT(ball.transform().position().x, 2.4f);           // pushed ahead of the wall
  EXPECT_FALSE(wall.IsSleeping());
}

TEST(Rigidbody, SettingTheTransformTeleportsAndSwitchingOffKeepsTheColliders) {
  Engine engine;
  Rigidbody& rb = Body(engine, "ball", {0, 0, 0});
  rb.SetUseGravity(false);
  rb.SetVelocity({1, 0, 0});
  Frames(engine, 10);
  EXPECT_NEAR(rb.transform().position().x, 0.2f, 1e-4f);
  rb.transform().SetPosition({10, 0, 0});
  Frames(engine, 10);
  EXPECT_NEAR(rb.transform().position().x, 10.2f, 1e-4f);

  // Queries find the body's collider where the body is.
  platform::RaycastHit hit;
  ASSERT_TRUE(platform::Physics::Raycast(platform::Ray{{10.2f, 0, -5}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.rigidbody(), &rb);

  // Without its body the collider stays, still and alone.
  rb.SetEnabled(false);
  Frames(engine, 10);
  EXPECT_NEAR(rb.transform().position().x, 10.2f, 1e-4f);
  ASSERT_TRUE(platform::Physics::Raycast(platform::Ray{{10.2f, 0, -5}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.rigidbody(), nullptr);
  rb.SetEnabled(true);
  Frames(engine, 10);
  EXPECT_NEAR(rb.transform().position().x, 10.4f, 1e-4f);  // its velocity kept
}

// Torques and angular impulses on a body without colliders, which turns as
// a ball of inertia 0.1 x mass about every axis: they act on a body that
// has been spinning, and after its rotation was set, as on one at rest.
TEST(Rigidbody, WithoutCollidersTorquesAndAngularImpulsesTurnIt) {
  struct Case {
    const char* name;
    ForceMode mode;
    Vec3 twist;
    int steps;  // steps the twist is repeated for
    Vec3 gained;  // spin, after them
  };
  const Case cases[] = {
      {"torque", ForceMode::Force, {0.4f, 0, -0.2f}, 50, {1, 0, -0.5f}},  // 0.4 / (0.1 x 4) for 1 s
      {"acceleration", ForceMode::Acceleration, {0, 0.8f, 0}, 25, {0, 1, 0}},
      {"impulse", ForceMode::Impulse, {0.2f, 0.4f, 0}, 1, {0.5f, 1, 0}},
      {"velocity change", ForceMode::VelocityChange, {0, 0, 0.8f}, 1, {0, 0, 2}},
  };
  for (const Case& c : cases) {
    for (bool turnedFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (turnedFirst ? ", spun and turned first" : ""));
      Engine engine;
      Rigidbody& rb = Body(engine, "piece", {0, 0, 0}, false);
      rb.SetUseGravity(false);
      rb.SetMass(4);
      rb.SetAngularDrag(0);
      rb.SetGyroscopic(false);
      const Vec3 spin = turnedFirst ? Vec3(0, 0, 2) : Vec3(0);
      rb.SetAngularVelocity(spin);
      if (turnedFirst) {
        for (int i = 0; i < 10; ++i) engine.Step(0.02f);
        rb.transform().SetRotation(platform::Euler(30, 40, 50));
      }
      for (int i = 0; i < c.steps; ++i) {
        rb.AddTorque(c.twist, c.mode);
        engine.Step(0.02f);
      }
      ExpectNear(rb.angularVelocity(), spin + c.gained, 1e-4f);
    }
  }
}

// Bullet's gyroscopic term makes a long box's spin about a tilted axis
// wander; without it a torque-free body keeps its spin as set.
TEST(Rigidbody, GyroscopicTermTurnsTheSpinOfALongBox) {
  for (bool gyroscopic : {true, false}) {
    SCOPED_TRACE(gyroscopic ? "on" : "off");
    Engine engine;
    Rigidbody& rb = Body(engine, "rod", {0, 0, 0}, false);
    rb.gameObject().AddComponent<BoxCollider>().SetSize({4, 0.5f, 0.5f});
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetGyroscopic(gyroscopic);
    const Vec3 spin{3, 1, 0};
    rb.SetAngularVelocity(spin);
    Frames(engine, 50);
    const float drift = glm::length(rb.angularVelocity() - spin);
    if (gyroscopic) {
      EXPECT_GT(drift, 0.1f);
    } else {
      EXPECT_LT(drift, 1e-5f);
    }
  }
}

// Debris without colliders is a ball to the world: without the term only
// its spin may differ, in the last bits, and its path is the same.
TEST(Rigidbody, GyroscopicTermOffChangesOnlyTheSpinOfABodyWithoutColliders) {
  struct Run {
    Vec3 position, spin;
    platform::Quat rotation;
  };
  auto fall = [](bool gyroscopic) {
    Engine engine;
    Rigidbody& rb = Body(engine, "piece", {0, 50, 0}, false);
    rb.SetGyroscopic(gyroscopic);
    rb.SetVelocity({2, 4, -1});
    rb.SetAngularVelocity({-1, 2, 7});
    Frames(engine, 100);
    return Run{rb.transform().position(), rb.angularVelocity(), rb.transform().rotation()};
  };
  const Run on = fall(true), off = fall(false);
  EXPECT_EQ(on.position, off.position);
  ExpectNear(on.spin, off.spin, 1e-4f);
  EXPECT_GT(std::abs(glm::dot(on.rotation, off.rotation)), 1 - 1e-5f);
}

// A pile of boxes tumbling onto a floor, hashed by their final poses.
uint64_t Tumble() {
  Engine engine;
  Place<BoxCollider>(engine, "floor", {0, -0.5f, 0}).SetSize({30, 1, 30});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    engine.CreateObject("box", [&](GameObject& o) {
      o.transform().SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 4)});
      o.transform().SetEulerAngles({7.0f * i, 13.0f * i, 0});
      o.AddComponent<BoxCollider>();
      bodies.push_back(&o.AddComponent<Rigidbody>());
    });
  }
  Frames(engine, 150);
  uint64_t h = 1469598103934665603ull;
  for (Rigidbody* rb : bodies) {
    const Vec3 p = rb->transform().position();
    for (float f : {p.x, p.y, p.z}) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  return h;
}

TEST(Rigidbody, TheSameRunGivesTheSameResult) { EXPECT_EQ(Tumble(), Tumble()); }

}  // namespace
}  // namespace tests
