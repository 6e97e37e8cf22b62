// Ray queries: what a ray may hit (layers and the ignore layer, triggers,
// the distance, colliders switched off), colliders that move, and the ray
// through the main camera.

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

// One ray from the origin along +Z, shared by most of these tests. Boxes and balls placed on that
// axis have a half size of 0.5 unless changed, so one centred at z = 5 is met at 4.5.
const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};


TEST(Raycast, LayerMasksAndTheIgnoreLayer) {
  struct Case {
    int layer;
    platform::LayerMask mask;
    bool hit;
  };
  // The ignore layer is left out by the default mask alone; a mask that names it, as kAll does,
  // still hits it. A collider on a layer out of range is missed even with every bit of the mask
  // set.
  const Case cases[] = {
      {0, Layers::kDefaultRaycastLayers, true},
      {Layers::kIgnoreRaycast, Layers::kDefaultRaycastLayers, false},
      {Layers::kIgnoreRaycast, Layers::kAll, true},
      {9, Layers::Mask({9, 12}), true},
      {10, Layers::Mask({9, 12}), false},
      {31, Layers::Bit(31), true},
      {31, ~Layers::Bit(31), false},
      {0, Layers::kNone, false},
      {40, Layers::kAll, false},  // out of range: on no layer
      {-1, Layers::kAll, false},
  };
  for (const Case& c : cases) {
    // The layer is written before std::hex takes effect, so it reads as decimal and only the mask
    // as hex.
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " mask " << std::hex << c.mask);
    Engine engine;
    Place<BoxCollider>(engine, "box", {0, 0, 5}, c.layer);
    // Both queries run without a distance limit, so layer and mask alone decide, and the
    // nearest-hit and all-hits forms must agree.
    EXPECT_EQ(Raycast(kAlongZ, platform::Physics::kInfinity, c.mask), c.hit);
    EXPECT_EQ(RaycastAll(kAlongZ, platform::Physics::kInfinity, c.mask).size(), c.hit ? 1u : 0u);
  }
}

TEST(Raycast, ALayerChangedAtRunTimeCountsAtTheNextQuery) {
  Engine engine;
  BoxCollider& box = Place<BoxCollider>(engine, "box", {0, 0, 5});
  // Querying before the change matters: an answer remembered from this first query would make the
  // second one fail.
  EXPECT_TRUE(Raycast(kAlongZ));
  box.gameObject().SetLayer(Layers::kIgnoreRaycast);
  EXPECT_FALSE(Raycast(kAlongZ));
}

TEST(Raycast, TriggersFollowTheGlobalSettingUnlessTheQuerySays) {
  struct Case {
    bool global;
    QueryTriggerInteraction query;
    bool hitsTrigger;
  };
  // UseGlobal takes the global setting; Collide and Ignore each override the opposite setting.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, true},
      {false, QueryTriggerInteraction::UseGlobal, false},
      {false, QueryTriggerInteraction::Collide, true},
      {true, QueryTriggerInteraction::Ignore, false},
  };
  // Restores the global settings when the test ends, even if an ASSERT returns early; otherwise
  // later tests would inherit the last case's value.
  PhysicsSettingsGuard guard;
  Engine engine;
  Place<BoxCollider>(engine, "trigger", {0, 0, 5}).SetTrigger(true);
  // Stands behind the trigger, so the ray hits something in every case, and the name of the
  // nearest hit tells whether the trigger was passed over.
  Place<BoxCollider>(engine, "solid", {0, 0, 10});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.global << " " << int(c.query));
    platform::Physics::SetQueriesHitTriggers(c.global);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(kAlongZ, hit, 100, Layers::kAll, c.query));
    EXPECT_EQ(hit.gameObject().name(), c.hitsTrigger ? "trigger" : "solid");
    const auto all = RaycastAll(kAlongZ, 100, Layers::kAll, c.query);
    EXPECT_EQ(all.size(), c.hitsTrigger ? 2u : 1u);
  }
}

TEST(Raycast, MaxDistanceEndsTheRay) {
  Engine engine;
  Place<BoxCollider>(engine, "box", {0, 0, 10});
  // The near face is at 10 - 0.5 = 9.5, so 9.4 falls just short and 9.6 just reaches it.
  EXPECT_FALSE(Raycast(kAlongZ, 9.4f));
  EXPECT_TRUE(Raycast(kAlongZ, 9.6f));
  EXPECT_FALSE(Raycast(kAlongZ, 0.0f));
  EXPECT_FALSE(Raycast(Ray{{0, 0, 0}, {0, 0, 0}}));  // no direction
  // A NaN in the origin, the direction or the distance must give a miss, even with a box straight
  // ahead.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(Raycast(Ray{{nan, 0, 0}, {0, 0, 1}}));
  EXPECT_FALSE(Raycast(Ray{{0, 0, 0}, {0, nan, 1}}));
  EXPECT_FALSE(Raycast(kAlongZ, nan));
  EXPECT_TRUE(Raycast(Ray{{0, 0, 0}, {0, 0, 7}}));   // any length of direction
}

TEST(Raycast, OnlyCollidersThatAreOnAreFound) {
  Engine engine;
  BoxCollider& box = Place<BoxCollider>(engine, "box", {0, 0, 5});
  box.SetEnabled(false);
  EXPECT_FALSE(Raycast(kAlongZ));
  box.SetEnabled(true);
  EXPECT_TRUE(Raycast(kAlongZ));

  box.gameObject().SetActive(false);
  EXPECT_FALSE(Raycast(kAlongZ));
  box.gameObject().SetActive(true);
  EXPECT_TRUE(Raycast(kAlongZ));

  // A collider on a child goes with its parent's activity.
  platform::GameObject& parent = engine.CreateObject("parent");
  SphereCollider& child = Place<SphereCollider>(engine, "child", {0, 0, 2});
  child.transform().SetParent(&parent.transform());
  // The ball at z = 2 is nearer than the box at z = 5, so hitting the box shows that the ball is
  // skipped although its own object was never switched off.
  parent.SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Raycast(kAlongZ, hit));
  EXPECT_EQ(hit.gameObject().name(), "box");

  engine.Destroy(box.gameObject());
  // The destroyed object must be gone from queries at once, before any frame runs, and stay gone
  // after one.
  EXPECT_FALSE(Raycast(kAlongZ));
  Frames(engine, 1);
  EXPECT_FALSE(Raycast(kAlongZ));
}

// One box goes through every step, each starting from the pose and size the last one left, so the
// steps can't be reordered without working out the distances again.
TEST(Raycast, AMovedColliderIsFoundWhereItNowIs) {
  Engine engine;
  platform::GameObject& holder = engine.CreateObject("holder");
  BoxCollider& box = Place<BoxCollider>(engine, "box", {0, 0, 10});
  box.transform().SetParent(&holder.transform());
  ASSERT_TRUE(Raycast(kAlongZ));

  // Moved by its own transform, between two queries of one frame.
  box.transform().SetPosition({3, 0, 10});
  EXPECT_FALSE(Raycast(kAlongZ));
  RaycastHit hit;
  ASSERT_TRUE(Raycast(Ray{{3, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  // Moved by its parent.
  holder.transform().SetPosition({-3, 0, 5});
  // The box's local (3, 0, 10) under a holder at (-3, 0, 5) comes to (0, 0, 15), back on the ray
  // with its face at 14.5.
  ASSERT_TRUE(Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);

  // Turned: a box 1 x 1 x 6 lying across the ray, then along it.
  box.SetSize({1, 1, 6});
  // With the holder back at the origin, the box's local position is its world position again.
  holder.transform().SetPosition({0, 0, 0});
  box.transform().SetLocalPosition({0, 0, 10});
  ASSERT_TRUE(Raycast(kAlongZ, hit));
  // The long side lies along the ray, so the face is at 10 - 3 = 7.
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
  // A quarter turn about Y swings the long side onto X, leaving a half depth of 0.5 along the ray.
  box.transform().SetLocalEulerAngles({0, 90, 0});
  ASSERT_TRUE(Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  // Scaled by its parent.
  box.transform().SetLocalEulerAngles({0, 0, 0});
  // The parent's scale stretches the box's offset from the holder as well as its length.
  holder.transform().SetLocalScale({1, 1, 2});
  ASSERT_TRUE(Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 14.0f, 1e-3f);  // centre at 20, half length 6

  // Moved by a component during frames.
  struct Drift : platform::Component {
    void Update() override { transform().Translate({0, 0, 1}, platform::Space::World); }
  };
  holder.transform().SetLocalScale({1, 1, 1});
  box.gameObject().AddComponent<Drift>();
  Frames(engine, 5);  // starts on the first, moves on 5
  ASSERT_TRUE(Raycast(kAlongZ, hit));
  // The box is still 6 long, so five moves of 1 take its centre from 10 to 15 and its near face to
  // 12.
  EXPECT_NEAR(hit.distance, 12.0f, 1e-3f);
}

TEST(Raycast, CentreOfTheScreenThroughTheMainCamera) {
  Engine engine;
  engine.CreateObject("cam", [](platform::GameObject& o) {
    o.SetTag("MainCamera");
    o.transform().SetPosition({0, 2, -10});
    o.AddComponent<platform::Camera>();
  });
  Place<SphereCollider>(engine, "target", {0, 2, 10});
  // Looked up through the static accessor, not kept from the creation above, so the lookup of the
  // main camera is tested too.
  platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  const Ray ray = cam->ScreenPointToRay(
      {static_cast<float>(cam->pixelWidth() / 2), static_cast<float>(cam->pixelHeight() / 2), 0});
  RaycastHit hit;
  ASSERT_TRUE(Raycast(ray, hit, 100));
  EXPECT_EQ(hit.gameObject().name(), "target");
  // From the camera at z = -10 to the ball's centre is 20, less its radius of 0.5.
  EXPECT_NEAR(hit.distance, 19.5f, 0.05f);
}

}  // namespace
}  // namespace tests
