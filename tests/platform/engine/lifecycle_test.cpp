// Lifecycle cases the frame table does not show: destruction outside a
// frame, waking, activation, re-enabling, failing hooks, the hooks a
// component gets, and sleeping components.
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


TEST(Lifecycle, DestroyOutsideAFrameActsAtOnce) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  engine.Step(kFrame);
  trace.Clear();
  engine.Destroy(a.gameObject());
  EXPECT_EQ(trace.str(), "a.OnDisable a.OnDestroy");
}

TEST(Lifecycle, AwakeSeesWhatTheBuilderSet) {
  struct Reader : platform::Component {
    int value = 0, seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Engine engine;
  Reader* r = nullptr;
  engine.CreateObject("r", [&](GameObject& o) {
    r = &o.AddComponent<Reader>();
    r->value = 42;
  });
  EXPECT_EQ(r->seenInAwake, 42);
}

TEST(Lifecycle, PrefabCopiesWakeWhenComplete) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  const platform::Prefab prefab("Boat", [&](GameObject& root) {
    root.AddComponent<Probe>(trace, "hull");
    GameObject& gun = engine.CreateObject("Gun");
    gun.AddComponent<Probe>(trace, "gun");
    gun.transform().SetParent(&root.transform(), false);
  });
  GameObject& copy = engine.Instantiate(prefab, platform::Vec3(1, 2, 3), platform::Identity());
  EXPECT_EQ(copy.name(), "Boat(Clone)");
  EXPECT_EQ(copy.transform().position(), platform::Vec3(1, 2, 3));
  EXPECT_EQ(copy.transform().childCount(), 1u);
  EXPECT_EQ(trace.str(), "hull.Awake hull.OnEnable gun.Awake gun.OnEnable");
  engine.Instantiate(prefab);
  EXPECT_EQ(engine.objectCount(), 4u);
}

TEST(Lifecycle, InactiveFromCreationWakesWhenActivated) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  GameObject& o = engine.CreateObject("a", [&](GameObject& g) {
    g.AddComponent<Probe>(trace, "a");
    g.SetActive(false);
  });
  Frames(engine, 2);
  EXPECT_EQ(trace.str(), "");
  o.SetActive(true);
  EXPECT_EQ(trace.str(), "a.Awake a.OnEnable");
  trace.Clear();
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "a.Start a.Fixed a.Update a.Late");
}

TEST(Lifecycle, DisabledBeforeTheFirstFrameStartsWhenEnabled) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  a.SetEnabled(false);
  Frames(engine, 3);
  EXPECT_EQ(trace.str(), "a.Awake a.OnEnable a.OnDisable");
  trace.Clear();
  a.SetEnabled(true);
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "a.OnEnable a.Start a.Fixed a.Update a.Late");
  trace.Clear();
  a.SetEnabled(false);
  a.SetEnabled(true);
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "a.OnDisable a.OnEnable a.Fixed a.Update a.Late") << "Start runs once";
}

TEST(Lifecycle, ReenabledComponentsKeepTheirPlaceInTheFrame) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  MakeProbe(engine, trace, "a");
  Probe& b = MakeProbe(engine, trace, "b");
  MakeProbe(engine, trace, "c");
  engine.Step(kFrame);
  b.SetEnabled(false);
  engine.Step(kFrame);
  b.SetEnabled(true);
  trace.Clear();
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "a.Fixed b.Fixed c.Fixed a.Update b.Update c.Update a.Late b.Late c.Late");
}

TEST(Lifecycle, DeactivatingAParentDisablesTheWholeHierarchy) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  GameObject* child = nullptr;
  GameObject& parent = engine.CreateObject("p", [&](GameObject& p) {
    p.AddComponent<Probe>(trace, "p");
    child = &engine.CreateObject("c");
    child->AddComponent<Probe>(trace, "c");
    child->transform().SetParent(&p.transform());
  });
  engine.Step(kFrame);
  trace.Clear();
  parent.SetActive(false);
  EXPECT_EQ(trace.str(), "p.OnDisable c.OnDisable");
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  trace.Clear();
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "");
  parent.SetActive(true);
  EXPECT_EQ(trace.str(), "p.OnEnable c.OnEnable");
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST(Lifecycle, DisablingItselfInOnEnableLeavesItDisabled) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe* a = nullptr;
  engine.CreateObject("a", [&](GameObject& o) {
    a = &o.AddComponent<Probe>(trace, "a");
    a->onEnable = [](Probe& self) { self.SetEnabled(false); };
  });
  EXPECT_EQ(trace.str(), "a.Awake a.OnEnable a.OnDisable");
  EXPECT_FALSE(a->isActiveAndEnabled());
  trace.Clear();
  Frames(engine, 2);
  EXPECT_EQ(trace.str(), "");
}

TEST(Lifecycle, ReactivatingDuringDestructionIsIgnored) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  a.onDisable = [](Probe& self) {
    self.SetEnabled(true);
    self.gameObject().SetActive(true);
  };
  engine.Step(kFrame);
  trace.Clear();
  engine.Destroy(a.gameObject());
  EXPECT_EQ(trace.str(), "a.OnDisable a.OnDestroy");
}

TEST(Lifecycle, AComponentAddedWhileBeingDestroyedNeverWakes) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  a.onDisable = [&trace](Probe& self) { self.gameObject().AddComponent<Probe>(trace, "late"); };
  engine.Destroy(a.gameObject());
  EXPECT_EQ(trace.str(), "a.Awake a.OnEnable a.OnDisable a.OnDestroy");
  Frames(engine, 2);
  EXPECT_EQ(trace.str(), "a.Awake a.OnEnable a.OnDisable a.OnDestroy");
}

TEST(Lifecycle, ObjectsMadeInOnDestroyAreOrdinaryObjects) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  a.onDestroy = [&engine, &trace](Probe&) { MakeProbe(engine, trace, "debris"); };
  engine.Step(kFrame);
  engine.Destroy(a.gameObject());
  trace.Clear();
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "debris.Start debris.Fixed debris.Update debris.Late");
}

TEST(Lifecycle, AFailingHookIsLoggedWithTheObjectAndTheFrameGoesOn) {
  platform::CapturingLog log;
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "Gunner");
  MakeProbe(engine, trace, "b");
  a.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  engine.Step(kFrame);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Update of a component on 'Gunner' failed: boom"));
  EXPECT_NE(trace.str().find("Gunner.Update b.Update Gunner.Late b.Late"), std::string::npos) << trace.str();
  engine.Step(kFrame);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
}

// Only LateUpdate: the engine stops calling the hooks it does not override.
class LateOnly : public platform::Component {
 public:
  int lates = 0;

 private:
  void LateUpdate() override { ++lates; }
};

TEST(Lifecycle, ComponentsGetOnlyTheFrameHooksTheyOverride) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  std::vector<LateOnly*> lates;
  std::vector<Counter*> counters;
  for (int i = 0; i < 20; ++i) {
    engine.CreateObject("x", [&](GameObject& o) {
      lates.push_back(&o.AddComponent<LateOnly>());
      counters.push_back(&o.AddComponent<Counter>());
    });
  }
  MakeProbe(engine, trace, "p");
  Frames(engine, 5);
  engine.Destroy(lates[3]->gameObject());  // compaction of the lists after a destruction
  Frames(engine, 5);
  for (int i = 0; i < 20; ++i) {
    if (i == 3) continue;
    EXPECT_EQ(lates[i]->lates, 10);
    EXPECT_EQ(counters[i]->updates, 10);
  }
  EXPECT_EQ(trace.lines.back(), "p.Late");
}

// A probe that can take itself off the Update calls.
class Sleeper : public Probe {
 public:
  using Probe::Probe;
  using Component::SleepUpdate;
  using Component::WakeUpdate;
};

Sleeper& MakeSleeper(Engine& engine, Trace& trace, const std::string& id) {
  Sleeper* s = nullptr;
  engine.CreateObject(id, [&](GameObject& o) { s = &o.AddComponent<Sleeper>(trace, id); });
  return *s;
}

// Asleep, a component misses Update only, and keeps its place in the order:
// woken by one updated before it, it is updated in that same step; woken by
// one after it, from the next step. Disabling and enabling do not wake it.
TEST(Lifecycle, SleepingComponentsMissOnlyUpdateAndKeepTheirPlace) {
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  Sleeper& b = MakeSleeper(engine, trace, "b");
  Probe& c = MakeProbe(engine, trace, "c");
  Sleeper& d = MakeSleeper(engine, trace, "d");
  d.SleepUpdate();  // asleep before it ever starts
  engine.Step(kFrame);
  EXPECT_EQ(trace.Since(trace.lines.size() - 4), "a.Late b.Late c.Late d.Late");
  EXPECT_EQ(d.updates, 0);

  const char* all = "a.Fixed b.Fixed c.Fixed d.Fixed a.Update b.Update c.Update a.Late b.Late c.Late d.Late";
  const char* noB = "a.Fixed b.Fixed c.Fixed d.Fixed a.Update c.Update a.Late b.Late c.Late d.Late";
  auto frame = [&] {
    trace.Clear();
    engine.Step(kFrame);
    return trace.str();
  };
  EXPECT_EQ(frame(), all);
  b.SleepUpdate();
  EXPECT_EQ(frame(), noB);
  b.SetEnabled(false);
  b.SetEnabled(true);
  EXPECT_EQ(frame(), noB);
  a.onUpdate = [&](Probe&) { b.WakeUpdate(); };
  EXPECT_EQ(frame(), all);
  a.onUpdate = nullptr;
  b.onUpdate = [](Probe& p) { static_cast<Sleeper&>(p).SleepUpdate(); };  // still updated this once
  EXPECT_EQ(frame(), all);
  b.onUpdate = nullptr;
  c.onUpdate = [&](Probe&) { b.WakeUpdate(); };  // after b's turn
  EXPECT_EQ(frame(), noB);
  c.onUpdate = nullptr;
  EXPECT_EQ(frame(), all);
  d.WakeUpdate();
  frame();
  EXPECT_EQ(d.updates, 1);
}

}  // namespace
}  // namespace tests
