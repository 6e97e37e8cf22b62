// The inventory on "Menu" as a player sees it: live previews, each drawn by
// its own camera into its own texture, each showing only its own asset.

#include <gtest/gtest.h>

#include "game/identity/kelto_inventory_selection_button.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/progression/menu_ui.h"
#include "game/scenes/scenes.h"
#include "platform/settings/settings.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "tests/flow/flow_fixture.h"
#include "tests/identity/inventory_fixture.h"
#include "tests/identity/quiet_identity.h"
#include "tests/render/scene_shot.h"

namespace {

using namespace identity_test;

// The same size goes to the window and to the placement of the slots; if they differed, InSlot
// would read the wrong part of the image.
constexpr int kWidth = 540, kHeight = 960;

// Pixels of a preview that are clearly of one hue.
struct Hues {
  // A pixel falls under one hue at most, since a hue must beat both others, but it can count as
  // lit as well.
  int red = 0, green = 0, blue = 0, lit = 0;
};

class InventoryShot : public ::testing::Test {
 protected:
  InventoryShot() { Reset(); }
  ~InventoryShot() override {
    // The engine inside the shot must be gone before the statics are reset. It also has to go
    // while the scratch folder exists: data_ is declared after shot_, so it would otherwise be
    // destroyed first.
    shot_.reset();
    Reset();
  }
  static void Reset() {
    tests::ResetGameStatics();
    tests::QuietIdentity();
    ResetInventoryStatics();
    tarnfell::MenuUI::ResetStaticsForTests();
  }
  // The menu with the identity object, and the inventory open on `items`.
  KeltoUIController& Open(const std::vector<ItemPtr>& items, const std::vector<AvatarPtr>& avatars = {}) {
    platform::Settings().SetInt("", 3);
    shot_ = std::make_unique<tests::SceneShot>(kWidth, kHeight);
    tarnfell::RegisterGameScenes(shot_->engine());
    shot_->engine().LoadScene("Menu");
    shot_->Run(2);
    KeltoUIController* c = KeltoUIController::Instance();
    EXPECT_NE(c, nullptr);
    // Both lists are set before the single event, so whatever the controller reads in answer to it
    // is complete.
    c->managerKelto->_userItems = items;
    c->managerKelto->_userAvatars = avatars;
    KeltoManager::OnItemListFetch.Raise();
    c->OpenInventory();
    shot_->Run(30);  // the pop and the dimming have settled
    return *c;
  }
  // The hues inside slot `i`'s preview, from the top-left image.
  Hues InSlot(const platform::PixelImage& image, const KeltoUIController& c, int i) {
    platform::UiPlacement place;
    EXPECT_TRUE(platform::ResolvePlacement(c.selectionButtons[static_cast<size_t>(i)]->renderImage->gameObject(),
                                           {kWidth, kHeight}, place));
    Hues h;
    // Two pixels are left out on every side, so the slot's frame and blended edges do not count.
    for (int y = static_cast<int>(place.rect.y) + 2; y < static_cast<int>(place.rect.y + place.rect.height) - 2; ++y)
      for (int x = static_cast<int>(place.rect.x) + 2; x < static_cast<int>(place.rect.x + place.rect.width) - 2; ++x) {
        // The placement counts y from the bottom and the image from the top, so y = 0 is row 959.
        const tests::Rgb p = tests::PixelAt(image, x, kHeight - 1 - y);
        // Each comparison adds 0 or 1. A pixel of (200, 130, 90) is red, as 200 is over both 190
        // and 150; (200, 150, 90) is not, as 200 is below 210.
        h.red += p.r > p.g + 60 && p.r > p.b + 60;
        h.green += p.g > p.r + 60 && p.g > p.b + 60;
        h.blue += p.b > p.r + 60 && p.b > p.g + 60;
        // Lit means that the three channels average more than 110.
        h.lit += p.sum() > 3 * 110;
      }
    return h;
  }
  std::unique_ptr<tests::SceneShot> shot_;
  tests::ScratchData data_;
};

// Both items are Fire and so share a shape; only colour tells them apart. A camera drawing the
// neighbour's model, or a texture used twice, would bring the other hue into a slot, which is why
// that count must be exactly 0.
TEST_F(InventoryShot, TwoItemsInOtherColoursShowSideBySideEachInItsOwn) {
  KeltoUIController& c = Open({Item("Fire", {0.95f, 0.1f, 0.05f, 1}, {0.6f, 0.05f, 0.02f, 1}),
                               Item("Fire", {0.05f, 0.2f, 0.95f, 1}, {0.02f, 0.08f, 0.6f, 1})});
  ASSERT_TRUE(shot_->Ready());
  const platform::PixelImage image = shot_->Capture("inventory_two_items");
  const Hues first = InSlot(image, c, 0), second = InSlot(image, c, 1);
  EXPECT_GT(first.red, 300) << "the red item's preview shows red";
  EXPECT_EQ(first.blue, 0) << "and none of the blue one";
  EXPECT_GT(second.blue, 300) << "the blue item's preview shows blue";
  EXPECT_EQ(second.red, 0) << "and none of the red one";
  // The two locked slots show no model.
  EXPECT_EQ(InSlot(image, c, 2).red + InSlot(image, c, 2).blue, 0);
}

// Runs the same slots through both views in one session, so the avatars have to replace item
// previews that are already live.
TEST_F(InventoryShot, FourLivePreviewsOfItemsAndOfAvatars) {
  KeltoUIController& c = Open(
      {Item("Air", {0.95f, 0.1f, 0.05f, 1}, {0.5f, 0.05f, 0.05f, 1}), Item("Water", {0.05f, 0.85f, 0.1f, 1}, {0.02f, 0.4f, 0.05f, 1}),
       Item("Fire", {0.05f, 0.2f, 0.95f, 1}, {0.02f, 0.1f, 0.5f, 1}), Item("Earth", {0.95f, 0.1f, 0.05f, 1}, {0.5f, 0.05f, 0.05f, 1})},
      {Avatar("bandana", "cap"), Avatar("gas_mask", "helmet"), Avatar("skull", "top_hat"), Avatar("visor", "cowboy")});
  ASSERT_TRUE(shot_->Ready());
  const platform::PixelImage items = shot_->Capture("inventory_four_items");
  const Hues h[4] = {InSlot(items, c, 0), InSlot(items, c, 1), InSlot(items, c, 2), InSlot(items, c, 3)};
  EXPECT_GT(h[0].red, 300);
  EXPECT_EQ(h[0].green + h[0].blue, 0);
  EXPECT_GT(h[1].green, 300);
  EXPECT_EQ(h[1].red + h[1].blue, 0);
  EXPECT_GT(h[2].blue, 300);
  EXPECT_EQ(h[2].red + h[2].green, 0);
  EXPECT_GT(h[3].red, 300);
  EXPECT_EQ(h[3].green + h[3].blue, 0);
  // Hue cannot separate slots 0 and 3, both red, so each preview's root is also checked to be on
  // its own slot's layer.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(c.selectionButtons[static_cast<size_t>(i)]->cachedCamerPreview->gameObject().layer(),
              c.selectionButtons[static_cast<size_t>(i)]->previewLayer);

  // The inventory is already open, so a few frames are enough here, against the 30 that Open()
  // waits for the panel to settle.
  c.ChangeViewType(true);
  shot_->Run(5);
  const platform::PixelImage avatars = shot_->Capture("inventory_four_avatars");
  for (int i = 0; i < 4; ++i) {
    const Hues a = InSlot(avatars, c, i);
    // Skin and shirt in the avatar's colours (Avatar(): warm skin, blue shirt).
    EXPECT_GT(a.blue, 150) << "slot " << i;
    // The skin colour unshaded sums to about 535, over the limit of 330, but its red leads green
    // by only 51, so it counts as lit and not as red.
    EXPECT_GT(a.lit, 300) << "slot " << i;
  }
}

}  // namespace
