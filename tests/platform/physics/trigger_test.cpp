// Trigger overlaps: who hears them, when, and what switching colliders off or
// destroying objects in the middle does.

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/physics/physics_fixture.h"

namespace tests {
namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Engine;
using platform::SphereCollider;
using Lines = std::vector<std::string>;

struct TriggerScene {
  Engine engine;
  Lines lines;
  BoxCollider* zone = nullptr;
  SphereCollider* ball = nullptr;

  // A trigger box at the origin and a solid ball at `ballAt`, each with a log.
  explicit TriggerScene(const platform::Vec3& ballAt) {
    zone = &Place<BoxCollider>(engine, "zone", {0, 0, 0});
    zone->SetTrigger(true);
    zone->SetSize({2, 2, 2});
    zone->gameObject().AddComponent<TriggerLog>(lines);
    ball = &Place<SphereCollider>(engine, "ball", ballAt);
    ball->gameObject().AddComponent<TriggerLog>(lines);
  }
};

TEST(Triggers, EnterOnceOnBothSidesThenExitWhenApart) {
  TriggerScene s({5, 0, 0});
  Frames(s.engine, 3);
  EXPECT_TRUE(s.lines.empty());
  s.ball->transform().SetPosition({1.2f, 0, 0});  // overlaps by 0.3
  Frames(s.engine, 3);
  EXPECT_EQ(s.lines, (Lines{"zone enter ball", "ball enter zone"}));
  s.lines.clear();
  s.ball->transform().SetPosition({2.0f, 0, 0});  // touching no more
  Frames(s.engine, 2);
  EXPECT_EQ(s.lines, (Lines{"zone exit ball", "ball exit zone"}));
}

TEST(Triggers, ReportedInTheFixedStepOfTheMove) {
  TriggerScene s({5, 0, 0});
  Frames(s.engine, 1);
  // Moved in one step's FixedUpdate: heard at the end of that same step.
  struct Mover : platform::Component {
    Lines* lines = nullptr;
    void FixedUpdate() override {
      lines->push_back("fixed");
      transform().SetPosition({0.5f, 0, 0});
    }
  };
  Mover& m = s.ball->gameObject().AddComponent<Mover>();
  m.lines = &s.lines;
  Frames(s.engine, 2);  // Start on the first frame; first FixedUpdate on it too
  ASSERT_GE(s.lines.size(), 3u);
  EXPECT_EQ(s.lines[0], "fixed");
  EXPECT_EQ(s.lines[1], "zone enter ball");
  EXPECT_EQ(s.lines[2], "ball enter zone");
}

TEST(Triggers, TwoSolidCollidersNeverReport) {
  TriggerScene s({0.5f, 0, 0});
  s.zone->SetTrigger(false);
  Frames(s.engine, 3);
  EXPECT_TRUE(s.lines.empty());
  s.zone->SetTrigger(true);
  Frames(s.engine, 1);
  EXPECT_THAT(s.lines, testing::UnorderedElementsAre("zone enter ball", "ball enter zone"));
}

TEST(Triggers, OnlyEnabledListenersOnActiveObjectsHear) {
  TriggerScene s({5, 0, 0});
  s.ball->GetComponent<TriggerLog>()->SetEnabled(false);
  s.ball->transform().SetPosition({0, 0, 0});
  Frames(s.engine, 2);
  EXPECT_EQ(s.lines, (Lines{"zone enter ball"}));
}

TEST(Triggers, SwitchingOffEndsSilentlyAndSwitchingOnEntersAgain) {
  TriggerScene s({0, 0, 0});
  Frames(s.engine, 2);
  ASSERT_EQ(s.lines.size(), 2u);
  s.lines.clear();
  s.ball->SetEnabled(false);
  Frames(s.engine, 2);
  EXPECT_TRUE(s.lines.empty());
  s.ball->SetEnabled(true);
  Frames(s.engine, 1);
  EXPECT_THAT(s.lines, testing::UnorderedElementsAre("zone enter ball", "ball enter zone"));
  s.lines.clear();
  s.zone->gameObject().SetActive(false);
  s.zone->gameObject().SetActive(true);
  Frames(s.engine, 1);
  EXPECT_THAT(s.lines, testing::UnorderedElementsAre("zone enter ball", "ball enter zone"));
}

TEST(Triggers, AListenerMayDestroyTheOtherObject) {
  TriggerScene s({5, 0, 0});
  // A third ball enters in the same step; the zone destroys every visitor.
  SphereCollider& other = Place<SphereCollider>(s.engine, "other", {5, 0, 0});
  s.zone->GetComponent<TriggerLog>()->onEnter = [&](platform::Collider& c) {
    s.engine.Destroy(c.gameObject());
  };
  s.ball->transform().SetPosition({0.5f, 0, 0});
  other.transform().SetPosition({-0.5f, 0, 0});
  Frames(s.engine, 1);
  EXPECT_EQ(s.lines, (Lines{"zone enter ball", "ball enter zone", "zone enter other"}));
  EXPECT_EQ(s.engine.Find("ball"), nullptr);
  EXPECT_EQ(s.engine.Find("other"), nullptr);
  s.lines.clear();
  Frames(s.engine, 3);
  EXPECT_TRUE(s.lines.empty());
}

TEST(Triggers, SameObjectAndIgnoredLayersNeverOverlap) {
  PhysicsSettingsGuard guard;
  {
    TriggerScene s({5, 0, 0});
    s.zone->gameObject().AddComponent<SphereCollider>();  // inside the zone, same object
    Frames(s.engine, 2);
    EXPECT_TRUE(s.lines.empty());
  }
  {
    platform::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(platform::Physics::GetIgnoreLayerCollision(9, 8));
    TriggerScene s({0, 0, 0});
    s.zone->gameObject().SetLayer(8);
    s.ball->gameObject().SetLayer(9);
    Frames(s.engine, 2);
    EXPECT_TRUE(s.lines.empty());
    s.ball->gameObject().SetLayer(10);
    s.ball->transform().SetPosition({0.1f, 0, 0});
    Frames(s.engine, 1);
    EXPECT_EQ(s.lines, (Lines{"zone enter ball", "ball enter zone"}));
  }
}

TEST(Triggers, TwoTriggersOverlapAndAChildColliderReportsToItsOwnObject) {
  TriggerScene s({5, 0, 0});
  s.ball->SetTrigger(true);
  platform::GameObject& parent = s.engine.CreateObject("parent");
  parent.AddComponent<TriggerLog>(s.lines);
  s.ball->transform().SetParent(&parent.transform());
  parent.transform().SetPosition({-5, 0, 0});  // carries the ball to the origin
  Frames(s.engine, 1);
  EXPECT_EQ(s.lines, (Lines{"zone enter ball", "ball enter zone"}));
}

TEST(Triggers, AFallingBodyEntersAndLeavesAZone) {
  TriggerScene s({0, 6, 0});
  s.ball->gameObject().AddComponent<platform::Rigidbody>();
  std::vector<float> heights;
  s.zone->GetComponent<TriggerLog>()->onEnter = [&](platform::Collider& c) {
    heights.push_back(c.transform().position().y);
  };
  Frames(s.engine, 100);  // two seconds: from 6 down through the zone (y -1..1) and out
  EXPECT_EQ(s.lines, (Lines{"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"}));
  ASSERT_EQ(heights.size(), 1u);
  // Found from the step's starting poses, heard once the ball has moved on
  // by that step's fall.
  EXPECT_LE(heights[0], 1.5f);
  EXPECT_GE(heights[0], 1.5f - 2 * 0.2f);  // a step falls about 0.2 here
  EXPECT_LT(s.ball->transform().position().y, -1.5f);
}

// Each kind of shape against each other, turned and scaled: nothing while
// the shapes only come near (within a box or ball about them, not the shapes
// themselves), an enter once they overlap.
TEST(Triggers, ShapesEnterOnlyOnceTheyOverlap) {
  enum class Kind { Box, Sphere, Capsule };
  struct Row {
    const char* name;
    Kind zone, visitor;
    platform::Vec3 visitorTurn;  // Euler degrees
    platform::Vec3 near, in;
  };
  const float corner = 1 + 0.52f / std::sqrt(3.0f), cornerIn = 1 + 0.45f / std::sqrt(3.0f);
  const float edge = 0.5f + 1.02f / std::sqrt(2.0f), edgeIn = 0.5f + 0.95f / std::sqrt(2.0f);
  const float face = 1 + 0.52f / std::sqrt(2.0f), faceIn = 1 + 0.45f / std::sqrt(2.0f);
  const Row rows[] = {
      {"ball off a box's corner", Kind::Box, Kind::Sphere, {0, 0, 0}, {corner, corner, corner},
       {cornerIn, cornerIn, cornerIn}},
      {"capsule lying on a box", Kind::Box, Kind::Capsule, {90, 0, 0}, {0, 1.52f, 0}, {0, 1.45f, 0}},
      {"box's edge off a ball", Kind::Sphere, Kind::Box, {0, 0, 0}, {edge, edge, 0}, {edgeIn, edgeIn, 0}},
      {"crossed capsules", Kind::Capsule, Kind::Capsule, {90, 0, 0}, {1.52f, 0, 0}, {1.45f, 0, 0}},
      {"a box's edge at a turned box's face", Kind::Box, Kind::Box, {0, 45, 0}, {face, 0, face},
       {faceIn, 0, faceIn}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Engine engine;
    Lines lines;
    auto make = [&](const std::string& name, Kind kind, const platform::Vec3& at) -> platform::Collider& {
      platform::Collider* c = nullptr;
      switch (kind) {
        case Kind::Box: c = &Place<BoxCollider>(engine, name, at); break;  // 1 x 1 x 1
        case Kind::Sphere: c = &Place<SphereCollider>(engine, name, at); break;  // radius 0.5
        case Kind::Capsule: c = &Place<CapsuleCollider>(engine, name, at); break;  // 0.5, 2 along Y
      }
      c->gameObject().AddComponent<TriggerLog>(lines);
      return *c;
    };
    // The zone is scaled twice over: a 2 x 2 x 2 box, a ball of 1, a capsule of 1 and 4.
    platform::Collider& zone = make("zone", row.zone, {0, 0, 0});
    zone.SetTrigger(true);
    zone.transform().SetLocalScale({2, 2, 2});
    platform::Collider& visitor = make("visitor", row.visitor, {10, 0, 0});
    visitor.transform().SetEulerAngles(row.visitorTurn);
    Frames(engine, 2);
    visitor.transform().SetPosition(row.near);
    Frames(engine, 2);
    EXPECT_TRUE(lines.empty());
    visitor.transform().SetPosition(row.in);
    Frames(engine, 2);
    EXPECT_EQ(lines, (Lines{"zone enter visitor", "visitor enter zone"}));
  }
}

// A body's colliders are met each at its place: the trigger hears of the
// one it overlaps.
TEST(Triggers, TheColliderOfABodyThatOverlapsIsTheOneReported) {
  TriggerScene s({5, 0, 0});
  platform::GameObject& cart = s.engine.CreateObject("cart", [&](platform::GameObject& o) {
    o.transform().SetPosition({0, 10, 0});
    o.AddComponent<platform::Rigidbody>().SetKinematic(true);
    o.AddComponent<BoxCollider>();
    o.AddComponent<SphereCollider>().SetCenter({0, 0, 3});
  });
  std::vector<platform::ColliderShape> met;
  s.zone->GetComponent<TriggerLog>()->onEnter = [&](platform::Collider& c) { met.push_back(c.shape()); };
  Frames(s.engine, 2);
  cart.transform().SetPosition({0, 0, -2.0f});  // the ball 0.5 into the zone, the box 0.5 short of it
  Frames(s.engine, 2);
  EXPECT_EQ(met, (std::vector<platform::ColliderShape>{platform::ColliderShape::Sphere}));
}

// What is reported does not depend on whether a dynamic body with a collider
// is about (far off), or comes and goes in the middle of an overlap: a
// collider moving into a still trigger, a trigger moving onto a still
// collider, a kinematic body's collider, and a still pair whose layers stop
// being set apart (it has not started touching, so it waits for a move).
TEST(Triggers, TheSameReportsWhateverElseIsInTheWorld) {
  enum class Far { None, Always, ComesAndGoes };
  auto run = [](Far far) {
    PhysicsSettingsGuard guard;
    TriggerScene s({5, 0, 0});
    auto addBody = [&] {
      SphereCollider& body = Place<SphereCollider>(s.engine, "far body", {100, 0, 0});
      body.gameObject().AddComponent<platform::Rigidbody>().SetUseGravity(false);
      return &body.gameObject();
    };
    platform::GameObject* body = far == Far::Always ? addBody() : nullptr;
    Lines steps;
    auto after = [&](const char* what, int frames) {
      Frames(s.engine, frames);
      for (const std::string& l : s.lines) steps.push_back(std::string(what) + ": " + l);
      s.lines.clear();
    };
    after("still", 3);
    s.ball->transform().SetPosition({0.5f, 0, 0});
    after("ball in", 3);
    if (far == Far::ComesAndGoes) body = addBody();
    after("body about", 3);
    s.zone->transform().SetPosition({-5, 0, 0});
    after("zone away", 3);
    s.zone->transform().SetPosition({0, 0, 0});
    after("zone back", 3);
    if (far == Far::ComesAndGoes) s.engine.Destroy(*body);
    after("body gone", 3);

    platform::GameObject& cart = s.engine.CreateObject("cart", [&](platform::GameObject& o) {
      o.transform().SetPosition({0, 8, 0});
      o.AddComponent<platform::Rigidbody>().SetKinematic(true);
      o.AddComponent<BoxCollider>();
      o.AddComponent<TriggerLog>(s.lines);
    });
    after("cart made", 3);
    cart.transform().SetPosition({0, 0.5f, 0});
    after("cart in", 3);

    platform::Physics::IgnoreLayerCollision(8, 9);
    s.zone->gameObject().SetLayer(8);
    SphereCollider& rock = Place<SphereCollider>(s.engine, "rock", {0, -0.5f, 0}, 9);
    rock.gameObject().AddComponent<TriggerLog>(s.lines);
    after("rock set apart", 3);
    platform::Physics::IgnoreLayerCollision(8, 9, false);
    after("rock let in", 3);
    rock.transform().SetPosition({0, -0.6f, 0});
    after("rock nudged", 3);
    return steps;
  };
  const Lines want{"ball in: zone enter ball",  "ball in: ball enter zone",    "zone away: zone exit ball",
                   "zone away: ball exit zone", "zone back: zone enter ball",  "zone back: ball enter zone",
                   "cart in: zone enter cart",  "cart in: cart enter zone",    "rock nudged: zone enter rock",
                   "rock nudged: rock enter zone"};
  for (Far far : {Far::None, Far::Always, Far::ComesAndGoes}) {
    SCOPED_TRACE(int(far));
    EXPECT_EQ(run(far), want);
  }
}

// Most colliders on a layer set apart from itself (the enemies' zones, as
// the game has them), a few on others: the zones never overlap each other,
// and every other pair is reported as anywhere else, whichever side moves,
// with or without a dynamic body about.
TEST(Triggers, ACrowdOnALayerSetApartFromItself) {
  for (bool withBody : {false, true}) {
    SCOPED_TRACE(withBody);
    PhysicsSettingsGuard guard;
    platform::Physics::IgnoreLayerCollision(8, 8);
    Engine engine;
    Lines lines;
    if (withBody) {
      Place<SphereCollider>(engine, "far body", {0, 100, 0})
          .gameObject().AddComponent<platform::Rigidbody>().SetUseGravity(false);
    }
    auto zone = [&](const std::string& name, const platform::Vec3& at, int layer,
                    bool trigger) -> platform::Collider& {
      SphereCollider& c = Place<SphereCollider>(engine, name, at, layer);
      c.SetTrigger(trigger);
      c.gameObject().AddComponent<TriggerLog>(lines);
      return c;
    };
    BoxCollider& deck = Place<BoxCollider>(engine, "deck", {0, 0, 0}, 2);
    deck.SetTrigger(true);
    deck.SetSize({4, 1, 4});
    deck.gameObject().AddComponent<TriggerLog>(lines);
    // Three enemies of two zones each, the two overlapping.
    std::vector<platform::Collider*> zones;
    for (int e = 0; e < 3; ++e)
      for (const char* part : {"body", "head"})
        zones.push_back(&zone(std::string(1, char('a' + e)) + " " + part, {20.0f + 10 * e, 0, 0}, 8, true));
    platform::Collider& rock = zone("rock", {0, 0, 40}, 0, false);
    Lines steps;
    auto after = [&](const char* what, int frames) {
      Frames(engine, frames);
      for (const std::string& l : lines) steps.push_back(std::string(what) + ": " + l);
      lines.clear();
    };
    after("still", 3);
    zones[0]->transform().SetPosition({1, 0, 0});  // enemy a onto the deck
    zones[1]->transform().SetPosition({1, 0.3f, 0});
    after("a on", 3);
    deck.transform().SetPosition({0, 0, -10});
    after("deck away", 3);
    deck.transform().SetPosition({0, 0, 0});
    after("deck back", 3);
    rock.transform().SetPosition({30, 0, 0.5f});  // into enemy b, standing still
    after("rock in", 3);
    // A zone leaves the layer while still over its twin: not touching anew
    // until it moves.
    zones[5]->gameObject().SetLayer(3);
    after("c head off the layer", 3);
    zones[5]->transform().SetPosition({40, 0.1f, 0});
    after("c head nudged", 3);
    const Lines want{
        "a on: deck enter a body",        "a on: a body enter deck",         "a on: deck enter a head",
        "a on: a head enter deck",        "deck away: deck exit a body",     "deck away: a body exit deck",
        "deck away: deck exit a head",    "deck away: a head exit deck",     "deck back: deck enter a body",
        "deck back: a body enter deck",   "deck back: deck enter a head",    "deck back: a head enter deck",
        "rock in: b body enter rock",     "rock in: rock enter b body",      "rock in: b head enter rock",
        "rock in: rock enter b head",     "c head nudged: c body enter c head", "c head nudged: c head enter c body"};
    EXPECT_EQ(steps, want);
  }
}

}  // namespace
}  // namespace tests
