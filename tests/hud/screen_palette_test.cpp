// The screens' palette is data: a tuned colour reaches the panels a scene
// builds, and the next scene built without the tuning is back to the file's.

#include <gtest/gtest.h>

#include "game/scenes/common/ui_parts.h"
#include "game/scenes/scenes.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/image.h"
#include "tests/flow/flow_fixture.h"
#include "tests/identity/quiet_identity.h"

namespace {

using platform::Color;
using platform::GameObject;

class ScreenPaletteTest : public tests::FlowFixture {
 protected:
  ScreenPaletteTest() { tests::QuietIdentity(); }
  ~ScreenPaletteTest() override { platform::SceneValues::ClearOverrides(); }
  // The options card's accent band.
  Color Band() {
    for (GameObject* o : engine->AllObjects())
      if (o->name() == "Band" && o->transform().parent() && o->transform().parent()->gameObject().name() == "Card")
        if (auto* image = o->GetComponent<platform::Image>()) return image->color;
    ADD_FAILURE() << "no options band";
    return {};
  }
};

TEST_F(ScreenPaletteTest, ATunedAccentPaintsTheScenesPanelsUntilTheTuningIsGone) {
  tarnfell::RegisterGameScenes(*engine);
  tarnfell::RegisterSceneTables();
  const Color shipped = tarnfell::screen_ui::ScreenColors{}.accent;
  for (const char* scene : {"Main", "Menu"}) {
    SCOPED_TRACE(scene);
    platform::SceneValues::SetOverrides({{"screenPalette", "accent", "0,0,1"}});
    engine->LoadScene(scene);
    Run(2);
    EXPECT_EQ(Band(), Color(0, 0, 1, 1));
    platform::SceneValues::ClearOverrides();
    engine->LoadScene(scene);
    Run(2);
    EXPECT_EQ(Band(), shipped);
  }
}

}  // namespace
