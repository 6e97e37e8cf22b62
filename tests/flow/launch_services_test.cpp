// What starts at launch lasts the run: every scene carries the loading
// screen, the advert manager and game analytics, but after a change of scene
// there is still one of each, and the analytics session began once.

#include <gtest/gtest.h>

#include "game/flow/advert_manager.h"
#include "game/flow/game_analytics.h"
#include "game/flow/loading_manager.h"
#include "game/scenes/scenes.h"
#include "platform/settings/settings.h"
#include "tests/flow/flow_fixture.h"
#include "tests/identity/quiet_identity.h"

namespace {

class LaunchServicesTest : public tests::FlowFixture {
 protected:
  LaunchServicesTest() { tests::QuietIdentity(); }
};

TEST_F(LaunchServicesTest, OneOfEachAfterAChangeOfSceneAndOneSession) {
  auto sink = std::make_shared<platform::RecordingAnalyticsSink>();
  platform::Analytics::SetSink(sink);
  platform::Settings().SetInt("", 2);
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Menu");
  engine->Step(0.02f);
  const auto* loading = tarnfell::LoadingManager::instance.get();
  const auto* adverts = tarnfell::AdvertManager::instance.get();
  tarnfell::LoadingManager::instance->LoadScene("Main");
  ASSERT_TRUE(RunUntil([&] { return engine->activeScene().name == "Main"; }, 200, 0.02f));
  engine->Step(0.02f);
  EXPECT_EQ(engine->FindObjectsOfType<tarnfell::LoadingManager>().size(), 1u);
  EXPECT_EQ(engine->FindObjectsOfType<tarnfell::AdvertManager>().size(), 1u);
  EXPECT_EQ(tarnfell::LoadingManager::instance.get(), loading);
  EXPECT_EQ(tarnfell::AdvertManager::instance.get(), adverts);
  int sessions = 0;
  for (const auto& e : sink->events()) sessions += e.value("type", "") == "session";
  EXPECT_EQ(sessions, 1);
  EXPECT_TRUE(platform::Analytics::initialized());
}

}  // namespace
