// "Main" as a player sees it with an item equipped: the gun in front of the
// camera wears the item's colours, and without one it has none of them.

#include <gtest/gtest.h>

#include "game/identity/kelto_ui_controller.h"
#include "game/scenes/scenes.h"
#include "platform/settings/settings.h"
#include "tests/flow/flow_fixture.h"
#include "tests/identity/inventory_fixture.h"
#include "tests/identity/quiet_identity.h"
#include "tests/render/scene_shot.h"

namespace {

using tarnfell::identity::KeltoUIController;

class MainGunShot : public ::testing::Test {
 protected:
  MainGunShot() { Reset(); }
  ~MainGunShot() override {
    shot_.reset();
    Reset();
  }
  static void Reset() {
    tests::ResetGameStatics();
    tests::QuietIdentity();
    identity_test::ResetInventoryStatics();
  }
  // Pixels of the lower right quarter, where the gun sits, that are clearly
  // of the item's green and of its magenta.
  std::pair<int, int> GunHues(const char* name) {
    shot_ = std::make_unique<tests::SceneShot>(540, 960);
    EXPECT_TRUE(shot_->Ready());
    platform::Settings().SetInt("", 1);
    KeltoUIController::InstallPlayerSeam();
    tarnfell::RegisterGameScenes(shot_->engine());
    shot_->engine().LoadScene("Main");
    shot_->Run(4 * 60);  // past the camera's opening move
    const platform::PixelImage image = shot_->Capture(name);
    int green = 0, magenta = 0;
    for (int y = image.height / 2; y < image.height; ++y)
      for (int x = image.width / 2; x < image.width; ++x) {
        const tests::Rgb p = tests::PixelAt(image, x, y);
        green += p.g > p.r + 70 && p.g > p.b + 70;
        magenta += p.r > p.g + 70 && p.b > p.g + 70;
      }
    shot_.reset();
    return {green, magenta};
  }
  std::unique_ptr<tests::SceneShot> shot_;
  tests::ScratchData data_;
};

TEST_F(MainGunShot, TheGunWearsTheEquippedItemsColours) {
  const auto [plainGreen, plainMagenta] = GunHues("main_gun_plain");
  EXPECT_EQ(plainGreen, 0);
  EXPECT_EQ(plainMagenta, 0);
  KeltoUIController::equippedItem =
      identity_test::Item("Fire", {0.1f, 0.95f, 0.15f, 1}, {0.85f, 0.1f, 0.85f, 1});
  const auto [green, magenta] = GunHues("main_gun_equipped");
  EXPECT_GT(green, 1500) << "the body in the item's first colour";
  EXPECT_GT(magenta, 200) << "the furniture in its second";
}

}  // namespace
