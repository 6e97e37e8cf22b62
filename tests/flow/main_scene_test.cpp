#include <gtest/gtest.h>

#include "game/flow/enemy_spawn.h"
#include "game/hud/end_text.h"
#include "game/hud/end_text_list.h"
#include "game/scenes/scenes.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "tests/flow/autopilot_at_the_gun.h"
#include "tests/flow/flow_fixture.h"

namespace {

using tarnfell::GameManager;

class MainSceneTest : public tests::FlowFixture {};

// The shipped first level, played by the autopilot at the gun, from start to
// the end panel's buttons.
TEST_F(MainSceneTest, TheFirstLevelRunsToAWinAndAnInteractablePanel) {
  tarnfell::RegisterGameScenes(*engine);
  tests::AutopilotAtTheGun pilot(*engine);
  ASSERT_TRUE(engine->HasScene("Main"));
  engine->LoadScene("Main");
  const float dt = 1.0f / 60.0f;
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->complete(); },
                       60 * 60, dt));
  GameManager& gm = *GameManager::instance;
  auto* spawn = tarnfell::EnemySpawn::instance.get();
  ASSERT_NE(spawn, nullptr);
  EXPECT_FALSE(spawn->gameObject().activeSelf());
  // Level 1 schedules three enemies; the opening camera move starts the
  // schedule a second time when it ends.
  EXPECT_EQ(spawn->enemySpawned, 6);
  EXPECT_EQ(gm.kills, 6);
  EXPECT_EQ(GameManager::Level(), 1);
  EXPECT_EQ(engine->Find("Result")->GetComponent<platform::Text>()->text, "You Win");

  auto* group = engine->Find("Buttons")->GetComponent<platform::CanvasGroup>();
  ASSERT_TRUE(RunUntil([&] { return group->interactable; }, 60 * 10, dt));
  EXPECT_EQ(group->alpha, 1.0f);
  auto& list = tarnfell::EndTextList::instance->transform();
  ASSERT_EQ(list.childCount(), 2u);
  // Let both lines finish counting.
  Run(60 * 10, dt);
  EXPECT_EQ(list.GetChild(0).gameObject().GetComponent<platform::Text>()->text,
            tarnfell::EndText::Format("+$ ", std::to_string(GameManager::endCoin), ""));
  EXPECT_EQ(list.GetChild(1).gameObject().GetComponent<platform::Text>()->text, "6 Kills");
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, ""));
}

}  // namespace
