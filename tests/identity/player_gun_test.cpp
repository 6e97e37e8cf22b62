// The player's gun in "Main" wears the run's equipped item: the item's
// element variant and its two colours from the start of the level, a new
// item at once while the gun is on screen, and the default look without one.

#include <gtest/gtest.h>

#include "game/identity/kelto_ui_controller.h"
#include "game/identity/skin_manager.h"
#include "game/player/player.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/gun_set_color.h"
#include "game/scenes/scenes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/scene_values.h"
#include "platform/settings/settings.h"
#include "tests/common/engine_fixture.h"
#include "tests/flow/flow_fixture.h"
#include "tests/identity/inventory_fixture.h"
#include "tests/identity/quiet_identity.h"

namespace {

using identity_test::Item;
using tarnfell::GunSetColor;
using tarnfell::identity::KeltoUIController;
using tarnfell::identity::SkinManager;

// Plays the real "Main" scene with a chosen gun and reads the colours and the visible variant off
// the player's skin. An item reaches the gun in two ways: set in `equippedItem` before PlayMain,
// it is worn from the start, and passed to EquipItem later, it changes a gun already on screen.
// The statics outlive an engine, so they are reset around each test, and the player seam is
// installed after that reset.
class PlayerGunTest : public tests::FlowFixture {
 protected:
  PlayerGunTest() {
    tests::QuietIdentity();
    identity_test::ResetInventoryStatics();
    KeltoUIController::InstallPlayerSeam();
  }
  ~PlayerGunTest() override {
    // The engine is destroyed first, so the scene's objects are gone before the statics they use
    // are cleared.
    engine.reset();
    identity_test::ResetInventoryStatics();
  }
  SkinManager& PlayMain(int gun) {
    // The gun number is stored before the load, so the level starts with that gun.
    platform::Settings().SetInt("Gun", gun);
    tarnfell::RegisterGameScenes(*engine);
    engine->LoadScene("Main");
    // One step lets the scene's objects start, so the player and the skin can be read afterwards.
    Run(1, 0.02f);
    auto* player = tarnfell::Player::instance.get();
    EXPECT_NE(player, nullptr);
    auto* skin = dynamic_cast<SkinManager*>(player->skinManager.get());
    EXPECT_NE(skin, nullptr);
    return *skin;
  }
  // The model's own colour set: the parts the item tints.
  static const GunSetColor& ModelColours(const SkinManager& skin) {
    // Only direct children are searched and the first one with a GunSetColor wins. The gun must
    // have such a child, because the result is dereferenced without a check.
    const GunSetColor* found = nullptr;
    for (platform::Transform* child : skin.transform().children())
      if (auto* c = child->gameObject().GetComponent<GunSetColor>(); c && !found) found = c;
    return *found;
  }
  // Reads the first slot only, so the list must not be empty. The callers that depend on an item
  // assert that first.
  static platform::Color First(const std::vector<GunSetColor::MaterialData>& slots) {
    return slots.front().meshRender->sharedMaterial()->color;
  }
  static std::vector<std::string> Shown(const SkinManager& skin) {
    std::vector<std::string> names;
    for (const auto& c : skin.reactiveObjectSkins)
      if (c.skinObject->activeSelf()) names.push_back(c.skinObject->name());
    return names;
  }
};

TEST_F(PlayerGunTest, EachGunWearsTheEquippedItemsVariantAndColours) {
  // The spellings differ in case on purpose: "water" and "EARTH" must still find Water and Earth.
  // An empty element gives Air.
  const struct {
    int gun;
    const char* element;
    const char* variant;
  } cases[] = {{0, "Fire", "Fire"}, {1, "water", "Water"}, {2, "EARTH", "Earth"}, {0, "", "Air"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gun) + " " + c.element);
    engine.reset();
    engine = std::make_unique<platform::Engine>();
    const auto item = Item(c.element, {0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.2f, 0.8f, 1});
    // Assigned directly, with no call to EquipItem, so the gun has to pick the item up by itself
    // when the level starts.
    KeltoUIController::equippedItem = item;
    SkinManager& skin = PlayMain(c.gun);
    // Comparing the whole list also fails when a second variant is left visible.
    EXPECT_EQ(Shown(skin), std::vector<std::string>{c.variant});
    const GunSetColor& model = ModelColours(skin);
    ASSERT_FALSE(model.primaryMaterial.empty());
    ASSERT_FALSE(model.secundaryMaterial.empty());
    EXPECT_EQ(First(model.primaryMaterial), item->primary_color);
    EXPECT_EQ(First(model.secundaryMaterial), item->secondary_color);
    // The variant's own fittings wear them too.
    const auto* fittings = skin.currentActiveObject->GetComponent<GunSetColor>();
    EXPECT_EQ(fittings->primaryMaterial.back().meshRender->sharedMaterial()->color, item->primary_color);
  }
}

TEST_F(PlayerGunTest, ANewItemReDressesTheGunOnScreenAtOnce) {
  KeltoUIController::equippedItem = Item("Fire", {1, 0, 0, 1}, {0.5f, 0, 0, 1});
  SkinManager& skin = PlayMain(0);
  ASSERT_EQ(Shown(skin), std::vector<std::string>{"Fire"});
  // Thirty steps of 0.02 make 0.6 seconds of play, so the change meets a gun that is in use and
  // not one just created.
  Run(30, 0.02f);
  const auto water = Item("Water", {0, 0.4f, 1, 1}, {0, 0.1f, 0.4f, 1});
  KeltoUIController::EquipItem(water);
  // No frame runs between EquipItem and this check, so the new look must be in place when the call
  // returns.
  EXPECT_EQ(Shown(skin), std::vector<std::string>{"Water"});
  EXPECT_EQ(First(ModelColours(skin).primaryMaterial), water->primary_color);
}

TEST_F(PlayerGunTest, WithoutAnItemTheGunKeepsItsDefaultLook) {
  SkinManager& skin = PlayMain(0);
  EXPECT_TRUE(Shown(skin).empty());
  const platform::SceneValues main = platform::SceneValues::Load("Main");
  // The expected colours are read from the scene's own values, so a change to the default look
  // there needs no change here.
  EXPECT_EQ(First(ModelColours(skin).primaryMaterial), main.Section("gunLook").Get("ARPrimary", platform::Color()));
  EXPECT_EQ(First(ModelColours(skin).secundaryMaterial), main.Section("gunLook").Get("ARSecondary", platform::Color()));
}

}  // namespace
