/*
 * Checks four small enemy-side components by stepping a live engine and reading back transforms,
 * handles and the log. The tests build their objects on top of the enemy fixture's scene, which
 * supplies the player that serves as aim target. Components do their work as frames run, so the
 * expectations come after a Step or Seconds call.
 */
#include <gtest/gtest.h>

#include "game/enemies/enemy_helpers.h"
#include "game/enemies/missile_jeep.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vec3;

class HelpersTest : public tests::EnemyFixture {};

TEST_F(HelpersTest, SetYPosHoldsTheHeightAfterEveryUpdate) {
  GameObject& parent = engine->CreateObject("Aircraft");
  GameObject& shadow = engine->CreateObject("Shadow");
  shadow.transform().SetParent(&parent.transform(), false);
  // Under a parent at Y 20 this offset alone would give world Y 12. The component overrides only
  // Y, so X and Z still follow the parent: 10 + 1 = 11 and 30 + 2 = 32.
  shadow.transform().SetLocalPosition({1, -8, 2});
  shadow.AddComponent<tarnfell::SetYPos>().yPos = 0.05f;
  parent.transform().SetPosition({10, 20, 30});
  engine->Step(kDt);
  EXPECT_NEAR(platform::Distance(shadow.transform().position(), {11, 0.05f, 32}), 0, 1e-4f);
  parent.transform().SetPosition({-5, 12, 40});
  engine->Step(kDt);
  EXPECT_NEAR(platform::Distance(shadow.transform().position(), {-4, 0.05f, 42}), 0, 1e-4f);
}

TEST_F(HelpersTest, BoatAimLooksAtThePlayer) {
  GameObject& gun = engine->CreateObject("Gun");
  gun.transform().SetPosition({0, 2, 40});
  gun.AddComponent<tarnfell::BoatAim>();
  engine->Step(kDt);
  const Vec3 toPlayer = glm::normalize(player->position() - gun.transform().position());
  EXPECT_NEAR(glm::dot(gun.transform().forward(), toPlayer), 1, 1e-5f);
}

// A piece is pushed by its force each frame, falls, and is gone after 9 s.
TEST_F(HelpersTest, BrokenAirPartsArePushedAndRemoved) {
  GameObject& piece = engine->CreateObject("Piece", [](GameObject& o) {
    o.transform().SetPosition({0, 30, 0});
    auto& body = o.AddComponent<platform::Rigidbody>();
    // With gravity off only the component's force moves the piece, so Z drops while Y stays at 30.
    body.SetUseGravity(false);
    auto& broken = o.AddComponent<tarnfell::BrokenAirParts>();
    broken.rig = body;
    broken.speed = {0, 0, -600};
  });
  Handle<GameObject> alive = piece;
  Seconds(1);
  EXPECT_LT(piece.transform().position().z, -1);
  EXPECT_NEAR(piece.transform().position().y, 30, 1e-3f);
  // 1 + 7.9 = 8.9 s, just short of the 9 s life; the 0.2 s after it leads to 9.1 s.
  Seconds(7.9f);
  EXPECT_TRUE(alive);
  Seconds(0.2f);
  EXPECT_FALSE(alive);
}

TEST_F(HelpersTest, TheVehicleNotesMissilesTouchingIt) {
  engine->CreateObject("Vehicle", [](GameObject& o) {
    auto& c = o.AddComponent<platform::BoxCollider>();
    // Half of this is 2, 1.5 and 5, so the objects at Z 1 and -1 overlap the box and the one at Z
    // 50 does not.
    c.SetSize({4, 3, 10});
    c.SetTrigger(true);
    o.AddComponent<tarnfell::MissileJeep>();
  });
  const auto touch = [&](const char* tag, Vec3 at) {
    GameObject& o = engine->CreateObject(tag);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    o.AddComponent<platform::SphereCollider>().SetTrigger(true);
    return &o;
  };
  touch("Missile", {0, 0, 1});
  touch("Boat", {0, 0, -1});
  touch("Missile", {0, 0, 50});  // far off
  Seconds(0.1f);
  int notes = 0;
  // Five frames of contact must still leave a single note.
  for (const auto& line : log.Lines()) notes += line.level == platform::LogLevel::Debug && line.text == "Missile";
  EXPECT_EQ(notes, 1);
}

}  // namespace
