// Scene changes behind the loading screen: one change at a time, the cover
// held for 1.5 s of real time whatever the game's time scale, one manager
// for the whole run, and every new scene starting at time scale 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/loading_manager.h"
#include "platform/anim/animator.h"
#include "tests/flow/flow_fixture.h"

namespace {

using tarnfell::LoadingManager;

// Each scene carries a loading manager (as the game's scenes do) and an
// object named after itself.
void RegisterScene(platform::Engine& engine, const std::string& name, float timeScaleAtStart = -1) {
  engine.RegisterScene(name, [name, timeScaleAtStart](platform::Engine& e) {
    e.CreateObject("Loading", [](platform::GameObject& o) {
      auto& anim = o.AddComponent<platform::Animator>();
      o.AddComponent<LoadingManager>().animator = anim;
    });
    e.CreateObject("In " + name);
    if (timeScaleAtStart >= 0) platform::Time::SetTimeScale(timeScaleAtStart);
  });
}

class LoadingTest : public tests::FlowFixture {
 protected:
  LoadingTest() {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) RegisterScene(*engine, name);
    engine->LoadScene("Alpha");
    engine->Step(kDt);
  }
  LoadingManager& manager() { return *LoadingManager::instance; }
  platform::Animator& animator() { return *manager().animator; }
  std::string active() const { return engine->activeScene().name; }
  // Steps until "Show" has been set `count` times; the real time then.
  float RunUntilShown(int count = 1, float dt = kDt) {
    for (int i = 0; i < 10000; ++i) {
      if (animator().TriggerCount("Show") >= count) return engine->unscaledTime();
      engine->Step(dt);
    }
    ADD_FAILURE() << "the loading screen never showed the new scene";
    return -1;
  }
  static constexpr float kDt = 1.0f / 60.0f;
};

TEST_F(LoadingTest, TwoChangesInOneFrameLoadOnlyTheFirst) {
  std::vector<std::string> started;
  LoadingManager::OnLoadScene.Add(this, [&](const std::string& name) { started.push_back(name); });
  manager().LoadScene("Beta");
  manager().LoadScene("Gamma");
  EXPECT_TRUE(manager().isLoading());
  RunUntilShown();
  EXPECT_EQ(active(), "Beta");
  EXPECT_EQ(engine->Find("In Gamma"), nullptr);
  EXPECT_EQ(started, std::vector<std::string>{"Beta"});
  EXPECT_EQ(animator().TriggerCount("Hide"), 1);
  EXPECT_FALSE(manager().isLoading());

  // Once shown, the next change is taken.
  manager().LoadScene("Gamma");
  RunUntilShown(2);
  EXPECT_EQ(active(), "Gamma");
}

// The cover stays 1.5 s of real time, for any frame length, and also while
// the game is paused or in the slow motion of a level's end.
TEST_F(LoadingTest, ShowComesNoEarlierThanOneAndAHalfSecondsAfterHide) {
  const struct {
    float dt, timeScale;
  } cases[] = {{1.0f / 60.0f, 1}, {0.02f, 1}, {0.25f, 1}, {1.0f / 60.0f, 0}, {1.0f / 60.0f, 0.00001f}};
  int shown = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("dt " + std::to_string(c.dt) + ", time scale " + std::to_string(c.timeScale));
    platform::Time::SetTimeScale(c.timeScale);
    const float hidden = engine->unscaledTime();
    manager().LoadScene(shown % 2 ? "Alpha" : "Beta");
    EXPECT_EQ(animator().TriggerCount("Hide"), shown + 1);
    const float at = RunUntilShown(++shown, c.dt);
    EXPECT_GE(at - hidden, LoadingManager::kCoverSeconds - 1e-4f);
    // ... and not much later: the scene loads at once.
    EXPECT_LE(at - hidden, LoadingManager::kCoverSeconds + 3 * c.dt + 1e-4f);
    EXPECT_EQ(active(), shown % 2 ? "Beta" : "Alpha");
  }
}

// However the previous scene left the time scale (the slow-motion end, a
// pause), and whether or not the change went through the loading screen.
TEST_F(LoadingTest, ANewSceneStartsAtTimeScaleOne) {
  for (bool throughManager : {true, false}) {
    SCOPED_TRACE(throughManager ? "through the loading manager" : "loaded directly");
    platform::Time::SetTimeScale(0.00001f);
    if (throughManager) {
      manager().LoadScene("Beta");
      RunUntilShown(animator().TriggerCount("Show") + 1);
    } else {
      engine->LoadScene("Beta");
      engine->Step(kDt);
    }
    EXPECT_EQ(active(), "Beta");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    const float before = engine->time();
    engine->Step(0.1f);
    EXPECT_NEAR(engine->time() - before, 0.1f, 1e-5f);
  }
}

TEST_F(LoadingTest, ALaterSceneBringsASecondManagerThatDestroysItself) {
  const LoadingManager* first = LoadingManager::instance.get();
  manager().LoadScene("Beta");
  RunUntilShown();
  EXPECT_EQ(LoadingManager::instance.get(), first);
  EXPECT_EQ(engine->FindObjectsOfType<LoadingManager>().size(), 1u);
  // The first one still changes scenes.
  manager().LoadScene("Gamma");
  RunUntilShown(2);
  EXPECT_EQ(active(), "Gamma");
  EXPECT_EQ(LoadingManager::instance.get(), first);
}

TEST_F(LoadingTest, AnUnknownSceneIsLoggedAndTheCoverLifts) {
  manager().LoadScene("Nowhere");
  RunUntilShown();
  EXPECT_FALSE(manager().isLoading());
  EXPECT_EQ(active(), "Alpha");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Nowhere"));
}

}  // namespace
