// The game screen as the end panel opens on "Main": the start hint and the
// pause button go with it, also while the player's finger is still down
// and the hint would otherwise stay.

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/scenes/scenes.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "tests/flow/flow_fixture.h"

namespace {

using tarnfell::GameManager;

class EndScreenTest : public tests::FlowFixture {};

bool Shows(const platform::Engine& engine, const char* name) {
  const platform::GameObject* o = engine.Find(name);
  return o && o->activeInHierarchy();
}

TEST_F(EndScreenTest, TheStartHintAndThePauseButtonGoWhenTheEndPanelOpens) {
  const struct {
    const char* name;
    bool win;
    bool fingerDown;
  } cases[] = {
      {"won, finger lifted", true, false},
      {"won, finger held on the screen", true, true},
      {"lost, finger held on the screen", false, true},
  };
  const float dt = 1.0f / 60.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    tests::ResetGameStatics();
    engine = std::make_unique<platform::Engine>();
    platform::InputSystem input(*engine);
    platform::ScriptedInput finger;
    input.AddSource(&finger);
    tarnfell::RegisterGameScenes(*engine);
    engine->LoadScene("Main");
    ASSERT_TRUE(RunUntil([&] { return Shows(*engine, "Start Hint") && engine->Find("Shown"); }, 120, dt));
    ASSERT_TRUE(Shows(*engine, "Pause"));
    // A drag that has not ended: the hint stays up for it.
    if (c.fingerDown) {
      const uint64_t f = engine->frameCount() + 1;
      finger.Down(f, {480, 200}).Move(f + 10, {520, 230});
      Run(30, dt);
      ASSERT_TRUE(engine->Find("Shown")) << "the hint went before the level ended";
    }
    ASSERT_TRUE(GameManager::instance);
    if (c.win) {
      GameManager::instance->WinGame();
    } else {
      GameManager::instance->GameOver();
    }
    Run(2, dt);
    EXPECT_FALSE(engine->Find("Shown")) << "the start hint is over the end panel";
    EXPECT_FALSE(Shows(*engine, "Pause")) << "the pause button is over the end panel";
  }
}

}  // namespace
