// The pause panel of "Main" and the back key (Escape): in play the key
// pauses; then it closes what is on top, one layer a press, and never quits.
// The panel names the gun as the gun screen does and leads back to the menu.

#include <gtest/gtest.h>

#include <memory>

#include "game/scenes/scenes.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"
#include "tests/identity/quiet_identity.h"

namespace {

using platform::GameObject;

// Presses the back key before the next frame reads its input.
class BackKeySource : public platform::InputSource {
 public:
  void Pump(platform::InputState& state, uint64_t) override {
    if (armed) state.Back();
    armed = false;
  }
  bool armed = false;
};

class PausePanelTest : public tests::FlowFixture {
 protected:
  PausePanelTest() {
    tests::QuietIdentity();
    inputs = std::make_unique<platform::InputSystem>(*engine);
    inputs->AddSource(&keys);
  }
  ~PausePanelTest() override { inputs.reset(); }
  void Back() {
    keys.armed = true;
    Run(2, 1.0f / 60);
  }
  GameObject* Named(const std::string& name, const std::string& parent) {
    for (GameObject* o : engine->AllObjects())
      if (o->name() == name && o->transform().parent() && o->transform().parent()->gameObject().name() == parent)
        return o;
    return nullptr;
  }
  BackKeySource keys;
  std::unique_ptr<platform::InputSystem> inputs;
};

TEST_F(PausePanelTest, TheBackKeyPausesThenClosesTheTopLayerAndTheMenuIsAWayOut) {
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Main");
  Run(60 * 5, 1.0f / 60);
  GameObject* panel = Named("UpgradePanel", "Canvas");
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->activeInHierarchy()) << "hidden once the level runs";

  Back();
  EXPECT_TRUE(panel->activeInHierarchy()) << "the key pauses";
  EXPECT_EQ(engine->timeScale(), 0.0f);
  EXPECT_EQ(Named("Gun Name", "Card")->GetComponent<platform::Text>()->text, "Assault Rifle");

  Named("Options", "Card")->GetComponent<platform::Button>()->Click();
  GameObject* options = Named("OptionsPanel", "Canvas");
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(options->activeInHierarchy());
  Back();
  EXPECT_FALSE(options->activeInHierarchy()) << "the top layer closes first";
  EXPECT_TRUE(panel->activeInHierarchy());
  Back();
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(engine->timeScale(), 1.0f) << "closed as Resume closes it";
  EXPECT_FALSE(engine->quitRequested());

  Back();
  ASSERT_TRUE(panel->activeInHierarchy());
  Named("Menu", "Card")->GetComponent<platform::Button>()->Click();
  EXPECT_TRUE(RunUntil([&] { return engine->activeScene().name == "Menu"; }, 600, 1.0f / 60))
      << "the menu button leads out of the paused level";
  EXPECT_EQ(engine->timeScale(), 1.0f);
}

}  // namespace
