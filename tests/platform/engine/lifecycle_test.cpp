// The documented callback order (engine.h, component.h), including objects
// created, destroyed, enabled and disabled in the middle of a frame.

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

struct OrderCase {
  const char* name;
  // Makes the objects before the first frame; may set actions on them.
  std::function<void(Engine&, Trace&)> setup;
  int frames;
  const char* expected;  // the whole trace, frames separated by " | "
};

class CallbackOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CallbackOrder, MatchesTheDocumentedFrame) {
  const OrderCase& c = GetParam();
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  c.setup(engine, trace);
  std::string got = trace.str();
  for (int f = 0; f < c.frames; ++f) {
    const size_t mark = trace.lines.size();
    engine.Step(kFrame);
    got += std::string(" |") + (trace.lines.size() > mark ? " " : "") + trace.Since(mark);
  }
  EXPECT_EQ(got, c.expected);
}

const OrderCase kOrderCases[] = {
    {"ObjectMadeBeforeTheFirstFrame",
     [](Engine& e, Trace& t) { MakeProbe(e, t, "a"); }, 2,
     "a.Awake a.OnEnable | a.Start a.Fixed a.Update a.Late | a.Fixed a.Update a.Late"},
    {"CreatedInUpdateStartsOnTheNextFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       MakeProbe(e, t, "b");
       a.onUpdate = [&e, &t](Probe& self) {
         if (self.updates == 1) MakeProbe(e, t, "c");
       };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update c.Awake c.OnEnable b.Update a.Late b.Late"
     " | c.Start a.Fixed b.Fixed c.Fixed a.Update b.Update c.Update a.Late b.Late c.Late"},
    {"CreatedInStartStartsOnTheNextFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       a.onStart = [&e, &t](Probe&) { MakeProbe(e, t, "c"); };
     },
     2,
     "a.Awake a.OnEnable | a.Start c.Awake c.OnEnable a.Fixed a.Update a.Late"
     " | c.Start a.Fixed c.Fixed a.Update c.Update a.Late c.Late"},
    {"DestroyedInUpdateGoesAtTheDestructionPoint",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       a.onUpdate = [&e, &b](Probe& self) {
         if (self.updates == 1) e.Destroy(b.gameObject());
       };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.Update a.Late b.Late b.OnDisable b.OnDestroy"
     " | a.Fixed a.Update a.Late"},
    {"DestroyImmediateInUpdateActsAtOnce",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       a.onUpdate = [&e, &b](Probe& self) {
         if (self.updates == 1) e.DestroyImmediate(b.gameObject());
       };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.OnDisable b.OnDestroy a.Late"
     " | a.Fixed a.Update a.Late"},
    {"DestroyingItselfInUpdate",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       MakeProbe(e, t, "b");
       a.onUpdate = [&e](Probe& self) { e.DestroyImmediate(self.gameObject()); };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update a.OnDisable a.OnDestroy b.Update b.Late"
     " | b.Fixed b.Update b.Late"},
    {"CreatedAndDestroyedInOneFrameNeverStarts",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       a.onUpdate = [&e, &t](Probe& self) {
         if (self.updates == 1) e.Destroy(MakeProbe(e, t, "c").gameObject());
       };
     },
     2,
     "a.Awake a.OnEnable"
     " | a.Start a.Fixed a.Update c.Awake c.OnEnable a.Late c.OnDisable c.OnDestroy"
     " | a.Fixed a.Update a.Late"},
    {"DestroyWithADelayWaitsScaledSeconds",
     [](Engine& e, Trace& t) { e.Destroy(MakeProbe(e, t, "a").gameObject(), 0.05f); }, 4,
     "a.Awake a.OnEnable | a.Start a.Fixed a.Update a.Late | a.Fixed a.Update a.Late"
     " | a.Fixed a.Update a.Late a.OnDisable a.OnDestroy |"},
    {"DestroyedInStartOfAnotherStillStartsThisFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       a.onStart = [&e, &b](Probe&) { e.Destroy(b.gameObject()); };
     },
     1,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.Update a.Late b.Late b.OnDisable b.OnDestroy"},
    {"DisabledInUpdateMissesTheRestOfTheFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       a.onUpdate = [&b](Probe& self) { b.SetEnabled(self.updates != 1); };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.OnDisable a.Late"
     " | a.Fixed a.Update b.OnEnable b.Update a.Late b.Late"},
    {"ComponentAddedInUpdateStartsOnTheNextFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       a.onUpdate = [&t](Probe& self) {
         if (self.updates == 1) self.gameObject().AddComponent<Probe>(t, "a2");
       };
     },
     2,
     "a.Awake a.OnEnable | a.Start a.Fixed a.Update a2.Awake a2.OnEnable a.Late"
     " | a2.Start a.Fixed a2.Fixed a.Update a2.Update a.Late a2.Late"},
    {"OnDisableThenOnDestroyAcrossAHierarchy",
     [](Engine& e, Trace& t) {
       e.CreateObject("p", [&](GameObject& p) {
         Probe& pp = p.AddComponent<Probe>(t, "p");
         GameObject& c = e.CreateObject("c");
         c.AddComponent<Probe>(t, "c");
         c.transform().SetParent(&p.transform());
         pp.onUpdate = [&e](Probe& self) { e.Destroy(self.gameObject()); };
       });
     },
     2,
     "p.Awake p.OnEnable c.Awake c.OnEnable"
     " | p.Start c.Start p.Fixed c.Fixed p.Update c.Update p.Late c.Late"
     " p.OnDisable c.OnDisable p.OnDestroy c.OnDestroy |"},
};

INSTANTIATE_TEST_SUITE_P(Engine, CallbackOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
