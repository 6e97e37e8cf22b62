// A gun model in play wears the equipped item's colours, and its spinning
// barrel becomes the shooting component's.

#include <gtest/gtest.h>

#include "game/player/gun_color_gameplay.h"
#include "game/player/gun_skin.h"
#include "game/player/player_shoot.h"
#include "platform/render/mesh_renderer.h"
#include "tests/flow/flow_fixture.h"

namespace {

using platform::GameObject;

// The fixture builds a small gun in three levels: the shooting component on top, the tinted body
// under it, and the spinning barrel under the body.
class GunColorGameplayTest : public tests::FlowFixture {
 protected:
  // The item source is static and outlives the engine. The first test's source refers to an item
  // in its own test body, so it must be cleared before another test runs.
  ~GunColorGameplayTest() override { tarnfell::EquippedItems::current = nullptr; }
  // Tests call this themselves instead of leaving it to the constructor, so that an item can be
  // put in place before the components exist and run their first frame.
  void Make() {
    engine->CreateObject("Gun", [&](GameObject& o) {
      shoot = o.AddComponent<tarnfell::PlayerShoot>();
      GameObject& model = engine->CreateObject("Model");
      model.transform().SetParent(&o.transform(), false);
      body = model.AddComponent<platform::MeshRenderer>();
      // Gray is the untinted state that the test without an item expects to find again.
      body->SetSharedMaterial(platform::MakeMaterial(platform::Color::Gray()));
      GameObject& barrel = engine->CreateObject("Barrel");
      barrel.transform().SetParent(&model.transform(), false);
      spin = barrel.AddComponent<tarnfell::LocalRotate3DObject>();
      auto& tint = model.AddComponent<tarnfell::GunSetColor>();
      tint.primaryMaterial = {{body, {0}}};
      auto& play = model.AddComponent<tarnfell::GunColorGameplay>();
      play.setColor = tint;
      // Nothing here sets the gun's own gunBarrel, so a match in the tests means that the
      // component passed this one on.
      play.rotate = spin;
    });
    Run(1, 0.02f);
  }
  platform::Handle<tarnfell::PlayerShoot> shoot;
  platform::Handle<platform::MeshRenderer> body;
  platform::Handle<tarnfell::LocalRotate3DObject> spin;
};

TEST_F(GunColorGameplayTest, TheEquippedItemTintsTheModelAndTheBarrelGoesToTheGun) {
  KeltoEntities::DNA::KeltoDNADefaultItem item;
  item.primary_color = platform::Color::Red();
  tarnfell::EquippedItems::current = [&item] { return &item; };
  Make();
  EXPECT_EQ(body->sharedMaterial()->color, platform::Color::Red());
  EXPECT_EQ(shoot->gunBarrel.get(), spin.get());
}

TEST_F(GunColorGameplayTest, WithNoItemTheModelKeepsItsColours) {
  Make();
  EXPECT_EQ(body->sharedMaterial()->color, platform::Color::Gray());
  // Handing over the barrel does not depend on an item being equipped.
  EXPECT_EQ(shoot->gunBarrel.get(), spin.get());
}

}  // namespace
