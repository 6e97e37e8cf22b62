// The scene's life bars over enemies: a hit the enemy survives shows its bar
// at the life left; a lethal one shows none.

#include <gtest/gtest.h>

#include "game/enemies/enemy_ai.h"
#include "game/hud/gauges/world_space_life_bar.h"
#include "game/player/player_shoot.h"
#include "game/scenes/main/hud_enemy_bars.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "tests/flow/flow_fixture.h"

namespace {

using platform::GameObject;

// Drives the scene's enemy bars from the gun's side: the fixture builds them into the flow engine,
// and the tests deal hits to a box-shaped enemy and look for a bar among its children. Hit raises
// the announcement before the damage is taken, so a listener still sees the life from before the
// hit, then runs one frame before the test looks.
class EnemyBarsTest : public tests::FlowFixture {
 protected:
  EnemyBarsTest() {
    tarnfell::BuildEnemyLifeBars(*engine, platform::SceneValues::FromJson("Main", nlohmann::json::object()));
  }
  tarnfell::EnemyAI& MakeEnemy(int health) {
    tarnfell::EnemyAI* out = nullptr;
    engine->CreateObject("Boat", [&](GameObject& o) {
      o.transform().SetPosition({4, 0, 40});
      GameObject& model = engine->CreateObject("Model");
      model.transform().SetParent(&o.transform(), false);
      // The height of 3 sets the expected bar position: with the enemy at y 0 the box reaches up
      // to 1.5, and the 1.2 lift puts the bar at 2.7.
      model.transform().SetLocalScale({2, 3, 6});
      model.AddComponent<platform::MeshRenderer>().mesh = platform::Meshes::Box();
      out = &o.AddComponent<tarnfell::EnemyAI>();
      out->health = health;
    });
    return *out;
  }
  tarnfell::WorldSpaceLifeBar* BarOf(tarnfell::EnemyAI& e) {
    return e.GetComponentInChildren<tarnfell::WorldSpaceLifeBar>(true);
  }
  // As the gun deals a hit: announced, then taken.
  void Hit(tarnfell::EnemyAI& e, int damage) {
    tarnfell::PlayerShoot::OnHitEnemy.Raise(e, false, damage);
    e.TakeDamage(damage);
    Run(1, 0.02f);
  }
};

TEST_F(EnemyBarsTest, AHitShowsTheLifeLeftOverTheModel) {
  tarnfell::EnemyAI& boat = MakeEnemy(200);
  Run(1, 0.02f);
  EXPECT_EQ(BarOf(boat), nullptr);
  Hit(boat, 50);
  tarnfell::WorldSpaceLifeBar* bar = BarOf(boat);
  ASSERT_NE(bar, nullptr);
  // 200 less 50 leaves 150, and 150 / 200 is 0.75; the next hit of 100 leaves 50, so 0.25, on the
  // same bar object.
  EXPECT_FLOAT_EQ(bar->image->fillAmount, 0.75f);
  EXPECT_EQ(bar->alpha(), 1.0f);
  // Above the 3-unit-high model, by the lift.
  EXPECT_NEAR(bar->transform().position().y, 1.5f + 1.2f, 1e-4f);
  Hit(boat, 100);
  EXPECT_EQ(BarOf(boat), bar);
  EXPECT_FLOAT_EQ(bar->image->fillAmount, 0.25f);
}

TEST_F(EnemyBarsTest, ALethalHitShowsNoBar) {
  tarnfell::EnemyAI& boat = MakeEnemy(40);
  Run(1, 0.02f);
  Hit(boat, 40);
  EXPECT_EQ(BarOf(boat), nullptr);
}

}  // namespace
