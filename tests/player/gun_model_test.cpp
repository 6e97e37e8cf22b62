// The three gun models: two tintable colour slots, a muzzle ahead of the
// body, and the rotary gun's barrels that the gun spins while firing.

#include <gtest/gtest.h>

#include "game/player/player_shoot.h"
#include "game/progression/gun_set_color.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/scenes.h"
#include "game/scenes/main/gun_models.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "tests/common/scratch.h"

namespace {

using tarnfell::Gun;

TEST(GunModels, EachHasTintablePrimaryAndSecondarySlotsAndAMuzzleAhead) {
  platform::Engine engine;
  const tarnfell::GunColors colors{{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0, 0, 0}};
  KeltoEntities::DNA::KeltoDNADefaultItem item;
  item.primary_color = platform::Color::Red();
  item.secondary_color = platform::Color::Green();
  for (Gun g : {Gun::AR, Gun::M2Browning, Gun::MiniGun}) {
    SCOPED_TRACE(tarnfell::GunName(g));
    platform::GameObject& holder = engine.CreateObject("Holder");
    const tarnfell::GunModel m = tarnfell::BuildGunModel(holder, g, colors);
    ASSERT_NE(m.colors, nullptr);
    ASSERT_FALSE(m.colors->primaryMaterial.empty());
    ASSERT_FALSE(m.colors->secundaryMaterial.empty());
    for (const auto& d : m.colors->primaryMaterial) EXPECT_EQ(d.meshRender->sharedMaterial()->color, colors.primary);
    for (const auto& d : m.colors->secundaryMaterial)
      EXPECT_EQ(d.meshRender->sharedMaterial()->color, colors.secondary);
    m.colors->SetColor(item);
    for (const auto& d : m.colors->primaryMaterial) EXPECT_EQ(d.meshRender->material().color, platform::Color::Red());
    for (const auto& d : m.colors->secundaryMaterial)
      EXPECT_EQ(d.meshRender->material().color, platform::Color::Green());
    // The muzzle lies ahead of every part.
    for (auto* r : m.root->GetComponentsInChildren<platform::MeshRenderer>())
      EXPECT_LT(r->transform().position().z, m.muzzle->transform().position().z + 1e-3f) << r->gameObject().name();
    EXPECT_EQ(m.barrel != nullptr, g == Gun::MiniGun);
    if (m.barrel) {
      EXPECT_FALSE(m.barrel->enabled()) << "still until the finger is down";
    }
  }
}

// In "Main" the gun's ray tests the layer the enemies' hit zones and the
// rocks are on.
TEST(GunModels, TheGunInMainTestsTheHitZonesLayer) {
  tests::ScratchData data;
  platform::Engine engine;
  tarnfell::RegisterGameScenes(engine);
  engine.LoadScene("Main");
  auto* gun = engine.FindObjectOfType<tarnfell::PlayerShoot>(true);
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(platform::Layers::Contains(gun->enemyLayer, tarnfell::kEnemyLayer));
}

}  // namespace
