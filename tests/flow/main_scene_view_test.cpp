#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "game/flow/enemy_spawn.h"
#include "game/scenes/common/camera_fit.h"
#include "game/scenes/main/enemies.h"
#include "game/scenes/main/look.h"
#include "game/scenes/scenes.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "tests/flow/autopilot_at_the_gun.h"
#include "tests/flow/flow_fixture.h"

namespace {

using tarnfell::GameManager;

class MainSceneViewTest : public tests::FlowFixture {
 protected:
  void Load() {
    tarnfell::RegisterGameScenes(*engine);
    engine->LoadScene("Main");
  }
  platform::CanvasGroup& PanelGroup() { return *engine->Find("EndPanel")->GetComponent<platform::CanvasGroup>(); }
  static constexpr float kDt = 1.0f / 60.0f;
};

// The scene is seen: a main camera on the player's vehicle, looking out over
// the sea toward the lanes, lit by a sun.
TEST_F(MainSceneViewTest, HasAMainCameraOnTheVehicleAndALight) {
  Load();
  engine->Step(kDt);
  platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->gameObject().tag(), "MainCamera");
  EXPECT_GT(cam->transform().position().y, 1.0f);
  // The lanes' row, ahead on the sea, is in view.
  const platform::Vec3 lanes = tarnfell::EnemySpawn::instance->spawnTransform->transform().position();
  const platform::Vec3 s = cam->WorldToScreenPoint(lanes);
  EXPECT_GT(s.z, 0);
  EXPECT_GT(s.y, 0);
  EXPECT_LT(s.y, static_cast<float>(cam->pixelHeight()));
  EXPECT_NE(engine->FindObjectOfType<platform::Light>(), nullptr);
  EXPECT_NE(engine->Find("Sea"), nullptr);
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, ""));
}

// Every enemy kind has a drawn model; aircraft fly above the sea, boats sit
// on it.
TEST_F(MainSceneViewTest, EveryEnemyKindHasAModelOfItsOwn) {
  Load();
  const auto& templates = tarnfell::EnemySpawn::instance->enemyList.objects;
  ASSERT_EQ(templates.size(), 6u);
  std::vector<platform::GameObject*> made;
  for (const auto& t : templates) made.push_back(&engine->Instantiate(t, {0, 0, 200}, platform::Identity()));
  engine->Step(kDt);  // aircraft take their flight paths
  uint64_t firstHull = 0;
  for (size_t t = 0; t < templates.size(); ++t) {
    SCOPED_TRACE(templates[t].name());
    platform::GameObject& o = *made[t];
    const auto renderers = o.GetComponentsInChildren<platform::MeshRenderer>();
    ASSERT_GE(renderers.size(), 5u);
    const float height = o.transform().Find("Model")->position().y;
    if (tarnfell::IsAirKind(static_cast<tarnfell::EnemyType>(t)))
      EXPECT_GT(height, 5.0f);
    else
      EXPECT_EQ(height, 0.0f);
    // Each kind is painted in its own material.
    const uint64_t hull = renderers.front()->sharedMaterial()->id();
    if (t == 0)
      firstHull = hull;
    else
      EXPECT_NE(hull, firstHull);
  }
}

// The panel lets taps through and shows nothing while the level runs; it
// appears when the level ends, and its button then plays the next level.
TEST_F(MainSceneViewTest, EndPanelShowsAfterTheWinAndContinuePlaysTheNextLevel) {
  tests::AutopilotAtTheGun pilot(*engine);
  Load();
  Run(60, kDt);
  EXPECT_EQ(PanelGroup().alpha, 0.0f);
  EXPECT_FALSE(PanelGroup().blocksRaycasts);
  auto* button = engine->Find("Continue")->GetComponent<platform::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->Click());

  ASSERT_TRUE(RunUntil([&] { return button->IsInteractable(); }, 60 * 60, kDt));
  EXPECT_EQ(PanelGroup().alpha, 1.0f);
  EXPECT_TRUE(PanelGroup().blocksRaycasts);
  EXPECT_EQ(GameManager::Level(), 1);
  const GameManager* first = GameManager::instance.get();

  EXPECT_EQ(engine->Find("Continue")->transform().Find("Label")->gameObject().GetComponent<platform::Text>()->text,
            "Continue");

  // The loading screen covers the change, then the next level plays.
  ASSERT_TRUE(button->Click());
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && GameManager::instance.get() != first; }, 5 * 60, kDt));
  EXPECT_FALSE(GameManager::instance->complete());
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->complete(); }, 60 * 60, kDt));
  EXPECT_EQ(GameManager::Level(), 2);
}

// A narrow screen widens the view so the outer lanes stay in sight; a wide
// one keeps the scene's field of view.
TEST(CameraFitTest, WidensTheViewOnlyWhenTheScreenIsNarrow) {
  tarnfell::CameraFit fit;
  fit.fieldOfView = 55;
  fit.minHorizontalFov = 48;
  EXPECT_EQ(fit.VerticalFov(16.0f / 9.0f), 55.0f);
  const float portrait = fit.VerticalFov(9.0f / 16.0f);
  EXPECT_GT(portrait, 55.0f);
  // The horizontal view it gives is the minimum asked for.
  const float across = glm::degrees(2 * std::atan(std::tan(glm::radians(portrait) / 2) * 9.0f / 16.0f));
  EXPECT_NEAR(across, 48.0f, 0.01f);
}

// A broken look value is logged by name and the default stands in for it;
// a broken enemy tint keeps the enemies' defaults.
TEST(MainLookTest, AMalformedValueKeepsTheDefaultsAndLogs) {
  platform::CapturingLog log;
  const platform::SceneValues values = platform::SceneValues::FromJson(
      "Main", nlohmann::json::parse(R"({"camera": {"height": 2.5}, "vehicle": {"hull": [0.1, 0.2]},
                                        "enemies": {"Boat": {"hull": "red"}}})"));
  const tarnfell::MainLook look = tarnfell::LoadMainLook(values);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Main.vehicle.hull"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Scene look not fully read"));
  EXPECT_EQ(look.vehicle.hull, tarnfell::VehicleLookFields{}.hull);
  EXPECT_EQ(look.camera.height, 2.5f);
  EXPECT_EQ(look.enemies[0].hull, tarnfell::EnemyLook{}.hull);
}

}  // namespace
