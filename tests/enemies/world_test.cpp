/*
 * Tests the scrolling world: pieces that move at a shared speed, ground plots that are recycled to
 * the front, obstacles spawned at intervals, and the look chosen for a level. The speed stays at 0
 * until the start event, and the end event freezes the pieces while leaving the speed alone. Speed
 * and front plot live in statics that outlast an engine, so the fixture clears them around each
 * test. Tests without a game manager raise the start and end events by hand; the one about the end
 * uses a real one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/enemies/obstacle_spawn.h"
#include "game/enemies/plot.h"
#include "game/enemies/world_manager.h"
#include "game/enemies/world_speed.h"
#include "game/enemies/world_speed_manager.h"
#include "game/flow/enemy_spawn.h"
#include "platform/render/render_settings.h"
#include "tests/common/engine_fixture.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"
#include "tests/flow/scripted_random.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vec3;
using tarnfell::GameManager;
using tarnfell::Plot;
using tarnfell::WorldSpeed;
using tarnfell::WorldSpeedManager;

// 50 frames make one second.
constexpr float kDt = 0.02f;

class WorldTest : public tests::FlowFixture {
 protected:
  WorldTest() {
    // Cleared before and after, so a test neither inherits a front plot or speed nor leaves one
    // behind.
    WorldSpeedManager::ResetStaticsForTests();
    Plot::ResetStaticsForTests();
  }
  ~WorldTest() override {
    // The engine goes first, so its objects are finished with the statics before these are
    // cleared.
    engine.reset();
    WorldSpeedManager::ResetStaticsForTests();
    Plot::ResetStaticsForTests();
  }

  WorldSpeedManager& MakeSpeed(float speed) {
    WorldSpeedManager* m = nullptr;
    engine->CreateObject("WorldSpeedManager", [&](GameObject& o) {
      m = &o.AddComponent<WorldSpeedManager>();
      // Set while the object is being created, so the manager can put the value aside and show a
      // speed of 0 until the start.
      m->speed = speed;
    });
    return *m;
  }

  // A piece turned to face -Z, so that scrolling carries it toward the player.
  template <class T = WorldSpeed>
  T& MakePiece(const char* name, Vec3 at) {
    GameObject& o = engine->CreateObject(name);
    // Placed and turned before the component is added, so the component never sees another
    // starting place.
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, 180, 0});
    return o.AddComponent<T>();
  }
};

TEST_F(WorldTest, PiecesWaitForTheStartAndKeepTheirStartX) {
  WorldSpeedManager& manager = MakeSpeed(10);
  EXPECT_EQ(manager.speed, 0);
  EXPECT_EQ(manager.configuredSpeed(), 10);
  WorldSpeed& piece = MakePiece("Rock", {3, 1, 50});
  tests::Frames(*engine, 5, kDt);
  // Something pushed it sideways: the next frame puts it back.
  piece.transform().SetPosition({7, 1, 50});
  // The start X is restored even though the speed is still 0 and nothing scrolls.
  engine->Step(kDt);
  EXPECT_EQ(piece.transform().position(), Vec3(3, 1, 50));

  GameManager::OnStartGame.Raise();
  // The value put aside becomes the live speed: 50 frames at 10 units per second carry the piece
  // from Z 50 to 40.
  EXPECT_EQ(manager.speed, 10);
  tests::Frames(*engine, 50, kDt);
  EXPECT_NEAR(piece.transform().position().z, 40, 1e-3f);
  EXPECT_EQ(piece.transform().position().x, 3);
  EXPECT_EQ(piece.transform().position().y, 1);
}

TEST_F(WorldTest, EndOfTheLevelFreezesPiecesButNotTheSpeed) {
  WorldSpeedManager& manager = MakeSpeed(10);
  WorldSpeed& piece = MakePiece("Rock", {0, 0, 50});
  engine->Step(kDt);
  GameManager::OnStartGame.Raise();
  tests::Frames(*engine, 10, kDt);
  const Vec3 at = piece.transform().position();
  GameManager::OnEndGame.Raise();
  tests::Frames(*engine, 10, kDt);
  EXPECT_EQ(piece.transform().position(), at);
  // The piece stops through its own flag, so a speed above 0 does not mean that things move.
  EXPECT_TRUE(piece.frozen());
  EXPECT_EQ(manager.speed, 10);
}

// Three plots of length 20 at Z = 0, 20 and 40, recycled below -20.
class PlotRowTest : public WorldTest {
 protected:
  void MakeRow(float speed) {
    MakeSpeed(speed);
    for (int i = 0; i < 3; ++i) {
      Plot& p = MakePiece<Plot>(("Plot " + std::to_string(i)).c_str(), {0, 0, 20.0f * i});
      p.positionToReset = -20;
      p.positionOffset = 20;
      // Only the plot at Z 40 starts as the front one; the first plot to be recycled is placed
      // relative to it.
      p.isLast = i == 2;
      plots.push_back(p);
    }
    // One frame at speed 0 before the start event, so the row is still at 0, 20 and 40 when it
    // begins to scroll.
    engine->Step(kDt);
    GameManager::OnStartGame.Raise();
  }
  // In order of creation, not of position; the two differ once a plot has jumped.
  std::vector<float> Zs() const {
    std::vector<float> z;
    for (const auto& p : plots) z.push_back(p->transform().position().z);
    return z;
  }
  std::vector<Handle<Plot>> plots;
};

TEST_F(PlotRowTest, APlotBehindJumpsAheadOfTheFrontPlot) {
  MakeRow(10);
  EXPECT_EQ(Plot::lastPlot.get(), &plots[2]->gameObject());
  // The first plot passes -20 after 2 s.
  ASSERT_GT(tests::FramesUntil(*engine, [&] { return Plot::lastPlot.get() == &plots[0]->gameObject(); }, 200, kDt),
            0);
  // When the first plot reaches -20 the others are near 0 and 20, so it lands near 40, one length
  // ahead of the third.
  const std::vector<float> z = Zs();
  EXPECT_NEAR(z[0] - z[2], 20, 1e-3f);
  EXPECT_NEAR(z[2] - z[1], 20, 1e-3f);
  EXPECT_EQ(plots[0]->transform().position().x, 0);
  // Then the second follows it the same way.
  ASSERT_GT(tests::FramesUntil(*engine, [&] { return Plot::lastPlot.get() == &plots[1]->gameObject(); }, 200, kDt),
            0);
  EXPECT_NEAR(Zs()[1] - Zs()[0], 20, 0.5f);
}

TEST_F(PlotRowTest, TheRowNeverShowsAGap) {
  // Fast enough that plots cross the threshold by a good step, and often.
  const float speeds[] = {10, 30, 240};
  for (float speed : speeds) {
    SCOPED_TRACE(speed);
    // Each speed starts over with a new engine, and the old handles and the static front plot are
    // dropped with the old one.
    engine = std::make_unique<platform::Engine>();
    plots.clear();
    Plot::ResetStaticsForTests();
    MakeRow(speed);
    for (int frame = 0; frame < 3000; ++frame) {
      engine->Step(kDt);
      std::vector<float> z = Zs();
      // Jumps change the order, so sorting is needed before comparing neighbours; the rearmost
      // plot then comes first.
      std::sort(z.begin(), z.end());
      // Each plot starts where the one behind it ends: no gap, and no overlap
      // that would shorten the row over time.
      for (size_t i = 1; i < z.size(); ++i) ASSERT_NEAR(z[i] - z[i - 1], 20, 0.01f) << "frame " << frame;
      // The player at Z = 0 is always on a plot.
      ASSERT_LE(z.front(), 1e-3f) << "frame " << frame;
    }
  }
}

TEST_F(PlotRowTest, PlotsThatPassTogetherLineUpOneBehindTheOther) {
  MakeRow(10);
  // Push the first two plots past the threshold in the same frame.
  plots[0]->transform().SetPosition({0, 0, -25});
  plots[1]->transform().SetPosition({0, 0, -22});
  engine->Step(kDt);
  const std::vector<float> z = Zs();
  EXPECT_NEAR(z[0] - z[2], 20, 1e-3f);
  // The second joins a front plot that has already scrolled this frame.
  EXPECT_NEAR(z[1] - z[0], 20, 1e-3f);
  EXPECT_EQ(Plot::lastPlot.get(), &plots[1]->gameObject());
}

// The end panel brings a real game manager, so GameOver can end the level in place of a
// hand-raised event.
class WorldEndTest : public WorldTest {
 protected:
  WorldEndTest() { panel = tests::MakeEndPanel(*engine); }
  tests::EndPanel panel;
};

TEST_F(WorldEndTest, ObstaclesKeepSpawningAfterTheEndAndStandStill) {
  MakeSpeed(10);
  tests::flow::ScopedDraws random;
  engine->CreateObject("Obstacles", [&](GameObject& o) {
    o.transform().SetPosition({0, 0, 100});
    auto& spawn = o.AddComponent<tarnfell::ObstacleSpawn>();
    spawn.obstacles.push_back(platform::Prefab("Rock", [](GameObject& rock) {
      // Copies are spawned without rotation, so the half turn that makes the piece scroll toward
      // the player sits on a child.
      GameObject& mover = rock.engine().CreateObject("Mover");
      mover.transform().SetParent(&rock.transform(), false);
      mover.transform().SetLocalEulerAngles({0, 180, 0});
      mover.AddComponent<WorldSpeed>();
    }));
    spawn.timeToSpawn = 1;
    // Longer than the test runs, so no copy expires and the counts show spawns alone.
    spawn.timeToDestroy = 100;
  });
  auto movers = [&] { return engine->FindObjectsOfType<WorldSpeed>(); };
  tests::Frames(*engine, 101, kDt);  // spawns at 0.02, 1.02 and 2.02 s
  ASSERT_EQ(movers().size(), 3u);
  panel.manager->GameOver();
  std::vector<Vec3> at;
  for (auto* m : movers()) at.push_back(m->transform().position());
  // 150 more frames end at 5.02 s, adding the spawns at 3.02, 4.02 and 5.02 s: six in all.
  tests::Frames(*engine, 150, kDt);
  const auto after = movers();
  ASSERT_EQ(after.size(), 6u);
  // Relies on the search listing the older pieces first and in the same order as before.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(after[i]->transform().position(), at[i]);
  for (size_t i = at.size(); i < after.size(); ++i) {
    // These were created after the end event was raised, so they have to find out by themselves
    // that the level is over.
    EXPECT_TRUE(after[i]->frozen());
    EXPECT_EQ(after[i]->transform().position(), Vec3(0, 0, 100));
  }
}

platform::Prefab Tagged(const char* name) {
  // Captures the name as a string, so the builder owns its text however late it runs.
  return platform::Prefab(name, [tag = std::string(name)](GameObject& o) { o.SetTag(tag); });
}

TEST_F(WorldTest, ObstaclesComeAtARhythmAndExpire) {
  tests::ScopedRandom random;
  // Indices into the obstacle list, so the spawns are B, A, B.
  random.script().ints = {1, 0, 1};  // template picks
  engine->CreateObject("Obstacles", [&](GameObject& o) {
    o.transform().SetPosition({4, 0, 80});
    o.transform().SetEulerAngles({0, 30, 0});
    auto& spawn = o.AddComponent<tarnfell::ObstacleSpawn>();
    spawn.obstacles = {Tagged("A"), Tagged("B")};
    spawn.timeToSpawn = 0.5f;
    // Longer than the interval, so two copies overlap for a while. Spawns at 0.02, 0.52 and 1.02 s
    // expire at 0.72, 1.22 and 1.72 s, and the timeline looks just after the first five of these
    // moments.
    spawn.timeToDestroy = 0.7f;
  });
  auto count = [&](const char* tag) { return engine->FindGameObjectsWithTag(tag).size(); };
  const struct {
    int frame;  // after this many frames of 0.02 s
    size_t a, b;
  } timeline[] = {
      {1, 0, 1},   // the first spawn, at start
      {25, 0, 1},  // 0.50 s
      {26, 1, 1},  // 0.52 s: the second
      {37, 1, 0},  // 0.74 s: the first has expired
      {51, 1, 1},  // 1.02 s: the third
      {62, 0, 1},  // 1.24 s: the second has expired
  };
  int done = 0;
  for (const auto& step : timeline) {
    // The table holds totals, so only the difference is run.
    tests::Frames(*engine, step.frame - done, kDt);
    done = step.frame;
    SCOPED_TRACE(step.frame);
    EXPECT_EQ(count("A"), step.a);
    EXPECT_EQ(count("B"), step.b);
  }
  for (GameObject* copy : engine->FindGameObjectsWithTag("B")) {
    EXPECT_EQ(copy->transform().position(), Vec3(4, 0, 80));
    // The spawner is turned by 30 degrees; copies take its position but not its rotation.
    EXPECT_EQ(copy->transform().rotation(), platform::Identity());
  }
}

TEST_F(WorldTest, ANonPositiveRhythmSpawnsOnceAndSaysSo) {
  engine->CreateObject("Obstacles", [&](GameObject& o) {
    auto& spawn = o.AddComponent<tarnfell::ObstacleSpawn>();
    spawn.obstacles = {Tagged("A")};
    // An interval of 0 cannot repeat. The spawn at the start still happens, then the error is
    // logged and nothing more comes in 2 s.
    spawn.timeToSpawn = 0;
  });
  tests::Frames(*engine, 100, kDt);
  EXPECT_EQ(engine->FindGameObjectsWithTag("A").size(), 1u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "timeToSpawn 0"));
}

class WorldLookTest : public WorldTest {
 protected:
  WorldLookTest() {
    // Render settings are global, so a sky set by one test has to be cleared before and after.
    platform::RenderSettings::Reset();
    spawn = &engine->CreateObject("EnemySpawn").AddComponent<tarnfell::EnemySpawn>();
  }
  ~WorldLookTest() override { platform::RenderSettings::Reset(); }

  tarnfell::WorldManager& MakeManager(size_t looks) {
    tarnfell::WorldManager* m = nullptr;
    engine->CreateObject("WorldManager", [&](GameObject& o) {
      m = &o.AddComponent<tarnfell::WorldManager>();
      // Object and sky belong together by index. The objects start hidden, so an active one was
      // switched on by the manager.
      for (size_t i = 0; i < looks; ++i) {
        GameObject& world = engine->CreateObject("World " + std::to_string(i));
        world.SetActive(false);
        m->worldObject.push_back(world);
        m->skyboxMat.push_back(platform::MakeMaterial(platform::Color::White(), platform::Shading::Sky,
                                                      "Sky " + std::to_string(i)));
      }
    });
    return *m;
  }
  tarnfell::EnemySpawn* spawn = nullptr;
};

TEST_F(WorldLookTest, TheLevelsWorldValuePicksObjectAndSky) {
  // The spawner has level data of its own from the start; the test changes only the world in it.
  ASSERT_TRUE(spawn->levelData);
  spawn->levelData->world = tarnfell::World::Desert;
  auto& m = MakeManager(2);
  // The look is checked after one frame, with the world value already set before the manager was
  // made.
  engine->Step(kDt);
  EXPECT_TRUE(m.worldObject[0]->activeSelf());
  EXPECT_FALSE(m.worldObject[1]->activeSelf());
  EXPECT_EQ(platform::RenderSettings::current().skybox, m.skyboxMat[0]);
}

TEST_F(WorldLookTest, AWorldValueWithoutALookIsLoggedAndChangesNothing) {
  // A value with no entry in the two-element lists. It must not be used as an index: no object is
  // shown, the sky stays unset, and the log names the value.
  spawn->levelData->world = static_cast<tarnfell::World>(3);
  auto& m = MakeManager(2);
  engine->Step(kDt);
  EXPECT_FALSE(m.worldObject[0]->activeSelf());
  EXPECT_EQ(platform::RenderSettings::current().skybox, nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "World value 3"));
}

}  // namespace
