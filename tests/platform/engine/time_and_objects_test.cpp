// Time and objects: fixed steps from the accumulator, the scaled and
// unscaled clocks, finding objects, objects made since an id, and the
// graveyard freeing only what died.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/engine/probe.h"

namespace tests {
namespace {

using platform::Engine;
using platform::GameObject;


struct PhysicsCase {
  float dt, timeScale;
  int frames, fixedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(PhysicsSteps, FollowTheAccumulatorOfScaledTime) {
  const PhysicsCase c = GetParam();
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& p = MakeProbe(engine, trace, "p");
  engine.SetTimeScale(c.timeScale);
  Frames(engine, c.frames, c.dt);
  EXPECT_EQ(p.fixedUpdates, c.fixedSteps);
  EXPECT_EQ(p.updates, c.frames);
  if (c.fixedSteps > 0) {
    EXPECT_FLOAT_EQ(p.lastFixedTime, engine.fixedTime()) << "time() inside FixedUpdate";
    EXPECT_FLOAT_EQ(p.lastFixedDelta, 0.02f) << "deltaTime() inside FixedUpdate";
  }
}

INSTANTIATE_TEST_SUITE_P(Engine, PhysicsSteps,
                         ::testing::Values(PhysicsCase{0.02f, 1, 10, 10},
                                           PhysicsCase{0.01f, 1, 10, 5},
                                           PhysicsCase{0.05f, 1, 10, 25},
                                           PhysicsCase{1.0f / 60.0f, 1, 60, 50},
                                           PhysicsCase{0.02f, 0, 10, 0},
                                           PhysicsCase{0.02f, 0.5f, 10, 5},
                                           // a frame of 1 s feeds at most 1/3 s to physics
                                           PhysicsCase{1.0f, 1, 1, 16}));

TEST(Time, ScaledAndUnscaledClocks) {
  Engine engine;
  engine.SetTimeScale(0.5f);
  Frames(engine, 10, 0.1f);
  EXPECT_NEAR(engine.time(), 0.5f, 1e-5);
  EXPECT_NEAR(engine.unscaledTime(), 1.0f, 1e-5);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(engine.unscaledDeltaTime(), 0.1f);
  EXPECT_EQ(engine.frameCount(), 10u);
  engine.SetTimeScale(-3);
  EXPECT_EQ(engine.timeScale(), 0.0f);
}

TEST(Find, ByNameFindsActiveObjectsOnlyAndByTypeCanIncludeInactive) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "Enemy");
  Probe& b = MakeProbe(engine, trace, "Enemy");
  b.gameObject().SetTag("Boss");
  a.gameObject().SetActive(false);
  EXPECT_EQ(engine.Find("Enemy"), &b.gameObject());
  EXPECT_EQ(engine.Find("Nobody"), nullptr);
  EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 2u);
  EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).front(), &a) << "creation order";
  EXPECT_EQ(engine.FindGameObjectsWithTag("Boss").size(), 1u);
  engine.Destroy(b.gameObject());
  EXPECT_EQ(engine.Find("Enemy"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(true), &a);
}

TEST(Lifecycle, StepInsideAFrameIsRefused) {
  platform::CapturingLog log;
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  a.onUpdate = [&engine](Probe&) { engine.Step(kFrame); };
  engine.Step(kFrame);
  EXPECT_EQ(engine.frameCount(), 1u);
  EXPECT_TRUE(log.Contains("inside a frame"));
}

// Watchers that look only at what is new (the autopilot's eyes) must get
// every object made since, and nothing older, nothing destroyed.
TEST(Objects, CreatedAfterAnIdAreTheNewOnesInCreationOrder) {
  Engine engine;
  GameObject& old = engine.CreateObject("old");
  const uint64_t mark = old.instanceId();
  EXPECT_TRUE(engine.ObjectsCreatedAfter(mark).empty());
  GameObject& a = engine.CreateObject("a", [](GameObject& o) { o.SetActive(false); });
  GameObject& gone = engine.CreateObject("gone");
  GameObject& b = engine.CreateObject("b");
  engine.Destroy(gone);
  engine.Step(kFrame);
  const std::vector<GameObject*> since = engine.ObjectsCreatedAfter(mark);
  EXPECT_EQ(since, (std::vector<GameObject*>{&a, &b}));
  EXPECT_EQ(engine.ObjectsCreatedAfter(0), engine.AllObjects());
  EXPECT_TRUE(engine.ObjectsCreatedAfter(b.instanceId()).empty());
}


// The graveyard frees what died, old or new, one component or a whole
// object, and leaves the rest where they were: in creation order, each with
// its other components, each still updated in its place.
TEST(Objects, TheGraveyardFreesOnlyTheDeadWhateverTheirAge) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  std::vector<Probe*> probes;
  for (const char* id : {"a", "b", "c", "d", "e", "f"}) probes.push_back(&MakeProbe(engine, trace, id));
  // A second probe on "c" and on "e", after their first.
  Probe& c2 = probes[2]->gameObject().AddComponent<Probe>(trace, "c2");
  Probe& e2 = probes[4]->gameObject().AddComponent<Probe>(trace, "e2");
  engine.Step(kFrame);

  const auto names = [&] {
    std::string out;
    for (GameObject* o : engine.AllObjects()) {
      out += out.empty() ? "" : " ";
      out += o->name() + ":" + std::to_string(o->components().size());
    }
    return out;
  };
  const auto updates = [&] {
    trace.Clear();
    engine.Step(kFrame);
    std::string out;
    for (const auto& l : trace.lines)
      if (l.ends_with(".Update")) out += (out.empty() ? "" : " ") + l.substr(0, l.size() - 7);
    return out;
  };
  EXPECT_EQ("a:1 b:1 c:2 d:1 e:2 f:1", names());

  struct Step {
    const char* what;
    std::function<void()> destroy;
    const char* objects;
    const char* updated;  // in the frame after, in start order
  } steps[] = {
      {"the oldest and the newest in one frame",
       [&] { engine.Destroy(probes[0]->gameObject()); engine.Destroy(probes[5]->gameObject()); },
       "b:1 c:2 d:1 e:2", "b c d e c2 e2"},
      {"a component of a survivor", [&] { engine.Destroy(c2); }, "b:1 c:1 d:1 e:2", "b c d e e2"},
      {"a component and then its own object",
       [&] { engine.Destroy(e2); engine.Destroy(probes[4]->gameObject()); }, "b:1 c:1 d:1", "b c d"},
      {"an object made in the frame and one in the middle",
       [&] {
         engine.Destroy(MakeProbe(engine, trace, "g").gameObject());
         engine.Destroy(probes[2]->gameObject());
       },
       "b:1 d:1", "b d"},
  };
  for (const Step& step : steps) {
    probes[1]->onUpdate = [&](Probe&) { step.destroy(); };
    engine.Step(kFrame);
    probes[1]->onUpdate = nullptr;
    EXPECT_EQ(step.objects, names()) << step.what;
    EXPECT_EQ(step.updated, updates()) << step.what;
  }
}

}  // namespace
}  // namespace tests
